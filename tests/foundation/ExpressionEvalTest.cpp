// The formula evaluator's grammar: results and errors with their positions.
#include <gtest/gtest.h>

#include <cmath>

#include "EvalTestUtil.h"

namespace {

using namespace evaltest;

TEST(ExpressionEval, TextsAndResults) {
  const TCase cases[] = {
      // Precedence and associativity: every operator is left-associative, "^" too.
      {"2^3^2", 64},
      {"8-3-2", 3},
      {"2+3*4", 14},
      {"2*3^2", 18},
      {"-2^2", -4},
      {"3*-2^2", 12},
      {"2*-3", -6},
      {"5--3", 8},
      {"+3", 3},
      {"1+2=3", 1},
      {"1|0&0", 0},  // one level: (1|0)&0
      {"2|0", 1},
      {"2&0", 0},
      {"(2+3)*2", 10},
      {"(2+3", 5},
      {"2)+3", 2},
      {"2;3", 2},
      {" \t2 +\r\n 3 ", 5},
      // Numbers: decimal point or comma, exponents, hexadecimal.
      {"1,5*2", 3},
      {"1.5", 1.5},
      {".5", 0.5},
      {"5.", 5},
      {"1e-3", 0.001},
      {"1E3", 1000},
      {"$ff", 255},
      {"$FFFFFFFF", -1},
      {"$80000000", -2147483648.0L},
      {"$7fffffff+1", 2147483648.0L},
      // The remainder takes the sign of the left side.
      {"7.5%2", 1.5},
      {"-7.5%2", -1.5},
      {"7.5%-2", 1.5},
      // Infinities where division or multiplication overflows.
      {"1/0", Inf},
      {"-1/0", -Inf},
      {"1/-0", Inf},
      {"0^-1", Inf},
      {"1e4000*1e4000", Inf},
      {"-1e4000*1e4000", -Inf},
      {"(-10)^5000", Inf},
      {"(-10)^5001", -Inf},
      {"(-10)^-5001", 0},
      {"(1e-3000)^-3", Inf},
      {"(-1e-3000)^-3", -Inf},
      {"10^5000.5", Inf},
      {"0.1^-5000.5", Inf},
      {"2^0.5", std::sqrt(2.0L)},
      {"0^0", 1},
      {"0^3", 0},
      // Comparisons with the relative tolerance.
      {"0.1+0.2=0.3", 1},
      {"1e-17=0", 1},
      {"1#1", 0},
      {"2>2", 0},
      {"3>2", 1},
      {"2<3", 1},
      {"1e300*(1+1e-17)=1e300", 1},
      {"1e300*(1+1e-15)=1e300", 0},
      {"1/0>5", 1},
      // Names and functions.
      {"sin(0)", 0},
      {"sin(1,5)", std::sin(1.5L)},
      {"cos(pi)", -1},
      {"2*pi", 2 * 3.14159265358979323846264338327950288L},
      {"-pi", -3.14159265358979323846264338327950288L},
      {"sqrt(2)*100", std::sqrt(2.0L) * 100},
      {"kb*Mb", 1073741824.0L},
      // Definitions, their persistence in the text and their bodies.
      {":a=2; :b=a+1; a*b", 6},
      {":a=2*3; a+1", 7},
      {":f(x)=x*x; f(3)", 9},
      {":f(x)=x+1; f(f(1))", 3},
      {":f(pi)=pi*2; f(1)", 2},
      {":f(pi)=pi*2; f(1)+pi", 2 + 3.14159265358979323846264338327950288L},
      {":g()=c*2; :c=5; g", 10},
      {"3 :c=1; +c", 4},
      {":a = 3 ; :f ( t ) = t * a ; f(2)+1", 7},
      {"(:h=4)+h", 4},  // the definition takes the ")" as its end
      // Errors and their positions.
      {"   ", 0, "Value expected", 4},
      {":a=1", 0, "Value expected"},
      {"2 3", 0, "Operator expected", 3},
      {"*3", 0, "Unexpected character: *", 1},
      {"2*-x", 0, "Invalid number format", 4},
      {"1e+3", 0, "Invalid number format", 3},
      {"1,5,3", 0, "Invalid number format", 6},
      {"1.5.3", 0, "Invalid number format", 6},
      {"$", 0, "Invalid number format", 2},
      {"$123456789", 0, "Invalid number format", 11},
      {"-", 0, "Value expected", 2},
      {"2*-", 0, "Invalid number format", 4},  // a lone sign or point is no number
      {".", 0, "Invalid number format", 2},
      {"1e", 0, "Invalid number format", 3},
      {"1e99999", 0, "Invalid number format"},
      {"5%0", 0, "Floating point division by zero"},
      {"0/0", 0, "Invalid floating point operation", 4},
      {"0%0", 0, "Invalid floating point operation"},
      {"1/0-1/0", 0, "Invalid floating point operation"},
      {"1e4932+1e4932", 0, "Floating point overflow"},
      {"1e4932--1e4932", 0, "Floating point overflow"},
      {"1/0+1", Inf},
      {"(-2)^0.5", 0, "Invalid floating point operation"},
      {"1^(1/0)", 0, "Invalid floating point operation"},
      {"1/0=1/0", 0, "Invalid floating point operation"},
      {"sin (0)", 0, "( expected", 4},
      {"sin()", 0, "Unexpected character: )"},
      {"sqrt(-1)", 0, "Invalid floating point operation", 8},
      {"ln(0)", 0, "Floating point division by zero"},
      {"2+sqrt(2 3)", 0, "Operator expected", 9},  // failures in a call: before the ")"
      {"foo(3)", 0, "Operator expected", 4},
      {":f()=", 0, "Expression is empty", 6},
      {":f()=; f", 0, "Expression is empty", 0},
      {":3=1", 0, "Name expected", 2},
      {":f(3)=1", 0, "Name expected", 4},
      {":f(x=1", 0, ") expected", 5},
      {":f()1", 0, "= expected", 5},
      {":f+1", 0, "= or ( expected", 3},
      {":f(x)=f(x); f(1)", 0, "Recursive reference"},
      {":r()=r+1; r", 0, "Recursive reference", 0},
      {"?", 0, "Unexpected character: ?", 1},
  };
  TSymbolTable table;
  for (const TCase& c : cases) Check(c, table);
}

TEST(ExpressionEval, EmptyTextsAndDefinitionsOnly) {
  TSymbolTable table;
  auto e = Failure("", table, false);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Message, "Expression is empty");
  EXPECT_EQ(e->Position, 0);
  e = Failure("   ", table, false);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Message, "Value expected");
  // Definitions only: the name is defined either way; without RaiseOnEmpty the value is
  // the quiet NaN with its sign bit set.
  EXPECT_TRUE(Failure(":a=1", table));
  EXPECT_EQ(Evaluate("a", &table), 1);
  const long double nan = Evaluate(":a=2", &table, false);
  EXPECT_TRUE(std::isnan(nan));
  EXPECT_TRUE(std::signbit(nan));
  EXPECT_EQ(Evaluate("a", &table), 2);
  EXPECT_TRUE(std::isnan(Evaluate("1+(:b=1)", &table, false)));
}

TEST(ExpressionEval, DefinitionsStayInTheTable) {
  TSymbolTable table;
  EXPECT_EQ(Evaluate(":a=2; :b=a+1; a*b", &table), 6);
  EXPECT_EQ(Evaluate("a+b", &table), 5);
  EXPECT_EQ(Evaluate(":f(x)=x*a; f(3)", &table), 6);
  // A function's body sees the values of the time of the call.
  EXPECT_EQ(Evaluate(":a=10; f(3)", &table), 30);
  // The parameter shadowed pi only during the call.
  EXPECT_EQ(Evaluate(":f(pi)=pi*2; f(1)", &table), 2);
  EXPECT_NEAR(double(Evaluate("pi", &table)), 3.14159265358979, 1e-14);
  // A failing definition writes nothing; those before it stay.
  EXPECT_TRUE(Failure(":c=5; :d=1/0-1/0; 0", table));
  EXPECT_EQ(Evaluate("c", &table), 5);
  EXPECT_EQ(table.Find("d"), nullptr);
  // Names are case-sensitive: Pi is not pi.
  EXPECT_EQ(Evaluate("Pi", &table), 0);
}

TEST(ExpressionEval, UndefinedNames) {
  TSymbolTable table;
  EXPECT_EQ(Evaluate("foo", &table), 0);
  table.RaiseUndefined = true;
  auto e = Failure("1+foo*2", table);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Message, "Undefined symbol: foo");
  EXPECT_EQ(e->Position, 6);
  // The temporary parameter is not undefined inside its function.
  EXPECT_EQ(Evaluate(":sq(t)=t*t; sq(4)", &table), 16);
}

TEST(ExpressionEval, HelpersAndPriorities) {
  EXPECT_EQ(DecimalCommaToPoint("1,5,3"), "1.5,3");
  EXPECT_EQ(DecimalCommaToPoint("15"), "15");
  EXPECT_EQ(TrimBlanks(" \t\r\n a b \n"), "a b");
  EXPECT_EQ(TrimBlanks("   "), "");
  InitOperatorPriorities();
  const char* ops = "|&=#><+-/*%^";
  const int32_t priorities[] = {1, 1, 2, 2, 2, 2, 3, 3, 4, 4, 4, 5};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(OperatorPriority[static_cast<unsigned char>(ops[i])], priorities[i]);
  int32_t operators = 0;
  for (int32_t p : OperatorPriority) operators += p != 0;
  EXPECT_EQ(operators, 12);
}

// Deep nesting ends in a clear error, not in a stack overflow; usual depths work, and
// the table works again after the error.
TEST(ExpressionEval, NestingLimit) {
  TSymbolTable table;
  EXPECT_EQ(Evaluate(std::string(150, '(') + "1", &table), 1);
  std::string calls, chain = ":g0()=1;";
  for (int i = 0; i < 100000; ++i) calls += "sin(";
  for (int i = 1; i <= 300; ++i) chain += ":g" + std::to_string(i) + "()=g" + std::to_string(i - 1) + ";";
  for (const std::string& text : {std::string(100000, '(') + "1", calls + "0", chain + "g300"}) {
    auto e = Failure(text, table);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Message, "Expression nested too deeply");
  }
  EXPECT_EQ(Evaluate("g100", &table), 1);
}

}  // namespace
