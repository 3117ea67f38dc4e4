#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "AnimDef.h"
#include "AnimationTest.h"

namespace {

class AnimDefTest : public TAnimationTest {
protected:
  // Pairs (10k, 10k+1, 10k+2, 10k+3) for k = 1..Count, so each pair is recognisable.
  void AddNumbered(int32_t Count) {
    for (int32_t k = 1; k <= Count; ++k) {
      ASSERT_EQ(AddPoint(Anim, 10 * k, 10 * k + 1), k);
      SetPoint(Anim, k, 2, 10 * k + 2, 10 * k + 3);
    }
  }
};

TPointPair Numbered(int32_t k) { return {10 * k, 10 * k + 1, 10 * k + 2, 10 * k + 3}; }

TEST_F(AnimDefTest, ResetClearsTheMeshAndTheBlocks) {
  AddNumbered(3);
  Anim.TriangleCount = 7;
  Anim.Triangles[0] = {{1, 2, 3}};
  Anim.Frames = 90;
  Anim.AnimationType = 3;
  Anim.Antialiasing = Anim.AcceleratingPlay = true;
  InitAnimation(Anim);
  EXPECT_EQ(Anim.Frames, 25);
  EXPECT_EQ(Anim.AnimationType, 0);
  EXPECT_EQ(Anim.PointCount, 0);
  EXPECT_EQ(Anim.TriangleCount, 0);
  EXPECT_FALSE(Anim.Antialiasing);
  EXPECT_FALSE(Anim.AcceleratingPlay);
  EXPECT_EQ(Anim.Triangles[0], (TTriangleIndices{{0, 0, 0}}));
  EXPECT_EQ(Anim.Pair(1), (TPointPair{0, 0, 0, 0}));
}

TEST_F(AnimDefTest, AddPointStopsAtTheLimit) {
  for (int32_t k = 1; k <= MaxPoints; ++k) ASSERT_EQ(AddPoint(Anim, k, -k), k);
  EXPECT_EQ(AddPoint(Anim, 5, 5), 0);
  EXPECT_EQ(Anim.PointCount, MaxPoints);
  for (int32_t k = 1; k <= MaxPoints; ++k) ASSERT_EQ(Anim.Pair(k), (TPointPair{k, -k, k, -k}));
}

TEST_F(AnimDefTest, DeletePointMovesTheLastPairIntoTheHole) {
  struct Case { int32_t index; std::vector<int32_t> left; };
  const Case cases[] = {{3, {1, 2, 5, 4}}, {5, {1, 2, 3, 4}}, {1, {5, 2, 3, 4}},
                        {0, {1, 2, 3, 4, 5}}, {6, {1, 2, 3, 4, 5}}, {-1, {1, 2, 3, 4, 5}}};
  for (const Case& c : cases) {
    InitAnimation(Anim);
    AddNumbered(5);
    Anim.TriangleCount = 1;
    Anim.Triangles[0] = {{1, 4, 5}};
    DeletePoint(Anim, c.index);
    std::vector<TPointPair> want;
    for (int32_t k : c.left) want.push_back(Numbered(k));
    EXPECT_EQ(Pairs(), want) << "DeletePoint(" << c.index << ")";
    // The mesh is left for the next triangulation.
    EXPECT_EQ(Anim.TriangleCount, 1);
    EXPECT_EQ(Anim.Triangles[0], (TTriangleIndices{{1, 4, 5}}));
  }
}

TEST_F(AnimDefTest, FindPointSearchesASquareAndPrefersTheLowerIndex) {
  AddPoint(Anim, 100, 100);
  AddPoint(Anim, 105, 95);
  SetPoint(Anim, 2, 2, 300, 300);
  struct Case { int32_t image, x, y, radius, want; };
  const Case cases[] = {
      {1, 105, 105, 5, 1},  {1, 106, 100, 5, 2}, {1, 100, 106, 5, 0}, {1, 94, 100, 5, 0},
      {1, 105, 95, 0, 2},   {1, 110, 90, 5, 2},  {1, 111, 90, 5, 0},  {2, 305, 295, 5, 2},
      {2, 105, 95, 0, 0},   {3, 100, 100, 5, 0}, {0, 100, 100, 5, 0}, {1, 100, 100, -1, 0},
      // No overflow in the distance.
      {1, std::numeric_limits<int32_t>::min(), 100, std::numeric_limits<int32_t>::max(), 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindPoint(Anim, c.image, c.x, c.y, c.radius), c.want)
        << c.image << " " << c.x << "," << c.y << " r" << c.radius;
}

TEST_F(AnimDefTest, EditsTouchOnlyTheNamedImageAndValidPairs) {
  AddNumbered(3);
  SetPoint(Anim, 2, 1, -7, -8);
  EXPECT_EQ(Anim.Pair(2), (TPointPair{-7, -8, 22, 23}));
  // Stale selections and unknown images are ignored.
  const std::vector<TPointPair> before = Pairs();
  for (int32_t index : {0, 4, -1, MaxPoints + 1}) {
    SetPoint(Anim, index, 1, 1, 1);
    MovePointsTo(Anim, index, 1, 1, 1);
  }
  SetPoint(Anim, 1, 3, 1, 1);
  MovePointsTo(Anim, 1, 0, 1, 1);
  OffsetPoints(Anim, 3, 1, 1);
  ScalePoints(Anim, 0, 2, 2);
  EXPECT_EQ(Pairs(), before);
  EXPECT_EQ(Anim.PointCount, 3);
}

TEST_F(AnimDefTest, MovePointsToShiftsEveryMarkerOfOneImage) {
  AddPoint(Anim, 5, 6);
  AddPoint(Anim, 90, 40);
  SetPoint(Anim, 2, 2, 1, 2);
  MovePointsTo(Anim, 2, 1, 100, 50);
  EXPECT_EQ(Anim.Pair(1), (TPointPair{15, 16, 5, 6}));
  EXPECT_EQ(Anim.Pair(2), (TPointPair{100, 50, 1, 2}));
  OffsetPoints(Anim, 2, -1, 3);
  EXPECT_EQ(Anim.Pair(1), (TPointPair{15, 16, 4, 9}));
  EXPECT_EQ(Anim.Pair(2), (TPointPair{100, 50, 0, 5}));
}

TEST_F(AnimDefTest, ShiftsSaturateInsteadOfOverflowing) {
  constexpr int32_t Max = std::numeric_limits<int32_t>::max();
  constexpr int32_t Min = std::numeric_limits<int32_t>::min();
  AddPoint(Anim, Max - 1, Min + 1);
  AddPoint(Anim, 0, 0);
  OffsetPoints(Anim, 1, 5, -5);
  EXPECT_EQ(Anim.Pair(1), (TPointPair{Max, Min, Max - 1, Min + 1}));
  MovePointsTo(Anim, 1, 1, Min, Max);
  EXPECT_EQ(Anim.Pair(1), (TPointPair{Min, Max, Max - 1, Min + 1}));
  EXPECT_EQ(Anim.Pair(2), (TPointPair{Min, Max, 0, 0}));
}

TEST_F(AnimDefTest, ScalePointsRoundsHalvesToEvenAndSaturates) {
  struct Case { int32_t in; double factor; int32_t out; };
  const Case cases[] = {{5, 0.5, 2},       {7, 0.5, 4},       {-5, 0.5, -2},       {-7, 0.5, -4},
                        {3, 0.5, 2},       {10, 1.25, 12},    {14, 1.25, 18},      {-1, 0.5, 0},
                        {1 << 30, 4.0, std::numeric_limits<int32_t>::max()},
                        {-(1 << 30), 4.0, std::numeric_limits<int32_t>::min()},
                        {1, 1e300, std::numeric_limits<int32_t>::max()},
                        {-1, 1e300, std::numeric_limits<int32_t>::min()},
                        {7, std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const Case& c : cases) {
    InitAnimation(Anim);
    AddPoint(Anim, c.in, c.in);
    ScalePoints(Anim, 2, c.factor, c.factor);
    EXPECT_EQ(Anim.Pair(1), (TPointPair{c.in, c.in, c.out, c.out})) << c.in << " * " << c.factor;
  }
}

TEST_F(AnimDefTest, SwapTwiceRestoresTheRecord) {
  AddNumbered(4);
  const std::vector<TPointPair> before = Pairs();
  SwapPointImages(Anim);
  EXPECT_EQ(Anim.Pair(3), (TPointPair{32, 33, 30, 31}));
  SwapPointImages(Anim);
  EXPECT_EQ(Pairs(), before);
}

}  // namespace
