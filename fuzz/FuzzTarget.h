// What the fuzz targets share. A target is one file NAME.cpp that defines
// LLVMFuzzerTestOneInput; the project's own exceptions (the root Exception) are the expected
// answer to bad input, and anything else is a fault: a crash, a sanitizer report, another
// exception (it escapes the target and aborts) or a broken property (FUZZ_CHECK aborts).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

[[noreturn]] inline void FuzzPropertyFailed(const char* Condition, const char* File, int Line) {
  std::fprintf(stderr, "%s:%d: property does not hold: %s\n", File, Line, Condition);
  std::abort();
}

#define FUZZ_CHECK(Condition) ((Condition) ? void(0) : FuzzPropertyFailed(#Condition, __FILE__, __LINE__))

// Runs Body; false when it raised one of the project's exceptions.
template <typename F>
bool Accepted(F&& Body) {
  try {
    Body();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

inline std::vector<uint8_t> FuzzBytes(const uint8_t* Data, size_t Size) { return std::vector<uint8_t>(Data, Data + Size); }
