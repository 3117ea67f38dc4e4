#include "BitmapResize.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "BitmapConversion.h"
#include "BitmapMemory.h"
#include "FloatMap.h"
#include "FloatMapUtils.h"
#include "PixelMath.h"
#include "Progress.h"
#include "Rounding.h"

TLineResampler LineResampler = SplineResample;

namespace {

bool IsByteFormat(TPixelFormat F) { return F == pf8bit || F == pf24bit || F == pf32bit; }

// Dest at W x H in Source's format, with Source's palette for 8-bit images.
void AllocateLike(TLinearBitmap& Dest, int32_t W, int32_t H, const TLinearBitmap& Source) {
  Dest.Allocate(W, H, Source.PixelFormat());
  if (Source.PixelFormat() == pf8bit) std::memcpy(Dest.Palette(), Source.Palette(), PaletteSize);
}

// Runs Body(Source, Target) into Dest, or for in place (Dest nullptr or Source) into a
// temporary that then replaces Source, so that a failure leaves Source as it was.
template <typename TBody>
void IntoOrInPlace(TLinearBitmap& Source, TLinearBitmap* Dest, TBody Body) {
  if (Dest && Dest != &Source) {
    Body(Source, *Dest);
    return;
  }
  TLinearBitmap temp;
  Body(Source, temp);
  Source.TakeOver(temp);
}

template <int PS>
void HalveRows(const TLinearBitmap& S, TLinearBitmap& D) {
  for (int32_t y = 0; y < D.Height(); ++y) HalveRowPair<PS>(S.ScanLine(2 * y), S.ScanLine(2 * y + 1), D.ScanLine(y), D.Width());
}

void HalveInto(const TLinearBitmap& S, TLinearBitmap& D) {
  if (S.PixelFormat() != pf8bit && S.PixelFormat() != pf24bit) RaiseUnsupportedPixelFormat();
  AllocateLike(D, S.Width() / 2, S.Height() / 2, S);
  if (S.PixelFormat() == pf8bit) HalveRows<1>(S, D);
  else HalveRows<3>(S, D);
}

void SubsampleInto(const TLinearBitmap& S, TLinearBitmap& D) {
  if (!IsByteFormat(S.PixelFormat())) RaiseUnsupportedPixelFormat();
  AllocateLike(D, S.Width() / 2, S.Height() / 2, S);
  const int32_t ps = S.PixelSize();
  for (int32_t y = 0; y < D.Height(); ++y) {
    const uint8_t* s = S.PixelAddress(1, 2 * y + 1);
    uint8_t* o = D.ScanLine(y);
    for (int32_t x = 0; x < D.Width(); ++x, s += 2 * ps, o += ps) std::memcpy(o, s, size_t(ps));
  }
}

// One pair of output rows of the doubling: Out0 (row 2y + 1) from source row A and Out1
// (row 2y + 2) between rows A and B.
void DoubleRowPair(const uint8_t* A, const uint8_t* B, uint8_t* Out0, uint8_t* Out1, int32_t W, int32_t PS) {
  for (int32_t c = 0; c < PS; ++c) {
    Out0[c] = A[c];
    Out1[c] = uint8_t((A[c] + B[c]) / 2);
  }
  for (int32_t x = 1; x < W; ++x) {
    const uint8_t* a0 = A + (x - 1) * PS;
    const uint8_t* b0 = B + (x - 1) * PS;
    uint8_t* o0 = Out0 + (2 * x - 1) * PS;
    uint8_t* o1 = Out1 + (2 * x - 1) * PS;
    for (int32_t c = 0; c < PS; ++c) {
      const int p = a0[c], q = a0[c + PS], r = b0[c], s = b0[c + PS];
      o0[c] = uint8_t(p);
      o0[c + PS] = uint8_t((p + q + 1) / 2);
      o1[c] = uint8_t((p + r + 1) / 2);
      o1[c + PS] = uint8_t((p + q + r + s + 2) / 4);
    }
  }
  const uint8_t* a = A + (W - 1) * PS;
  const uint8_t* b = B + (W - 1) * PS;
  for (int32_t c = 0; c < PS; ++c) {
    Out0[(2 * W - 1) * PS + c] = a[c];
    Out1[(2 * W - 1) * PS + c] = uint8_t((a[c] + b[c]) / 2);
  }
}

void DoubleInto(const TLinearBitmap& S, TLinearBitmap& D) {
  if (!IsByteFormat(S.PixelFormat())) RaiseUnsupportedPixelFormat();
  const int32_t w = S.Width(), h = S.Height(), ps = S.PixelSize();
  AllocateLike(D, 2 * w, 2 * h, S);
  const size_t line = size_t(D.BytesPerLine());
  if (h == 1) {
    // No row below: the one source row, interpolated across, fills both output rows.
    std::vector<uint8_t> spare(line);
    DoubleRowPair(S.ScanLine(0), S.ScanLine(0), D.ScanLine(1), spare.data(), w, ps);
    std::memcpy(D.ScanLine(0), D.ScanLine(1), line);
    return;
  }
  for (int32_t y = 0; y + 1 < h; ++y)
    DoubleRowPair(S.ScanLine(y), S.ScanLine(y + 1), D.ScanLine(2 * y + 1), D.ScanLine(2 * y + 2), w, ps);
  std::memcpy(D.ScanLine(0), D.ScanLine(1), line);
  std::memcpy(D.ScanLine(2 * h - 1), D.ScanLine(2 * h - 2), line);
}

void PixelResizeInto(const TLinearBitmap& S, TLinearBitmap& D, int32_t NewWidth, int32_t NewHeight) {
  if (!S.Allocated()) RaiseUnsupportedPixelFormat();
  AllocateLike(D, NewWidth, NewHeight, S);
  const double rx = double(S.Width()) / NewWidth, ry = double(S.Height()) / NewHeight;
  const int32_t ps = S.PixelSize();
  std::vector<int32_t> offset(static_cast<size_t>(NewWidth));
  double fx = 0;
  for (int32_t x = 0; x < NewWidth; ++x, fx += rx) offset[x] = std::min(int32_t(fx), S.Width() - 1) * ps;
  double fy = 0;
  for (int32_t y = 0; y < NewHeight; ++y, fy += ry) {
    const uint8_t* s = S.ScanLine(std::min(int32_t(fy), S.Height() - 1));
    uint8_t* o = D.ScanLine(y);
    if (ps == 1)
      for (int32_t x = 0; x < NewWidth; ++x) o[x] = s[offset[x]];
    else if (ps == 3)
      for (int32_t x = 0; x < NewWidth; ++x, o += 3) {
        const uint8_t* p = s + offset[x];
        o[0] = p[0];
        o[1] = p[1];
        o[2] = p[2];
      }
    else
      for (int32_t x = 0; x < NewWidth; ++x, o += ps) std::memcpy(o, s + offset[x], size_t(ps));
  }
}

// Per output position of one axis: the two source indices and the fraction between them.
struct TBilinearAxis {
  std::vector<int32_t> I0, I1;
  std::vector<double> F;
};

TBilinearAxis BilinearAxis(int32_t S, int32_t D) {
  double start, step;
  if (D <= 1) {
    start = 0.5;
    step = 0;
  } else if (S <= D) {
    start = 0;
    step = double(S - 1) / (D - 1);
  } else if (double(D) / S >= 0.5) {
    start = 1 - double(D) / S;
    step = ((S - 1) - 2 * start) / (D - 1);
  } else {
    start = 0.5;
    step = double(S - 2) / (D - 1);
  }
  TBilinearAxis a{std::vector<int32_t>(size_t(D)), std::vector<int32_t>(size_t(D)), std::vector<double>(size_t(D))};
  double pos = start;
  for (int32_t k = 0; k < D; ++k, pos += step) {
    int32_t i = int32_t(pos);
    double f = pos - i;
    if (i >= S - 1) {
      i = S - 2;
      f = 1;
    }
    // A one-sample axis has no sample before the last one: both ends are sample 0.
    if (i < 0) {
      i = 0;
      f = 0;
    }
    a.I0[k] = i;
    a.I1[k] = std::min(i + 1, S - 1);
    a.F[k] = f;
  }
  return a;
}

template <typename TSample, int C>
void BilinearRows(const TLinearBitmap& S, TLinearBitmap& D, const TBilinearAxis& ax, const TBilinearAxis& ay) {
  const int32_t w = D.Width();
  std::vector<double> w00(size_t(w) * 4);
  for (int32_t y = 0; y < D.Height(); ++y) {
    const double fy = ay.F[y];
    for (int32_t x = 0; x < w; ++x) {
      const double fx = ax.F[x];
      double* k = &w00[size_t(x) * 4];
      k[0] = (1 - fx) * (1 - fy);
      k[1] = fx * (1 - fy);
      k[2] = (1 - fx) * fy;
      k[3] = fx * fy;
    }
    const TSample* r0 = reinterpret_cast<const TSample*>(S.ScanLine(ay.I0[y]));
    const TSample* r1 = reinterpret_cast<const TSample*>(S.ScanLine(ay.I1[y]));
    TSample* o = reinterpret_cast<TSample*>(D.ScanLine(y));
    for (int32_t x = 0; x < w; ++x, o += C) {
      const double* k = &w00[size_t(x) * 4];
      const int32_t i0 = ax.I0[x] * C, i1 = ax.I1[x] * C;
      for (int c = 0; c < C; ++c)
        o[c] = TSample(RoundSmall(k[0] * r0[i0 + c] + k[1] * r0[i1 + c] + k[2] * r1[i0 + c] + k[3] * r1[i1 + c]));
    }
  }
}

#ifdef __SSE2__
// 24-bit rows in single precision, four lanes (blue, green, red, unused) at a time. Its
// value is within 1e-4 of the double formula, so it rounds alike unless it lies within
// 2^-10 of a half; such pixels are computed again by the double formula. When both
// fractions are multiples of 1/256 every product and sum of either formula is exact, so the
// two agree to the bit and no check is needed (halving ratios land there).
void BilinearRows24(const TLinearBitmap& S, TLinearBitmap& D, const TBilinearAxis& ax, const TBilinearAxis& ay) {
  const int32_t w = D.Width();
  std::vector<int32_t> i0(static_cast<size_t>(w)), i1(static_cast<size_t>(w));
  std::vector<float> wx0(static_cast<size_t>(w)), wx1(static_cast<size_t>(w));
  std::vector<uint8_t> exactX(static_cast<size_t>(w));
  auto exact = [](double F) { return F * 256 == std::floor(F * 256); };
  bool allExactX = true;
  for (int32_t x = 0; x < w; ++x) {
    exactX[x] = exact(ax.F[x]);
    allExactX = allExactX && exactX[x];
    i0[x] = ax.I0[x] * 3;
    i1[x] = ax.I1[x] * 3;
    wx0[x] = float(1 - ax.F[x]);
    wx1[x] = float(ax.F[x]);
  }
  const __m128i zero = _mm_setzero_si128();
  const __m128 half = _mm_set1_ps(0.5f), eps = _mm_set1_ps(1.0f / 1024), abs = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
  // Four bytes from P as four floats (the fourth belongs to the next pixel or is the
  // bitmap's spare byte).
  auto load = [&](const uint8_t* P) {
    int32_t v;
    std::memcpy(&v, P, 4);
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(v), zero), zero));
  };
  // Across first: each source row that an output row needs is interpolated across once,
  // and kept while the next output rows still read it (enlarging reads each twice or more).
  const size_t n = size_t(w) * 3;
  std::vector<float> across[2] = {std::vector<float>(n + 1), std::vector<float>(n + 1)};
  int32_t held[2] = {-1, -1};
  auto row = [&](int32_t Y, int32_t Keep) -> const float* {
    for (int k = 0; k < 2; ++k)
      if (held[k] == Y) return across[k].data();
    const int k = held[0] == Keep ? 1 : 0;
    const uint8_t* r = S.ScanLine(Y);
    float* h = across[k].data();
    for (int32_t x = 0; x < w; ++x)  // four floats stored, the fourth overwritten next
      _mm_storeu_ps(h + 3 * x, _mm_add_ps(_mm_mul_ps(load(r + i0[x]), _mm_set1_ps(wx0[x])),
                                          _mm_mul_ps(load(r + i1[x]), _mm_set1_ps(wx1[x]))));
    held[k] = Y;
    return h;
  };
  for (int32_t y = 0; y < D.Height(); ++y) {
    const double fy = ay.F[y];
    const __m128 wy0 = _mm_set1_ps(float(1 - fy)), wy1 = _mm_set1_ps(float(fy));
    const bool exactY = exact(fy);
    const bool exactRow = exactY && allExactX;  // every float result is the exact one
    const uint8_t* r0 = S.ScanLine(ay.I0[y]);
    const uint8_t* r1 = S.ScanLine(ay.I1[y]);
    const float* top = row(ay.I0[y], ay.I1[y]);
    const float* bottom = row(ay.I1[y], ay.I0[y]);
    uint8_t* o = D.ScanLine(y);
    // The value of output byte K by the double formula.
    auto exactByte = [&](size_t K) {
      const int32_t x = int32_t(K / 3), c = int32_t(K % 3);
      if (exactY && exactX[x]) return uint8_t(RoundSmall(double(top[K]) * (1 - fy) + double(bottom[K]) * fy));
      return uint8_t(RoundSmall(BilinearMix(ax.F[x], fy, r0[i0[x] + c], r0[i1[x] + c], r1[i0[x] + c], r1[i1[x] + c])));
    };
    size_t k = 0;
    for (; k + 16 <= n; k += 16) {
      __m128i q[4];
      int nearMask = 0;
      for (int g = 0; g < 4; ++g) {
        const __m128 v = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(top + k + 4 * g), wy0), _mm_mul_ps(_mm_loadu_ps(bottom + k + 4 * g), wy1));
        if (!exactRow) {
          const __m128 frac = _mm_sub_ps(v, _mm_cvtepi32_ps(_mm_cvttps_epi32(v)));
          nearMask |= _mm_movemask_ps(_mm_cmplt_ps(_mm_and_ps(_mm_sub_ps(frac, half), abs), eps)) << (4 * g);
        }
        q[g] = _mm_cvtps_epi32(v);  // to nearest, halves to even
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + k),
                       _mm_packus_epi16(_mm_packs_epi32(q[0], q[1]), _mm_packs_epi32(q[2], q[3])));
      for (; nearMask; nearMask &= nearMask - 1) {
        const size_t e = k + size_t(__builtin_ctz(unsigned(nearMask)));
        o[e] = exactByte(e);
      }
    }
    for (; k < n; ++k) {
      const float v = top[k] * (1 - float(fy)) + bottom[k] * float(fy);
      const float frac = v - float(int32_t(v));
      o[k] = !exactRow && std::fabs(frac - 0.5f) < 1.0f / 1024 ? exactByte(k) : uint8_t(RoundSmall(v));
    }
  }
}
#endif

// The block of each output position of one axis: first and last source index.
void BlockRanges(int32_t S, int32_t D, std::vector<int32_t>& First, std::vector<int32_t>& Last) {
  const double r = double(S) / D;
  First.resize(size_t(D));
  Last.resize(size_t(D));
  int32_t next = 0;
  for (int32_t k = 0; k < D; ++k) {
    // Blocks are never empty and never leave the source, even when an axis grows.
    const int32_t first = std::min(next, S - 1);
    const int32_t last = std::clamp(RoundToInt(k * r), first, S - 1);
    First[k] = first;
    Last[k] = last;
    next = last + 1;
  }
}

// Column sums over the block's rows, then sums over each block's columns. TSum is
// uint32_t unless a block has so many rows that its column sums could overflow it.
template <typename TSum>
void AreaAverageRows(const TLinearBitmap& S, TLinearBitmap& D, int32_t C, const std::vector<int32_t>& c0,
                     const std::vector<int32_t>& c1, const std::vector<int32_t>& r0, const std::vector<int32_t>& r1) {
  const int32_t dw = D.Width(), dh = D.Height();
  const size_t n = size_t(S.Width()) * C;
  std::vector<TSum> columns(n);
  for (int32_t k = 0; k < dh; ++k) {
    TSum* col = columns.data();
    const uint8_t* first = S.ScanLine(r0[k]);
    for (size_t i = 0; i < n; ++i) col[i] = first[i];
    for (int32_t y = r0[k] + 1; y <= r1[k]; ++y) {
      const uint8_t* s = S.ScanLine(y);
      for (size_t i = 0; i < n; ++i) col[i] += s[i];
    }
    const int64_t rows = r1[k] - r0[k] + 1;
    uint8_t* o = D.ScanLine(k);
    for (int32_t x = 0; x < dw; ++x, o += C) {
      const double count = double(rows * (c1[x] - c0[x] + 1));
      const TSum* block = col + size_t(c0[x]) * C;
      const int32_t width = c1[x] - c0[x] + 1;
      for (int32_t c = 0; c < C; ++c) {
        uint64_t sum = 0;
        for (int32_t i = 0; i < width; ++i) sum += block[size_t(i) * C + c];
        // A correctly rounded quotient is exactly n + 0.5 only when the true one is, so
        // rounding it is the exact integer rule.
        o[c] = uint8_t(RoundSmall(double(sum) / count));
      }
    }
    ReportProgress(int32_t((int64_t(k) + 1) * 100 / dh));
  }
}

void AreaAverage(const TLinearBitmap& S, TLinearBitmap& D, int32_t C) {
  if (S.PixelSize() != C || D.PixelFormat() != S.PixelFormat() || !S.Allocated() || !D.Allocated())
    RaiseUnsupportedPixelFormat();
  std::vector<int32_t> c0, c1, r0, r1;
  BlockRanges(S.Width(), D.Width(), c0, c1);
  BlockRanges(S.Height(), D.Height(), r0, r1);
  int64_t tallest = 0;
  for (size_t k = 0; k < r0.size(); ++k) tallest = std::max<int64_t>(tallest, r1[k] - r0[k] + 1);
  if (tallest * 255 <= UINT32_MAX) AreaAverageRows<uint32_t>(S, D, C, c0, c1, r0, r1);
  else AreaAverageRows<uint64_t>(S, D, C, c0, c1, r0, r1);
}

}  // namespace

void HalveSize(TLinearBitmap& Source, TLinearBitmap* Dest) { IntoOrInPlace(Source, Dest, HalveInto); }
void HalveSizeSubsample(TLinearBitmap& Source, TLinearBitmap* Dest) { IntoOrInPlace(Source, Dest, SubsampleInto); }
void DoubleSize(TLinearBitmap& Source, TLinearBitmap* Dest) { IntoOrInPlace(Source, Dest, DoubleInto); }

void PixelResize(TLinearBitmap& Source, int32_t NewWidth, int32_t NewHeight, TLinearBitmap* Dest) {
  IntoOrInPlace(Source, Dest, [&](const TLinearBitmap& S, TLinearBitmap& D) {
    PixelResizeInto(S, D, NewWidth, NewHeight);
  });
}

void BilinearResize(const TLinearBitmap& Source, TLinearBitmap& Dest) {
  const TPixelFormat f = Source.PixelFormat();
  if (f != pf8bit && f != pf16bit && f != pf24bit) RaiseUnsupportedPixelFormat();
  if (Dest.PixelFormat() != f || !Dest.Allocated()) RaiseUnsupportedPixelFormat();
  const TBilinearAxis ax = BilinearAxis(Source.Width(), Dest.Width());
  const TBilinearAxis ay = BilinearAxis(Source.Height(), Dest.Height());
  if (f == pf8bit) BilinearRows<uint8_t, 1>(Source, Dest, ax, ay);
#ifdef __SSE2__
  else if (f == pf24bit) BilinearRows24(Source, Dest, ax, ay);
#else
  else if (f == pf24bit) BilinearRows<uint8_t, 3>(Source, Dest, ax, ay);
#endif
  else BilinearRows<uint16_t, 1>(Source, Dest, ax, ay);
}

void AreaAverageResize(const TLinearBitmap& Source, TLinearBitmap& Dest) {
  if (Source.PixelFormat() == pf16bit) RaiseUnsupportedPixelFormat();
  AreaAverage(Source, Dest, Source.PixelSize());
}
void AreaAverageResize24(const TLinearBitmap& Source, TLinearBitmap& Dest) { AreaAverage(Source, Dest, 3); }

void ResizeBitmapTo(const TLinearBitmap& Source, TLinearBitmap& Dest, int32_t NewWidth, int32_t NewHeight) {
  const int32_t w = Source.Width(), h = Source.Height();
  if (w < 1 || !Source.Allocated() || NewWidth < 1 || NewHeight < 1) {
    Dest.Deallocate();
    return;
  }
  AllocateLike(Dest, NewWidth, NewHeight, Source);
  const TPixelFormat f = Source.PixelFormat();
  if (NewWidth == w && NewHeight == h) {
    std::memcpy(Dest.Bits(), Source.Bits(), size_t(Source.Size()));
  } else if (f == pf8bit && !Source.IsGrayScale()) {
    PixelResizeInto(Source, Dest, NewWidth, NewHeight);
  } else if ((NewWidth < w && NewHeight > h) || (NewWidth > w && NewHeight < h) || f == pf16bit) {
    BilinearResize(Source, Dest);
  } else if (NewWidth == w / 2 && NewHeight == h / 2) {
    HalveInto(Source, Dest);
  } else if (NewWidth == 2 * int64_t{w} && NewHeight == 2 * int64_t{h}) {
    DoubleInto(Source, Dest);
  } else if (2 * int64_t{NewWidth} < w || 2 * int64_t{NewHeight} < h) {
    if (f == pf24bit) AreaAverageResize24(Source, Dest);
    else AreaAverageResize(Source, Dest);
  } else {
    BilinearResize(Source, Dest);
  }
}

void ResizeBitmap(TLinearBitmap& Bitmap, int32_t NewWidth, int32_t NewHeight) {
  if (NewWidth == Bitmap.Width() && NewHeight == Bitmap.Height()) return;
  TLinearBitmap temp;
  ResizeBitmapTo(Bitmap, temp, NewWidth, NewHeight);
  Bitmap.TakeOver(temp);
}

void SeparableResize(const TLinearBitmap& Source, TLinearBitmap& Dest) {
  const int32_t w = Source.Width(), h = Source.Height(), w2 = Dest.Width(), h2 = Dest.Height();
  TLinearBitmap rows(w2, h, pf8bit);
  for (int32_t y = 0; y < h; ++y) {
    LineResampler(Source.ScanLine(y), rows.ScanLine(y), w, w2);
    ReportProgress(int32_t(int64_t(y) * 50 / h));
  }
  // The columns are resampled as lines of their own.
  std::vector<uint8_t> in(static_cast<size_t>(h)), out(static_cast<size_t>(h2));
  for (int32_t x = 0; x < w2; ++x) {
    for (int32_t y = 0; y < h; ++y) in[y] = rows.ScanLine(y)[x];
    LineResampler(in.data(), out.data(), h, h2);
    for (int32_t y = 0; y < h2; ++y) Dest.ScanLine(y)[x] = out[y];
    ReportProgress(int32_t(int64_t(x) * 50 / w2) + 50);
  }
}

void ResizePlanes(TLinearBitmap& Source, int32_t NewWidth, int32_t NewHeight, TLinearBitmap* Dest,
                  TPlaneResizer PlaneResizer) {
  if (!PlaneResizer) PlaneResizer = BilinearResize;
  const bool inPlace = !Dest || Dest == &Source;
  if (Source.PixelFormat() == pf24bit) {
    if (!inPlace && NewWidth == 0 && NewHeight == 0) {
      NewWidth = Dest->Width();
      NewHeight = Dest->Height();
    }
    // The result first: a size that cannot be held fails before any work.
    TLinearBitmap merged(NewWidth, NewHeight, pf24bit);
    TLinearBitmap planes[3], resized[3];
    SplitRGBPlanes(Source, planes[0], planes[1], planes[2]);
    for (int k = 0; k < 3; ++k) {
      resized[k].Allocate(NewWidth, NewHeight, pf8bit);
      PlaneResizer(planes[k], resized[k]);
      planes[k].Deallocate();
    }
    MergeRGBPlanes(resized[0], resized[1], resized[2], merged);
    (inPlace ? Source : *Dest).TakeOver(merged);
    return;
  }
  if (Source.PixelFormat() != pf8bit) RaiseUnsupportedPixelFormat();
  TLinearBitmap resized(NewWidth, NewHeight, pf8bit);
  std::memcpy(resized.Palette(), Source.Palette(), PaletteSize);
  PlaneResizer(Source, resized);
  (inPlace ? Source : *Dest).TakeOver(resized);
}

void ResampleResize(TLinearBitmap& Source, int32_t NewWidth, int32_t NewHeight, TLinearBitmap* Dest,
                    TLineResampler Resampler) {
  LineResampler = Resampler;
  ResizePlanes(Source, NewWidth, NewHeight, Dest, SeparableResize);
  ReportProgress(100);
}

void WienerResize(TLinearBitmap& Bitmap, int32_t NewWidth, int32_t NewHeight, TLinearBitmap* Dest, int32_t M) {
  TLinearBitmap& target = Dest ? *Dest : Bitmap;
  const bool grey = Bitmap.PixelFormat() == pf8bit && Bitmap.IsGrayScale();
  if (Bitmap.PixelFormat() != pf24bit && !grey) RaiseUnsupportedPixelFormat();
  if (NewWidth < 1 || NewHeight < 1) {
    target.Deallocate();
    return;
  }
  // Sizes that cannot be held are refused before any doubling: the result, and the last
  // float map (8 bytes a sample), in 64 bits.
  int64_t mapW = Bitmap.Width(), mapH = Bitmap.Height();
  while (mapW < NewWidth || mapH < NewHeight) {
    mapW *= 2;
    mapH *= 2;
  }
  if (int64_t{NewWidth} * NewHeight * Bitmap.PixelSize() > MaxImageBytes || mapW * mapH * 8 > MaxImageBytes)
    RaiseInvalidBitmapSize();
  if (Bitmap.PixelFormat() == pf24bit) {
    TColorPlanes planes;
    ConvertToPlanes(Bitmap, planes, YCbCrMatrix);
    WienerResize(*planes[0], NewWidth, NewHeight, nullptr, M);
    ResizeBitmap(*planes[1], NewWidth, NewHeight);
    ResizeBitmap(*planes[2], NewWidth, NewHeight);
    TLinearBitmap result;
    PlanesToRGB(*planes[0], *planes[1], *planes[2], result, InverseYCbCrMatrix());
    target.TakeOver(result);
    ReportProgress(100);
    return;
  }
  TLinearBitmap result;
  if (Bitmap.Width() < NewWidth || Bitmap.Height() < NewHeight) {
    ReportProgress(1);
    TFloatMap map;
    map.Assign(Bitmap);
    int32_t s = 0;  // extrapolated columns and rows at the right and bottom
    while (map.Width < NewWidth || map.Height < NewHeight) {
      EnlargeEdgeDirected(map, M, nullptr);
      s = 2 * s + 1;
    }
    map.AssignTo(result);
    map.Clear();
    result.ResizeCanvas(std::max(NewWidth, result.Width() - s), std::max(NewHeight, result.Height() - s), 0, 0, 0);
    ResizeBitmap(result, NewWidth, NewHeight);
  } else {
    ResizeBitmapTo(Bitmap, result, NewWidth, NewHeight);
  }
  target.TakeOver(result);
  ReportProgress(100);
}
