#include "FrameSequencer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Plays until the sequencer ends the play or MaxFrames were shown.
std::vector<int32_t> Play(TFrameSequencer& s, bool BackAndForth, int32_t Limit = -1, size_t MaxFrames = 1000) {
  std::vector<int32_t> shown;
  EXPECT_TRUE(s.Start(BackAndForth, Limit));
  int32_t f;
  while (shown.size() < MaxFrames && s.Next(f)) shown.push_back(f);
  return shown;
}

std::vector<int32_t> Range(int32_t From, int32_t To) {
  std::vector<int32_t> v;
  for (int32_t f = From; f != To + (To >= From ? 1 : -1); f += To >= From ? 1 : -1) v.push_back(f);
  return v;
}

std::vector<int32_t> Join(std::vector<int32_t> A, const std::vector<int32_t>& B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

TEST(FrameSequencer, OnceThroughInEitherDirection) {
  struct Case {
    int32_t LastFrame, Direction;
    std::vector<int32_t> Expected;
    int32_t EndFrame;
  };
  const Case cases[] = {
      {24, +1, Range(0, 24), 24},  // type 1, 25 frames
      {24, -1, Range(24, 0), 0},   // type 0
      {299, +1, Range(0, 299), 299},
      {299, -1, Range(299, 0), 0},
      {1, +1, {0, 1}, 1},
  };
  for (const Case& c : cases) {
    TFrameSequencer s(c.LastFrame, c.Direction);
    EXPECT_EQ(Play(s, false), c.Expected) << c.LastFrame << " " << c.Direction;
    EXPECT_FALSE(s.Playing());
    EXPECT_EQ(s.CurrentFrame(), c.EndFrame);
    // Playing again starts from the same end.
    EXPECT_EQ(Play(s, false), c.Expected);
  }
}

TEST(FrameSequencer, BackAndForthTurnsWithoutRepeatingTheEnds) {
  TFrameSequencer s(4, +1);
  const std::vector<int32_t> expected = {0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4, 3};
  EXPECT_EQ(Play(s, true, -1, expected.size()), expected);
  EXPECT_TRUE(s.Playing());
  s.Stop();
  int32_t f;
  EXPECT_FALSE(s.Next(f));
  EXPECT_FALSE(s.Playing());
  EXPECT_EQ(s.CurrentFrame(), 3);  // the frame last shown
  EXPECT_EQ(s.Direction(), -1);
  // The next play goes the way the last one ended: from the top end.
  EXPECT_EQ(Play(s, false), Range(4, 0));
}

TEST(FrameSequencer, MakeLoopWritesEachEndOnce) {
  struct Case {
    int32_t Frames, Direction;
    std::vector<int32_t> Expected;
  };
  const Case cases[] = {
      {25, +1, Join(Range(0, 24), Range(23, 1))},  // 48 frames
      {25, -1, Join(Range(24, 0), Range(1, 23))},
      {2, +1, {0, 1}},
      {300, +1, Join(Range(0, 299), Range(298, 1))},
  };
  for (const Case& c : cases) {
    TFrameSequencer s(c.Frames - 1, c.Direction);
    const std::vector<int32_t> shown = Play(s, true, 2 * c.Frames - 2);
    EXPECT_EQ(shown, c.Expected) << c.Frames << " " << c.Direction;
    EXPECT_EQ(s.FramesShown(), 2 * c.Frames - 2);
    EXPECT_EQ(s.CurrentFrame(), shown.back());
  }
}

TEST(FrameSequencer, NoSecondPlayInsideARunningOne) {
  TFrameSequencer s(9, +1);
  ASSERT_TRUE(s.Start(false));
  int32_t f;
  ASSERT_TRUE(s.Next(f));
  ASSERT_TRUE(s.Next(f));
  EXPECT_FALSE(s.Start(true));  // a key during the loop
  ASSERT_TRUE(s.Next(f));
  EXPECT_EQ(f, 2);
  // An error ends the play at once; the frame last shown stays current.
  s.Finish();
  EXPECT_FALSE(s.Playing());
  EXPECT_EQ(s.CurrentFrame(), 2);
  s.Finish();
  EXPECT_EQ(s.CurrentFrame(), 2);
  EXPECT_FALSE(s.Next(f));
}

}  // namespace
