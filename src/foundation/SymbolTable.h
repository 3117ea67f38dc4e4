// The names of the formula evaluator: a sorted, case-sensitive table from names to symbols
// (stored values, stored expressions, functions of one argument, and "symbolic" functions
// that read their own arguments from the formula text), with the standard constants,
// functions and solvers in every new table, and the program's one table GlobalSymbols.
//
// Lifetime: a symbol that is replaced or removed while an evaluation on its table runs is
// kept until the outermost Evaluate returns, because the evaluation may still be inside it
// ("sin(:sin=1;0)", ":g()=(:g=1)+0; g"). Outside evaluations it is freed at once. Code that
// writes its own names into a table looks them up by name for every write (DefineValue):
// a formula may replace them at any time.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "StringLists.h"

class TSymbolTable;

// The evaluator dispatches on this byte, not on the class.
enum TSymbolType : uint8_t { stFunction = 0, stValue = 1, stExpression = 2, stSymbolic = 3 };

class TSymbol : public TObject {
public:
  explicit TSymbol(TSymbolType Type) : SymbolType(Type) {}
  const TSymbolType SymbolType;
};

class TSymbolValue : public TSymbol {
public:
  explicit TSymbolValue(long double Value) : TSymbol(stValue), Value(Value) {}
  long double Value;
};

// The class of num.Guess, the solvers' starting value.
class TParameterValue : public TSymbolValue {
public:
  using TSymbolValue::TSymbolValue;
};

class TSymbolFunction : public TSymbol {
public:
  TSymbolFunction() : TSymbol(stFunction) {}
  virtual long double Eval(TSymbolTable& Table, long double X) = 0;
};

// A built-in function. Its description is a resource string (DescriptionId, 0 for none) or
// a fixed text.
class TStandardFunction : public TSymbolFunction {
public:
  using TFunc = long double (*)(long double X);
  TStandardFunction(TFunc Func, int32_t DescriptionId) : Func(Func), descriptionId_(DescriptionId) {}
  TStandardFunction(TFunc Func, std::string FixedDescription)
      : Func(Func), fixedDescription_(std::move(FixedDescription)) {}
  long double Eval(TSymbolTable& Table, long double X) override { return Func(X); }
  std::string Description() const;
  const TFunc Func;

private:
  int32_t descriptionId_ = 0;
  std::string fixedDescription_;
};

// Texts of stored expressions and function bodies are stored trimmed, without one final
// ";", with tabs and line breaks as spaces. An empty text raises "Expression is empty" at
// Position (a body of ";" alone is stored empty and fails only when used).
class TExpressionFunction : public TSymbolFunction {
public:
  TExpressionFunction(std::string ParamName, std::string_view Body, int32_t Position);
  // The body with ParamName bound to X (shadowing any symbol of that name meanwhile);
  // a call from inside itself raises "Recursive reference".
  long double Eval(TSymbolTable& Table, long double X) override;
  std::string Body;
  std::string ParamName;
  int32_t Position;
  bool Evaluating = false;
};

class TSymbolExpression : public TSymbol {
public:
  TSymbolExpression(std::string_view Expression, int32_t Position);
  // Evaluated at each use with the values the names have then.
  virtual long double Eval(TSymbolTable& Table);
  std::string Expression;
  int32_t Position;
  bool Evaluating = false;
};

class TSymbolicFunction : public TSymbol {
public:
  TSymbolicFunction() : TSymbol(stSymbolic) {}
  // Reads its arguments from Text starting at the 1-based Pos (just after the "(" and its
  // blanks) and leaves Pos before the closing ")".
  virtual long double Eval(std::string_view Text, int32_t& Pos, TSymbolTable& Table) = 0;
  virtual std::string ParameterNames() const = 0;
  virtual std::string Description() const = 0;
};

enum TOptimizationKind : uint8_t { okArgMin = 0, okMin = 1, okRoot = 2, okSolve = 3 };

// num.argmin, num.min, num.root, num.solve: (expression, variable), searched from num.Guess.
class TOptimizationFunction : public TSymbolicFunction {
public:
  explicit TOptimizationFunction(TOptimizationKind Kind) : Kind(Kind) {}
  long double Eval(std::string_view Text, int32_t& Pos, TSymbolTable& Table) override;
  std::string ParameterNames() const override;
  std::string Description() const override;
  const TOptimizationKind Kind;
};

class TSymbolTable : public TStringObjectList {
public:
  // Sorted (dupIgnore), with the standard symbols.
  TSymbolTable();
  ~TSymbolTable() override;

  // Unknown names raise "Undefined symbol: name" instead of reading as 0.
  bool RaiseUndefined = false;

  // Stores Symbol under Name, replacing (and freeing, see above) a symbol stored there.
  template <class T>
  T& Define(std::string_view Name, std::unique_ptr<T> Symbol) {
    T& s = *Symbol;
    DefineSymbol(Name, std::move(Symbol));
    return s;
  }
  // The value symbol under Name with Value written into it; a new one when the name is
  // absent or holds another kind of symbol.
  TSymbolValue& DefineValue(std::string_view Name, long double Value);
  TSymbol* Find(std::string_view Name) const;
  using TOpenStringList::Find;
  // Deletes the name and frees its symbol; an absent name raises "Symbol not found".
  void Remove(std::string_view Name);
  void Delete(int32_t Index) override;
  void Clear() override;

  // Puts Symbol under Name and hands back the symbol that was stored there (nullptr when
  // none), which the caller keeps aside; Unshadow puts it back (or removes the name).
  std::unique_ptr<TSymbol> Shadow(std::string_view Name, std::unique_ptr<TSymbol> Symbol);
  void Unshadow(std::string_view Name, std::unique_ptr<TSymbol> Previous) noexcept;

  // The evaluator's bookkeeping for one Evaluate call on this table: nesting depth, the
  // work done since the outermost call began, and the symbols retired meanwhile.
  class TEvaluation {
  public:
    explicit TEvaluation(TSymbolTable& Table);
    ~TEvaluation();
    TEvaluation(const TEvaluation&) = delete;
    TEvaluation& operator=(const TEvaluation&) = delete;

  private:
    TSymbolTable& table_;
  };
  // Counts Units of work; false when the outermost evaluation's budget is spent.
  bool AddWork(uint32_t Units);
  // True once the outermost evaluation's budget is spent (it then fails as a whole).
  bool WorkExhausted() const { return workExhausted_; }
  // One more level of nested sub-expressions; false when that would be too deep.
  bool EnterNesting();
  void LeaveNesting() { --nesting_; }

private:
  void DefineSymbol(std::string_view Name, std::unique_ptr<TSymbol> Symbol);
  void Retire(TObject* Symbol);

  int32_t evaluations_ = 0;  // Evaluate calls running on this table
  int32_t nesting_ = 0;
  uint64_t work_ = 0;
  bool workExhausted_ = false;
  std::vector<std::unique_ptr<TObject>> retired_;
};

// Binds Name to a new value symbol for the object's lifetime (a function's parameter, a
// solver's variable), keeping a previous symbol of that name aside and putting it back.
class TSymbolBinding {
public:
  TSymbolBinding(TSymbolTable& Table, std::string Name, long double Value);
  ~TSymbolBinding() { table_.Unshadow(name_, std::move(previous_)); }
  TSymbolBinding(const TSymbolBinding&) = delete;
  TSymbolBinding& operator=(const TSymbolBinding&) = delete;
  // The bound symbol. It outlives the evaluation that runs inside the binding even when a
  // formula replaces the name meanwhile (writing to it then changes nothing visible).
  TSymbolValue& Symbol() { return *symbol_; }

private:
  TSymbolTable& table_;
  std::string name_;
  TSymbolValue* symbol_;
  std::unique_ptr<TSymbol> previous_;
};

// Adds the 37 standard symbols (StandardSymbols.cpp).
void AddStandardSymbols(TSymbolTable& Table);

// The program's table: made by the module's start-up with RaiseUndefined set, freed by its
// shut-down. The main window clears RaiseUndefined when it is made.
extern TSymbolTable* GlobalSymbols;
void InitGlobalSymbols();
void DoneGlobalSymbols();
