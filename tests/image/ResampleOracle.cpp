#include "ResampleOracle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "MathUtils.h"
#include "Rounding.h"

namespace oracle {
namespace {
int Channels(const TLinearBitmap& B) { return B.PixelFormat() == pf24bit ? 3 : 1; }

TLinearBitmap Like(const TLinearBitmap& S, int32_t W, int32_t H) {
  TLinearBitmap d(W, H, S.PixelFormat());
  if (S.PixelFormat() == pf8bit) std::memcpy(d.Palette(), S.Palette(), PaletteSize);
  return d;
}

int Get(const TLinearBitmap& B, int32_t X, int32_t Y, int C) { return B.PixelAddress(X, Y)[C]; }
void Put(TLinearBitmap& B, int32_t X, int32_t Y, int C, int V) { B.PixelAddress(X, Y)[C] = uint8_t(V); }

// Num / Den to nearest, halves to even, for Num >= 0, Den > 0.
int64_t RoundedQuotient(int64_t Num, int64_t Den) {
  int64_t q = Num / Den;
  const int64_t twiceRest = 2 * (Num - q * Den);
  if (twiceRest > Den || (twiceRest == Den && q % 2 == 1)) ++q;
  return q;
}

void Setup(int32_t S, int32_t D, double& Start, double& Step) {
  if (D <= 1) {
    Start = 0.5;
    Step = 0;
  } else if (S <= D) {
    Start = 0;
    Step = (S - 1.0) / (D - 1.0);
  } else if (double(D) / double(S) >= 0.5) {
    Start = 1 - double(D) / double(S);
    Step = ((S - 1) - 2 * Start) / (D - 1);
  } else {
    Start = 0.5;
    Step = (S - 2.0) / (D - 1.0);
  }
}

// Index and fraction of a position; a one-sample axis uses sample 0 on both sides.
void Split(double Pos, int32_t S, int32_t& I, int32_t& I1, double& F) {
  I = int32_t(std::trunc(Pos));
  F = Pos - std::trunc(Pos);
  if (I >= S - 1) {
    I = S - 2;
    F = 1;
  }
  if (I < 0) {
    I = 0;
    F = 0;
  }
  I1 = S == 1 ? 0 : I + 1;
}
}  // namespace

TLinearBitmap Bilinear(const TLinearBitmap& S, int32_t W, int32_t H) {
  TLinearBitmap d = Like(S, W, H);
  double sx, stepX, sy, stepY;
  Setup(S.Width(), W, sx, stepX);
  Setup(S.Height(), H, sy, stepY);
  double fy = sy;
  for (int32_t y = 0; y < H; ++y, fy += stepY) {
    double fx = sx;
    for (int32_t x = 0; x < W; ++x, fx += stepX) {
      int32_t i, i1, j, j1;
      double u, v;
      Split(fx, S.Width(), i, i1, u);
      Split(fy, S.Height(), j, j1, v);
      for (int c = 0; c < Channels(S); ++c) {
        const double value = (1 - u) * (1 - v) * Get(S, i, j, c) + u * (1 - v) * Get(S, i1, j, c) +
                             (1 - u) * v * Get(S, i, j1, c) + u * v * Get(S, i1, j1, c);
        Put(d, x, y, c, int(RoundHalfEven(value)));
      }
    }
  }
  return d;
}

TLinearBitmap AreaAverage(const TLinearBitmap& S, int32_t W, int32_t H) {
  TLinearBitmap d = Like(S, W, H);
  const double rx = double(S.Width()) / W, ry = double(S.Height()) / H;
  int32_t top = 0;
  for (int32_t k = 0; k < H; ++k) {
    const int32_t bottom = int32_t(RoundHalfEven(k * ry));
    int32_t left = 0;
    for (int32_t m = 0; m < W; ++m) {
      const int32_t right = int32_t(RoundHalfEven(m * rx));
      for (int c = 0; c < Channels(S); ++c) {
        int64_t sum = 0, count = 0;
        for (int32_t y = top; y <= bottom; ++y)
          for (int32_t x = left; x <= right; ++x, ++count) sum += Get(S, x, y, c);
        Put(d, m, k, c, int(RoundedQuotient(sum, count)));
      }
      left = right + 1;
    }
    top = bottom + 1;
  }
  return d;
}

TLinearBitmap Halve(const TLinearBitmap& S) {
  TLinearBitmap d = Like(S, S.Width() / 2, S.Height() / 2);
  for (int32_t y = 0; y < d.Height(); ++y)
    for (int32_t x = 0; x < d.Width(); ++x)
      for (int c = 0; c < Channels(S); ++c)
        Put(d, x, y, c,
            (Get(S, 2 * x, 2 * y, c) + Get(S, 2 * x + 1, 2 * y, c) + Get(S, 2 * x, 2 * y + 1, c) +
             Get(S, 2 * x + 1, 2 * y + 1, c) + 2) / 4);
  return d;
}

TLinearBitmap Double(const TLinearBitmap& S) {
  const int32_t w = S.Width(), h = S.Height();
  TLinearBitmap d = Like(S, 2 * w, 2 * h);
  // Row y's pair of output rows; a one-row source is its own row below.
  for (int32_t y = 0; y < std::max(1, h - 1); ++y) {
    const int32_t r = 2 * y + 1, below = std::min(y + 1, h - 1);
    for (int c = 0; c < Channels(S); ++c) {
      auto s = [&](int32_t X, int32_t Y) { return Get(S, X, Y, c); };
      auto put = [&](int32_t X, int32_t Y, int V) {
        if (Y < 2 * h) Put(d, X, Y, c, V);
      };
      put(0, r, s(0, y));
      put(0, r + 1, (s(0, y) + s(0, below)) / 2);
      for (int32_t x = 1; x < w; ++x) {
        put(2 * x - 1, r, s(x - 1, y));
        put(2 * x, r, (s(x - 1, y) + s(x, y) + 1) / 2);
        put(2 * x - 1, r + 1, (s(x - 1, y) + s(x - 1, below) + 1) / 2);
        put(2 * x, r + 1, (s(x - 1, y) + s(x, y) + s(x - 1, below) + s(x, below) + 2) / 4);
      }
      put(2 * w - 1, r, s(w - 1, y));
      put(2 * w - 1, r + 1, (s(w - 1, y) + s(w - 1, below)) / 2);
    }
  }
  const size_t line = size_t(d.BytesPerLine());
  std::memcpy(d.ScanLine(0), d.ScanLine(1), line);
  if (h > 1) std::memcpy(d.ScanLine(2 * h - 1), d.ScanLine(2 * h - 2), line);
  return d;
}

TLinearBitmap Nearest(const TLinearBitmap& S, int32_t W, int32_t H) {
  TLinearBitmap d = Like(S, W, H);
  const double rx = double(S.Width()) / W, ry = double(S.Height()) / H;
  double fy = 0;
  for (int32_t y = 0; y < H; ++y, fy += ry) {
    double fx = 0;
    for (int32_t x = 0; x < W; ++x, fx += rx)
      std::memcpy(d.PixelAddress(x, y), S.PixelAddress(int32_t(fx), int32_t(fy)), size_t(S.PixelSize()));
  }
  return d;
}

std::vector<uint8_t> SplineLine(const std::vector<uint8_t>& Src, int32_t DstCount) {
  const int32_t n = int32_t(Src.size());
  std::vector<uint8_t> out(size_t(DstCount), Src[0]);
  if (n == 1 || DstCount == 1) return out;
  std::vector<double> x(n), y(n);
  for (int32_t i = 0; i < n; ++i) {
    x[i] = double(i) * (DstCount - 1) / (n - 1);
    y[i] = Src[i];
  }
  // All n slopes from the full system (natural ends: 2 s0 + s1 = 3 d0 and likewise at the
  // end), by Gaussian elimination of the dense matrix.
  std::vector<std::vector<double>> a(n, std::vector<double>(n + 1, 0.0));
  auto h = [&](int32_t i) { return x[i + 1] - x[i]; };
  auto d = [&](int32_t i) { return (y[i + 1] - y[i]) / h(i); };
  a[0][0] = 2;
  a[0][1] = 1;
  a[0][n] = 3 * d(0);
  a[n - 1][n - 2] = 1;
  a[n - 1][n - 1] = 2;
  a[n - 1][n] = 3 * d(n - 2);
  for (int32_t k = 1; k + 1 < n; ++k) {
    a[k][k - 1] = h(k);
    a[k][k] = 2 * (h(k - 1) + h(k));
    a[k][k + 1] = h(k - 1);
    a[k][n] = 3 * (h(k) * d(k - 1) + h(k - 1) * d(k));
  }
  for (int32_t c = 0; c < n; ++c)
    for (int32_t r = c + 1; r < n; ++r) {
      const double f = a[r][c] / a[c][c];
      for (int32_t k = c; k <= n; ++k) a[r][k] -= f * a[c][k];
    }
  std::vector<double> s(n);
  for (int32_t r = n - 1; r >= 0; --r) {
    double v = a[r][n];
    for (int32_t k = r + 1; k < n; ++k) v -= a[r][k] * s[k];
    s[r] = v / a[r][r];
  }
  for (int32_t j = 0; j < DstCount; ++j) {
    int32_t i = 0;
    while (i + 2 < n && x[i + 1] <= j) ++i;
    const double t = j - x[i], hh = h(i), dd = d(i);
    const double D = (s[i] + s[i + 1] - 2 * dd) / (hh * hh), C = (dd - s[i]) / hh - D * hh;
    const double v = y[i] + s[i] * t + C * t * t + D * t * t * t;
    out[j] = uint8_t(std::clamp(RoundHalfEven(v), 0.0, 255.0));
  }
  return out;
}

std::vector<uint8_t> SincLine(const std::vector<uint8_t>& Src, int32_t DstCount) {
  const int32_t n = int32_t(Src.size());
  std::vector<uint8_t> out(size_t(DstCount), Src[0]);
  if (n == 1 || DstCount == 1) return out;
  const double r = double(n - 1) / (DstCount - 1);
  for (int32_t j = 0; j < DstCount; ++j) {
    const double p = j * r;
    const int32_t base = int32_t(std::trunc(p));
    const double f = p - base;
    double sum = 0;
    for (int32_t k = -32; k <= 32; ++k) sum += Sinc(f - k) * Src[size_t(std::clamp(base + k, 0, n - 1))];
    out[j] = uint8_t(std::clamp(RoundHalfEven(sum), 0.0, 255.0));
  }
  return out;
}

TLinearBitmap Separable(const TLinearBitmap& S, int32_t W, int32_t H, bool UseSinc) {
  auto line = [&](const std::vector<uint8_t>& Src, int32_t Count) {
    return UseSinc ? SincLine(Src, Count) : SplineLine(Src, Count);
  };
  TLinearBitmap rows(W, S.Height(), pf8bit), d = Like(S, W, H);
  for (int32_t y = 0; y < S.Height(); ++y) {
    const std::vector<uint8_t> out = line({S.ScanLine(y), S.ScanLine(y) + S.Width()}, W);
    std::memcpy(rows.ScanLine(y), out.data(), size_t(W));
  }
  for (int32_t x = 0; x < W; ++x) {
    std::vector<uint8_t> column;
    for (int32_t y = 0; y < S.Height(); ++y) column.push_back(rows.ScanLine(y)[x]);
    const std::vector<uint8_t> out = line(column, H);
    for (int32_t y = 0; y < H; ++y) d.ScanLine(y)[x] = out[y];
  }
  return d;
}

TLinearBitmap Transform(const TLinearBitmap& S, const TTransform3x3& Inverse, int32_t W, int32_t H, double MinX,
                        double MinY, uint32_t Background) {
  TLinearBitmap d = Like(S, W, H);
  d.FillColor(Background);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      const TFloatPoint p = TransformPoint(Inverse, x + MinX, y + MinY);
      const double ix = std::floor(p.X), iy = std::floor(p.Y);
      if (ix < 0 || iy < 0 || ix >= S.Width() || iy >= S.Height()) continue;
      const int32_t i = int32_t(ix), j = int32_t(iy);
      const double fx = p.X - ix, fy = p.Y - iy;
      for (int c = 0; c < Channels(S); ++c) {
        if (i < S.Width() - 1 && j < S.Height() - 1) {
          const double v = (1 - fx) * (1 - fy) * Get(S, i, j, c) + fx * (1 - fy) * Get(S, i + 1, j, c) +
                           (1 - fx) * fy * Get(S, i, j + 1, c) + fx * fy * Get(S, i + 1, j + 1, c);
          Put(d, x, y, c, int(RoundHalfEven(v)));
        } else {
          Put(d, x, y, c, Get(S, i, j, c));
        }
      }
    }
  return d;
}

TLinearBitmap Convolve(const TLinearBitmap& S, const int32_t* Kernel, int32_t Divisor) {
  TLinearBitmap d(S);
  for (int32_t y = 1; y + 1 < S.Height(); ++y)
    for (int32_t x = 1; x + 1 < S.Width(); ++x)
      for (int c = 0; c < Channels(S); ++c) {
        int64_t sum = 0;
        for (int k = 0; k < 9; ++k) sum += int64_t{Kernel[k]} * Get(S, x + k % 3 - 1, y + k / 3 - 1, c);
        // Halves to even on the exact quotient, with the sign handled by symmetry.
        const int64_t q = sum >= 0 ? RoundedQuotient(sum, Divisor) : -RoundedQuotient(-sum, Divisor);
        Put(d, x, y, c, int(std::clamp<int64_t>(q, 0, 255)));
      }
  return d;
}

TLinearBitmap AdaptiveSmooth(const TLinearBitmap& S, int32_t Strength, int32_t R) {
  TLinearBitmap d(S);
  const int32_t D = R * (R + 1) * (2 * R + 1) / 2;
  for (int32_t y = R; y < S.Height() - R; ++y)
    for (int32_t x = R; x < S.Width() - R; ++x) {
      int64_t sx = 0, sy = 0;
      for (int32_t i = -R; i <= R; ++i)
        for (int32_t j = -R; j <= R; ++j) {
          sx += j * Get(S, x + j, y + i, 0);
          sy += i * Get(S, x + j, y + i, 0);
        }
      const int64_t gx = RoundedQuotient(std::llabs(sx), D), gy = RoundedQuotient(std::llabs(sy), D);
      int64_t sum = 0, weights = 0;
      for (int32_t i = -R; i <= R; ++i)
        for (int32_t j = -R; j <= R; ++j) {
          const int64_t w = Strength - std::abs(i) * gy - std::abs(j) * gx;
          if (w <= 0) continue;
          sum += w * Get(S, x + j, y + i, 0);
          weights += w;
        }
      if (weights > 0) Put(d, x, y, 0, int(sum / weights));
    }
  return d;
}
}  // namespace oracle
