// Printf-style formatting that is safe with any format text: the texts come from
// resource strings that a language file may replace, so a wrong or missing argument
// must never crash. Supports %s %d %u %x %X %f %e %g %c %% with flags, width and precision.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class TFormatArg {
public:
  enum class Kind { Int, Float, Str };
  TFormatArg(int v) : kind_(Kind::Int), i_(v) {}
  TFormatArg(long v) : kind_(Kind::Int), i_(v) {}
  TFormatArg(long long v) : kind_(Kind::Int), i_(v) {}
  TFormatArg(unsigned v) : kind_(Kind::Int), i_(v) {}
  TFormatArg(unsigned long v) : kind_(Kind::Int), i_(static_cast<long long>(v)) {}
  TFormatArg(unsigned long long v) : kind_(Kind::Int), i_(static_cast<long long>(v)) {}
  TFormatArg(double v) : kind_(Kind::Float), f_(v) {}
  TFormatArg(long double v) : kind_(Kind::Float), f_(static_cast<double>(v)) {}
  TFormatArg(const char* v) : kind_(Kind::Str), s_(v ? v : "") {}
  TFormatArg(const std::string& v) : kind_(Kind::Str), s_(v) {}
  TFormatArg(std::string_view v) : kind_(Kind::Str), s_(v) {}

  Kind kind() const { return kind_; }
  long long AsInt() const;
  double AsFloat() const;
  std::string AsString() const;

private:
  Kind kind_;
  long long i_ = 0;
  double f_ = 0;
  std::string_view s_;
};

std::string FormatArgs(std::string_view fmt, std::initializer_list<TFormatArg> args);

template <typename... Args>
std::string Format(std::string_view fmt, const Args&... args) {
  return FormatArgs(fmt, {TFormatArg(args)...});
}
