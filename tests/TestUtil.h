// Helpers shared by the tests: a fresh temporary folder and whole-file reads and writes.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Exceptions.h"

// A new empty folder, removed with everything in it when the object goes.
class TTempDir {
public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  // The full name of File inside the folder, in the platform's own form.
  std::string Path(const std::string& File = "") const;

private:
  std::filesystem::path dir_;
};

std::vector<uint8_t> ReadWholeFile(const std::string& Name);
void WriteWholeFile(const std::string& Name, const std::vector<uint8_t>& Data);
std::string TestDataPath(const std::string& File);

// Expects Statement to throw ExceptionType whose message equals Text.
#define EXPECT_THROW_MSG(Statement, ExceptionType, Text)                  \
  do {                                                                    \
    try {                                                                 \
      Statement;                                                          \
      ADD_FAILURE() << "no exception from " #Statement;                   \
    } catch (const ExceptionType& e_) {                                   \
      EXPECT_EQ(std::string(e_.what()), std::string(Text));               \
    }                                                                     \
  } while (0)
