#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "BitmapConversion.h"
#include "ColorMapper.h"
#include "ImageTestUtil.h"
#include "TestUtil.h"

TEST(ColorMatrix, InverseYCbCrMatchesItsKnownRowsAndOneInstance) {
  const TColorMatrix expected = {{{1, -0.000007, 1.401998, -178.75378},
                                  {0.999997, -0.344133, -0.714143, 134.93019},
                                  {1.000018, 1.772003, 0.00004, -225.935451},
                                  {0, 0, 0, 1}}};
  const TColorMatrix* seen[2] = {};
  std::thread other([&] { seen[1] = &InverseYCbCrMatrix(); });
  seen[0] = &InverseYCbCrMatrix();
  other.join();
  EXPECT_EQ(seen[0], seen[1]);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR((*seen[0])[r][c], expected[r][c], 2e-5) << r << "," << c;
}

TEST(ColorMatrix, YCbCrRoundTripWithinOneStep) {
  int worst = 0;
  for (int r = 0; r < 256; r += 3)
    for (int g = 0; g < 256; g += 5)
      for (int b = 0; b < 256; b += 7) {
        auto ycc = TransformColor(r, g, b, YCbCrMatrix);
        auto rgb = TransformColor(ycc[0], ycc[1], ycc[2], InverseYCbCrMatrix());
        worst = std::max({worst, std::abs(rgb[0] - r), std::abs(rgb[1] - g), std::abs(rgb[2] - b)});
      }
  EXPECT_LE(worst, 1);
  const auto white = TransformColor(255, 255, 255, YCbCrMatrix);
  EXPECT_EQ(white[0], 255);
  EXPECT_EQ(white[1], 127);  // the Cb row sums to -0.00001
  EXPECT_EQ(white[2], 128);  // the Cr row sums to 0
  const auto clamped = TransformColor(255, 0, 0, {{{2, 0, 0, 0}, {-1, 0, 0, 0}, {0, 0, 0, 0.5}, {0, 0, 0, 1}}});
  EXPECT_EQ(clamped[0], 255);
  EXPECT_EQ(clamped[1], 0);
  EXPECT_EQ(clamped[2], 0);  // 0.5 to even
}

namespace {
// Distinct values of one byte position over all pixels.
int DistinctValues(const TLinearBitmap& B, int Offset, int Step) {
  std::set<uint8_t> seen;
  for (int64_t o = Offset; o < B.Size(); o += Step) seen.insert(B.Bits()[o]);
  return static_cast<int>(seen.size());
}

TLinearBitmap Ramp() {
  TLinearBitmap b;
  b.Allocate(256, 1, pf24bit);
  for (int i = 0; i < 256; ++i) std::memset(b.Bits() + 3 * i, i, 3);
  return b;
}
}  // namespace

TEST(Grayscale, LevelsOfThePrimariesAndPalettes) {
  TLinearBitmap b = MakeRGB(4, 1, {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 255, 255}});
  TLinearBitmap g;
  GrayscaleCopy(b, g);
  ASSERT_EQ(g.PixelFormat(), pf8bit);
  const uint8_t levels[] = {85, 128, 43, 255};
  EXPECT_EQ(0, std::memcmp(g.Bits(), levels, 4));
  EXPECT_TRUE(g.IsGrayScale());

  // An 8-bit palette image: each index takes the grey of its entry.
  TLinearBitmap p;
  p.Allocate(2, 1, pf8bit);
  std::memset(p.Palette(), 0, 768);
  p.Palette()[3 * 5 + 2] = 255;  // entry 5 pure red
  p.Palette()[3 * 9 + 0] = 255;  // entry 9 pure blue
  p.Bits()[0] = 5;
  p.Bits()[1] = 9;
  ConvertToGrayscale(p);
  EXPECT_EQ(p.Bits()[0], 85);
  EXPECT_EQ(p.Bits()[1], 43);
  EXPECT_TRUE(p.IsGrayScale());

  ConvertToGrayscale(b);  // in place
  EXPECT_EQ(b.PixelFormat(), pf8bit);
  EXPECT_EQ(0, std::memcmp(b.Bits(), levels, 4));
  GrayscaleCopy(b, b);  // the same object is converted in place
  EXPECT_EQ(b.Bits()[1], 128);

  // 32-bit and 16-bit grey images end as 8-bit grey too.
  TLinearBitmap wide(1, 1, pf32bit), deep(1, 1, pf16bit);
  const uint8_t bgra[] = {0, 255, 0, 9}, level[] = {0x34, 0x12};
  std::memcpy(wide.Bits(), bgra, 4);
  std::memcpy(deep.Bits(), level, 2);
  ConvertToGrayscale(wide);
  ConvertToGrayscale(deep);
  EXPECT_EQ(wide.PixelFormat(), pf8bit);
  EXPECT_EQ(wide.Bits()[0], 128);
  EXPECT_EQ(deep.PixelFormat(), pf8bit);
  EXPECT_EQ(deep.Bits()[0], 0x12);
  EXPECT_TRUE(deep.IsGrayScale());
}

TEST(LevelReduction, ChannelLevelCountsAndErrorDiffusion) {
  struct Case {
    int32_t total;
    int blue, green, red;
  };
  for (const Case& c : {Case{256, 85, 86, 85}, Case{257, 85, 86, 86}, Case{6, 2, 2, 2}}) {
    TLinearBitmap b = Ramp();
    ReduceLevels(b, c.total);
    EXPECT_EQ(DistinctValues(b, 0, 3), c.blue) << c.total;
    EXPECT_EQ(DistinctValues(b, 1, 3), c.green) << c.total;
    EXPECT_EQ(DistinctValues(b, 2, 3), c.red) << c.total;
  }

  // Two levels: black stays, white stays, mid-grey becomes a mix whose mean follows it, and
  // the carry runs on across row ends: 7 x 3 gives the bytes of 21 x 1.
  TLinearBitmap grid, line;
  grid.Allocate(7, 3, pf8bit);
  line.Allocate(21, 1, pf8bit);
  grid.Fill(128);
  line.Fill(128);
  grid.Bits()[0] = line.Bits()[0] = 0;
  grid.Bits()[20] = line.Bits()[20] = 255;
  ReduceChannelLevels(grid, 2, 3);
  ReduceChannelLevels(line, 2, 3);
  EXPECT_EQ(0, std::memcmp(grid.Bits(), line.Bits(), 21));
  EXPECT_EQ(grid.Bits()[0], 0);
  EXPECT_EQ(grid.Bits()[20], 255);
  int sum = 0;
  for (int i = 1; i < 20; ++i) {
    EXPECT_TRUE(grid.Bits()[i] == 0 || grid.Bits()[i] == 255) << i;
    sum += grid.Bits()[i];
  }
  EXPECT_NEAR(sum / 19.0, 128, 255 / 19.0);
  EXPECT_THROW_MSG(ReduceChannelLevels(grid, 1, 3), EZeroDivide, "Floating point division by zero");
  EXPECT_THROW(ReduceChannelLevels(grid, 0, 3), EZeroDivide);
}

TEST(ColorCountReduction, BinarySearchOverTotalLevels) {
  TLinearBitmap many;
  many.Allocate(100, 100, pf24bit);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      uint8_t* p = many.PixelAddress(x, y);
      p[0] = static_cast<uint8_t>(2 * x);
      p[1] = static_cast<uint8_t>(2 * y + 50);
      p[2] = static_cast<uint8_t>(x * y);
    }
  ASSERT_EQ(CountColors(many), 10000);
  const TLinearBitmap original(many);
  TLinearBitmap copy(many);
  TLinearBitmap reduced;
  const int32_t n = ReduceColorCount(many, 512, &reduced);
  EXPECT_LE(n, 512);
  EXPECT_GT(n, 256);
  EXPECT_EQ(CountColors(reduced), n);
  EXPECT_EQ(0, std::memcmp(many.Bits(), copy.Bits(), many.Size()));  // source untouched

  EXPECT_EQ(ReduceColorCount(many, 512, nullptr), n);  // in place, the same result
  EXPECT_EQ(0, std::memcmp(many.Bits(), reduced.Bits(), many.Size()));

  // Even two levels per channel give more than 4 colours: the search ends at 6 levels.
  copy.Assign(original);
  const int32_t few = ReduceColorCount(copy, 4, nullptr);
  EXPECT_GT(few, 4);
  EXPECT_LE(few, 8);
  EXPECT_EQ(DistinctValues(copy, 0, 3), 2);

  // 8-bit images reduce their index bytes.
  TLinearBitmap g;
  g.Allocate(256, 1, pf8bit);
  for (int i = 0; i < 256; ++i) g.Bits()[i] = static_cast<uint8_t>(i);
  EXPECT_EQ(ReduceColorCount(g, 16, nullptr), 16);
}

TEST(Palettes, MostFrequentColoursFirstAndEarlyStop) {
  // Colours by count: C 3 times, A and D twice, B once.
  const std::array<uint8_t, 3> A{1, 2, 3}, B{4, 5, 6}, C{7, 8, 9}, D{10, 11, 12};
  TLinearBitmap b = MakeRGB(8, 1, {A, B, C, C, A, C, D, D});
  uint8_t pal[768];
  std::memset(pal, 0xEE, sizeof pal);
  MakePaletteFromColors(b, pal, 512);
  const uint8_t all[] = {7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6};  // C, D, A, B: the sort's tie order
  EXPECT_EQ(0, std::memcmp(pal, all, sizeof all));
  EXPECT_EQ(pal[12], 0);  // fewer than 256 found: the rest is black
  EXPECT_EQ(pal[767], 0);

  // Count 3: the scan stops at the pixel where the third colour appears (C once).
  MakePaletteFromColors(b, pal, 3);
  std::set<std::array<uint8_t, 3>> got = {{pal[0], pal[1], pal[2]}, {pal[3], pal[4], pal[5]}, {pal[6], pal[7], pal[8]}};
  EXPECT_EQ(got, (std::set<std::array<uint8_t, 3>>{A, B, C}));
  EXPECT_EQ(pal[9], 0);
}

TEST(Conversion8Bit, FirstColoursNearestEntriesAndPalettes) {
  // 300 colours: 256 blues (i, 0, 0) first, then 44 with green 100 that map to blue i.
  TLinearBitmap b;
  b.Allocate(300, 1, pf24bit);
  for (int i = 0; i < 300; ++i) {
    uint8_t* p = b.Bits() + 3 * i;
    p[0] = static_cast<uint8_t>(i % 256);
    p[1] = i < 256 ? 0 : 100;
    p[2] = 0;
  }
  ConvertTo8Bit(b, nullptr);
  ASSERT_EQ(b.PixelFormat(), pf8bit);
  for (int i = 0; i < 300; ++i) EXPECT_EQ(b.Bits()[i], i % 256) << i;
  EXPECT_EQ(b.Palette()[3 * 200], 200);
  EXPECT_EQ(b.Palette()[3 * 200 + 1], 0);

  // The same palette again changes nothing; another one remaps through the nearest entries.
  std::vector<uint8_t> before(b.Bits(), b.Bits() + 300);
  uint8_t same[768];
  std::memcpy(same, b.Palette(), 768);
  ConvertTo8Bit(b, same);
  EXPECT_EQ(std::vector<uint8_t>(b.Bits(), b.Bits() + 300), before);
  uint8_t coarse[768] = {};
  coarse[3] = 128;  // entry 1 blue 128
  coarse[6] = 255;  // entry 2 blue 255
  ConvertTo8Bit(b, coarse);
  EXPECT_EQ(b.Bits()[10], 0);
  EXPECT_EQ(b.Bits()[64], 0);  // tie between 0 and 128: the lower index
  EXPECT_EQ(b.Bits()[100], 1);
  EXPECT_EQ(b.Bits()[250], 2);
  EXPECT_EQ(b.Palette()[6], 255);

  // Few colours with a given palette; ties keep the lower index.
  TLinearBitmap c = MakeRGB(2, 1, {{64, 0, 0}, {255, 255, 255}});
  ConvertTo8Bit(c, coarse);
  EXPECT_EQ(c.Bits()[0], 0);
  EXPECT_EQ(c.Bits()[1], 2);
  TLinearBitmap empty;
  EXPECT_THROW_MSG(ConvertTo8Bit(empty, nullptr), ELinearBitmap, "Unsupported pixel format");
}

TEST(Planes, SplitMergeAndColourMatrixPlanes) {
  TLinearBitmap b = Pattern(16, 16, pf24bit);
  TLinearBitmap r, g, bl, merged;
  SplitRGBPlanes(b, r, g, bl);
  EXPECT_EQ(r.Bits()[1], b.Bits()[5]);
  EXPECT_EQ(bl.Bits()[1], b.Bits()[3]);
  EXPECT_TRUE(r.IsGrayScale());
  MergeRGBPlanes(r, g, bl, merged);
  EXPECT_EQ(0, std::memcmp(merged.Bits(), b.Bits(), b.Size()));

  TColorPlanes planes;
  ConvertToPlanes(b, planes, YCbCrMatrix);
  for (const auto& p : planes) {
    ASSERT_TRUE(p);
    EXPECT_EQ(p->PixelFormat(), pf8bit);
    EXPECT_TRUE(p->IsGrayScale());
  }
  const auto ycc = TransformColor(b.Bits()[2], b.Bits()[1], b.Bits()[0], YCbCrMatrix);
  EXPECT_EQ(planes[0]->Bits()[0], ycc[0]);
  EXPECT_EQ(planes[2]->Bits()[0], ycc[2]);
  TLinearBitmap back;
  PlanesToRGB(*planes[0], *planes[1], *planes[2], back, InverseYCbCrMatrix());
  for (int i = 0; i < b.Size(); ++i) EXPECT_NEAR(back.Bits()[i], b.Bits()[i], 1) << i;
  FreePlanes(planes);
  EXPECT_FALSE(planes[0]);

  // ApplyColorMatrix into another bitmap and in place give the same bytes.
  TLinearBitmap out;
  ApplyColorMatrix(b, YCbCrMatrix, &out);
  ApplyColorMatrix(b, YCbCrMatrix, nullptr);
  EXPECT_EQ(0, std::memcmp(out.Bits(), b.Bits(), b.Size()));
  EXPECT_EQ(b.Bits()[2], ycc[0]);  // Y lands in the red byte
}
