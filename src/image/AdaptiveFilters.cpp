#include "AdaptiveFilters.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "BitmapConversion.h"
#include "BitmapFilters.h"
#include "BitmapResize.h"
#include "Progress.h"

namespace {

// Num / Den to nearest with halves to even, for Num >= 0 and a constant Den > 0.
inline int32_t RoundedQuotient(int32_t Num, int32_t Den) {
  const int32_t q = Num / Den, twice = 2 * (Num - q * Den);
  return q + (twice > Den || (twice == Den && (q & 1)));
}

// The filter on one 8-bit plane, reading from a copy of its bytes. Per row, each column's
// sums over the window's rows (plain, weighted by the row offset i and by |i|) give every
// window sum with 2R + 1 additions. Where all weights are positive the weighted sum splits
// into those sums: S = Strength * sum - Gy * sum|i| s - Gx * sum|j| s, exactly.
// R is a constant so that the divisions by D become multiplications; TAcc holds the
// weighted sums (32 bits up to the dialog's largest strength, else 64).
template <int32_t R, typename TAcc>
void FilterPlaneT(TLinearBitmap& Plane, int32_t Strength) {
  const int32_t w = Plane.Width(), h = Plane.Height();
  if (w < 2 * R + 1 || h < 2 * R + 1) return;
  constexpr int32_t divisor = R * (R + 1) * (2 * R + 1) / 2;
  constexpr int32_t n = 2 * R + 1;
  constexpr TAcc area = TAcc{n} * n, offsets = TAcc{n} * R * (R + 1);  // n * sum |k|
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
      const TAcc gx = TAcc(RoundedQuotient(std::abs(sx), divisor)), gy = TAcc(RoundedQuotient(std::abs(sy), divisor));
      TAcc total, weights;
      if (TAcc{Strength} - R * gy - R * gx > 0) {
        total = TAcc{Strength} * sum - gy * absI - gx * absJ;
        weights = TAcc(TAcc{Strength} * area - (gy + gx) * offsets);
      } else {
        total = weights = 0;
        // In each row the positive weights are those with |j| gx < across: a run |j| <= J.
        for (int32_t i = -R; i <= R; ++i) {
          const TAcc across = TAcc{Strength} - TAcc(std::abs(i)) * gy;
          if (across <= 0) continue;
          const int32_t reach = gx > 0 ? int32_t(std::min<TAcc>(R, (across - 1) / gx)) : R;
          const uint8_t* s = &copy[size_t(y + i) * w + x];
          for (int32_t j = -reach; j <= reach; ++j) {
            const TAcc weight = across - TAcc(j < 0 ? -j : j) * gx;
            total += weight * s[j];
            weights += weight;
          }
        }
      }
      if (weights > 0) out[x] = uint8_t(total / weights);
    }
    ReportProgress(int32_t(int64_t(y) * 100 / h));
  }
}

void FilterPlane(TLinearBitmap& Plane, int32_t Strength, int32_t R) {
  if (Strength < 1) return;  // no weight is positive: every pixel keeps its value
  const bool narrow = int64_t{Strength} * 255 * 49 <= INT32_MAX;
  switch (R) {
    case 1: return narrow ? FilterPlaneT<1, int32_t>(Plane, Strength) : FilterPlaneT<1, int64_t>(Plane, Strength);
    case 2: return narrow ? FilterPlaneT<2, int32_t>(Plane, Strength) : FilterPlaneT<2, int64_t>(Plane, Strength);
    default: return narrow ? FilterPlaneT<3, int32_t>(Plane, Strength) : FilterPlaneT<3, int64_t>(Plane, Strength);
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
