// A test with an animation record of its own, set up and freed around each test.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "AnimDef.h"

class TAnimationTest : public testing::Test {
protected:
  void SetUp() override { InitAnimation(Anim); }
  void TearDown() override { FreeAnimation(Anim); }

  // A new pair: (X1, Y1) in image 1, (X2, Y2) in image 2.
  void Add(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) { SetPoint(Anim, AddPoint(Anim, X1, Y1), 2, X2, Y2); }
  std::vector<TPointPair> Pairs() const {
    return std::vector<TPointPair>(Anim.Points.get(), Anim.Points.get() + Anim.PointCount);
  }

  TAnimationDef Anim;
};
