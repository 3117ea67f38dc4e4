// Dense matrices over the float map's storage, 1-based, and the small linear algebra of the
// image code: LU decomposition, back substitution, linear and least-squares solvers.
#pragma once
#include <cstdint>

#include "DynamicLists.h"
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

// A growable list of int32, item I counted from 1.
class TIntVector : public TTypedList<int32_t> {
public:
  TIntVector() = default;
  explicit TIntVector(int32_t N) { SetCount(N); }  // CreateSize
  int32_t GetItem(int32_t I) const { return Items[I - 1]; }
  void SetItem(int32_t I, int32_t Value) { Items[I - 1] = Value; }
  // To a TMatrix: a one-column matrix of the items.
  void AssignTo(TAssignObject& Dest) const override;
};

// LU becomes the LU decomposition of the square matrix A (Crout, partial pivoting with
// implicit row scaling; among equally good pivots the last row wins); Index(j) receives the
// row swapped with row j. A zero row or a zero pivot raises Exception with its message.
void LUDecomp(const TMatrix& A, TMatrix& LU, TIntVector& Index);
// Solves LU * x = B in place in B.
void LUBackSubstitute(const TMatrix& LU, const TIntVector& Index, TVector& B);
// X becomes the solution of A * X = B. With Invert, A is replaced by its inverse. A singular
// matrix raises Exception with the zero-row or the zero-pivot message; A is then unchanged.
void SolveLinearSystem(TMatrix& A, TVector& X, const TVector& B, bool Invert);
// X becomes the solution of (A^T A + Lambda I) X = A^T B.
void SolveLeastSquares(const TMatrix& A, const TVector& B, TVector& X, double Lambda);
