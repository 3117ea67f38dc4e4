// Form descriptions, which language files carry as translated copies of the program's
// windows: any text parses to a tree with a class at its root or raises EFormDescError.
#include <string>
#include <string_view>

#include "FormDesc.h"
#include "FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view text(reinterpret_cast<const char*>(Data), Size);
  TFormObject form;
  if (!Accepted([&] { form = ParseFormDesc(text); })) return 0;
  FUZZ_CHECK(!form.ClassName.empty());
  return 0;
}
