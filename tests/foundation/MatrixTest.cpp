#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "FloatMap.h"
#include "MatrixMath.h"
#include "MatrixUtils.h"
#include "MemStream.h"
#include "TestUtil.h"

namespace {
TMatrix MakeMatrix(int32_t Rows, int32_t Cols, std::initializer_list<double> Values) {
  TMatrix m(Rows, Cols);
  int32_t i = 0;
  for (double v : Values) m.Map[i++] = v;
  return m;
}

TVector MakeVector(std::initializer_list<double> Values) {
  TVector v(static_cast<int32_t>(Values.size()));
  int32_t i = 0;
  for (double x : Values) v.Map[i++] = x;
  return v;
}
}  // namespace

TEST(FloatMap, SizesAreCheckedBeforeAnythingChanges) {
  TFloatMap m;
  m.Allocate(3, 2);
  m.Fill(1.5);
  double* before = m.Map.get();
  EXPECT_THROW_MSG(m.Allocate(70000, 70000), EFloatMap, "Invalid float map size: 70000 x 70000");
  EXPECT_THROW(m.Allocate(-1, 4), EFloatMap);
  EXPECT_THROW(m.Allocate(46341, 46341), EFloatMap);  // count fits in 31 bits, its byte size does not
  EXPECT_EQ(m.Map.get(), before);
  EXPECT_EQ(m.Width, 3);
  EXPECT_EQ(m.Count, 6);
  EXPECT_EQ(m.Size, 48);
  EXPECT_EQ(m.BytesPerLine, 24);
  m.Allocate(3, 2);  // same size: contents kept
  EXPECT_EQ(m.Map[5], 1.5);
  m.Allocate(0, 7);
  EXPECT_EQ(m.Count, 0);
  EXPECT_EQ(m.Map, nullptr);
}

TEST(FloatMap, CopyTakeOverAndMinMax) {
  TFloatMap a;
  a.Allocate(2, 2);
  a.Zero();
  *a.PixelAddress(1, 1) = -3;
  *a.PixelAddress(0, 1) = 8;
  TFloatMap b(a);  // CreateFrom
  EXPECT_EQ(b.Map[2], 8);
  EXPECT_NE(b.Map.get(), a.Map.get());
  double lo, hi;
  b.GetMinMax(lo, hi);
  EXPECT_EQ(lo, -3);
  EXPECT_EQ(hi, 8);

  TFloatMap c;
  c.TakeOver(b);
  EXPECT_EQ(c.Width, 2);
  EXPECT_EQ(c.ScanLine(1)[1], -3);
  EXPECT_EQ(b.Map, nullptr);
  EXPECT_EQ(b.Count, 0);
  b.GetMinMax(lo, hi);
  EXPECT_EQ(lo, 1.7e308);
  EXPECT_EQ(hi, -1.7e308);
}

TEST(Matrix, ProductTransposeAndElementwise) {
  TMatrix a = MakeMatrix(2, 3, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(a.GetElement(2, 1), 4);
  TMatrix t;
  t.TransposeOf(a);
  EXPECT_EQ(t.Height, 3);
  EXPECT_EQ(t.Width, 2);
  EXPECT_EQ(t.GetElement(3, 2), 6);
  a.MultiplyBy(t);  // (2x3)(3x2)
  ASSERT_EQ(a.Width, 2);
  ASSERT_EQ(a.Height, 2);
  EXPECT_EQ(a.GetElement(1, 1), 14);
  EXPECT_EQ(a.GetElement(1, 2), 32);
  EXPECT_EQ(a.GetElement(2, 2), 77);
  a.MultiplyBy(a);  // the operand may be the matrix itself
  EXPECT_EQ(a.GetElement(1, 2), 14 * 32 + 32 * 77);
  t.TransposeOf(t);
  EXPECT_EQ(t.Height, 2);
  EXPECT_EQ(t.GetElement(2, 3), 6);
  EXPECT_EQ(t.Sum(), 21);
  t.Scale(10);
  t.Clamp(15, 45);
  EXPECT_EQ(t.GetElement(1, 1), 15);
  EXPECT_EQ(t.GetElement(1, 3), 30);
  EXPECT_EQ(t.GetElement(2, 3), 45);
}

TEST(LinearSystem, SolvesAndInverts) {
  TMatrix a = MakeMatrix(2, 2, {4, 7, 2, 6});
  TVector x;
  SolveLinearSystem(a, x, MakeVector({1, 2}), true);
  const double inverse[] = {0.6, -0.7, -0.2, 0.4};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(a.Map[i], inverse[i], 1e-15) << i;
  EXPECT_NEAR(x.GetItem(1), -0.8, 1e-15);  // (6 - 14) / 10
  EXPECT_NEAR(x.GetItem(2), 0.6, 1e-15);

  // A system that needs row exchanges.
  TMatrix b = MakeMatrix(3, 3, {0, 2, 1, 1, 0, 0, 3, 0, 1});
  SolveLinearSystem(b, x, MakeVector({5, 1, 4}), false);
  EXPECT_NEAR(x.GetItem(1), 1, 1e-14);
  EXPECT_NEAR(x.GetItem(2), 2, 1e-14);
  EXPECT_NEAR(x.GetItem(3), 1, 1e-14);
}

TEST(LinearSystem, SingularMatricesRaiseTheirTwoMessages) {
  struct Case {
    std::initializer_list<double> values;
    const char* message;
  };
  const Case cases[] = {
      {{1, 2, 3, 0, 0, 0, 4, 5, 6}, "LUDecomp: Singular matrix in LUDecomp, found row of zeros"},
      {{1, 2, 3, 1, 2, 3, 4, 5, 7}, "LUDecomp: Singular Matrix, pivot value is zero"},
  };
  for (const Case& c : cases) {
    TMatrix a = MakeMatrix(3, 3, c.values);
    TVector x;
    EXPECT_THROW_MSG(SolveLinearSystem(a, x, MakeVector({1, 2, 3}), true), Exception, c.message);
    EXPECT_EQ(a.GetElement(3, 3), *(c.values.begin() + 8));  // A is left as it was
  }
  // A zero column makes a zero row of A^T A; the solver passes the error on.
  TMatrix a = MakeMatrix(3, 2, {1, 0, 2, 0, 3, 0});
  TVector x;
  EXPECT_THROW_MSG(SolveLeastSquares(a, MakeVector({1, 2, 3}), x, 0), Exception,
                   "LUDecomp: Singular matrix in LUDecomp, found row of zeros");
}

TEST(LeastSquares, ExactForSquareAndRidgeShrinks) {
  TMatrix a = MakeMatrix(2, 2, {2, 1, 1, 3});
  TVector x;
  SolveLeastSquares(a, MakeVector({3, 5}), x, 0);  // solution (0.8, 1.4)
  EXPECT_NEAR(x.GetItem(1), 0.8, 1e-14);
  EXPECT_NEAR(x.GetItem(2), 1.4, 1e-14);

  // Line through (0, 1), (1, 3), (2, 5), (3, 7): intercept 1, slope 2.
  TMatrix fit = MakeMatrix(4, 2, {1, 0, 1, 1, 1, 2, 1, 3});
  SolveLeastSquares(fit, MakeVector({1, 3, 5, 7}), x, 0);
  ASSERT_EQ(x.Height, 2);
  EXPECT_NEAR(x.GetItem(1), 1, 1e-13);
  EXPECT_NEAR(x.GetItem(2), 2, 1e-13);

  TMatrix id = MakeMatrix(2, 2, {1, 0, 0, 1});
  SolveLeastSquares(id, MakeVector({3, -6}), x, 2);  // (1 + 2) x = b
  EXPECT_NEAR(x.GetItem(1), 1, 1e-15);
  EXPECT_NEAR(x.GetItem(2), -2, 1e-15);
}

TEST(Transform3x3, MakeInvertAndRoundTrip) {
  TFloatPoint p = TransformPoint(MakeTransform(0, 1, 1, 7, -3), 2, 5);
  EXPECT_EQ(p.X, 9);
  EXPECT_EQ(p.Y, 2);

  const TTransform3x3 rotations[] = {MakeTransform(0.7, 1.5, 0.5, 10, -20),
                                     {1.2, 0.1, -4, 0.3, 0.9, 7, 0.001, -0.002, 1}};
  for (const TTransform3x3& m : rotations) {
    TTransform3x3 inv = m;
    Invert3x3(inv);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {13.5, -2.25}, {-100.0, 300.0}}) {
      TFloatPoint q = TransformPoint(m, x, y);
      TFloatPoint r = TransformPoint(inv, q.X, q.Y);
      EXPECT_NEAR(r.X, x, 1e-9);
      EXPECT_NEAR(r.Y, y, 1e-9);
    }
  }
}

TEST(Transform3x3, DivisionsByZeroRaiseThePlatformMessage) {
  TTransform3x3 singular{1, 2, 3, 2, 4, 6, 0, 0, 1};
  EXPECT_THROW_MSG(Invert3x3(singular), EZeroDivide, "Floating point division by zero");
  EXPECT_EQ(singular[1], 2);  // unchanged
  TTransform3x3 m{1, 0, 0, 0, 1, 0, 1, 0, -2};
  EXPECT_THROW_MSG(TransformPoint(m, 2, 9), EZeroDivide, "Floating point division by zero");
  TColorMatrix flat{};
  TColorMatrix r{};
  EXPECT_THROW(InvertAffine3x4(flat, r), EZeroDivide);
}

TEST(Transform3x3, AffineInverseUndoesTheTransform) {
  TColorMatrix m{{{2, 0.5, 0, 10}, {0, 1, -1, -4}, {1, 0, 3, 0.5}, {0, 0, 0, 1}}};
  TColorMatrix r;
  InvertAffine3x4(m, r);
  const double v[3] = {30, -7, 128};
  double w[3], back[3];
  for (int k = 0; k < 3; ++k) w[k] = m[k][0] * v[0] + m[k][1] * v[1] + m[k][2] * v[2] + m[k][3];
  for (int k = 0; k < 3; ++k) back[k] = r[k][0] * w[0] + r[k][1] * w[1] + r[k][2] * w[2] + r[k][3];
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(back[k], v[k], 1e-12);
  EXPECT_EQ(r[3], (std::array<double, 4>{0, 0, 0, 1}));
  TColorMatrix same = m;
  InvertAffine3x4(same, same);  // in place
  EXPECT_EQ(same, r);
}

TEST(LUDecomp, LastOfEqualPivotsWinsAndBackSubstitutionSolves) {
  // Both rows scale to 1 and offer the same pivot merit in column 1: row 2 is taken.
  TMatrix a = MakeMatrix(2, 2, {1, 0, 1, 1});
  TMatrix lu;
  TIntVector index;
  LUDecomp(a, lu, index);
  ASSERT_EQ(index.Count(), 2);
  EXPECT_EQ(index.GetItem(1), 2);
  EXPECT_EQ(index.GetItem(2), 2);
  EXPECT_EQ(lu.GetElement(1, 1), 1);  // rows exchanged
  EXPECT_EQ(lu.GetElement(1, 2), 1);
  EXPECT_EQ(lu.GetElement(2, 2), -1);
  EXPECT_EQ(a.GetElement(1, 2), 0);  // A unchanged
  TVector b = MakeVector({3, 5});
  LUBackSubstitute(lu, index, b);  // x1 = 3, x1 + x2 = 5
  EXPECT_EQ(b.GetItem(1), 3);
  EXPECT_EQ(b.GetItem(2), 2);
}

TEST(IntVector, OneBasedItemsAndAssignToMatrix) {
  TIntVector v(3);
  v.SetItem(1, -4);
  v.SetItem(2, 7);
  v.SetItem(3, 2147483647);
  v.SetCount(40);  // growing keeps the items
  EXPECT_EQ(v.GetItem(2), 7);
  v.SetCount(3);
  TMatrix m;
  v.AssignTo(m);
  EXPECT_EQ(m.Height, 3);
  EXPECT_EQ(m.Width, 1);
  EXPECT_EQ(m.GetElement(3, 1), 2147483647.0);
  m.Assign(v);  // the base rule hands over to AssignTo
  EXPECT_EQ(m.GetElement(1, 1), -4);
  TFloatMap map;
  EXPECT_THROW_MSG(v.AssignTo(map), Exception, "Cannot assign TIntVector to TFloatMap");
}

TEST(FloatMap, SavingAndLoadingAreNotImplemented) {
  TMatrix m(1, 1);
  TMemStream s;
  EXPECT_THROW_MSG(m.SaveToStream(s), Exception, "TMatrix.SaveToStream not implemented");
  EXPECT_THROW_MSG(m.LoadFromStream(s), Exception, "TMatrix.LoadFromStream not implemented");
}
