// The animated-GIF writer: delays and flags, the files it writes (read back by our reader
// and by giflib), the fixed palette, and exports that end early or fail.
#include <gtest/gtest.h>

#include <filesystem>

#include "GIFAnimation.h"
#include "GIFExtensions.h"
#include "GIFTestUtil.h"
#include "LibGIFOracle.h"
#include "TestUtil.h"

using namespace giftest;

namespace {

// A 24-bit frame: a horizontal ramp shifted by Phase, so frames differ.
TLinearBitmap RampFrame(int32_t Phase) {
  TLinearBitmap b(12, 8, pf24bit);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 12; ++x) {
      uint8_t* p = b.PixelAddress(x, y);
      p[0] = uint8_t(20 * x + Phase), p[1] = uint8_t(30 * y), p[2] = uint8_t(200 - 10 * x);
    }
  return b;
}

template <typename T>
T* FindExtension(TGIFSubImage& F) {
  for (int32_t i = 0; i < F.Extensions.Count(); ++i)
    if (auto* e = dynamic_cast<T*>(F.Extensions.Extensions(i))) return e;
  return nullptr;
}

}  // namespace

TEST(GIFAnimation, DelaysAndFlags) {
  const struct {
    int32_t Rate, Delay;
  } delays[] = {{15, 6}, {18, 5}, {30, 3}, {7, 14}, {101, 0}, {1, 100}};
  TGIFAnimationWriter w;
  for (const auto& d : delays) {
    w.Open("unused.gif", d.Rate, 0);
    EXPECT_EQ(w.Delay, d.Delay) << d.Rate;
  }
  const struct {
    int32_t Flags, Loops;
    bool Global;
  } flags[] = {{0x75FF + 0x10000, 30207, true}, {0x75FF, 30207, false}, {0, 0, false}, {0x10000, 0, true}};
  for (const auto& f : flags) {
    w.Open("unused.gif", 18, f.Flags);
    EXPECT_EQ(w.LoopCount, f.Loops);
    EXPECT_EQ(w.GlobalPalette, f.Global) << f.Flags;
  }
  EXPECT_EQ(w.Image()->DitherMode, 6);
  EXPECT_EQ(w.Image()->ReductionBits, 8);
  w.Discard();
  EXPECT_THROW(w.Open("unused.gif", 0, 0), GIFException);
  EXPECT_FALSE(w.Opened());
}

TEST(GIFAnimation, ThreeFramesReadBackWithTheirDelayLoopAndTables) {
  TTempDir dir;
  for (const bool fixed : {false, true}) {
    SCOPED_TRACE(fixed);
    const std::string name = dir.Path(fixed ? "grey.gif" : "colour.gif");
    TGIFAnimationWriter w;
    w.Open(name, 15, fixed ? 0x10000 : 0x75FF);
    if (fixed) w.SetPalette(GrayPalette.data());
    for (int32_t i = 0; i < 3; ++i) w.WriteFrame(RampFrame(7 * i));
    EXPECT_FALSE(std::filesystem::exists(name));  // nothing before Close
    w.Close();
    EXPECT_FALSE(w.Opened());
    const TBytes file = ReadWholeFile(name);
    TGIFImage image;
    LoadGIF(file, image);
    ASSERT_EQ(image.Images.Count(), 3);
    // The fixed palette's colours that the frames use, merged into one table.
    EXPECT_EQ(image.Header.ColorMap.Count() > 0, fixed);
    EXPECT_LE(image.Header.ColorMap.Count(), 256);
    for (int32_t i = 0; i < 3; ++i) {
      TGIFSubImage& f = *image.Images.Images(i);
      EXPECT_EQ(f.ColorMap.Count(), fixed ? 0 : 256);
      ASSERT_TRUE(f.GraphicControlExtension);
      EXPECT_EQ(f.GraphicControlExtension->Delay, 6);
      TGIFAppExtNSLoop* loop = FindExtension<TGIFAppExtNSLoop>(f);
      EXPECT_EQ(loop != nullptr, !fixed);
      if (loop) {
        EXPECT_EQ(loop->Loops, 30207);
      }
    }
    for (int32_t i = 0; i < image.Header.ColorMap.Count(); ++i) {
      const TGIFColor c = image.Header.ColorMap[i];
      ASSERT_TRUE(c.Red == c.Green && c.Green == c.Blue) << i;
    }
#if GLIM_HAVE_GIF
    libgif_oracle::TFile g;
    ASSERT_TRUE(libgif_oracle::Decode(file, g));
    ASSERT_EQ(g.Frames.size(), 3u);
    EXPECT_EQ(g.Width, 12);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(g.Frames[i].Pixels, FramePixels(*image.Images.Images(i)));
    EXPECT_EQ(g.GlobalMap.empty(), !fixed);
#endif
  }
}

TEST(GIFAnimation, EndedEarlyOrFailingExportsLeaveTheTargetUntouched) {
  TTempDir dir;
  const std::string name = dir.Path("old.gif");
  const TBytes old = {1, 2, 3};
  WriteWholeFile(name, old);
  TGIFAnimationWriter w;
  // Stopped before its first frame: nothing is written.
  w.Open(name, 18, 0);
  w.Close();
  EXPECT_EQ(ReadWholeFile(name), old);
  // Out of memory: what is held goes, and Close writes nothing.
  w.Open(name, 18, 0);
  w.MemoryLimit = 12 * 8 * 2;
  w.WriteFrame(RampFrame(0));
  w.WriteFrame(RampFrame(1));
  EXPECT_THROW(w.WriteFrame(RampFrame(2)), EOutOfMemory);
  EXPECT_FALSE(w.Opened());
  w.Close();
  EXPECT_EQ(ReadWholeFile(name), old);
  // A folder that is not there: Close fails and leaves no temporary file behind.
  const std::string missing = dir.Path("none") + "/x.gif";
  w.Open(missing, 18, 0);
  w.WriteFrame(RampFrame(0));
  EXPECT_ANY_THROW(w.Close());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);
  // A complete export replaces the old file.
  w.Open(name, 18, 0);
  w.WriteFrame(RampFrame(0));
  w.Close();
  EXPECT_NE(ReadWholeFile(name), old);
}
