// Small fixed-size transforms: the homogeneous 3x3 transform of the plane and the affine
// transform of colour triples held in a 4x4 matrix.
#pragma once
#include <array>

#include "MathUtils.h"

// Row-major m0..m8: (x, y) maps to ((m0 x + m1 y + m2) w, (m3 x + m4 y + m5) w) with
// w = 1 / (m6 x + m7 y + m8).
using TTransform3x3 = std::array<double, 9>;

// A 3x4 affine transform as a 4x4 matrix: rows 0-2 hold the linear part in columns 0-2 and
// the translation in column 3; row 3 is (0, 0, 0, 1).
using TColorMatrix = std::array<std::array<double, 4>, 4>;

// Rotation by Angle (radians), then scaling and translation.
TTransform3x3 MakeTransform(double Angle, double ScaleX, double ScaleY, double TranslateX, double TranslateY);
// A zero denominator raises "Floating point division by zero".
TFloatPoint TransformPoint(const TTransform3x3& M, double X, double Y);
// Replaces M by its inverse; a zero determinant raises "Floating point division by zero".
void Invert3x3(TTransform3x3& M);
// R becomes the inverse of the affine transform M; M and R may be the same object.
void InvertAffine3x4(const TColorMatrix& M, TColorMatrix& R);
