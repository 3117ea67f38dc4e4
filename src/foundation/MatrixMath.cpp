#include "MatrixMath.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "ResStrings.h"

namespace {
// Crout's method with partial pivoting and implicit row scaling, in place on the n x n
// matrix LU. Index[j] (0-based j) receives the 1-based row swapped with row j + 1. Among
// equally good pivots the last row wins.
void DecomposeInPlace(TMatrix& LU, int32_t* Index) {
  const int32_t n = LU.Height;
  const intptr_t w = LU.Width;
  double* a = LU.Map.get();
  auto at = [a, w](int32_t i, int32_t j) -> double& { return a[i * w + j]; };
  std::vector<double> scale(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    double big = 0;
    for (int32_t j = 0; j < n; ++j) big = std::max(big, std::fabs(at(i, j)));
    if (big == 0) throw Exception(LoadResString(SLUZeroRow));
    scale[i] = 1 / big;
  }
  for (int32_t j = 0; j < n; ++j) {
    for (int32_t i = 0; i < j; ++i) {
      double sum = at(i, j);
      for (int32_t k = 0; k < i; ++k) sum -= at(i, k) * at(k, j);
      at(i, j) = sum;
    }
    double big = 0;
    int32_t p = j;
    for (int32_t i = j; i < n; ++i) {
      double sum = at(i, j);
      for (int32_t k = 0; k < j; ++k) sum -= at(i, k) * at(k, j);
      at(i, j) = sum;
      const double merit = scale[i] * std::fabs(sum);
      if (merit >= big) {
        big = merit;
        p = i;
      }
    }
    if (p != j) {
      for (int32_t k = 0; k < n; ++k) std::swap(at(p, k), at(j, k));
      scale[p] = scale[j];
    }
    Index[j] = p + 1;
    if (at(j, j) == 0) throw Exception(LoadResString(SLUZeroPivot));
    if (j < n - 1) {
      const double f = 1 / at(j, j);
      for (int32_t i = j + 1; i < n; ++i) at(i, j) *= f;
    }
  }
}

// Solves LU * x = B in place in B (n elements), with the row swaps of Index.
void BackSubstituteInPlace(const TMatrix& LU, const int32_t* Index, double* b) {
  const int32_t n = LU.Height;
  const intptr_t w = LU.Width;
  const double* a = LU.Map.get();
  int32_t first = -1;  // first non-zero element of b, once found
  for (int32_t i = 0; i < n; ++i) {
    const int32_t p = Index[i] - 1;
    double sum = b[p];
    b[p] = b[i];
    if (first >= 0) {
      for (int32_t k = first; k < i; ++k) sum -= a[i * w + k] * b[k];
    } else if (sum != 0) {
      first = i;
    }
    b[i] = sum;
  }
  for (int32_t i = n - 1; i >= 0; --i) {
    double sum = b[i];
    for (int32_t k = i + 1; k < n; ++k) sum -= a[i * w + k] * b[k];
    b[i] = sum / a[i * w + i];
  }
}
}  // namespace

void TMatrix::MultiplyBy(const TMatrix& B) {
  const int32_t rows = Height, inner = Width, cols = B.Width;
  TMatrix product(rows, cols);
  for (int32_t i = 0; i < rows; ++i) {
    double* out = product.ScanLine(i);
    std::fill_n(out, cols, 0.0);
    const double* row = &Map[intptr_t{i} * inner];
    // Each element is still summed over k in ascending order, starting from 0.
    for (int32_t k = 0; k < inner; ++k) {
      const double f = row[k];
      const double* b = &B.Map[intptr_t{k} * cols];
      for (int32_t j = 0; j < cols; ++j) out[j] += f * b[j];
    }
  }
  TakeOver(product);
}

void TMatrix::Scale(double Factor) {
  for (int32_t i = 0; i < Count; ++i) Map[i] *= Factor;
}

void TMatrix::TransposeOf(const TMatrix& Source) {
  TMatrix t(Source.Width, Source.Height);
  for (int32_t r = 0; r < Source.Height; ++r)
    for (int32_t c = 0; c < Source.Width; ++c) t.Map[intptr_t{c} * t.Width + r] = Source.Map[intptr_t{r} * Source.Width + c];
  TakeOver(t);
}

double TMatrix::Sum() const {
  double s = 0;
  for (int32_t i = 0; i < Count; ++i) s += Map[i];
  return s;
}

void TMatrix::Clamp(double Min, double Max) {
  for (int32_t i = 0; i < Count; ++i) {
    if (Map[i] > Max) Map[i] = Max;
    else if (Map[i] < Min) Map[i] = Min;
  }
}

void TIntVector::AssignTo(TAssignObject& Dest) const {
  if (auto m = dynamic_cast<TMatrix*>(&Dest)) {
    m->SetSize(Count(), 1);
    for (int32_t i = 0; i < Count(); ++i) m->Map[i] = Items[i];
    return;
  }
  TTypedList<int32_t>::AssignTo(Dest);
}

void LUDecomp(const TMatrix& A, TMatrix& LU, TIntVector& Index) {
  LU.Assign(A);
  Index.SetCount(LU.Height);
  DecomposeInPlace(LU, Index.Items);
}

void LUBackSubstitute(const TMatrix& LU, const TIntVector& Index, TVector& B) {
  BackSubstituteInPlace(LU, Index.Items, B.Map.get());
}

void SolveLinearSystem(TMatrix& A, TVector& X, const TVector& B, bool Invert) {
  X.Assign(B);
  const int32_t n = A.Height;
  TMatrix lu;
  lu.Assign(A);
  std::vector<int32_t> index(static_cast<size_t>(n));
  DecomposeInPlace(lu, index.data());
  BackSubstituteInPlace(lu, index.data(), X.Map.get());
  if (!Invert) return;
  std::vector<double> column(static_cast<size_t>(n));
  for (int32_t i = 1; i <= n; ++i) {
    std::fill(column.begin(), column.end(), 0.0);
    column[i - 1] = 1;
    BackSubstituteInPlace(lu, index.data(), column.data());
    for (int32_t r = 1; r <= n; ++r) A.SetElement(r, i, column[r - 1]);
  }
}

void SolveLeastSquares(const TMatrix& A, const TVector& B, TVector& X, double Lambda) {
  TMatrix t;
  t.TransposeOf(A);
  TVector v;
  v.Assign(t);
  t.MultiplyBy(A);
  if (Lambda != 0) {
    for (int32_t i = 1; i <= t.Width; ++i) t.SetElement(i, i, t.GetElement(i, i) + Lambda);
  }
  v.MultiplyBy(B);
  SolveLinearSystem(t, X, v, false);
}
