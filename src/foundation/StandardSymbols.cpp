// The standard symbols of every symbol table: constants, functions of one argument and the
// four solvers with their starting guess.
#include <chrono>
#include <cmath>
#include <limits>
#include <random>

#include "ExpressionEval.h"
#include "ResStrings.h"
#include "Rounding.h"
#include "SymbolTable.h"

namespace {

constexpr long double Infinity = std::numeric_limits<long double>::infinity();

// C++ maths reports nothing: NaN made from a number is an invalid operation; infinity made
// from a finite number an overflow, or a division by zero at a pole (ln 0, cot 0).
long double Checked(long double R, long double X) {
  if (std::isnan(R) && !std::isnan(X)) RaiseInvalidOp();
  if (std::isinf(R) && std::isfinite(X)) RaiseOverflow();
  return R;
}
long double CheckedPole(long double R, long double X) {
  if (std::isnan(R) && !std::isnan(X)) RaiseInvalidOp();
  if (std::isinf(R) && std::isfinite(X)) RaiseZeroDivide();
  return R;
}

[[noreturn]] void Raise(int32_t Id) { throw Exception(LoadResString(Id)); }

long double Sin(long double X) { return Checked(std::sin(X), X); }
long double Cos(long double X) { return Checked(std::cos(X), X); }
long double ArcTan(long double X) { return std::atan(X); }
long double ArcCos(long double X) { return Checked(std::atan2(std::sqrt(1 - X * X), X), X); }
long double ArcSin(long double X) { return Checked(std::atan2(X, std::sqrt(1 - X * X)), X); }
long double Tan(long double X) { return Checked(std::tan(X), X); }
long double Cot(long double X) {
  const long double t = Tan(X);
  if (t == 0) RaiseZeroDivide();
  return 1 / t;
}
long double Sinh(long double X) { return Checked(std::sinh(X), X); }
long double Cosh(long double X) { return Checked(std::cosh(X), X); }
long double Tanh(long double X) { return std::tanh(X); }
// The library's inverse hyperbolic functions: the textbook logarithm forms lose all digits
// (ln(x + sqrt(x^2 + 1)) is ln 0 for x = -1e10).
long double ArcCosh(long double X) { return Checked(std::acosh(X), X); }
long double ArcSinh(long double X) { return std::asinh(X); }
long double ArcTanh(long double X) { return CheckedPole(std::atanh(X), X); }
long double Log10(long double X) { return CheckedPole(std::log10(X), X); }
long double Log2(long double X) { return CheckedPole(std::log2(X), X); }
long double Ln(long double X) { return CheckedPole(std::log(X), X); }
long double Sqrt(long double X) { return Checked(std::sqrt(X), X); }
long double Exp(long double X) { return Checked(std::exp(X), X); }
long double Abs(long double X) { return std::fabs(X); }

// x! for whole x >= 0 (within 1e-6), multiplied from x downwards.
long double Fac(long double X) {
  if (std::isnan(X)) RaiseInvalidOp();
  if (X < 0) Raise(SUndefined);
  // Beyond int64 the argument has no whole-number form (every such product overflows).
  if (!(X < 9223372036854775807.0L)) RaiseInvalidOp();
  const long double n = RoundHalfEvenExtended(X);
  if (std::fabs(X - n) > 1e-6L) Raise(SUndefined);
  long double r = 1;
  for (int64_t k = static_cast<int64_t>(n); k >= 2; --k) {
    r *= static_cast<long double>(k);
    if (std::isinf(r)) RaiseOverflow();
  }
  return r;
}

// Whole-number results in the ranges their integer types give; beyond them there is no
// such number to give.
long double Ceil(long double X) {
  const long double r = std::ceil(X);
  if (!(r >= -2147483648.0L && r <= 2147483647.0L)) RaiseInvalidOp();
  return r;
}
long double Floor(long double X) {
  const long double r = std::floor(X);
  if (!(r >= -2147483648.0L && r <= 2147483647.0L)) RaiseInvalidOp();
  return r;
}
long double Round(long double X) {
  const long double r = RoundHalfEvenExtended(X);
  if (!(r >= -9223372036854775808.0L && r < 9223372036854775808.0L)) RaiseInvalidOp();
  return r;
}
long double Frac(long double X) { return Checked(X - std::trunc(X), X); }

// The pseudo-random numbers of rand and randn: splitmix64, seeded once per run.
uint64_t NextRandom() {
  static uint64_t state = [] {
    std::random_device device;
    const uint64_t t = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return (uint64_t(device()) << 32 ^ device()) ^ t;
  }();
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// Uniform in [0, 1): 53 random bits, exact at any precision setting of the unit.
long double Uniform() { return static_cast<long double>(NextRandom() >> 11) * 0x1p-53L; }

long double Rand(long double X) { return Checked(X * Uniform(), X); }
// Marsaglia's polar method.
long double Randn(long double X) {
  long double u, v, s;
  do {
    u = 2 * Uniform() - 1;
    v = 2 * Uniform() - 1;
    s = u * u + v * v;
  } while (s >= 1 || s == 0);
  return Checked(X * u * std::sqrt(-2 * std::log(s) / s), X);
}

// The decimal digits of X rounded, read as binary.
long double Bin(long double X) {
  if (!std::isfinite(X)) Raise(SInvalidBinaryNumber);  // its text is no digits at all
  const long double r = RoundHalfEvenExtended(X);
  if (std::fabs(r) >= 1e16L) Raise(SMaxBinaryBits);  // 17 digits or more
  const std::string digits = std::to_string(static_cast<long long>(r));
  if (digits.size() > 16) Raise(SMaxBinaryBits);
  long double value = 0;
  for (char c : digits) {
    if (c != '0' && c != '1') Raise(SInvalidBinaryNumber);
    value = value * 2 + (c - '0');
  }
  return value;
}

[[noreturn]] void Fail(const std::string& Msg, int32_t Position) { throw EExpressionError(Msg, Position); }

// The search of the solvers: from the variable's guess, steps that grow by 1.1 while they
// improve and halve when neither direction does, until the step no longer changes x.
class TStepSearch {
public:
  TStepSearch(TSymbolTable& Table, TSymbolValue& Variable, std::string Text, int32_t TextStart)
      : table_(Table), variable_(Variable), text_(std::move(Text)), textStart_(TextStart) {}

  long double Run(bool Absolute, bool ReturnMinimum, int32_t Pos) {
    long double x = variable_.Value, f;
    try {
      f = F(x, Absolute);
    } catch (const EExpressionError& e) {
      if (table_.WorkExhausted()) throw;  // the whole evaluation fails, not this guess
      Fail(LoadResString(SUnableToEvaluateGuess) + " " + e.Message, textStart_ + e.Position);
    }
    long double step = 1.0L;
    for (int i = 0; i < 5000; ++i) {
      long double p = x + step;
      if (p == x) break;
      long double f2 = Trial(p, Absolute, f);
      if (f2 < f) {
        x = p, f = f2, step *= 1.1L;
        continue;
      }
      p = x - step;
      f2 = Trial(p, Absolute, f);
      if (f2 < f)
        x = p, f = f2, step *= -1.1L;
      else
        step /= 2;
    }
    if (ReturnMinimum) return f;
    if (Absolute && f > 1e-5L) Fail(LoadResString(SNoSolutionFound), Pos);
    return x;
  }

private:
  long double F(long double X, bool Absolute) {
    variable_.Value = X;
    const long double f = Evaluate(text_, &table_, true);
    return Absolute ? std::fabs(f) : f;
  }
  // A failing trial counts as no improvement, unless the evaluation's budget is spent.
  long double Trial(long double X, bool Absolute, long double Current) {
    try {
      return F(X, Absolute);
    } catch (const EExpressionError&) {
      if (table_.WorkExhausted()) throw;
      return Current;
    }
  }

  TSymbolTable& table_;
  TSymbolValue& variable_;
  std::string text_;
  int32_t textStart_;
};

}  // namespace

std::string TOptimizationFunction::ParameterNames() const { return Kind == okSolve ? "equation,x" : "expression,x"; }

std::string TOptimizationFunction::Description() const {
  static const int32_t Ids[] = {SDescArgMin, SDescMin, SDescRoot, SDescSolve};
  return LoadResString(Ids[Kind]);
}

long double TOptimizationFunction::Eval(std::string_view Text, int32_t& Pos, TSymbolTable& Table) {
  const int32_t len = static_cast<int32_t>(Text.size());
  auto at = [&](int32_t P) { return P >= 1 && P <= len ? Text[P - 1] : '\0'; };
  const std::string commaExpected = FormatRes(SCharExpected, std::string(","));
  // The expression: up to the first "," outside parentheses.
  int32_t exprStart = Pos, depth = 0;
  for (; Pos <= len && (depth > 0 || at(Pos) != ','); ++Pos) {
    if (at(Pos) == '(') ++depth;
    else if (at(Pos) == ')' && --depth < 0) Fail(commaExpected, Pos);
  }
  if (Pos > len) Fail(commaExpected, Pos);
  std::string exprText(Text.substr(exprStart - 1, Pos - exprStart));
  ++Pos;
  // The variable.
  while (Pos <= len && IsBlank(at(Pos))) ++Pos;
  const int32_t nameStart = Pos;
  if (!IsNameStart(at(Pos))) Fail(LoadResString(SNameExpected), Pos);
  while (Pos <= len && IsNameChar(at(Pos))) ++Pos;
  const std::string var(Text.substr(nameStart - 1, Pos - nameStart));

  const TSymbol* guess = Table.Find("num.Guess");
  if (!guess || guess->SymbolType != stValue) Fail(LoadResString(SGuessUndefined), Pos);
  // The scope keeps the variable's symbol alive until the binding has put the name back.
  TSymbolTable::TEvaluation scope(Table);
  TSymbolBinding variable(Table, var, static_cast<const TSymbolValue*>(guess)->Value);
  if (Kind == okSolve) {
    const size_t eq = exprText.find('=');
    if (eq == std::string::npos) Fail(FormatRes(SCharNotFound, std::string("=")), nameStart - 2);
    exprText = "(" + exprText.substr(0, eq) + ")-(" + exprText.substr(eq + 1) + ")";
    if (size_t extra = exprText.find('='); extra != std::string::npos)
      Fail(LoadResString(SExtraEqualFound), static_cast<int32_t>(extra) + 1 + exprStart);
    exprStart -= 3;
  }
  TStepSearch search(Table, variable.Symbol(), std::move(exprText), exprStart);
  long double r;
  switch (Kind) {
    case okArgMin: r = search.Run(false, false, Pos); break;
    case okMin: r = search.Run(false, true, Pos); break;
    default: r = search.Run(true, false, Pos); break;
  }
  if (std::fabs(r) < 1e-100L) return 0;
  if (r > 1e100L) return Infinity;
  if (r < -1e100L) return -Infinity;
  return r;
}

void AddStandardSymbols(TSymbolTable& Table) {
  Table.Define("pi", std::make_unique<TSymbolValue>(3.14159265358979323846264338327950288L));
  Table.Define("e", std::make_unique<TSymbolValue>(std::exp(1.0L)));
  Table.Define("inf", std::make_unique<TSymbolValue>(Infinity));
  Table.Define("kb", std::make_unique<TSymbolValue>(1024));
  Table.Define("Mb", std::make_unique<TSymbolValue>(1048576));
  struct TEntry {
    const char* Name;
    TStandardFunction::TFunc Func;
    int32_t DescriptionId;
    const char* FixedDescription;
  };
  static const TEntry Functions[] = {
      {"sin", Sin, 0, ""},
      {"cos", Cos, 0, ""},
      {"arctan", ArcTan, 0, ""},
      {"arccos", ArcCos, 0, ""},
      {"arcsin", ArcSin, 0, ""},
      {"tan", Tan, 0, ""},
      {"cot", Cot, 0, ""},
      {"sinh", Sinh, 0, ""},
      {"cosh", Cosh, 0, ""},
      {"tanh", Tanh, 0, ""},
      {"arccosh", ArcCosh, 0, ""},
      {"arcsinh", ArcSinh, 0, ""},
      {"arctanh", ArcTanh, 0, ""},
      {"log10", Log10, SDescLog10, nullptr},
      {"log2", Log2, SDescLog2, nullptr},
      {"ln", Ln, SDescLn, nullptr},
      {"sqrt", Sqrt, SDescSqrt, nullptr},
      {"exp", Exp, 0, "e^x"},
      {"fac", Fac, 0, "x!"},
      {"abs", Abs, 0, "|x|"},
      {"ceil", Ceil, SDescCeil, nullptr},
      {"floor", Floor, SDescFloor, nullptr},
      {"round", Round, SDescRound, nullptr},
      {"frac", Frac, SDescFrac, nullptr},
      {"rand", Rand, SDescRand, nullptr},
      {"randn", Randn, SDescRandn, nullptr},
      {"bin", Bin, SDescBin, nullptr},
  };
  for (const TEntry& f : Functions) {
    if (f.DescriptionId)
      Table.Define(f.Name, std::make_unique<TStandardFunction>(f.Func, f.DescriptionId));
    else
      Table.Define(f.Name, std::make_unique<TStandardFunction>(f.Func, std::string(f.FixedDescription)));
  }
  Table.Define("num.argmin", std::make_unique<TOptimizationFunction>(okArgMin));
  Table.Define("num.min", std::make_unique<TOptimizationFunction>(okMin));
  Table.Define("num.root", std::make_unique<TOptimizationFunction>(okRoot));
  Table.Define("num.solve", std::make_unique<TOptimizationFunction>(okSolve));
  Table.Define("num.Guess", std::make_unique<TParameterValue>(0.500000001L));
}
