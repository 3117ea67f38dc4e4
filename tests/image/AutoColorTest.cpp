#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "BitmapConversion.h"
#include "ColorMapper.h"
#include "ImageTestUtil.h"
#include "TestUtil.h"

namespace {
TLevelHistogram HistogramOf(std::initializer_list<std::pair<int, uint32_t>> Counts) {
  TLevelHistogram h;
  ClearHistogram(h);
  for (auto [level, count] : Counts) {
    h.Counts[level] = count;
    h.Total += count;
  }
  return h;
}

// Levels Low..High per channel (blue, green, red), spread by a smooth pattern.
TLinearBitmap LowContrast(int32_t W, int32_t H, const int (&Low)[3], const int (&High)[3]) {
  TLinearBitmap b(W, H, pf24bit);
  std::mt19937 rng(1);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x)
      for (int c = 0; c < 3; ++c) {
        const double t = (std::sin(x * 0.11 + c) * std::cos(y * 0.07) + 1) / 2;
        b.PixelAddress(x, y)[c] = uint8_t(Low[c] + std::lround(t * (High[c] - Low[c])));
      }
  return b;
}

void ChannelRange(const TLinearBitmap& B, int C, int& Lo, int& Hi, double& Mean) {
  Lo = 255;
  Hi = 0;
  double sum = 0;
  for (int32_t i = C; i < B.Size(); i += 3) {
    Lo = std::min<int>(Lo, B.Bits()[i]);
    Hi = std::max<int>(Hi, B.Bits()[i]);
    sum += B.Bits()[i];
  }
  Mean = sum / (B.Size() / 3);
}
}  // namespace

TEST(AutoColor, ClipLevels) {
  struct TCase {
    TLevelHistogram Hist;
    int32_t Clip, Black, White;
  } cases[] = {
      {HistogramOf({{3, 5}, {100, 50}, {250, 5}}), 0, 3, 250},
      {HistogramOf({{3, 5}, {100, 50}, {250, 5}}), 5, 100, 255},
      {HistogramOf({{3, 5}, {100, 50}, {250, 5}}), 4, 3, 250},
      {HistogramOf({{77, 10}}), 0, 77, 255},  // a single level: White stays 255
      {HistogramOf({{0, 1}, {255, 1}, {128, 9998}}), 1, 128, 255},
      {HistogramOf({}), 0, 0, 255},
  };
  for (const TCase& c : cases) {
    int32_t black = -1, white = -1;
    FindClipLevels(c.Hist, c.Clip, black, white);
    EXPECT_EQ(black, c.Black);
    EXPECT_EQ(white, c.White);
  }
}

TEST(AutoColor, GammaEstimateAndApplication) {
  // An even spread of levels is already what gamma 1 gives.
  TLevelHistogram flat;
  ClearHistogram(flat);
  for (int i = 0; i < 256; ++i) flat.Counts[i] = 10;
  flat.Total = 2560;
  EXPECT_NEAR(EstimateGamma(flat, 0.6, 2.5), 1.0, 0.02);
  // Levels bunched low ask for brightening: gamma above 1.
  TLevelHistogram dark;
  ClearHistogram(dark);
  for (int i = 0; i < 256; ++i) dark.Counts[i] = uint32_t(std::pow(1 - i / 256.0, 4) * 1000);
  for (uint32_t c : dark.Counts) dark.Total += c;
  EXPECT_GT(EstimateGamma(dark, 0.6, 2.5), 1.5);
  EXPECT_GE(EstimateGamma(dark, 0.6, 1.0), 0.6);

  // Gamma 1 and saturation 1 change nothing; saturation 0 turns colours grey.
  TLinearBitmap b = LowContrast(20, 10, {10, 60, 120}, {100, 140, 250});
  const TLinearBitmap before(b);
  ApplyGammaAndSaturation(b, 1, 1, 1, 1);
  EXPECT_TRUE(SameImage(b, before));
  ApplyGammaAndSaturation(b, 0, 1, 0, 0);
  const uint8_t* p = b.PixelAddress(3, 4);
  EXPECT_EQ(p[0], p[1]);
  EXPECT_EQ(p[1], p[2]);
  // Other formats: one gamma map on every byte.
  TLinearBitmap grey(4, 1, pf8bit);
  const uint8_t levels[] = {0, 64, 128, 255};
  std::copy(levels, levels + 4, grey.Bits());
  ApplyGammaAndSaturation(grey, 5, 2, 0.5, 0.5);
  TColorMap g;
  GammaMap(g, 2);
  EXPECT_EQ(grey.Bits()[1], g[64]);
  EXPECT_EQ(grey.Bits()[3], 255);
}

TEST(AutoColor, StretchesLowContrastImagesInEveryMode) {
  const TLinearBitmap source = LowContrast(120, 90, {50, 50, 50}, {200, 200, 200});
  for (uint8_t mode : {0, 1, 2, 7}) {
    TLinearBitmap b(source);
    AutoColorCorrection(b, {0, 0, 119, 89}, mode);
    int lo, hi;
    double mean;
    ChannelRange(b, 1, lo, hi, mean);
    EXPECT_LE(lo, 8) << int(mode);
    EXPECT_GE(hi, 245) << int(mode);
  }
  // 8-bit grey: one map (stretch, then gamma) whatever the mode.
  TLinearBitmap grey;
  GrayscaleCopy(source, grey);
  TLinearBitmap a(grey), c(grey);
  AutoColorCorrection(a, {0, 0, 119, 89}, 0);
  AutoColorCorrection(c, {0, 0, 119, 89}, 1);
  EXPECT_TRUE(SameImage(a, c));
  TLevelHistogram h;
  ComputeHistogram(h, a, 3);
  EXPECT_GT(h.Counts[0], 0u);
  EXPECT_GT(h.Counts[255], 0u);
}

TEST(AutoColor, PerChannelModeRemovesACast) {
  const TLinearBitmap cast = LowContrast(100, 80, {0, 40, 110}, {60, 120, 250});
  TLinearBitmap b(cast);
  AutoColorCorrection(b, {-1, 0, 99, 79}, 1);
  double means[3];
  for (int c = 0; c < 3; ++c) {
    int lo, hi;
    ChannelRange(b, c, lo, hi, means[c]);
    EXPECT_LE(lo, 5);
    EXPECT_GE(hi, 250);
  }
  EXPECT_LT(std::fabs(means[0] - means[2]), 20);
  // Mode 0 keeps the cast: the channels are stretched together.
  TLinearBitmap together(cast);
  AutoColorCorrection(together, {0, 0, 99, 79}, 0);
  int lo, hi;
  double blue, red;
  ChannelRange(together, 0, lo, hi, blue);
  ChannelRange(together, 2, lo, hi, red);
  EXPECT_GT(red - blue, 60);
}

TEST(AutoColor, RectanglesAndFullRangeImages) {
  // A rectangle with Right - Left below 2 means the whole image.
  const TLinearBitmap source = LowContrast(40, 30, {30, 20, 10}, {180, 170, 160});
  TLinearBitmap whole(source), narrow(source), part(source);
  AutoColorCorrection(whole, {0, 0, 39, 29}, 0);
  AutoColorCorrection(narrow, {5, 5, 6, 20}, 0);
  EXPECT_TRUE(SameImage(narrow, whole));
  // A rectangle beyond the image is cut to it; a proper one measures only its inside.
  TLinearBitmap clipped(source);
  AutoColorCorrection(clipped, {0, 0, 500, 500}, 0);
  EXPECT_TRUE(SameImage(clipped, whole));
  AutoColorCorrection(part, {0, 0, 10, 10}, 0);
  EXPECT_FALSE(SameImage(part, whole));

  // Already spanning 0..255 with few samples at the extremes: Black 0, White 255, and
  // mode 0 applies no stretch (gamma near 1 on an even spread leaves the image nearly so).
  TLinearBitmap ramp(256, 40, pf24bit);
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 256; ++x) ramp.PixelAddress(x, y)[0] = ramp.PixelAddress(x, y)[1] = ramp.PixelAddress(x, y)[2] = uint8_t(x);
  TLevelHistogram h;
  ComputeHistogram(h, ramp, 3);
  int32_t black, white;
  FindClipLevels(h, int32_t(h.Total / 10000), black, white);
  EXPECT_EQ(black, 0);
  EXPECT_EQ(white, 255);
  TLinearBitmap corrected(ramp);
  AutoColorCorrection(corrected, {0, 0, 255, 39}, 0);
  for (int32_t x = 0; x < 256; ++x) EXPECT_NEAR(corrected.PixelAddress(x, 7)[1], x, 3) << x;

  TLinearBitmap words(4, 4, pf16bit);
  EXPECT_THROW_MSG(AutoColorCorrection(words, {0, 0, 3, 3}, 0), ELinearBitmap, "Unsupported pixel format");
  TLinearBitmap empty;
  AutoColorCorrection(empty, {0, 0, 3, 3}, 0);
  for (auto [w, hh] : {std::pair{1, 1}, {1, 9}, {9, 1}}) {
    TLinearBitmap thin = LowContrast(w, hh, {50, 50, 50}, {200, 200, 200});
    for (uint8_t mode : {0, 1, 2}) AutoColorCorrection(thin, {0, 0, w - 1, hh - 1}, mode);
    EXPECT_EQ(thin.Width(), w);
  }
}
