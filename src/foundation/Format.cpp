#include "Format.h"

#include <cstdio>
#include <vector>

long long TFormatArg::AsInt() const {
  switch (kind_) {
    case Kind::Int: return i_;
    case Kind::Float: return static_cast<long long>(f_);
    case Kind::Str: return 0;
  }
  return 0;
}

double TFormatArg::AsFloat() const {
  switch (kind_) {
    case Kind::Int: return static_cast<double>(i_);
    case Kind::Float: return f_;
    case Kind::Str: return 0;
  }
  return 0;
}

std::string TFormatArg::AsString() const {
  switch (kind_) {
    case Kind::Int: return std::to_string(i_);
    case Kind::Float: {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%g", f_);
      return buf;
    }
    case Kind::Str: return std::string(s_);
  }
  return {};
}

std::string FormatArgs(std::string_view fmt, std::initializer_list<TFormatArg> args) {
  std::string out;
  out.reserve(fmt.size() + 32);
  const TFormatArg* next = args.begin();
  const TFormatArg* end = args.end();
  size_t i = 0;
  while (i < fmt.size()) {
    char c = fmt[i++];
    if (c != '%') {
      out += c;
      continue;
    }
    // Collect the conversion: flags, width, precision, type.
    std::string spec = "%";
    while (i < fmt.size() && std::string_view("-+ #0").find(fmt[i]) != std::string_view::npos) spec += fmt[i++];
    int digits = 0;
    while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9' && digits < 3) spec += fmt[i++], ++digits;
    if (i < fmt.size() && fmt[i] == '.') {
      spec += fmt[i++];
      digits = 0;
      while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9' && digits < 3) spec += fmt[i++], ++digits;
    }
    if (i >= fmt.size()) {
      out += spec;
      break;
    }
    char type = fmt[i++];
    if (type == '%') {
      out += '%';
      continue;
    }
    if (std::string_view("sduxXfeEgGc").find(type) == std::string_view::npos) {
      out += spec;
      out += type;
      continue;
    }
    TFormatArg missing("");
    const TFormatArg& arg = next != end ? *next++ : missing;
    std::vector<char> buf(64);
    auto print = [&](auto value, const std::string& s) {
      int n = std::snprintf(buf.data(), buf.size(), s.c_str(), value);
      if (n >= static_cast<int>(buf.size())) {
        buf.resize(n + 1);
        std::snprintf(buf.data(), buf.size(), s.c_str(), value);
      }
      if (n > 0) out.append(buf.data(), n);
    };
    switch (type) {
      case 's': {
        std::string s = arg.AsString();
        print(s.c_str(), spec + "s");
        break;
      }
      case 'd': print(arg.AsInt(), spec + "lld"); break;
      case 'u': print(static_cast<unsigned long long>(arg.AsInt()), spec + "llu"); break;
      case 'x': case 'X': print(static_cast<unsigned long long>(arg.AsInt()), spec + "ll" + type); break;
      case 'c': print(static_cast<int>(arg.AsInt()), spec + "c"); break;
      default: print(arg.AsFloat(), spec + type); break;
    }
  }
  return out;
}
