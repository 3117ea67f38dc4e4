#include "MathUtils.h"

#include <cmath>
#include <numbers>

#include "Exceptions.h"
#include "ResStrings.h"

double Sinc(double X) {
  if (std::fabs(X) < 1e-8) return 1.0;
  // The product is a rounded double, so Sinc(1) is sin(pi as a double) / pi, about
  // 3.9e-17, not 0.
  const double p = std::numbers::pi * X;
  return std::sin(p) / p;
}

namespace {
double Divide(double Num, double Den) {
  if (Den == 0.0) RaiseZeroDivide();
  return Num / Den;
}
}  // namespace

void SolveTridiagonal(std::span<TTridiagonalRow> A, std::span<double> B, int32_t Count) {
  const size_t n = Count == 0 ? A.size() : static_cast<size_t>(Count);
  if (Count < 0 || n > A.size() || n > B.size()) throw Exception(LoadResString(SRangeError));
  if (n == 0) return;
  enum { Sub, Diag, Super };
  for (size_t i = 1; i < n; ++i) {
    const double m = Divide(A[i][Sub], A[i - 1][Diag]);
    A[i][Diag] -= m * A[i - 1][Super];
    B[i] -= m * B[i - 1];
  }
  B[n - 1] = Divide(B[n - 1], A[n - 1][Diag]);
  for (size_t i = n - 1; i-- > 0;) B[i] = Divide(B[i] - A[i][Super] * B[i + 1], A[i][Diag]);
}
