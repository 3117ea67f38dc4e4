#include "StringUtils.h"

std::string TrimRight(std::string_view S) {
  const size_t end = S.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view() : S.substr(0, end + 1));
}

bool EndsWith(std::string_view Suffix, std::string_view S) { return S.ends_with(Suffix); }

std::string WithoutFirstAmpersand(std::string S) {
  if (size_t amp = S.find('&'); amp != std::string::npos) S.erase(amp, 1);
  return S;
}

std::optional<int32_t> ParseBoundedDecimal(std::string_view Text, int32_t Min, int32_t Max) {
  if (Text.empty()) return std::nullopt;
  int64_t value = 0;
  for (char c : Text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > Max) return std::nullopt;  // also keeps long texts from overflowing
  }
  if (value < Min) return std::nullopt;
  return int32_t(value);
}
