#include "FileUtils.h"

std::string ExtractFileExtNoDot(std::string_view FileName) {
  const size_t p = FileName.find_last_of(".\\:");
  if (p == std::string_view::npos || FileName[p] != '.') return std::string();
  return std::string(FileName.substr(p + 1));
}

std::string RemoveFileExt(std::string_view FileName) {
  const size_t p = FileName.find_last_of(".\\");
  if (p == std::string_view::npos || FileName[p] != '.') return std::string(FileName);
  return std::string(FileName.substr(0, p));
}

std::string IncludeTrailingBackslash(std::string_view Path) {
  std::string s(Path);
  if (!s.empty() && s.back() != '\\' && s.back() != '/') s += '\\';
  return s;
}

std::vector<std::string> SplitCommandLine(std::string_view CommandLine) {
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  std::vector<std::string> items;
  size_t p = 0;
  const size_t n = CommandLine.size();
  for (;;) {
    for (;;) {
      while (p < n && blank(CommandLine[p])) ++p;
      if (p + 1 < n && CommandLine[p] == '"' && CommandLine[p + 1] == '"') p += 2;
      else break;
    }
    if (p >= n) return items;
    std::string item;
    while (p < n && !blank(CommandLine[p])) {
      if (CommandLine[p] == '"') {
        ++p;
        while (p < n && CommandLine[p] != '"') item += CommandLine[p++];
        if (p < n) ++p;
      } else {
        item += CommandLine[p++];
      }
    }
    items.push_back(std::move(item));
  }
}

std::string ExtractFileName(std::string_view FileName) {
  const size_t p = FileName.find_last_of("\\:");
  return std::string(p == std::string_view::npos ? FileName : FileName.substr(p + 1));
}

std::string ExtractFilePath(std::string_view FileName) {
  const size_t p = FileName.find_last_of("\\:");
  return std::string(p == std::string_view::npos ? std::string_view() : FileName.substr(0, p + 1));
}
