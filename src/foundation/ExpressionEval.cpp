#include "ExpressionEval.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "ResStrings.h"
#include "SymbolTable.h"

int32_t OperatorPriority[256];

void InitOperatorPriorities() {
  static const char Operators[] = "|&=#><+-/*%^";
  static const int32_t Priorities[] = {1, 1, 2, 2, 2, 2, 3, 3, 4, 4, 4, 5};
  for (int i = 0; i < 12; ++i) OperatorPriority[static_cast<unsigned char>(Operators[i])] = Priorities[i];
}

std::string DecimalCommaToPoint(std::string S) {
  if (size_t i = S.find(','); i != std::string::npos) S[i] = '.';
  return S;
}

namespace {

// 10^0 .. 10^27, all exact in the 64-bit mantissa.
const long double* ExactPowersOfTen() {
  static const auto table = [] {
    static long double p[28];
    p[0] = 1;
    for (int i = 1; i < 28; ++i) p[i] = p[i - 1] * 10;
    return p;
  }();
  return table;
}

}  // namespace

bool DecimalTextValue(std::string_view Text, bool AllowPlus, long double& Value) {
  auto digit = [](char C) { return C >= '0' && C <= '9'; };
  auto sign = [&](char C) { return C == '-' || (AllowPlus && C == '+'); };
  size_t i = 0, digits = 0;
  // The digits as an integer while it is exact, with the number of them after the point.
  uint64_t mantissa = 0;
  int32_t scale = 0;
  bool exact = true;
  auto take = [&](char C, bool Fraction) {
    ++digits;
    if (mantissa > (UINT64_MAX - 9) / 10) exact = false;
    if (!exact) return;
    mantissa = mantissa * 10 + static_cast<uint64_t>(C - '0');
    scale -= Fraction;
  };
  const bool negative = i < Text.size() && Text[i] == '-';
  if (i < Text.size() && sign(Text[i])) ++i;
  for (; i < Text.size() && digit(Text[i]); ++i) take(Text[i], false);
  if (i < Text.size() && Text[i] == '.')
    for (++i; i < Text.size() && digit(Text[i]); ++i) take(Text[i], true);
  if (digits == 0) return false;
  if (i < Text.size() && (Text[i] == 'e' || Text[i] == 'E')) {
    ++i;
    const bool expNegative = i < Text.size() && Text[i] == '-';
    if (i < Text.size() && sign(Text[i])) ++i;
    size_t expDigits = 0;
    int32_t exponent = 0;
    for (; i < Text.size() && digit(Text[i]); ++i, ++expDigits)
      if (exponent < 100000) exponent = exponent * 10 + (Text[i] - '0');
    if (expDigits == 0) return false;
    scale += expNegative ? -exponent : exponent;
  }
  if (i != Text.size()) return false;
  // Both operands exact: one rounding, as the full conversion gives.
  if (exact && mantissa < (uint64_t(1) << 63) && scale >= -27 && scale <= 27) {
    const long double m = static_cast<long double>(static_cast<int64_t>(mantissa));
    Value = scale >= 0 ? m * ExactPowersOfTen()[scale] : m / ExactPowersOfTen()[-scale];
    if (negative) Value = -Value;
    return std::isfinite(Value);
  }
  Value = std::strtold(std::string(Text).c_str(), nullptr);
  return std::isfinite(Value);
}

std::string TrimBlanks(std::string_view S) {
  size_t b = 0, e = S.size();
  while (b < e && IsBlank(S[b])) ++b;
  while (e > b && IsBlank(S[e - 1])) --e;
  return std::string(S.substr(b, e - b));
}

namespace {

constexpr long double Infinity = std::numeric_limits<long double>::infinity();
// Work units of one Evaluate call beyond its text's length, and of one operand.
constexpr uint32_t EvaluationWork = 32, OperandWork = 8;

bool IsDigit(char C) { return C >= '0' && C <= '9'; }
int HexDigit(char C) {
  if (IsDigit(C)) return C - '0';
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  return -1;
}

// The faults that C++ arithmetic does not report: NaN made from numbers is an invalid
// operation, infinity made from finite numbers an overflow.
bool MadeNaN(long double R, long double A, long double B) { return std::isnan(R) && !std::isnan(A) && !std::isnan(B); }
bool Overflowed(long double R, long double A, long double B) {
  return std::isinf(R) && std::isfinite(A) && std::isfinite(B);
}

enum class TFault { None, InvalidOp, ZeroDivide, Overflow };

// A within the relative tolerance of B. The difference of two equal infinities is an
// invalid operation, as a comparison of NaN is.
TFault NearlyEqual(long double A, long double B, bool& Equal) {
  const long double d = A - B;
  if (std::isnan(d)) return TFault::InvalidOp;
  const long double e = std::max(std::min(std::fabs(A), std::fabs(B)) * 1e-16L, 1e-16L);
  Equal = std::fabs(d) <= e;
  return TFault::None;
}

// A raised to the whole number N >= 0 by repeated squaring; overflow gives infinity with
// the mathematically right sign.
long double IntPower(long double A, uint32_t N) {
  long double r = 1, b = A;
  while (N > 0) {
    while ((N & 1) == 0) {
      N >>= 1;
      b *= b;
    }
    --N;
    r *= b;
  }
  return r;
}

TFault Power(long double A, long double B, long double& R) {
  if (B == 0) return R = 1, TFault::None;
  if (std::isnan(A) || std::isnan(B)) return R = A + B, TFault::None;
  if (A == 0 && B > 0) return R = 0, TFault::None;
  if (B == std::trunc(B) && std::fabs(B) <= 2147483647.0L) {
    R = IntPower(A, static_cast<uint32_t>(std::fabs(B)));
    if (B < 0) {
      // A reciprocal of zero: 0^-n is +infinity; a power that underflowed stands for one
      // that overflows, with its sign.
      if (R == 0) return R = A == 0 ? Infinity : std::copysign(Infinity, R), TFault::None;
      R = 1 / R;
    }
    return TFault::None;
  }
  if (A == 0) return R = Infinity, TFault::None;  // ln 0 divides by zero: +infinity
  R = std::exp(B * std::log(A));
  return MadeNaN(R, A, B) ? TFault::InvalidOp : TFault::None;
}

// One binary operator; overflow of "*", "/" and "^" and division by zero in "/" give
// infinities, the other faults are reported.
TFault Apply(char Op, long double A, long double B, long double& R) {
  bool equal = false;
  switch (Op) {
    case '|':
    case '&':
      if (std::isnan(A) || std::isnan(B)) return TFault::InvalidOp;
      R = Op == '|' ? (A != 0 || B != 0) : (A != 0 && B != 0);
      return TFault::None;
    case '=':
    case '#':
    case '>':
    case '<': {
      if (TFault f = NearlyEqual(A, B, equal); f != TFault::None) return f;
      if (Op == '=') R = equal;
      else if (Op == '#') R = !equal;
      else R = !equal && (Op == '>' ? A > B : A < B);
      return TFault::None;
    }
    case '+':
    case '-':
      R = Op == '+' ? A + B : A - B;
      if (MadeNaN(R, A, B)) return TFault::InvalidOp;
      return Overflowed(R, A, B) ? TFault::Overflow : TFault::None;
    case '*':
      R = A * B;
      return MadeNaN(R, A, B) ? TFault::InvalidOp : TFault::None;
    case '/':
      if (B == 0 && std::isfinite(A)) {
        if (A == 0) return TFault::InvalidOp;
        return R = A > 0 ? Infinity : -Infinity, TFault::None;
      }
      R = A / B;
      return MadeNaN(R, A, B) ? TFault::InvalidOp : TFault::None;
    case '%': {
      if (B == 0 && std::isfinite(A)) return A == 0 ? TFault::InvalidOp : TFault::ZeroDivide;
      const long double q = A / B;
      if (MadeNaN(q, A, B) || std::isinf(q)) return Overflowed(q, A, B) ? TFault::Overflow : TFault::InvalidOp;
      R = (q - std::trunc(q)) * B;
      return MadeNaN(R, A, B) ? TFault::InvalidOp : TFault::None;
    }
    case '^':
      return Power(A, B, R);
  }
  return TFault::InvalidOp;
}

int32_t FaultMessage(TFault Fault) {
  return Fault == TFault::ZeroDivide ? SZeroDivide : Fault == TFault::Overflow ? SOverflow : SInvalidOp;
}

// The parse state of one Evaluate call. Pos is 1-based and may run past the end, where
// every character reads as zero.
class TParser {
public:
  TParser(std::string_view Text, TSymbolTable& Table, bool RaiseOnEmpty)
      : text_(Text), len_(static_cast<int32_t>(Text.size())), table_(Table), raiseOnEmpty_(RaiseOnEmpty) {}

  long double ParseExpression();

private:
  struct TOperandEntry {
    char Op;
    long double Value;
  };

  char At(int32_t P) const { return P >= 1 && P <= len_ ? text_[P - 1] : 0; }
  char Cur() const { return At(pos_); }
  [[noreturn]] void Fail(const std::string& Msg, int32_t Position) const { throw EExpressionError(Msg, Position); }
  [[noreturn]] void FailId(int32_t Id) const { Fail(LoadResString(Id), pos_); }
  [[noreturn]] void FailUnexpected(char C) const { Fail(LoadResString(SUnexpectedChar) + " " + C, pos_); }

  void SkipBlanks() {
    while (pos_ <= len_ && IsBlank(Cur())) ++pos_;
  }
  void ExpectChar(char C) {
    if (Cur() != C) Fail(FormatRes(SCharExpected, std::string(1, C)), pos_);
    ++pos_;
  }
  std::string_view ReadName() {
    const int32_t start = pos_++;
    while (pos_ <= len_ && IsNameChar(Cur())) ++pos_;
    return text_.substr(start - 1, pos_ - start);
  }
  // A definition's body: up to and including the next ";" or the end.
  std::string_view ReadBody(int32_t& BodyStart) {
    BodyStart = pos_;
    while (pos_ <= len_ && Cur() != ';') ++pos_;
    ++pos_;
    const int32_t end = std::min(pos_ - 1, len_);
    return BodyStart <= end ? text_.substr(BodyStart - 1, end - BodyStart + 1) : std::string_view();
  }

  long double ParseNumber();
  long double ParseSymbol();
  void ParseDefinition();
  void ApplyOperators(TOperandEntry* Stack, int32_t& Top, int32_t MinPriority);

  std::string_view text_;
  int32_t pos_ = 1;
  int32_t len_;
  TSymbolTable& table_;
  bool raiseOnEmpty_;
};

class TNestingGuard {
public:
  explicit TNestingGuard(TSymbolTable& Table) : table_(Table) {}
  ~TNestingGuard() { table_.LeaveNesting(); }

private:
  TSymbolTable& table_;
};

long double TParser::ParseExpression() {
  if (!table_.EnterNesting()) FailId(SNestedTooDeeply);
  TNestingGuard nesting(table_);
  // Priorities rise strictly from entry 1 up, so six entries are the most in use.
  TOperandEntry stack[11];
  int32_t top = 0;
  stack[0] = {' ', 0};
  char pending = '+';
  SkipBlanks();
  for (;;) {
    if (Cur() == ':') {
      ++pos_;
      ParseDefinition();
      SkipBlanks();
    } else {
      const char c = Cur();
      if (OperatorPriority[static_cast<unsigned char>(c)] == 0) {
        if (top > 0) FailId(SOperatorExpected);
      } else {
        pending = c;
        if (top == 0 && c != '+' && c != '-') FailUnexpected(c);
        ++pos_;
        SkipBlanks();
      }
      if (!table_.AddWork(OperandWork)) FailId(SExpressionTooComplex);
      long double value;
      const char o = Cur();
      if (IsNameStart(o)) {
        value = ParseSymbol();
      } else if (o == '$' || o == ',' || o == '-' || o == '.' || IsDigit(o)) {
        value = ParseNumber();
      } else if (o == '(') {
        ++pos_;
        value = ParseExpression();
      } else if (pos_ > len_) {
        FailId(SValueExpected);
      } else {
        FailUnexpected(o);
      }
      ApplyOperators(stack, top, OperatorPriority[static_cast<unsigned char>(pending)]);
      stack[++top] = {pending, value};
      SkipBlanks();
    }
    if (pos_ > len_ || Cur() == ')' || Cur() == ';') break;
  }
  long double result;
  if (top == 0) {
    if (raiseOnEmpty_) FailId(SValueExpected);
    result = -std::numeric_limits<long double>::quiet_NaN();
  } else {
    ApplyOperators(stack, top, 1);
    result = stack[0].Value;
  }
  ++pos_;  // the terminator, or past the end
  return result;
}

void TParser::ApplyOperators(TOperandEntry* Stack, int32_t& Top, int32_t MinPriority) {
  while (OperatorPriority[static_cast<unsigned char>(Stack[Top].Op)] >= MinPriority) {
    long double r = 0;
    const TFault fault = Apply(Stack[Top].Op, Stack[Top - 1].Value, Stack[Top].Value, r);
    if (fault != TFault::None) FailId(FaultMessage(fault));
    Stack[Top - 1].Value = r;
    --Top;
  }
}

long double TParser::ParseNumber() {
  const int32_t start = pos_++;
  if (At(start) == '$') {
    int32_t digits = 0;
    uint32_t v = 0;
    for (; pos_ <= len_ && HexDigit(Cur()) >= 0; ++pos_, ++digits) v = v << 4 | static_cast<uint32_t>(HexDigit(Cur()));
    if (digits == 0 || digits > 8) FailId(SInvalidNumberFormat);
    return static_cast<int32_t>(v);
  }
  for (; pos_ <= len_; ++pos_) {
    const char c = Cur();
    const bool afterE = At(pos_ - 1) == 'e' || At(pos_ - 1) == 'E';
    if (!(IsDigit(c) || c == ',' || c == '.' || c == 'e' || c == 'E' || (c == '-' && afterE))) break;
  }
  long double value = 0;
  const std::string literal = DecimalCommaToPoint(std::string(text_.substr(start - 1, pos_ - start)));
  if (!DecimalTextValue(literal, false, value)) FailId(SInvalidNumberFormat);
  return value;
}

long double TParser::ParseSymbol() {
  const std::string_view name = ReadName();
  TSymbol* symbol = table_.Find(name);
  if (!symbol) {
    if (table_.RaiseUndefined) Fail(LoadResString(SUndefinedSymbol) + " " + std::string(name), pos_);
    return 0;
  }
  switch (symbol->SymbolType) {
    case stValue:
      return static_cast<TSymbolValue*>(symbol)->Value;
    case stExpression:
      return static_cast<TSymbolExpression*>(symbol)->Eval(table_);
    case stFunction: {
      ExpectChar('(');
      try {
        const long double x = ParseExpression();
        return static_cast<TSymbolFunction*>(symbol)->Eval(table_, x);
      } catch (const Exception& e) {
        Fail(e.Message, pos_ - 1);
      }
    }
    case stSymbolic: {
      ExpectChar('(');
      SkipBlanks();
      long double value;
      try {
        value = static_cast<TSymbolicFunction*>(symbol)->Eval(text_, pos_, table_);
      } catch (const EExpressionError&) {
        throw;
      } catch (const Exception& e) {
        Fail(e.Message, pos_ - 1);
      }
      SkipBlanks();
      ExpectChar(')');
      return value;
    }
  }
  return 0;
}

void TParser::ParseDefinition() {
  SkipBlanks();
  if (!IsNameStart(Cur())) FailId(SNameExpected);
  const std::string_view name = ReadName();
  SkipBlanks();
  if (Cur() == '=') {
    ++pos_;
    const long double x = ParseExpression();
    table_.Define(name, std::make_unique<TSymbolValue>(x));
  } else if (Cur() == '(') {
    ++pos_;
    SkipBlanks();
    std::string_view param;
    if (Cur() == ')') {
      ++pos_;
    } else {
      if (!IsNameStart(Cur())) FailId(SNameExpected);
      param = ReadName();
      SkipBlanks();
      ExpectChar(')');
    }
    SkipBlanks();
    ExpectChar('=');
    SkipBlanks();
    int32_t bodyStart = 0;
    const std::string_view body = ReadBody(bodyStart);
    if (param.empty())
      table_.Define(name, std::make_unique<TSymbolExpression>(body, bodyStart));
    else
      table_.Define(name, std::make_unique<TExpressionFunction>(std::string(param), body, bodyStart));
  } else {
    FailId(SDefinitionExpected);
  }
}

}  // namespace

long double Evaluate(std::string_view Text, TSymbolTable* Table, bool RaiseOnEmpty) {
  if (Text.empty()) throw EExpressionError(LoadResString(SExpressionEmpty), 0);
  if (!Table) {
    if (!GlobalSymbols) InitGlobalSymbols();
    Table = GlobalSymbols;
  }
  if (OperatorPriority[static_cast<unsigned char>('+')] == 0) InitOperatorPriorities();
  TSymbolTable::TEvaluation evaluation(*Table);
  // Positions are int32; texts that long are beyond any budget anyway.
  if (Text.size() > 0x10000000 || !Table->AddWork(static_cast<uint32_t>(Text.size()) + EvaluationWork))
    throw EExpressionError(LoadResString(SExpressionTooComplex), 0);
  return TParser(Text, *Table, RaiseOnEmpty).ParseExpression();
}
