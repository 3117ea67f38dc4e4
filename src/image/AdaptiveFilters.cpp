#include "AdaptiveFilters.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "BitmapConversion.h"
#include "BitmapFilters.h"
#include "BitmapResize.h"
#include "PixelMath.h"
#include "Progress.h"

namespace {

// The filter on one 8-bit plane, reading from a copy of its bytes.
void FilterPlane(TLinearBitmap& Plane, int32_t Strength, int32_t R) {
  const int32_t w = Plane.Width(), h = Plane.Height();
  const int32_t divisor = R * (R + 1) * (2 * R + 1) / 2;
  const std::vector<uint8_t> copy(Plane.Bits(), Plane.Bits() + Plane.Size());
  for (int32_t y = R; y < h - R; ++y) {
    uint8_t* out = Plane.ScanLine(y);
    for (int32_t x = R; x < w - R; ++x) {
      int32_t gx = 0, gy = 0;
      for (int32_t i = -R; i <= R; ++i) {
        const uint8_t* s = &copy[size_t(y + i) * w + x];
        for (int32_t j = -R; j <= R; ++j) {
          gx += j * s[j];
          gy += i * s[j];
        }
      }
      gx = int32_t(DivRoundHalfEven(std::abs(gx), divisor));
      gy = int32_t(DivRoundHalfEven(std::abs(gy), divisor));
      int64_t sum = 0, weights = 0;
      for (int32_t i = -R; i <= R; ++i) {
        const uint8_t* s = &copy[size_t(y + i) * w + x];
        const int64_t across = int64_t{Strength} - int64_t{std::abs(i)} * gy;
        for (int32_t j = -R; j <= R; ++j) {
          const int64_t weight = across - int64_t{std::abs(j)} * gx;
          if (weight > 0) {
            sum += weight * s[j];
            weights += weight;
          }
        }
      }
      if (weights > 0) out[x] = uint8_t(sum / weights);
    }
    ReportProgress(int32_t(int64_t(y) * 100 / h));
  }
}

void FilterLevels(TLinearBitmap& Plane, int32_t Strength, int32_t R, bool Double) {
  if (!Double) {
    FilterPlane(Plane, Strength, R);
    return;
  }
  // Worked on a copy, so that a failure on the way leaves the plane as it was.
  TLinearBitmap work;
  DoubleSize(Plane, &work);
  FilterPlane(work, Strength, R);
  HalveSizeSubsample(work);
  const int32_t centre = std::max(130 - Strength, 40);
  Convolve3x3(work, {-2, -3, -2, -3, centre, -3, -2, -3, -2}, centre - 20);
  Plane.TakeOver(work);
}

}  // namespace

void AdaptiveSmoothFilter(TLinearBitmap& Bitmap, int32_t Strength, int32_t Size, bool DoubleSize) {
  const int32_t r = std::clamp(Size / 2, 1, 3);
  if (Bitmap.PixelFormat() == pf24bit) {
    TColorPlanes planes;
    ConvertToPlanes(Bitmap, planes, YCbCrMatrix);
    FilterLevels(*planes[0], Strength, r, DoubleSize);
    PlanesToRGB(*planes[0], *planes[1], *planes[2], Bitmap, InverseYCbCrMatrix());
  } else if (Bitmap.PixelFormat() == pf8bit) {
    FilterLevels(Bitmap, Strength, r, DoubleSize);
  } else {
    RaiseUnsupportedPixelFormat();
  }
  ReportProgress(100);
}
