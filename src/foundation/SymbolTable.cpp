#include "SymbolTable.h"

#include "ExpressionEval.h"
#include "ResStrings.h"

TSymbolTable* GlobalSymbols = nullptr;

namespace {

std::unique_ptr<TSymbolTable> GlobalSymbolsOwner;

// Deeper nesting of sub-expressions, function calls and stored expressions than any formula
// needs, well inside the stack of the user-interface thread.
constexpr int32_t MaxNesting = 200;
// Work of one outermost evaluation (text characters read, calls, operands): room for a
// solver inside a solver, while a formula that would compute for minutes or hours (deeper
// nests of solvers, functions that double at each level) fails within a fraction of a
// second.
constexpr uint64_t MaxWork = 50'000'000;

// The stored form of an expression or function body.
std::string StoredText(std::string_view Text, int32_t Position) {
  std::string s = TrimBlanks(Text);
  if (s.empty()) throw EExpressionError(LoadResString(SExpressionEmpty), Position);
  if (s.back() == ';') s.pop_back();
  for (char& c : s)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return s;
}

// Sets Flag while it lives.
class TFlagGuard {
public:
  explicit TFlagGuard(bool& Flag) : flag_(Flag) { flag_ = true; }
  ~TFlagGuard() { flag_ = false; }

private:
  bool& flag_;
};

[[noreturn]] void RaiseRecursive() { throw EExpressionError(LoadResString(SRecursiveReference), 0); }

}  // namespace

std::string TStandardFunction::Description() const {
  return descriptionId_ ? LoadResString(descriptionId_) : fixedDescription_;
}

TExpressionFunction::TExpressionFunction(std::string ParamName, std::string_view Body, int32_t Position)
    : Body(StoredText(Body, Position)), ParamName(std::move(ParamName)), Position(Position) {}

long double TExpressionFunction::Eval(TSymbolTable& Table, long double X) {
  if (Evaluating) RaiseRecursive();
  // The scope keeps this symbol alive until the flag is cleared, should the body replace it.
  TSymbolTable::TEvaluation scope(Table);
  TSymbolBinding parameter(Table, ParamName, X);
  TFlagGuard evaluating(Evaluating);
  return Evaluate(Body, &Table, true);
}

TSymbolExpression::TSymbolExpression(std::string_view Expression, int32_t Position)
    : TSymbol(stExpression), Expression(StoredText(Expression, Position)), Position(Position) {}

long double TSymbolExpression::Eval(TSymbolTable& Table) {
  if (Evaluating) RaiseRecursive();
  TSymbolTable::TEvaluation scope(Table);
  TFlagGuard evaluating(Evaluating);
  return Evaluate(Expression, &Table, true);
}

TSymbolTable::TSymbolTable() {
  SetSorted(true);
  Duplicates = dupIgnore;
  AddStandardSymbols(*this);
}

TSymbolTable::~TSymbolTable() = default;

void TSymbolTable::DefineSymbol(std::string_view Name, std::unique_ptr<TSymbol> Symbol) {
  int32_t index = 0;
  if (TOpenStringList::Find(Name, index)) {
    TObject* old = GetObject(index);
    PutObject(index, Symbol.release());
    Retire(old);
  } else {
    InsertItem(index, std::string(Name));
    PutObject(index, Symbol.release());
  }
}

TSymbolValue& TSymbolTable::DefineValue(std::string_view Name, long double Value) {
  if (TSymbol* s = Find(Name); s && s->SymbolType == stValue) {
    auto& v = static_cast<TSymbolValue&>(*s);
    v.Value = Value;
    return v;
  }
  return Define(Name, std::make_unique<TSymbolValue>(Value));
}

TSymbol* TSymbolTable::Find(std::string_view Name) const {
  int32_t index = 0;
  return TOpenStringList::Find(Name, index) ? static_cast<TSymbol*>(GetObject(index)) : nullptr;
}

void TSymbolTable::Remove(std::string_view Name) {
  int32_t index = 0;
  if (!TOpenStringList::Find(Name, index)) throw Exception(LoadResString(SSymbolNotFound));
  Delete(index);
}

void TSymbolTable::Delete(int32_t Index) {
  TObject* old = GetObject(Index);
  TOpenStringList::Delete(Index);
  Retire(old);
}

void TSymbolTable::Clear() {
  for (int32_t i = 0; i < GetCount(); ++i) Retire(GetObject(i));
  TOpenStringList::Clear();
}

void TSymbolTable::Retire(TObject* Symbol) {
  std::unique_ptr<TObject> owned(Symbol);
  if (evaluations_ > 0 && owned) retired_.push_back(std::move(owned));
}

std::unique_ptr<TSymbol> TSymbolTable::Shadow(std::string_view Name, std::unique_ptr<TSymbol> Symbol) {
  int32_t index = 0;
  if (TOpenStringList::Find(Name, index)) {
    std::unique_ptr<TSymbol> previous(static_cast<TSymbol*>(GetObject(index)));
    PutObject(index, Symbol.release());
    return previous;
  }
  InsertItem(index, std::string(Name));
  PutObject(index, Symbol.release());
  return nullptr;
}

void TSymbolTable::Unshadow(std::string_view Name, std::unique_ptr<TSymbol> Previous) noexcept {
  int32_t index = 0;
  if (Previous)
    DefineSymbol(Name, std::move(Previous));
  else if (TOpenStringList::Find(Name, index))
    Delete(index);
}

TSymbolTable::TEvaluation::TEvaluation(TSymbolTable& Table) : table_(Table) {
  if (table_.evaluations_++ == 0) {
    table_.work_ = 0;
    table_.workExhausted_ = false;
  }
}

TSymbolTable::TEvaluation::~TEvaluation() {
  if (--table_.evaluations_ == 0) table_.retired_.clear();
}

bool TSymbolTable::AddWork(uint32_t Units) {
  work_ += Units;
  if (work_ > MaxWork) workExhausted_ = true;
  return !workExhausted_;
}

bool TSymbolTable::EnterNesting() {
  if (nesting_ >= MaxNesting) return false;
  ++nesting_;
  return true;
}

TSymbolBinding::TSymbolBinding(TSymbolTable& Table, std::string Name, long double Value)
    : table_(Table), name_(std::move(Name)) {
  auto symbol = std::make_unique<TSymbolValue>(Value);
  symbol_ = symbol.get();
  previous_ = table_.Shadow(name_, std::move(symbol));
}

void InitGlobalSymbols() {
  if (GlobalSymbols) return;
  GlobalSymbolsOwner = std::make_unique<TSymbolTable>();
  GlobalSymbols = GlobalSymbolsOwner.get();
  GlobalSymbols->RaiseUndefined = true;
}

void DoneGlobalSymbols() {
  GlobalSymbols = nullptr;
  GlobalSymbolsOwner.reset();
}
