// Pictures and measures shared by the tests of JPEG coding.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "LinarBitmap.h"

// A smooth picture with some texture, as photos have.
inline TLinearBitmap Photo(int W, int H) {
  TLinearBitmap b(W, H, pf24bit);
  for (int y = 0; y < H; ++y) {
    uint8_t* p = b.ScanLine(y);
    for (int x = 0; x < W; ++x, p += 3) {
      p[0] = uint8_t(128 + 100 * std::sin(x * 0.11) * std::cos(y * 0.07));
      p[1] = uint8_t(x * 255 / W);
      p[2] = uint8_t(y * 255 / H);
    }
  }
  return b;
}

// The mean absolute difference of the bytes of two images of one size and format.
inline double MeanError(const TLinearBitmap& A, const TLinearBitmap& B) {
  double sum = 0;
  for (int32_t i = 0; i < A.Size(); ++i) sum += std::abs(A.Bits()[i] - B.Bits()[i]);
  return sum / A.Size();
}
