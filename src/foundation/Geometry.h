// The plain point and rectangle records of the program (integer coordinates).
#pragma once
#include <cstdint>

struct TPoint {
  int32_t X;
  int32_t Y;
};

struct TRect {
  int32_t Left;
  int32_t Top;
  int32_t Right;
  int32_t Bottom;
};
