#include "FloatMapUtils.h"

#include <algorithm>
#include <array>

#include "MatrixMath.h"
#include "Progress.h"

namespace {

struct TOffset {
  int32_t X, Y;
};

// One pass of targets: the shared work matrix and vectors, and the fit of one target.
class TEdgeFit {
public:
  TEdgeFit(TFloatMap& Out, int32_t SourceWidth, int32_t SourceHeight, double Threshold, double Lambda)
      : out_(Out), lastX_(2 * SourceWidth - 2), lastY_(2 * SourceHeight - 2), threshold_(Threshold), lambda_(Lambda) {}

  double& At(int32_t X, int32_t Y) { return out_.Map[X + intptr_t{Y} * out_.Width]; }
  // A window sample: coordinates brought into the source positions.
  double Sample(int32_t X, int32_t Y) {
    return At(std::clamp(X, 0, lastX_), std::clamp(Y, 0, lastY_));
  }

  // The value of the target with neighbours N: the fitted weights when Fit allows it and
  // the neighbours vary enough, otherwise Fallback. The window is Rows x Cols positions
  // (2(J + l) - M, 2(I + k) - M); Dirs are the four directions of N.
  double Value(const std::array<double, 4>& N, bool Fit, int32_t I, int32_t J, int32_t M, int32_t Rows, int32_t Cols,
               const std::array<TOffset, 4>& Dirs, double Fallback) {
    if (!Fit || TotalVariance(N) <= threshold_) return Fallback;
    const int32_t count = Rows * Cols;
    if (c_.Height != count) {
      c_.SetSize(count, 4);
      y_.SetSize(count, 1);
    }
    for (int32_t k = 0; k < Rows; ++k)
      for (int32_t l = 0; l < Cols; ++l) {
        const int32_t qx = 2 * (J + l) - M, qy = 2 * (I + k) - M;
        const int32_t row = k * Cols + l + 1;
        for (int32_t d = 0; d < 4; ++d) c_.SetElement(row, d + 1, Sample(qx + Dirs[d].X, qy + Dirs[d].Y));
        y_.SetItem(row, Sample(qx, qy));
      }
    SolveLeastSquares(c_, y_, w_, lambda_);
    w_.Clamp(0, 1);
    const double s = w_.Sum();
    // All four weights clamped away: nothing was fitted, so the plain interpolation stands.
    if (s == 0) return Fallback;
    double v = 0;
    for (int32_t d = 0; d < 4; ++d) v += w_.GetItem(d + 1) / s * N[d];
    return v;
  }

private:
  static double TotalVariance(const std::array<double, 4>& N) {
    const double mean = (N[0] + N[1] + N[2] + N[3]) / 4;
    double sum = 0;
    for (double v : N) sum += (v - mean) * (v - mean);
    return sum;
  }

  TFloatMap& out_;
  int32_t lastX_, lastY_;
  double threshold_, lambda_;
  TMatrix c_;
  TVector y_, w_;
};

}  // namespace

void EnlargeEdgeDirected(TFloatMap& Map, int32_t M, TFloatMap* Dest) {
  const int32_t w = Map.Width, h = Map.Height;
  TFloatMap out;
  out.Allocate(2 * w, 2 * h);
  if (w > 0 && h > 0) {
    const int32_t w2 = 2 * w, h2 = 2 * h;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) out.Map[2 * x + intptr_t{2 * y} * w2] = Map.Map[x + intptr_t{y} * w];
    double lo, hi;
    Map.GetMinMax(lo, hi);
    const double range = hi - lo;
    const double lambda = range * range * 1e-7;
    if (lambda == 0) {
      out.Fill(out.Map[0]);
    } else {
      TEdgeFit fit(out, w, h, range * range / 5000, lambda);
      const int32_t half = M / 2;
      const std::array<TOffset, 4> diagonal{{{-2, -2}, {2, -2}, {-2, 2}, {2, 2}}};
      const std::array<TOffset, 4> cross{{{0, -2}, {-2, 0}, {2, 0}, {0, 2}}};
      for (int32_t i = 1; i < h; ++i) {
        for (int32_t j = 1; j < w; ++j) {
          const int32_t x = 2 * j - 1, y = 2 * i - 1;
          const std::array<double, 4> n{fit.At(x - 1, y - 1), fit.At(x + 1, y - 1), fit.At(x - 1, y + 1),
                                        fit.At(x + 1, y + 1)};
          const bool inside = half < i && i < h - half && half < j && j < w - half;
          fit.At(x, y) = fit.Value(n, inside, i, j, M, M, M, diagonal, (n[0] + n[1] + n[2] + n[3]) / 4);
        }
        ReportProgress(int32_t(int64_t(i) * 34 / h));
      }
      for (int32_t i = 1; i < h; ++i) {
        for (int32_t j = 2; j < w; ++j) {
          const int32_t x = 2 * j - 2, y = 2 * i - 1;
          const std::array<double, 4> n{fit.At(x, y - 1), fit.At(x - 1, y), fit.At(x + 1, y), fit.At(x, y + 1)};
          fit.At(x, y) = fit.Value(n, true, i, j, M, M, M - 1, cross, (n[0] + n[3]) / 2);
        }
        ReportProgress(int32_t(int64_t(i) * 33 / h) + 34);
      }
      for (int32_t i = 2; i < h; ++i) {
        for (int32_t j = 1; j < w; ++j) {
          const int32_t x = 2 * j - 1, y = 2 * i - 2;
          const std::array<double, 4> n{fit.At(x, y - 1), fit.At(x - 1, y), fit.At(x + 1, y), fit.At(x, y + 1)};
          fit.At(x, y) = fit.Value(n, true, i, j, M, M - 1, M, cross, (n[1] + n[2]) / 2);
        }
        ReportProgress(int32_t(int64_t(i) * 33 / h) + 67);
      }
      for (int32_t i = 0; i + 1 < h; ++i)
        for (int32_t x : {0, w2 - 2}) fit.At(x, 2 * i + 1) = (fit.At(x, 2 * i) + fit.At(x, 2 * i + 2)) / 2;
      for (int32_t y = 0; y < h2; ++y) fit.At(w2 - 1, y) = fit.At(w2 - 2, y);
      for (int32_t j = 0; j + 1 < w; ++j)
        for (int32_t y : {0, h2 - 2}) fit.At(2 * j + 1, y) = (fit.At(2 * j, y) + fit.At(2 * j + 2, y)) / 2;
      std::copy_n(&fit.At(0, h2 - 2), w2, &fit.At(0, h2 - 1));
    }
  }
  (Dest ? *Dest : Map).TakeOver(out);
}
