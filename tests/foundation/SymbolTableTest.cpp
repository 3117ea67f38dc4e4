// The symbol table, the standard symbols and the solvers; symbols replaced while they run.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "EvalTestUtil.h"
#include "ResStrings.h"

namespace {

using namespace evaltest;

TEST(SymbolTable, StandardSymbols) {
  TSymbolTable table;
  EXPECT_FALSE(table.RaiseUndefined);
  EXPECT_EQ(table.GetCount(), 37);
  const char* values[] = {"pi", "e", "inf", "kb", "Mb", "num.Guess"};
  for (const char* name : values) EXPECT_EQ(table.Find(name)->SymbolType, stValue) << name;
  const char* functions[] = {"sin", "cos", "arctan", "arccos", "arcsin", "tan", "cot", "sinh", "cosh",
                             "tanh", "arccosh", "arcsinh", "arctanh", "log10", "log2", "ln", "sqrt", "exp",
                             "fac", "abs", "ceil", "floor", "round", "frac", "rand", "randn", "bin"};
  for (const char* name : functions) EXPECT_EQ(table.Find(name)->SymbolType, stFunction) << name;
  for (const char* name : {"num.argmin", "num.min", "num.root", "num.solve"})
    EXPECT_EQ(table.Find(name)->SymbolType, stSymbolic) << name;
  EXPECT_NE(dynamic_cast<TParameterValue*>(table.Find("num.Guess")), nullptr);
  EXPECT_EQ(static_cast<TSymbolValue*>(table.Find("num.Guess"))->Value, 0.500000001L);
  EXPECT_EQ(static_cast<TSymbolValue*>(table.Find("pi"))->Value, 3.14159265358979323846264338327950288L);

  auto description = [&](const char* name) { return static_cast<TStandardFunction*>(table.Find(name))->Description(); };
  EXPECT_EQ(description("ln"), "Base e logarithm");
  EXPECT_EQ(description("exp"), "e^x");
  EXPECT_EQ(description("abs"), "|x|");
  EXPECT_EQ(description("sin"), "");
  EXPECT_EQ(description("randn"), "Gaussian random number, StdDev=x");
  auto* solve = static_cast<TSymbolicFunction*>(table.Find("num.solve"));
  auto* root = static_cast<TSymbolicFunction*>(table.Find("num.root"));
  EXPECT_EQ(solve->Description(), "Solve equation in x");
  EXPECT_EQ(solve->ParameterNames(), "equation,x");
  EXPECT_EQ(root->ParameterNames(), "expression,x");
}

TEST(SymbolTable, StandardFunctions) {
  const long double pi = 3.14159265358979323846264338327950288L;
  const TCase cases[] = {
      {"arccos(0,5)", pi / 3},
      {"arcsin(1)", pi / 2},
      {"arccos(-1)", pi},
      {"arctan(1)", pi / 4},
      {"cot(pi/4)", 1},
      {"arccosh(1)", 0},
      {"arcsinh(-1e10)", -23.718998110500402},
      {"arctanh(0.5)", 0.54930614433405484570L},
      {"log10(1000)", 3},
      {"log2(8)", 3},
      {"ln(e)", 1},
      {"exp(0)", 1},
      {"abs(-3)", 3},
      {"frac(-2.5)", -0.5},
      {"ceil(2.1)", 3},
      {"floor(-2.5)", -3},
      {"round(2.5)", 2},
      {"round(3.5)", 4},
      {"round(-2.5)", -2},
      {"round(1e18)", 1e18L},
      {"fac(5)", 120},
      {"fac(0)", 1},
      {"fac(1)", 1},
      {"fac(3.0000001)", 6},
      {"bin(101)", 5},
      {"bin(0)", 0},
      {"bin(1101)", 13},
      {"bin(1111111111111111)", 65535},
      {"randn(0)", 0},
      {"rand(0)", 0},
      // Outside the domain: the platform's messages.
      {"arccos(2)", 0, "Invalid floating point operation"},
      {"arccosh(0.5)", 0, "Invalid floating point operation"},
      {"arctanh(1)", 0, "Floating point division by zero"},
      {"arctanh(2)", 0, "Invalid floating point operation"},
      {"cot(0)", 0, "Floating point division by zero"},
      {"log2(0)", 0, "Floating point division by zero"},
      {"ln(-1)", 0, "Invalid floating point operation"},
      {"exp(20000)", 0, "Floating point overflow"},
      {"sinh(20000)", 0, "Floating point overflow"},
      {"sin(1/0)", 0, "Invalid floating point operation"},
      {"frac(1/0)", 0, "Invalid floating point operation"},
      // Conversions to integers of values that have none.
      {"ceil(3e9)", 0, "Invalid floating point operation"},
      {"floor(-3e9)", 0, "Invalid floating point operation"},
      {"round(1e19)", 0, "Invalid floating point operation"},
      {"round(-1/0)", 0, "Invalid floating point operation"},
      {"fac(1e30)", 0, "Invalid floating point operation"},
      {"fac(1/0)", 0, "Invalid floating point operation"},
      {"fac(2.5)", 0, "Undefined"},
      {"fac(-1)", 0, "Undefined"},
      {"fac(1755)", 0, "Floating point overflow", 9},
      {"fac(4e9)", 0, "Floating point overflow"},
      {"bin(2)", 0, "Invalid binary number"},
      {"bin(-1)", 0, "Invalid binary number"},
      {"bin(1/0)", 0, "Invalid binary number"},
      {"bin(11111111111111111)", 0, "Max 16 bits in binary number"},
      {"bin(-1111111111111111)", 0, "Max 16 bits in binary number"},
  };
  TSymbolTable table;
  for (const TCase& c : cases) Check(c, table);
  EXPECT_TRUE(std::isfinite(Evaluate("fac(1754)", &table)));
  for (int i = 0; i < 100; ++i) {
    const long double r = Evaluate("rand(10)", &table);
    EXPECT_TRUE(r >= 0 && r < 10);
  }
}

TEST(SymbolTable, Solvers) {
  TSymbolTable table;
  auto near = [&](const char* text, long double expected, double tolerance) {
    EXPECT_NEAR(double(Evaluate(text, &table)), double(expected), tolerance) << text;
  };
  near("num.root(x^2-2, x)", std::sqrt(2.0L), 1e-5);
  near("num.solve(x^2=2, x)", std::sqrt(2.0L), 1e-5);
  near("num.argmin((x-3)^2, x)", 3, 1e-3);
  near("num.min((x-3)^2+1, x)", 1, 1e-9);
  near("num.root( sin(t) , t )", 0, 1e-5);
  near("num.root(x^2-2, x)*2", 2 * std::sqrt(2.0L), 1e-5);
  near("num.root(num.min((x-y)^2+y, x)-1, y)", 1, 1e-5);  // solvers nest
  // The starting guess decides which root is found.
  Evaluate(":num.Guess=-4; 0", &table);
  near("num.root(x^2-2, x)", -std::sqrt(2.0L), 1e-5);

  const TCase failures[] = {
      {"num.root(x^2+1, x)", 0, "No solution found, try changing starting guess"},
      {"num.solve(x+1, x)", 0, "= not found", 14},
      {"num.solve(x=1=2, x)", 0, "Extra = found"},
      {"num.argmin(x, 3)", 0, "Name expected", 15},
      {"num.argmin(x)", 0, ", expected", 13},
      {"num.argmin(x", 0, ", expected"},
      {"num.root(x^2-2, x", 0, ") expected"},
      {"num.root(1/0-1/0, x)", 0, "Unable to evaluate guess: Invalid floating point operation"},
      {"num.root(x 2, x)", 0, "Unable to evaluate guess: Operator expected", 13},
  };
  for (const TCase& c : failures) Check(c, table);
  Evaluate(":num.Guess()=4; 0", &table);
  Check({"num.root(x^2-2, x)", 0, "Guess undefined"}, table);
}

// The solver's variable shadows a symbol of that name only during the call, on every path.
TEST(SymbolTable, SolverRestoresItsVariable) {
  TSymbolTable table;
  Evaluate(":x=7; 0", &table);
  const TSymbol* before = table.Find("x");
  for (const char* text : {"num.root(x^2-2, x)", "num.root(x^2+1, x)", "num.solve(x+1, x)", "num.root(1/0-1/0, x)"}) {
    Failure(text, table);
    EXPECT_EQ(table.Find("x"), before) << text;
    EXPECT_EQ(Evaluate("x", &table), 7) << text;
  }
  // Without a symbol before, the name is gone afterwards; standard symbols come back too.
  Failure("num.root(y^2+1, y)", table);
  EXPECT_EQ(table.Find("y"), nullptr);
  const TSymbol* sin = table.Find("sin");
  EXPECT_NEAR(double(Evaluate("num.argmin((sin-1)^2, sin)", &table)), 1, 1e-3);
  EXPECT_EQ(table.Find("sin"), sin);
  // A function's parameter likewise.
  Failure(":f(x)=x/0-x/0; f(1)", table);
  EXPECT_EQ(table.Find("x"), before);
}

// A symbol that counts its destructions.
int Destroyed = 0;
class TCountedValue : public TSymbolValue {
public:
  using TSymbolValue::TSymbolValue;
  ~TCountedValue() override { ++Destroyed; }
};
int DestroyedDuringCall = -1;
long double Probe(long double X) {
  DestroyedDuringCall = Destroyed;
  return X;
}

TEST(SymbolTable, DefineRemoveAndFind) {
  TSymbolTable table;
  Destroyed = 0;
  table.Define("v", std::make_unique<TCountedValue>(1));
  EXPECT_EQ(Evaluate("v", &table), 1);
  table.Define("v", std::make_unique<TSymbolValue>(2));
  EXPECT_EQ(Destroyed, 1);  // replaced outside an evaluation: freed at once
  table.Define("V", std::make_unique<TSymbolValue>(3));
  EXPECT_EQ(Evaluate("v*10+V", &table), 23);
  // Sorted by byte values, so upper case comes first.
  EXPECT_LT(table.IndexOf("V"), table.IndexOf("v"));

  table.Remove("V");
  EXPECT_EQ(table.Find("V"), nullptr);
  try {
    table.Remove("V");
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Symbol not found");
  }
  // DefineValue writes into the value symbol there, or replaces what is not a value.
  TSymbolValue& v = table.DefineValue("v", 5);
  EXPECT_EQ(&v, table.Find("v"));
  EXPECT_EQ(&table.DefineValue("v", 6), &v);
  EXPECT_EQ(Evaluate("v", &table), 6);
  Evaluate(":v()=7; 0", &table);
  EXPECT_EQ(table.DefineValue("v", 8).Value, 8);
  EXPECT_EQ(table.Find("v")->SymbolType, stValue);
}

// Symbols replaced while they run, or while a caller holds them, stay alive until the
// outermost evaluation returns (these crash under the sanitizers when they do not).
TEST(SymbolTable, SymbolsReplacedWhileRunning) {
  TSymbolTable table;
  EXPECT_EQ(Evaluate("sin(:sin=1;0)", &table), 0);
  EXPECT_EQ(Evaluate("sin", &table), 1);
  EXPECT_EQ(Evaluate(":g()=(:g=1)+0; g", &table), 0);
  EXPECT_EQ(Evaluate("g", &table), 1);
  EXPECT_EQ(Evaluate(":f(t)=(:f=2)+t; f(5)", &table), 5);
  EXPECT_EQ(Evaluate("f", &table), 2);
  auto e = Failure("num.root((:x=1)+x^2-2, x)", table);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Message, "No solution found, try changing starting guess");
  EXPECT_EQ(table.Find("x"), nullptr);
  EXPECT_EQ(Evaluate(":h(x)=(:x=3)+x; h(1)", &table), 3);
  EXPECT_EQ(table.Find("x"), nullptr);

  // Freed when the outermost evaluation is over, not before.
  Destroyed = 0;
  table.Define("probe", std::make_unique<TStandardFunction>(Probe, 0));
  table.Define("c", std::make_unique<TCountedValue>(1));
  EXPECT_EQ(Evaluate(":c=2; probe(c)", &table), 2);
  EXPECT_EQ(DestroyedDuringCall, 0);
  EXPECT_EQ(Destroyed, 1);

  // A window that writes its own name at every change looks it up each time.
  table.DefineValue("w", 640);
  EXPECT_EQ(Evaluate(":w=3; w", &table), 3);
  table.DefineValue("w", 320);
  EXPECT_EQ(Evaluate("w/2", &table), 160);
}

// Work that would run for minutes or hours fails as a whole instead.
TEST(SymbolTable, RunawayFormulasFail) {
  TSymbolTable table;
  std::string doubling = ":a0()=1;";
  for (int i = 1; i <= 40; ++i) doubling += ":a" + std::to_string(i) + "()=a" + std::to_string(i - 1) + "+a" + std::to_string(i - 1) + ";";
  for (const std::string& text : {doubling + "a40", std::string("num.min(num.min(num.min((x-y)^2+z, x), y), z)")}) {
    auto e = Failure(text, table);
    ASSERT_TRUE(e) << text;
    EXPECT_EQ(e->Message, "Expression too complex");
  }
  // The budget is per outermost evaluation.
  EXPECT_EQ(Evaluate("a10", &table), 1024);
}

// Random texts from the grammar's tokens: a value or an EExpressionError, nothing else.
TEST(SymbolTable, RandomTextsFromTheGrammar) {
  static const char* const Tokens[] = {
      "0", "1", "2.5", "1,5", ".5", "1e3", "1e-400", "1e4000", "-3", "$ff", "$FFFFFFFF", "$", "-", ".",
      "x", "y", "f", "g", "pi", "e", "inf", "num.Guess", "sin(", "ln(", "sqrt(", "fac(", "bin(", "round(",
      "ceil(", "rand(", "exp(", "num.root(", "num.min(", "num.argmin(", "num.solve(", "|", "&", "=", "#",
      ">", "<", "+", "-", "/", "*", "%", "^", "(", "(", ")", ")", ",", ";", ":", ":x=", ":f(x)=", ":g()=",
      ":num.Guess=", " ", "\t", "?", "\x01", "\xff",
  };
  std::mt19937 random(12345);
  std::uniform_int_distribution<size_t> token(0, std::size(Tokens) - 1), length(1, 24);
  std::unique_ptr<TSymbolTable> table;
  for (int i = 0; i < 20000; ++i) {
    if (i % 200 == 0) table = std::make_unique<TSymbolTable>();
    table->RaiseUndefined = i % 2 != 0;
    std::string text;
    for (size_t n = length(random); n > 0; --n) text += Tokens[token(random)];
    try {
      Evaluate(text, table.get(), i % 3 != 0);
    } catch (const EExpressionError& e) {
      EXPECT_GE(e.Position, 0) << text;  // positions in stored bodies may lie beyond this text
    } catch (const std::exception& e) {
      ADD_FAILURE() << text << ": " << e.what();
    }
  }
}

TEST(SymbolTable, GlobalSymbols) {
  const bool made = GlobalSymbols == nullptr;
  InitGlobalSymbols();
  ASSERT_NE(GlobalSymbols, nullptr);
  if (made) {
    EXPECT_TRUE(GlobalSymbols->RaiseUndefined);
  }
  const bool raise = GlobalSymbols->RaiseUndefined;
  GlobalSymbols->RaiseUndefined = false;
  EXPECT_EQ(Evaluate("kb*2"), 2048);
  EXPECT_EQ(Evaluate("undefined_name"), 0);
  GlobalSymbols->RaiseUndefined = raise;
}

}  // namespace
