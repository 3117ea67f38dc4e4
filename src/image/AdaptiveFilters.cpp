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

// The filter on one 8-bit plane, reading from a copy of its bytes. Per row, each column's
// sums over the window's rows (plain, weighted by the row offset i and by |i|) give every
// window sum with 2R + 1 additions. Where all weights are positive the weighted sum splits
// into those sums: S = Strength * sum - Gy * sum|i| s - Gx * sum|j| s, exactly.
void FilterPlane(TLinearBitmap& Plane, int32_t Strength, int32_t R) {
  const int32_t w = Plane.Width(), h = Plane.Height();
  if (w < 2 * R + 1 || h < 2 * R + 1) return;
  const int32_t divisor = R * (R + 1) * (2 * R + 1) / 2;
  const int32_t n = 2 * R + 1;
  const int64_t area = int64_t{n} * n, offsets = int64_t{n} * R * (R + 1);  // n * sum |k|
  const std::vector<uint8_t> copy(Plane.Bits(), Plane.Bits() + Plane.Size());
  std::vector<int32_t> plain(static_cast<size_t>(w)), byRow(static_cast<size_t>(w)), byAbsRow(static_cast<size_t>(w));
  for (int32_t y = R; y < h - R; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      int32_t p = 0, q = 0, a = 0;
      for (int32_t i = -R; i <= R; ++i) {
        const int32_t v = copy[size_t(y + i) * w + x];
        p += v;
        q += i * v;
        a += std::abs(i) * v;
      }
      plain[x] = p;
      byRow[x] = q;
      byAbsRow[x] = a;
    }
    uint8_t* out = Plane.ScanLine(y);
    for (int32_t x = R; x < w - R; ++x) {
      int32_t sum = 0, sx = 0, sy = 0, absI = 0, absJ = 0;
      for (int32_t j = -R; j <= R; ++j) {
        const int32_t v = plain[x + j];
        sum += v;
        sx += j * v;
        absJ += std::abs(j) * v;
        sy += byRow[x + j];
        absI += byAbsRow[x + j];
      }
      const int64_t gx = DivRoundHalfEven(std::abs(sx), divisor), gy = DivRoundHalfEven(std::abs(sy), divisor);
      int64_t total, weights;
      if (int64_t{Strength} - R * gy - R * gx > 0) {
        total = int64_t{Strength} * sum - gy * absI - gx * absJ;
        weights = int64_t{Strength} * area - (gy + gx) * offsets;
      } else {
        total = weights = 0;
        for (int32_t i = -R; i <= R; ++i) {
          const uint8_t* s = &copy[size_t(y + i) * w + x];
          const int64_t across = int64_t{Strength} - int64_t{std::abs(i)} * gy;
          for (int32_t j = -R; j <= R; ++j) {
            const int64_t weight = across - int64_t{std::abs(j)} * gx;
            if (weight > 0) {
              total += weight * s[j];
              weights += weight;
            }
          }
        }
      }
      if (weights > 0) out[x] = uint8_t(total / weights);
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
