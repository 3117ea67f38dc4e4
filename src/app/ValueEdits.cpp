#include "ValueEdits.h"

#include <cmath>
#include <cstdio>

#include "ExpressionEval.h"
#include "Rounding.h"

namespace {

// The formula's value, or none when it fails.
std::optional<long double> FormulaValue(const std::string& Text, TSymbolTable* Defines) {
  try {
    return Evaluate(Text, Defines, true);
  } catch (const Exception&) {
    return std::nullopt;
  }
}

size_t SkipSpaces(std::string_view Text) {
  size_t i = 0;
  while (i < Text.size() && Text[i] == ' ') ++i;
  return i;
}

int HexValue(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  return -1;
}

}  // namespace

std::optional<int32_t> TextToInteger(std::string_view Text) {
  size_t i = SkipSpaces(Text);
  bool negative = false;
  if (i < Text.size() && (Text[i] == '-' || Text[i] == '+')) negative = Text[i++] == '-';
  bool hex = false;
  if (i < Text.size() && (Text[i] == '$' || Text[i] == 'x' || Text[i] == 'X')) {
    hex = true, ++i;
  } else if (i + 1 < Text.size() && Text[i] == '0' && (Text[i + 1] == 'x' || Text[i + 1] == 'X')) {
    hex = true, i += 2;
  }
  if (i == Text.size()) return std::nullopt;
  uint64_t v = 0;
  size_t digits = 0;
  for (; i < Text.size(); ++i, ++digits) {
    const int d = hex ? HexValue(Text[i]) : (Text[i] >= '0' && Text[i] <= '9' ? Text[i] - '0' : -1);
    if (d < 0) return std::nullopt;
    v = v * (hex ? 16 : 10) + static_cast<uint64_t>(d);
    if (v > 0xFFFFFFFFu) return std::nullopt;
  }
  if (hex) {
    if (digits > 8) return std::nullopt;
    const int32_t h = static_cast<int32_t>(static_cast<uint32_t>(v));
    return negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(h)) : h;
  }
  if (v > (negative ? 2147483648u : 2147483647u)) return std::nullopt;
  return static_cast<int32_t>(negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v));
}

std::optional<long double> TextToFloat(std::string_view Text) {
  long double v = 0;
  if (!DecimalTextValue(Text.substr(SkipSpaces(Text)), true, v)) return std::nullopt;
  return v;
}

std::optional<int32_t> IntegerFieldValue(const std::string& Text, bool SimpleValue, TSymbolTable* Defines,
                                         int32_t Min, int32_t Max) {
  std::optional<int32_t> v;
  if (SimpleValue) {
    v = TextToInteger(Text);
  } else if (std::optional<long double> x = FormulaValue(Text, Defines)) {
    // The range first: the conversion of 1e20, infinities and NaN has no integer.
    if (!(*x > -2147483648.5L && *x < 2147483647.5L)) return std::nullopt;
    const long double r = RoundHalfEvenExtended(*x);
    if (std::fabs(r - *x) > 0.0001L) return std::nullopt;
    v = static_cast<int32_t>(r);
  }
  if (!v || *v < Min || *v > Max) return std::nullopt;
  return v;
}

std::optional<long double> FloatFieldValue(const std::string& Text, bool SimpleValue, TSymbolTable* Defines,
                                           long double Min, long double Max) {
  std::optional<long double> v = SimpleValue ? TextToFloat(DecimalCommaToPoint(Text)) : FormulaValue(Text, Defines);
  if (!v || !(*v >= Min && *v <= Max)) return std::nullopt;
  return v;
}

std::string FormatFloat(std::string_view Format, long double Value, char DecimalSeparator) {
  if (std::isnan(Value)) return "NAN";
  if (std::isinf(Value)) return Value > 0 ? "INF" : "-INF";
  const size_t point = Format.find('.');
  const std::string_view whole = Format.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : Format.substr(point + 1);
  int minDigits = 0, required = 0, optional = 0;
  for (char c : whole) minDigits += c == '0';
  for (char c : fraction) required += c == '0', optional += c == '#';
  const int decimals = required + optional;
  std::string s(static_cast<size_t>(std::snprintf(nullptr, 0, "%.*Lf", decimals, std::fabs(Value))), '\0');
  std::snprintf(s.data(), s.size() + 1, "%.*Lf", decimals, std::fabs(Value));
  size_t dot = s.find('.');
  if (dot != std::string::npos) {
    size_t keep = s.size();
    while (keep > dot + 1 + static_cast<size_t>(required) && s[keep - 1] == '0') --keep;
    if (keep == dot + 1) keep = dot;
    s.resize(keep);
    if (keep > dot) s[dot] = DecimalSeparator;
  } else {
    dot = s.size();
  }
  // Without a "0" before the point a lone zero there is left out (".5").
  const size_t intDigits = std::min(dot, s.size());
  if (intDigits < static_cast<size_t>(minDigits))
    s = std::string(minDigits - intDigits, '0') + s;
  else if (minDigits == 0 && intDigits == 1 && s[0] == '0' && s.size() > 1)
    s.erase(0, 1);
  const bool zero = s.find_first_not_of(std::string("0") + DecimalSeparator) == std::string::npos;
  return Value < 0 && !zero ? "-" + s : s;
}
