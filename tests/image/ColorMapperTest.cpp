#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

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
