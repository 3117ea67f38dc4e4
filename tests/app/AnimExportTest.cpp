#include "AnimExport.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(AnimExport, OutputByFilterAndExtension) {
  struct Case {
    const char* Name;
    int32_t Filter;
    TExportKind Kind;
    const char* Base;
    const char* Ext;
  };
  const Case cases[] = {
      {"C:\\out\\clip.avi", 1, TExportKind::Video, "", ""},
      {"C:\\out\\clip.gif", 1, TExportKind::Video, "", ""},  // the video filter wins
      {"C:\\out\\clip.GiF", 2, TExportKind::Gif, "", ""},
      {"C:\\out\\morph.png", 3, TExportKind::NumberedFiles, "C:\\out\\morph", ".png"},
      {"anim.jpeg", 2, TExportKind::NumberedFiles, "anim", ".jpe"},
      {"a.b.bmp", 2, TExportKind::NumberedFiles, "a.b", ".bmp"},
      {"x.", 2, TExportKind::NumberedFiles, "x", "."},
      {"x.gifs", 2, TExportKind::NumberedFiles, "x", ".gif"},  // not a GIF name
      {"C:\\out\\anim", 1, TExportKind::None, "", ""},
      {"C:\\my.dir\\anim", 1, TExportKind::None, "", ""},  // the dot is in a folder name
      {"C:\\my.dir\\anim", 3, TExportKind::None, "", ""},
      {"D.x:anim", 3, TExportKind::None, "", ""},
      {"", 2, TExportKind::None, "", ""},
  };
  for (const Case& c : cases) {
    const TExportTarget t = ChooseExportTarget(c.Name, c.Filter);
    EXPECT_EQ(t.Kind, c.Kind) << c.Name << " " << c.Filter;
    EXPECT_EQ(t.BaseName, c.Base) << c.Name;
    EXPECT_EQ(t.FrameExt, c.Ext) << c.Name;
  }
}

TEST(AnimExport, NumberedTargetOfAGifName) {
  const TExportTarget t = NumberedExportTarget("C:\\out\\clip.gif");
  EXPECT_EQ(t.Kind, TExportKind::NumberedFiles);
  EXPECT_EQ(t.BaseName, "C:\\out\\clip");
  EXPECT_EQ(t.FrameExt, ".gif");
  EXPECT_EQ(NumberedExportTarget("C:\\my.dir\\anim").Kind, TExportKind::None);
}

TEST(AnimExport, FrameRateTexts) {
  struct Case {
    const char* Text;
    bool Valid;
    int32_t Rate;
  };
  const Case cases[] = {
      {"1", true, 1},        {"15", true, 15},    {"007", true, 7}, {"2147483647", true, INT32_MAX},
      {"0", false, 0},       {"-5", false, 0},    {"abc", false, 0}, {"", false, 0},
      {"+5", false, 0},      {" 5", false, 0},    {"5x", false, 0},  {"2147483648", false, 0},
      {"99999999999999999999", false, 0},
  };
  for (const Case& c : cases) {
    int32_t rate = -1;
    EXPECT_EQ(ParseFrameRate(c.Text, rate), c.Valid) << '"' << c.Text << '"';
    EXPECT_EQ(rate, c.Valid ? c.Rate : -1) << '"' << c.Text << '"';
  }
}

TEST(AnimExport, NumberedFileNames) {
  const TExportTarget t = ChooseExportTarget("C:\\out\\morph.png", 2);
  struct Case {
    int32_t N, LastFrame;
    const char* Name;
  };
  const Case cases[] = {
      {0, 24, "C:\\out\\morph00.png"}, {24, 24, "C:\\out\\morph24.png"}, {0, 9, "C:\\out\\morph0.png"},
      {9, 9, "C:\\out\\morph9.png"},   {7, 100, "C:\\out\\morph007.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberedFrameName(t, c.N, c.LastFrame), c.Name);
  EXPECT_EQ(ZeroPaddedNumber(123, 5), "123");  // never cut
}

TEST(AnimExport, FrameCount) {
  EXPECT_EQ(ExportFrameCount(25, true), 48);
  EXPECT_EQ(ExportFrameCount(25, false), 25);
  EXPECT_EQ(ExportFrameCount(300, false), 300);
  EXPECT_EQ(ExportFrameCount(INT32_MAX, true), INT32_MAX);
}

TEST(AnimExport, PaddedFrame) {
  struct Case {
    int32_t W, H;
    TPaddedFrame Expected;
  };
  const Case cases[] = {
      {101, 50, {104, 52, 1, 1}}, {100, 48, {100, 48, 0, 0}}, {1, 1, {4, 4, 1, 1}},
      {102, 49, {104, 52, 1, 1}}, {103, 51, {104, 52, 0, 0}}, {0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const TPaddedFrame p = PadExportFrame(c.W, c.H);
    EXPECT_EQ(p.Width, c.Expected.Width) << c.W << "x" << c.H;
    EXPECT_EQ(p.Height, c.Expected.Height) << c.W << "x" << c.H;
    EXPECT_EQ(p.Left, c.Expected.Left) << c.W << "x" << c.H;
    EXPECT_EQ(p.Top, c.Expected.Top) << c.W << "x" << c.H;
  }
  EXPECT_THROW(PadExportFrame(INT32_MAX, 1), EAnimationError);
  EXPECT_THROW(PadExportFrame(-1, 1), EAnimationError);
}

}  // namespace
