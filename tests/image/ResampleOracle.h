// Straightforward reference versions of the resamplers and pixel filters: one pixel at a
// time, every formula written out as the behaviour is described, no tables and no shortcuts.
// The tests compare the real routines with them; the benchmarks use them for checks too.
#pragma once
#include <cstdint>
#include <vector>

#include "LinarBitmap.h"
#include "MatrixUtils.h"

namespace oracle {
TLinearBitmap Bilinear(const TLinearBitmap& S, int32_t W, int32_t H);
TLinearBitmap AreaAverage(const TLinearBitmap& S, int32_t W, int32_t H);
TLinearBitmap Halve(const TLinearBitmap& S);
TLinearBitmap Double(const TLinearBitmap& S);
TLinearBitmap Nearest(const TLinearBitmap& S, int32_t W, int32_t H);
std::vector<uint8_t> SplineLine(const std::vector<uint8_t>& Src, int32_t DstCount);
std::vector<uint8_t> SincLine(const std::vector<uint8_t>& Src, int32_t DstCount);
// The two line resamplers run along the rows, then along the columns, of one 8-bit plane.
TLinearBitmap Separable(const TLinearBitmap& S, int32_t W, int32_t H, bool Sinc);
TLinearBitmap Transform(const TLinearBitmap& S, const TTransform3x3& Inverse, int32_t W, int32_t H, double MinX,
                        double MinY, uint32_t Background);
TLinearBitmap Convolve(const TLinearBitmap& S, const int32_t* Kernel, int32_t Divisor);
TLinearBitmap AdaptiveSmooth(const TLinearBitmap& S, int32_t Strength, int32_t R);
}  // namespace oracle
