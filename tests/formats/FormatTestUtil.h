// Loading and saving through one format handler in memory, for the format tests.
#pragma once
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "LinarBitmap.h"
#include "image/ImageTestStream.h"

template <typename TLoader>
TLinearBitmap LoadWith(const std::vector<uint8_t>& Bytes, const std::string& Ext) {
  TTestStream s(Bytes);
  TLinearBitmap b;
  TLoader().LoadFromStream(s, Ext, b);
  return b;
}

template <typename TLoader>
std::vector<uint8_t> SaveWith(const TLinearBitmap& Bitmap, const std::string& Ext) {
  TTestStream s;
  TLoader().SaveToStream(s, Ext, Bitmap);
  return s.Data;
}

// Files with the extension (".png") that Debian's packages install under the folders,
// written by many programs: sorted, at most Limit of them, each under 4 MB.
inline std::vector<std::filesystem::path> InstalledFiles(std::initializer_list<const char*> Dirs, const char* Ext,
                                                         size_t Limit = 400) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  for (const char* dir : Dirs) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec) && it->path().extension() == Ext && it->file_size(ec) < (4u << 20))
        files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  if (files.size() > Limit) files.resize(Limit);
  return files;
}
