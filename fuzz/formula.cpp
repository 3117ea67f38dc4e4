// Any text through the formula evaluator: a value or an EExpressionError, never a crash, a
// hang or another kind of exception; the table is fit for the next evaluation afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ExpressionEval.h"
#include "SymbolTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  TSymbolTable table;
  table.RaiseUndefined = Size % 2 != 0;
  try {
    Evaluate(text, &table, Size % 3 != 0);
  } catch (const EExpressionError& e) {
    if (e.Position < 0 || e.Message.empty()) std::abort();
  }
  // Nesting depth, work budget and retired symbols are back to rest.
  if (Evaluate("(1+1)*$10", &table) != 32) std::abort();
  return 0;
}
