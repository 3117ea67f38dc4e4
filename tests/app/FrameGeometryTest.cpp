#include <gtest/gtest.h>

#include <limits>

#include "AnimationTest.h"
#include "FrameGeometry.h"
#include "Rounding.h"
#include "TestUtil.h"

namespace {

class FrameGeometryTest : public TAnimationTest {
protected:
  TFrameGeometry Run(TImageSize Image1 = {100, 50}, TImageSize Image2 = {100, 50}, bool TestMode = false) {
    return ComputeFrameGeometry(Anim, Image1, Image2, TestMode);
  }
};

TEST_F(FrameGeometryTest, MarkersMoveFromImage2AtFrame0ToImage1AtTheLastFrame) {
  Add(10, 4, 20, 8);
  Add(99, 49, 0, 0);
  const TFrameGeometry g = Run();
  EXPECT_EQ(g.LastFrame, 24);
  EXPECT_EQ(g.FrameWidth, 100);
  EXPECT_EQ(g.FrameHeight, 50);
  EXPECT_EQ(g.RenderWidth, 100);
  EXPECT_EQ(g.ScaleX, 1);
  EXPECT_TRUE(g.SameSize);
  EXPECT_EQ(g.FrameMarkers.size(), 25u * MaxPoints);
  struct Case { int32_t frame, pair; double x; int32_t y; };
  const Case cases[] = {{24, 0, 10, 4}, {0, 0, 20, 8}, {12, 0, 15, 6}, {24, 1, 99, 49}, {0, 1, 0, 0}, {6, 1, 24.75, 12}};
  for (const Case& c : cases) {
    const TFrameMarker& m = g.Markers(c.frame)[c.pair];
    EXPECT_DOUBLE_EQ(m.X, c.x) << c.frame << "/" << c.pair;
    EXPECT_EQ(m.Y, c.y) << c.frame << "/" << c.pair;
    EXPECT_EQ(m.Source, c.pair);
  }
}

TEST_F(FrameGeometryTest, RowsRoundHalvesToEven) {
  Anim.Frames = 3;  // frame 1 is t = 0.5
  Add(0, 10, 0, 11);
  Add(0, 11, 0, 12);
  Add(0, 12, 0, 15);
  const TFrameGeometry g = Run();
  EXPECT_EQ(g.Markers(1)[0].Y, 10);
  EXPECT_EQ(g.Markers(1)[1].Y, 12);
  EXPECT_EQ(g.Markers(1)[2].Y, 14);  // 13.5
}

TEST_F(FrameGeometryTest, TestModeHas100FramesAndAcceleratingPlaySlowsTheEnds) {
  Add(9900, 0, 0, 0);
  Anim.Frames = 25;
  EXPECT_EQ(Run({1, 1}, {1, 1}, true).LastFrame, 99);
  EXPECT_DOUBLE_EQ(Run({1, 1}, {1, 1}, true).Markers(33)[0].X, 3300);
  Anim.Frames = 5;
  Anim.AcceleratingPlay = true;
  const TFrameGeometry g = Run();
  const double t[] = {0, 0.14644660940672624, 0.5, 0.85355339059327373, 1};
  for (int32_t f = 0; f <= 4; ++f) EXPECT_NEAR(g.Markers(f)[0].X, 9900 * t[f], 1e-9) << f;
}

TEST_F(FrameGeometryTest, AntialiasingDoublesTheRenderBitmapAndClampsMarkers) {
  Anim.Antialiasing = true;
  Add(0, 0, 0, 0);
  Add(99, 49, 99, 49);
  TFrameGeometry g = Run();
  EXPECT_DOUBLE_EQ(g.ScaleX, 199.0 / 99);
  EXPECT_DOUBLE_EQ(g.ScaleY, 99.0 / 49);
  EXPECT_EQ(g.RenderWidth, 200);
  EXPECT_EQ(g.RenderHeight, 100);
  EXPECT_EQ(RoundHalfEven(g.Markers(7)[1].X), 199);
  EXPECT_EQ(g.Markers(7)[1].Y, 99);
  EXPECT_EQ(g.Markers(7)[0].X, 0);
  // An image 1 much smaller than the frame scales markers beyond the render bitmap.
  g = Run({2, 2}, {100, 50});
  EXPECT_DOUBLE_EQ(g.ScaleX, 3);
  EXPECT_FALSE(g.SameSize);
  EXPECT_EQ(g.Markers(3)[1].X, 199);
  EXPECT_EQ(g.Markers(3)[1].Y, 99);
  // One pixel wide: no scale can be formed from its width, and nothing divides by zero.
  g = Run({1, 1}, {1, 1});
  EXPECT_EQ(g.ScaleX, 2);
  EXPECT_EQ(g.ScaleY, 2);
}

TEST_F(FrameGeometryTest, FrameSizeCountsBothImagesAndComparesWithBoth) {
  Add(0, 0, 0, 0);
  Add(20, 3, 99, 0);
  Add(5, 49, 0, 7);
  Add(-40, -40, -3, -3);
  const TFrameGeometry g = Run();
  EXPECT_EQ(g.FrameWidth, 100);
  EXPECT_EQ(g.FrameHeight, 50);
  EXPECT_TRUE(g.SameSize);
  EXPECT_FALSE(Run({100, 50}, {100, 51}).SameSize);
  EXPECT_FALSE(Run({101, 50}, {100, 50}).SameSize);
  // Negative positions are clamped into the frame.
  EXPECT_EQ(g.Markers(24)[3].X, 0);
  EXPECT_EQ(g.Markers(24)[3].Y, 0);
}

TEST_F(FrameGeometryTest, AnimationTypesChooseSourcesStartAndEndCopies) {
  Add(1, 2, 3, 4);
  struct Case {
    int32_t type;
    bool test;
    TPointPair source;
    bool startsAtLast;
    int32_t direction, image1Frame, image2Frame;  // -2: the last frame
  };
  const Case cases[] = {
      {0, false, {1, 2, 3, 4}, true, -1, -2, 0}, {0, true, {1, 2, 3, 4}, true, -1, -1, 0},
      {1, false, {1, 2, 3, 4}, false, +1, -2, 0}, {1, true, {1, 2, 3, 4}, false, +1, -1, 0},
      {2, false, {1, 2, 1, 2}, true, -1, -1, -1}, {2, true, {1, 2, 1, 2}, true, -1, -1, -1},
      {3, false, {3, 4, 3, 4}, false, +1, -1, -1}, {3, true, {3, 4, 3, 4}, false, +1, -1, -1},
      {4, false, {1, 2, 1, 2}, false, +1, -1, -1}, {5, false, {3, 4, 3, 4}, true, -1, -1, -1},
  };
  for (const Case& c : cases) {
    Anim.AnimationType = c.type;
    const TFrameGeometry g = Run({10, 10}, {10, 10}, c.test);
    const std::string what = "type " + std::to_string(c.type) + (c.test ? " test" : " run");
    EXPECT_EQ(g.SourcePairs.at(0), c.source) << what;
    EXPECT_EQ(g.CurrentFrame, c.startsAtLast ? g.LastFrame : 0) << what;
    EXPECT_EQ(g.Direction, c.direction) << what;
    EXPECT_EQ(g.Image1Frame, c.image1Frame == -2 ? g.LastFrame : c.image1Frame) << what;
    EXPECT_EQ(g.Image2Frame, c.image2Frame) << what;
    // The geometry moves between the record's own pairs for every type.
    EXPECT_EQ(g.Markers(g.LastFrame)[0].X, 1) << what;
    EXPECT_EQ(g.Markers(0)[0].X, 3) << what;
  }
}

TEST_F(FrameGeometryTest, WhatARunCannotShowIsRefusedBeforeAllocating) {
  Add(3, 3, 3, 3);
  struct Case { int32_t frames, type; const char* message; };
  const Case cases[] = {{1, 0, "An animation needs at least 2 frames (this one has 1)"},
                        {0, 0, "An animation needs at least 2 frames (this one has 0)"},
                        {-7, 1, "An animation needs at least 2 frames (this one has -7)"},
                        {25, 6, "Unknown animation type 6"},
                        {25, -1, "Unknown animation type -1"}};
  for (const Case& c : cases) {
    Anim.Frames = c.frames;
    Anim.AnimationType = c.type;
    EXPECT_THROW_MSG(Run(), EAnimationError, c.message);
  }
  // The track bar's 100 frames do not depend on the stored count.
  Anim.AnimationType = 0;
  Anim.Frames = 1;
  EXPECT_EQ(Run({4, 4}, {4, 4}, true).LastFrame, 99);
  Anim.Frames = std::numeric_limits<int32_t>::max();
  EXPECT_THROW_MSG(Run(), EOutOfMemory, "Out of memory");
  Anim.Frames = 25;
  SetPoint(Anim, 1, 2, std::numeric_limits<int32_t>::max(), 100000);
  EXPECT_THROW_MSG(Run(), EAnimationError, "The frame (2147483648 x 100001 pixels) is too large");
}

}  // namespace
