#include "Interpolation.h"

#include <algorithm>
#include <cmath>

#include "PixelMath.h"
#include "Rounding.h"

void ComputeSplineCoefficients(const TFloatPointArray& Points, T4PolyRecArray& Segments, int32_t Count) {
  const size_t n = Count <= 0 ? Points.size() : std::min(size_t(Count), Points.size());
  Segments.assign(n, T4PolyRec{});
  if (n == 0) return;
  std::vector<double> h(n), d(n), s(n, 0.0);
  for (size_t i = 0; i + 1 < n; ++i) {
    h[i] = Points[i + 1].X - Points[i].X;
    d[i] = (Points[i + 1].Y - Points[i].Y) / h[i];
  }
  if (n == 2) {
    s[0] = s[1] = d[0];
  } else if (n == 3) {
    // The one interior slope with both natural end rules put in.
    s[1] = (h[1] * d[0] + h[0] * d[1]) / (h[0] + h[1]);
  } else if (n > 3) {
    // Interior slopes s(1) .. s(n - 2); the end rules are folded into the first and last rows.
    const size_t m = n - 2;
    std::vector<TTridiagonalRow> a(m);
    std::vector<double> b(m);
    for (size_t k = 0; k < m; ++k) {
      a[k] = {h[k + 1], 2 * (h[k] + h[k + 1]), h[k]};
      b[k] = 3 * (h[k + 1] * d[k] + h[k] * d[k + 1]);
    }
    a[0][1] = 2 * h[0] + 1.5 * h[1];
    b[0] = 1.5 * h[1] * d[0] + 3 * h[0] * d[1];
    a[m - 1][1] = 1.5 * h[n - 3] + 2 * h[n - 2];
    b[m - 1] = 3 * h[n - 2] * d[n - 3] + 1.5 * h[n - 3] * d[n - 2];
    SolveTridiagonal(a, b);
    for (size_t k = 0; k < m; ++k) s[k + 1] = b[k];
  }
  if (n >= 3) {
    s[0] = (3 * d[0] - s[1]) / 2;
    s[n - 1] = (3 * d[n - 2] - s[n - 2]) / 2;
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    const double dd = (s[i] + s[i + 1] - 2 * d[i]) / (h[i] * h[i]);
    Segments[i] = {Points[i].X, Points[i].Y, s[i], (d[i] - s[i]) / h[i] - dd * h[i], dd};
  }
  Segments[n - 1] = {Points[n - 1].X, Points[n - 1].Y, s[n - 1], 0, 0};
}

namespace {
double SegmentValue(const T4PolyRec& S, double X) {
  const double t = X - S.X0;
  return S.A + S.B * t + S.C * t * t + S.D * t * t * t;
}
}  // namespace

double EvaluateSpline(const T4PolyRecArray& Segments, int32_t High, double X) {
  if (High <= 0) return Segments[0].A;
  if (X < Segments[0].X0) return SegmentValue(Segments[0], X);
  if (X >= Segments[High].X0) return SegmentValue(Segments[High - 1], X);
  int32_t low = 0, high = High;
  while (low <= high) {
    const int32_t middle = (low + high) >> 1;
    if (X < Segments[middle].X0) high = middle - 1;
    else low = middle + 1;
  }
  return SegmentValue(Segments[high], X);
}

void SplineResample(const uint8_t* Src, uint8_t* Dst, int32_t SrcCount, int32_t DstCount) {
  if (SrcCount <= 1 || DstCount <= 1) {
    std::fill_n(Dst, DstCount, Src[0]);
    return;
  }
  TFloatPointArray knots(static_cast<size_t>(SrcCount));
  for (int32_t i = 0; i < SrcCount; ++i) knots[i] = {double(i) * (DstCount - 1) / (SrcCount - 1), double(Src[i])};
  T4PolyRecArray segments;
  ComputeSplineCoefficients(knots, segments);
  // The outputs walk forward, so the segment search of EvaluateSpline becomes a step.
  const int32_t high = SrcCount - 1;
  int32_t seg = 0;
  for (int32_t j = 0; j < DstCount; ++j) {
    const double x = j;
    while (seg + 1 < high && segments[seg + 1].X0 <= x) ++seg;
    Dst[j] = ClampByte(RoundSmall(std::clamp(SegmentValue(segments[seg], x), -1.0, 256.0)));
  }
}

namespace {
constexpr int32_t SincTaps = 32;  // on each side of the centre tap

// The tap positions and weights depend only on the two counts: every line of an image
// shares them, so they are made once per size pair (per thread).
struct TSincTable {
  int32_t SrcCount = 0, DstCount = 0;
  std::vector<int32_t> First;   // per output: index of its first tap in the padded line
  std::vector<double> Weights;  // per output: 2 * SincTaps + 1 weights
};

const TSincTable& SincTable(int32_t SrcCount, int32_t DstCount) {
  thread_local TSincTable table;
  if (table.SrcCount == SrcCount && table.DstCount == DstCount) return table;
  table.SrcCount = 0;
  table.First.resize(size_t(DstCount));
  table.Weights.resize(size_t(DstCount) * (2 * SincTaps + 1));
  const double r = double(SrcCount - 1) / (DstCount - 1);
  for (int32_t j = 0; j < DstCount; ++j) {
    const double p = j * r;
    const int32_t n = std::min(int32_t(p), SrcCount - 1);
    const double f = p - n;
    table.First[j] = n;  // the padded line starts SincTaps samples before the source
    double* w = &table.Weights[size_t(j) * (2 * SincTaps + 1)];
    for (int32_t k = -SincTaps; k <= SincTaps; ++k) w[k + SincTaps] = Sinc(f - k);
  }
  table.SrcCount = SrcCount;
  table.DstCount = DstCount;
  return table;
}
}  // namespace

void SincResample(const uint8_t* Src, uint8_t* Dst, int32_t SrcCount, int32_t DstCount) {
  if (SrcCount <= 1 || DstCount <= 1) {
    std::fill_n(Dst, DstCount, Src[0]);
    return;
  }
  const TSincTable& table = SincTable(SrcCount, DstCount);
  // Every tap reads the line padded with its end samples, so none can leave it.
  thread_local std::vector<double> line;
  line.resize(size_t(SrcCount) + 2 * SincTaps);
  std::fill_n(line.begin(), SincTaps, double(Src[0]));
  for (int32_t i = 0; i < SrcCount; ++i) line[size_t(i) + SincTaps] = Src[i];
  std::fill_n(line.begin() + SincTaps + SrcCount, SincTaps, double(Src[SrcCount - 1]));
  for (int32_t j = 0; j < DstCount; ++j) {
    const double* s = &line[size_t(table.First[j])];
    const double* w = &table.Weights[size_t(j) * (2 * SincTaps + 1)];
    double sum = 0;
    for (int32_t k = 0; k <= 2 * SincTaps; ++k) sum += w[k] * s[k];
    Dst[j] = ClampByte(RoundSmall(std::clamp(sum, -1.0, 256.0)));
  }
}
