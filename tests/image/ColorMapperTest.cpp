#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "BitmapConversion.h"
#include "ColorMapper.h"
#include "Exceptions.h"
#include "LinarBitmap.h"
#include "MemStream.h"
#include "ImageTestUtil.h"
#include "TestUtil.h"

namespace {
TColorMap Filled(uint8_t Value) {
  TColorMap m;
  m.fill(Value);
  return m;
}

bool IsIdentity(const TColorMap& Map) {
  for (int i = 0; i < 256; ++i)
    if (Map[i] != i) return false;
  return true;
}

TLevelHistogram Histogram(std::initializer_list<std::pair<int, uint32_t>> Counts) {
  TLevelHistogram h;
  ClearHistogram(h);
  for (auto [level, count] : Counts) {
    h.Counts[level] = count;
    h.Total += count;
  }
  return h;
}
}  // namespace

TEST(ColorMaps, BuildersMapTheirDefiningLevels) {
  struct Range {
    int from, to, value;  // value -1: the identity over the range
  };
  struct Case {
    const char* name;
    std::function<void(TColorMap&)> build;
    std::vector<Range> expect;
  };
  const TLevelHistogram mostlyBlack = Histogram({{0, 999}, {200, 1}});
  const Case cases[] = {
      {"stretch 10..245", [](TColorMap& m) { StretchMap(m, 10, 245); },
       {{0, 10, 0}, {127, 127, 127}, {245, 255, 255}, {11, 11, 1}}},
      {"stretch 128..128", [](TColorMap& m) { StretchMap(m, 128, 128); }, {{0, 127, 0}, {128, 255, 255}}},
      {"stretch reversed", [](TColorMap& m) { StretchMap(m, 200, 100); }, {{0, 99, 0}, {100, 255, 255}}},
      {"threshold 100", [](TColorMap& m) { ThresholdMap(m, 100); }, {{0, 100, 0}, {101, 255, 255}}},
      {"threshold -100", [](TColorMap& m) { ThresholdMap(m, -100); }, {{0, 100, 255}, {101, 255, 0}}},
      {"quantise 2", [](TColorMap& m) { QuantizeMap(m, 2); }, {{0, 127, 0}, {128, 255, 255}}},
      {"quantise 4", [](TColorMap& m) { QuantizeMap(m, 4); },
       {{0, 63, 0}, {64, 127, 85}, {128, 191, 170}, {192, 255, 255}}},
      {"gamma 1", [](TColorMap& m) { GammaMap(m, 1); }, {{0, 255, -1}}},
      {"gamma 2", [](TColorMap& m) { GammaMap(m, 2); }, {{0, 0, 0}, {64, 64, 128}, {255, 255, 255}}},
      {"zero point 0", [](TColorMap& m) { ZeroPointMap(m, 0); }, {{0, 255, -1}}},
      {"zero point 100", [](TColorMap& m) { ZeroPointMap(m, 100); },
       {{0, 0, 255}, {50, 50, 128}, {100, 100, 0}, {255, 255, 255}}},
      {"curve through identity points",
       [](TColorMap& m) {
         m.fill(7);
         const TPoint p[] = {{0, 0}, {85, 85}, {170, 170}, {255, 255}};
         CurveMap(m, p);
       },
       {{0, 255, -1}}},
      {"equalise nearly all black", [&](TColorMap& m) { EqualizationMap(mostlyBlack, m, 256); },
       {{0, 0, 0}, {1, 199, 254}, {200, 255, 255}}},
  };
  for (const Case& c : cases) {
    TColorMap m = Filled(77);
    c.build(m);
    for (const Range& r : c.expect)
      for (int i = r.from; i <= r.to; ++i) EXPECT_EQ(m[i], r.value < 0 ? i : r.value) << c.name << " at " << i;
  }
  // The uniform equalisation is close to the identity everywhere.
  TLevelHistogram flat;
  for (uint32_t& c : flat.Counts) c = 10;
  flat.Total = 2560;
  TColorMap m;
  EqualizationMap(flat, m, 256);
  for (int i = 0; i < 256; ++i) EXPECT_NEAR(m[i], i, 1) << i;
}

TEST(ColorMaps, BrightnessAndContrastPoints) {
  std::array<TPoint, 5> p;
  TColorMap m = Filled(0);
  BrightnessContrastMap(m, 0, 0, p);
  const int identity[] = {0, 40, 127, 215, 255};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(p[k].X, identity[k]);
    EXPECT_EQ(p[k].Y, identity[k]);
  }
  EXPECT_TRUE(IsIdentity(m));

  BrightnessContrastMap(m, 20, 100, p);  // steep: inner outputs spread beyond 0..255
  EXPECT_EQ(p[1].X, 94);
  EXPECT_EQ(p[1].Y, -12);
  EXPECT_EQ(p[3].Y, 267);
  EXPECT_EQ(p[4].X, 255);
  EXPECT_EQ(m[0], 0);
  EXPECT_EQ(m[255], 255);
  BrightnessContrastMap(m, 10, -20, p);
  EXPECT_EQ(p[0].X, -30);
  EXPECT_EQ(p[4].X, 266);
}

TEST(ColorMaps, HostileParametersStayInsideTheMap) {
  // Run under the sanitizers, any write outside the 256 entries would be caught.
  std::array<TPoint, 5> p;
  TColorMap m = Filled(1);
  StretchMap(m, INT_MIN, INT_MAX);
  StretchMap(m, INT_MAX, INT_MIN);
  StretchMap(m, 300, 400);
  EXPECT_EQ(m[255], 0);
  ThresholdMap(m, INT_MIN);
  EXPECT_EQ(m[255], 255);
  ThresholdMap(m, INT_MAX);
  EXPECT_EQ(m[255], 0);
  QuantizeMap(m, INT_MAX);
  QuantizeMap(m, -7);
  GammaMap(m, -0.01);
  EXPECT_EQ(m[100], 255);
  BrightnessContrastMap(m, INT_MAX, INT_MIN, p);
  BrightnessContrastMap(m, INT_MIN, INT_MAX, p);
  ZeroPointMap(m, 1000);  // only the falling leg
  EXPECT_EQ(m[0], 255);
  EXPECT_GT(m[255], 0);
  EXPECT_LT(m[255], m[0]);
  ZeroPointMap(m, -1000);  // only the rising leg
  EXPECT_EQ(m[255], 255);
  EXPECT_GT(m[0], 0);
  const TPoint far[] = {{-100000, INT_MAX}, {INT_MIN, 5}, {INT_MAX, INT_MIN}, {128, 999}, {300, -3}};
  CurveMap(m, far);
  const TPoint two[] = {{0, 0}, {255, 255}};
  m = Filled(9);
  CurveMap(m, two);
  EXPECT_EQ(m[0], 0);
  EXPECT_EQ(m[255], 255);
  CurveMap(m, std::span<const TPoint>());
}

TEST(ColorMaps, DivisionsByZeroRaiseThePlatformMessages) {
  TColorMap m;
  TLevelHistogram empty;
  ClearHistogram(empty);
  const TLevelHistogram one = Histogram({{3, 5}});
  EXPECT_THROW_MSG(QuantizeMap(m, 1), EZeroDivide, "Floating point division by zero");
  EXPECT_THROW_MSG(GammaMap(m, 0), EZeroDivide, "Floating point division by zero");
  EXPECT_THROW_MSG(EqualizationMap(one, m, 1), EZeroDivide, "Floating point division by zero");
  EXPECT_THROW_MSG(EqualizationMap(empty, m, 256), EInvalidOp, "Invalid floating point operation");
  int32_t lo, hi;
  double mean, sd;
  EXPECT_THROW_MSG(HistogramStatistics(empty, lo, hi, mean, sd), EInvalidOp, "Invalid floating point operation");
}

TEST(Histograms, StatisticsRemapAndCompose) {
  int32_t lo, hi;
  double mean, sd;
  HistogramStatistics(Histogram({{200, 1234}}), lo, hi, mean, sd);
  EXPECT_EQ(lo, 200);
  EXPECT_EQ(hi, 200);
  EXPECT_EQ(mean, 200);
  EXPECT_EQ(sd, 0);
  TLevelHistogram h = Histogram({{10, 3}, {20, 1}, {30, 3}});
  HistogramStatistics(h, lo, hi, mean, sd);
  EXPECT_EQ(lo, 10);
  EXPECT_EQ(hi, 30);
  EXPECT_EQ(mean, 20);
  EXPECT_NEAR(sd, std::sqrt(600.0 / 7), 1e-12);
  EXPECT_EQ(MostFrequentLevel(h), 10);  // the lowest of equal counts
  EXPECT_EQ(CountUsedLevels(h), 3);
  EXPECT_EQ(HistogramMaxCount(h), 3u);

  TColorMap threshold;
  ThresholdMap(threshold, 15);
  RemapHistogram(h, threshold);
  EXPECT_EQ(h.Counts[0], 3u);
  EXPECT_EQ(h.Counts[255], 4u);
  EXPECT_EQ(h.Counts[10], 0u);
  EXPECT_EQ(h.Total, 7u);

  TColorMap m, invert;
  IdentityMap(m);
  ZeroPointMap(invert, 255);
  ComposeMaps(m, threshold);  // threshold first, then invert
  ComposeMaps(m, invert);
  EXPECT_EQ(m[15], 255);
  EXPECT_EQ(m[16], 0);
}

namespace {
TLinearBitmap MakeIndexed(int32_t Width, int32_t Height, std::initializer_list<uint8_t> Indices) {
  TLinearBitmap b;
  b.Allocate(Width, Height, pf8bit);
  std::memcpy(b.Palette(), GrayPalette.data(), 768);
  std::copy(Indices.begin(), Indices.end(), b.Bits());
  return b;
}
}  // namespace

TEST(Histograms, ChannelsRectanglesAndClipping) {
  // 3 x 2 pixels: blue = column, green = 10 + row, red = 200.
  TLinearBitmap b = MakeRGB(3, 2, {{0, 10, 200}, {1, 10, 200}, {2, 10, 200}, {0, 11, 200}, {1, 11, 200}, {2, 11, 200}});
  TLevelHistogram h;
  ComputeHistogram(h, b, 1);
  EXPECT_EQ(h.Total, 6u);
  EXPECT_EQ(h.Counts[10], 3u);
  EXPECT_EQ(h.Counts[11], 3u);
  ComputeHistogram(h, b, 3);
  EXPECT_EQ(h.Total, 18u);
  EXPECT_EQ(h.Counts[200], 6u);
  AddToHistogram(h, b, 2);
  EXPECT_EQ(h.Total, 24u);
  EXPECT_EQ(h.Counts[200], 12u);

  ComputeHistogramRect(h, b, {1, 1, 2, 1}, 3);  // two pixels, three samples each
  EXPECT_EQ(h.Total, 6u);
  EXPECT_EQ(h.Counts[11], 2u);
  EXPECT_EQ(h.Counts[1], 1u);
  ComputeHistogramRect(h, b, {1, 0, 1, 1}, 0);
  EXPECT_EQ(h.Total, 2u);
  EXPECT_EQ(h.Counts[1], 2u);
  ComputeHistogramRect(h, b, {-5, -5, 100, 100}, 1);  // clipped to the image
  EXPECT_EQ(h.Total, 6u);
  ComputeHistogramRect(h, b, {5, 0, 9, 1}, 1);
  EXPECT_EQ(h.Total, 0u);

  TLinearBitmap g = MakeIndexed(2, 2, {7, 7, 9, 7});
  ComputeHistogramRect(h, g, {0, 0, 1, 1}, 3);
  EXPECT_EQ(h.Total, 4u);
  EXPECT_EQ(h.Counts[7], 3u);
}

TEST(ColorMaps, ApplyToOneChannelOrAllBytes) {
  TLinearBitmap b = MakeRGB(2, 1, {{10, 20, 30}, {40, 50, 60}});
  TColorMap invert;
  ZeroPointMap(invert, 255);
  ApplyMap(invert, b, 2);
  const uint8_t red[] = {10, 20, 225, 40, 50, 195};
  EXPECT_EQ(0, std::memcmp(b.Bits(), red, 6));
  ApplyMap(invert, b, 3);
  const uint8_t all[] = {245, 235, 30, 215, 205, 60};
  EXPECT_EQ(0, std::memcmp(b.Bits(), all, 6));

  const uint8_t source[] = {1, 2, 3, 4, 5, 6};
  ApplyMapFrom(invert, source, b, 0);
  const uint8_t blue[] = {254, 235, 30, 251, 205, 60};
  EXPECT_EQ(0, std::memcmp(b.Bits(), blue, 6));
  TLinearBitmap g = MakeIndexed(3, 1, {0, 100, 255});
  ApplyMap(invert, g, 1);  // channels mean nothing on 8-bit images
  EXPECT_EQ(g.Bits()[1], 155);
}

TEST(ColorMapFiles, RoundTripAndShortFile) {
  TTempDir dir;
  TColorMap m, back;
  GammaMap(m, 2.2);
  SaveMapToFile(m, dir.Path("a.col"));
  EXPECT_EQ(ReadWholeFile(dir.Path("a.col")), std::vector<uint8_t>(m.begin(), m.end()));
  IdentityMap(back);
  LoadMapFromFile(back, dir.Path("a.col"));
  EXPECT_EQ(back, m);

  WriteWholeFile(dir.Path("short.col"), std::vector<uint8_t>(255, 9));
  IdentityMap(back);
  EXPECT_THROW_MSG(LoadMapFromFile(back, dir.Path("short.col")), EInOutError, "Read less than expected");
  EXPECT_TRUE(IsIdentity(back));  // nothing half-read
  EXPECT_THROW(LoadMapFromFile(back, dir.Path("missing.col")), EInOutError);

  // A stream without strict I/O still never yields a half-read map.
  TMemStream s;
  s.Write(m.data(), 200);
  s.SetPosition(0);
  s.SetStrictIO(false);
  EXPECT_THROW_MSG(LoadMapFromStream(back, s), EInOutError, "Read less than expected");
  EXPECT_TRUE(IsIdentity(back));
}

TEST(ColorCounts, DistinctColoursAndMostFrequent) {
  TLinearBitmap g = MakeIndexed(5, 5, {});
  for (int i = 0; i < 25; ++i) g.Bits()[i] = static_cast<uint8_t>(i % 17 * 3);
  EXPECT_EQ(CountColors(g), 17);
  g.Bits()[3] = 200;
  g.Bits()[4] = 200;
  EXPECT_EQ(MostFrequentColor(g), 0x000000u);  // 0 occurs twice too, and is lower
  g.Bits()[5] = 200;
  EXPECT_EQ(MostFrequentColor(g), 0xC8C8C8u);
  g.Palette()[3 * 200] = 1;  // blue; no longer a grey palette
  EXPECT_EQ(MostFrequentColor(g), 0x01C8C8u);

  // Two red, two blue and one pixel with red and blue full: the channel modes combine to
  // magenta, which no pixel has.
  TLinearBitmap b = MakeRGB(5, 1, {{0, 0, 255}, {0, 0, 255}, {255, 0, 0}, {255, 0, 0}, {255, 9, 255}});
  EXPECT_EQ(CountColors(b), 3);
  EXPECT_EQ(MostFrequentColor(b), 0xFF00FFu);
  TLinearBitmap w;
  w.Allocate(1, 1, pf32bit);
  EXPECT_THROW_MSG(MostFrequentColor(w), ELinearBitmap, "Unsupported pixel format");
}

namespace {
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
      {Histogram({{3, 5}, {100, 50}, {250, 5}}), 0, 3, 250},
      {Histogram({{3, 5}, {100, 50}, {250, 5}}), 5, 100, 255},
      {Histogram({{3, 5}, {100, 50}, {250, 5}}), 4, 3, 250},
      {Histogram({{77, 10}}), 0, 77, 255},  // a single level: White stays 255
      {Histogram({{0, 1}, {255, 1}, {128, 9998}}), 1, 128, 255},
      {Histogram({}), 0, 0, 255},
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
