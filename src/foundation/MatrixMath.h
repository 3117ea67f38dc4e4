// Dense matrices over the float map's storage, 1-based, and the small linear algebra of the
// image code: LU decomposition, back substitution, linear and least-squares solvers.
#pragma once
#include <cstdint>

#include "FloatMap.h"

// Height rows of Width columns; element (Row, Col), both from 1, at (Row - 1) * Width + Col - 1.
// Indices and sizes are the caller's to keep in range.
class TMatrix : public TFloatMap {
public:
  TMatrix() = default;
  TMatrix(int32_t Rows, int32_t Cols) { Allocate(Cols, Rows); }
  void SetSize(int32_t Rows, int32_t Cols) { Allocate(Cols, Rows); }

  double GetElement(int32_t Row, int32_t Col) const { return Map[Offset(Row, Col)]; }
  void SetElement(int32_t Row, int32_t Col, double Value) { Map[Offset(Row, Col)] = Value; }

  // this = this * B; B's height must equal this width. B may be this matrix.
  void MultiplyBy(const TMatrix& B);
  void Scale(double Factor);
  // Becomes Source's transpose; Source may be this matrix.
  void TransposeOf(const TMatrix& Source);
  double Sum() const;
  void Clamp(double Min, double Max);

private:
  intptr_t Offset(int32_t Row, int32_t Col) const { return intptr_t{Row - 1} * Width + Col - 1; }
};

// A one-column matrix; item I (from 1) is element I - 1.
class TVector : public TMatrix {
public:
  TVector() = default;
  explicit TVector(int32_t N) : TMatrix(N, 1) {}
  double GetItem(int32_t I) const { return Map[I - 1]; }
  void SetItem(int32_t I, double Value) { Map[I - 1] = Value; }
};

// X becomes the solution of A * X = B. With Invert, A is replaced by its inverse. A singular
// matrix raises Exception with the zero-row or the zero-pivot message; A is then unchanged.
void SolveLinearSystem(TMatrix& A, TVector& X, const TVector& B, bool Invert);
// X becomes the solution of (A^T A + Lambda I) X = A^T B.
void SolveLeastSquares(const TMatrix& A, const TVector& B, TVector& X, double Lambda);
