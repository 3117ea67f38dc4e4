#include "MatrixUtils.h"

#include <cmath>

#include "Exceptions.h"

namespace {
// 1 / Denominator with the checks the floating-point unit would make if its traps were on.
double Reciprocal(double Denominator) {
  if (Denominator == 0) RaiseZeroDivide();
  double r = 1 / Denominator;
  if (std::isinf(r)) RaiseOverflow();
  return r;
}
}  // namespace

TTransform3x3 MakeTransform(double Angle, double ScaleX, double ScaleY, double TranslateX, double TranslateY) {
  const double c = std::cos(Angle), s = std::sin(Angle);
  return {c * ScaleX, -s * ScaleX, TranslateX, s * ScaleY, c * ScaleY, TranslateY, 0, 0, 1};
}

TFloatPoint TransformPoint(const TTransform3x3& M, double X, double Y) {
  const double w = Reciprocal(M[6] * X + M[7] * Y + M[8]);
  return {(M[0] * X + M[1] * Y + M[2]) * w, (M[3] * X + M[4] * Y + M[5]) * w};
}

void Invert3x3(TTransform3x3& M) {
  // Cofactors C(i, j), with the sign (-1)^(i + j) folded into the order of the products.
  const double c00 = M[4] * M[8] - M[5] * M[7];
  const double c01 = M[5] * M[6] - M[3] * M[8];
  const double c02 = M[3] * M[7] - M[4] * M[6];
  const double c10 = M[2] * M[7] - M[1] * M[8];
  const double c11 = M[0] * M[8] - M[2] * M[6];
  const double c12 = M[1] * M[6] - M[0] * M[7];
  const double c20 = M[1] * M[5] - M[2] * M[4];
  const double c21 = M[2] * M[3] - M[0] * M[5];
  const double c22 = M[0] * M[4] - M[1] * M[3];
  const double f = Reciprocal(M[0] * c00 + M[1] * c01 + M[2] * c02);
  M = {c00 * f, c10 * f, c20 * f, c01 * f, c11 * f, c21 * f, c02 * f, c12 * f, c22 * f};
}

void InvertAffine3x4(const TColorMatrix& M, TColorMatrix& R) {
  TTransform3x3 inv{M[0][0], M[0][1], M[0][2], M[1][0], M[1][1], M[1][2], M[2][0], M[2][1], M[2][2]};
  Invert3x3(inv);
  const double t[3] = {M[0][3], M[1][3], M[2][3]};
  for (int i = 0; i < 3; ++i) {
    const double* row = &inv[3 * i];
    R[i] = {row[0], row[1], row[2], -(row[0] * t[0] + row[1] * t[1] + row[2] * t[2])};
  }
  R[3] = {0, 0, 0, 1};
}
