#include "BitmapFilters.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "PixelMath.h"

int32_t FilterChannels(const TLinearBitmap& Bitmap) {
  switch (Bitmap.PixelFormat()) {
    case pf8bit: return 1;
    case pf24bit: return 3;
    case pf32bit: return 4;
    default: RaiseUnsupportedPixelFormat();
  }
}

void Convolve3x3(TLinearBitmap& Bitmap, const TKernel3x3& Kernel, int32_t Divisor) {
  const int32_t c = FilterChannels(Bitmap);
  if (Divisor == 0) RaiseZeroDivide();
  const int32_t w = Bitmap.Width(), h = Bitmap.Height();
  if (w < 3 || h < 3) return;
  // Every possible sum is looked up: the rounded, clamped quotient, exact in integers.
  int64_t reach = 0;
  for (int32_t k : Kernel) reach += std::abs(int64_t{k});
  reach *= 255;
  const bool table = reach <= (1 << 20);
  std::vector<uint8_t> quotient;
  if (table) {
    quotient.resize(size_t(2 * reach + 1));
    for (int64_t s = -reach; s <= reach; ++s)
      quotient[size_t(s + reach)] = ClampByte(Divisor > 0 ? DivRoundHalfEven(s, Divisor) : DivRoundHalfEven(-s, -int64_t{Divisor}));
  }
  TLinearBitmap::TPixelBuffer result = Bitmap.NewPixelBuffer();
  std::memcpy(result.get(), Bitmap.Bits(), size_t(Bitmap.Size()) + 1);
  const ptrdiff_t line = Bitmap.BytesPerLine();
  const int32_t k0 = Kernel[0], k1 = Kernel[1], k2 = Kernel[2], k3 = Kernel[3], k4 = Kernel[4], k5 = Kernel[5],
                k6 = Kernel[6], k7 = Kernel[7], k8 = Kernel[8];
  for (int32_t y = 1; y + 1 < h; ++y) {
    const uint8_t* m = Bitmap.ScanLine(y) + c;
    const uint8_t* u = m - line;
    const uint8_t* d = m + line;
    uint8_t* o = result.get() + y * line + c;
    const int32_t n = (w - 2) * c;
    for (int32_t i = 0; i < n; ++i) {
      const int64_t s = int64_t{k0} * u[i - c] + k1 * u[i] + k2 * u[i + c] + k3 * m[i - c] + k4 * m[i] +
                        k5 * m[i + c] + k6 * d[i - c] + k7 * d[i] + k8 * d[i + c];
      o[i] = table ? quotient[size_t(s + reach)]
                   : ClampByte(Divisor > 0 ? DivRoundHalfEven(s, Divisor) : DivRoundHalfEven(-s, -int64_t{Divisor}));
    }
  }
  Bitmap.ExchangeBits(std::move(result));
}

void SmoothFilter(TLinearBitmap& Bitmap) { Convolve3x3(Bitmap, SmoothKernel, SmoothDivisor); }
void SharpenFilter(TLinearBitmap& Bitmap) { Convolve3x3(Bitmap, SharpenKernel, SharpenDivisor); }

void InvertImage(TLinearBitmap& Bitmap) {
  uint8_t* p = Bitmap.Bits();
  for (int32_t i = 0; i < Bitmap.Size(); ++i) p[i] = uint8_t(255 - p[i]);
}

void DeinterlaceFilter(TLinearBitmap& Bitmap, int32_t FirstLine) {
  const int32_t h = Bitmap.Height();
  if (h < 2 || (FirstLine != 0 && FirstLine != 1)) return;
  const size_t line = size_t(Bitmap.BytesPerLine());
  for (int32_t y = FirstLine; y < h; y += 2) {
    uint8_t* row = Bitmap.ScanLine(y);
    if (y == 0) {
      std::memcpy(row, Bitmap.ScanLine(1), line);
    } else if (y == h - 1) {
      std::memcpy(row, Bitmap.ScanLine(h - 2), line);
    } else {
      const uint8_t* up = Bitmap.ScanLine(y - 1);
      const uint8_t* down = Bitmap.ScanLine(y + 1);
      for (size_t i = 0; i < line; ++i) row[i] = uint8_t((up[i] + down[i] + 1) >> 1);
    }
  }
}

void JPEGBlockFilter(TLinearBitmap& Bitmap) {
  const int32_t c = FilterChannels(Bitmap);
  const int32_t w = Bitmap.Width(), h = Bitmap.Height();
  TLinearBitmap::TPixelBuffer result = Bitmap.NewPixelBuffer();
  std::memcpy(result.get(), Bitmap.Bits(), size_t(Bitmap.Size()) + 1);
  const ptrdiff_t line = Bitmap.BytesPerLine();
  auto blend = [](const uint8_t* A, const uint8_t* B, uint8_t* Out) {
    if (std::abs(*A - *B) <= 16) *Out = uint8_t((*A + *B) >> 1);
  };
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row = Bitmap.ScanLine(y);
    uint8_t* o = result.get() + y * line;
    for (int32_t x = 8; x < w; x += 8)
      for (int32_t k = 0; k < c; ++k) blend(row + (x - 1) * c + k, row + x * c + k, o + x * c + k);
  }
  for (int32_t y = 8; y < h; y += 8) {
    const uint8_t* above = Bitmap.ScanLine(y - 1);
    const uint8_t* row = Bitmap.ScanLine(y);
    uint8_t* o = result.get() + y * line;
    for (ptrdiff_t i = 0; i < ptrdiff_t{w} * c; ++i) blend(above + i, row + i, o + i);
  }
  Bitmap.ExchangeBits(std::move(result));
}
