#include "StringUtils.h"

std::string TrimRight(std::string_view S) {
  const size_t end = S.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view() : S.substr(0, end + 1));
}

bool EndsWith(std::string_view Suffix, std::string_view S) { return S.ends_with(Suffix); }
