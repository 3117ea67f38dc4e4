#include "BitmapConversion.h"

#include <algorithm>

#include "Rounding.h"

namespace {
uint8_t ClampToByte(double X) { return static_cast<uint8_t>(RoundToInt(std::clamp(X, 0.0, 255.0))); }
}  // namespace

const TColorMatrix& InverseYCbCrMatrix() {
  // A function-local static: initialised on first use, safely from any thread.
  static const TColorMatrix inverse = [] {
    TColorMatrix r;
    InvertAffine3x4(YCbCrMatrix, r);
    return r;
  }();
  return inverse;
}

std::array<uint8_t, 3> TransformColor(uint8_t a, uint8_t b, uint8_t c, const TColorMatrix& Matrix) {
  std::array<uint8_t, 3> out;
  for (int k = 0; k < 3; ++k) {
    const auto& m = Matrix[k];
    out[k] = ClampToByte(m[0] * a + m[1] * b + m[2] * c + m[3]);
  }
  return out;
}
