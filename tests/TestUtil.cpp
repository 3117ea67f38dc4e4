#include "TestUtil.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <stdexcept>

#ifdef _WIN32
#include <process.h>
#define GLIM_GETPID _getpid
#else
#include <unistd.h>
#define GLIM_GETPID getpid
#endif

TTempDir::TTempDir() {
  static std::atomic<int> counter{0};
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  dir_ = std::filesystem::temp_directory_path() /
         ("glimtest-" + std::to_string(GLIM_GETPID()) + "-" + std::to_string(stamp) + "-" +
          std::to_string(counter++));
  std::filesystem::create_directories(dir_);
}

TTempDir::~TTempDir() {
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::string TTempDir::Path(const std::string& File) const {
  auto p = File.empty() ? dir_ : dir_ / File;
  return p.make_preferred().string();
}

std::vector<uint8_t> ReadWholeFile(const std::string& Name) {
  std::ifstream in(Name, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + Name);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteWholeFile(const std::string& Name, const std::vector<uint8_t>& Data) {
  std::ofstream out(Name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(Data.data()), static_cast<std::streamsize>(Data.size()));
  if (!out) throw std::runtime_error("cannot write " + Name);
}

std::string TestDataPath(const std::string& File) {
  return (std::filesystem::path(GLIM_TEST_DATA) / File).make_preferred().string();
}
