#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "AdaptiveFilters.h"
#include "BitmapConversion.h"
#include "BitmapFilters.h"
#include "BitmapResize.h"
#include "ImageTestUtil.h"
#include "Progress.h"
#include "ResampleOracle.h"
#include "TestUtil.h"

namespace {
TLinearBitmap Noise(int32_t W, int32_t H, TPixelFormat Format, uint32_t Seed, int Spread = 256) {
  std::mt19937 rng(Seed);
  TLinearBitmap b(W, H, Format);
  for (int32_t i = 0; i < b.Size(); ++i) b.Bits()[i] = uint8_t(128 - Spread / 2 + int(rng() % unsigned(Spread)));
  return b;
}

TLinearBitmap Grey(int32_t W, int32_t H, std::initializer_list<uint8_t> Levels) {
  TLinearBitmap b(W, H, pf8bit);
  std::copy(Levels.begin(), Levels.end(), b.Bits());
  return b;
}

std::vector<uint8_t> Bytes(const TLinearBitmap& B) { return {B.Bits(), B.Bits() + B.Size()}; }
}  // namespace

TEST(Filters, SmoothingOneWhitePixelRoundsHalvesToEven) {
  // 255 * 2 / 6 = 85 at the centre; 255 / 6 = 42.5 goes to 42 at the four neighbours; a
  // white pixel in a corner stays, and spreads nowhere: its one inner neighbour is diagonal.
  TLinearBitmap b(5, 5, pf8bit);
  b.Fill(0);
  b.ScanLine(2)[2] = 255;
  b.ScanLine(0)[4] = 255;
  SmoothFilter(b);
  const std::vector<uint8_t> want = {0, 0,  0,  0,  255,  //
                                     0, 0,  42, 0,  0,    //
                                     0, 42, 85, 42, 0,    //
                                     0, 0,  42, 0,  0,    //
                                     0, 0,  0,  0,  0};
  EXPECT_EQ(Bytes(b), want);
  // A sum of 9 over 6 is 1.5: to 2, exactly.
  TLinearBitmap c = Grey(3, 3, {0, 3, 0, 0, 3, 0, 0, 0, 0});
  SmoothFilter(c);
  EXPECT_EQ(c.ScanLine(1)[1], 2);
}

TEST(Filters, ConvolutionMatchesTheReference) {
  const int32_t odd[9] = {-3, 7, 1, 2, -9, 4, 0, 5, -1};
  struct TCase {
    const int32_t* Kernel;
    int32_t Divisor;
  } cases[] = {{SmoothKernel.data(), SmoothDivisor}, {SharpenKernel.data(), SharpenDivisor}, {odd, 4}, {odd, 7}};
  for (TPixelFormat f : {pf8bit, pf24bit})
    for (const TCase& c : cases) {
      const TLinearBitmap source = Noise(19, 11, f, uint32_t(c.Divisor));
      TLinearBitmap b(source);
      TKernel3x3 k;
      std::copy_n(c.Kernel, 9, k.begin());
      Convolve3x3(b, k, c.Divisor);
      EXPECT_TRUE(SameImage(b, oracle::Convolve(source, c.Kernel, c.Divisor))) << c.Divisor;
    }
  // Flat images stay flat under both kernels (their weights sum to the divisor).
  for (void (*filter)(TLinearBitmap&) : {SmoothFilter, SharpenFilter}) {
    TLinearBitmap flat(8, 6, pf24bit);
    flat.FillColor(RGBColor(10, 128, 250));
    const TLinearBitmap before(flat);
    filter(flat);
    EXPECT_TRUE(SameImage(flat, before));
  }
  TLinearBitmap b = Noise(4, 4, pf8bit, 1);
  EXPECT_THROW(Convolve3x3(b, SmoothKernel, 0), EZeroDivide);
  TLinearBitmap words = Noise(4, 4, pf16bit, 1);
  EXPECT_THROW_MSG(SmoothFilter(words), ELinearBitmap, "Unsupported pixel format");
}

TEST(Filters, InvertDeinterlaceAndBlockFilter) {
  TLinearBitmap b = Noise(7, 5, pf24bit, 2);
  const TLinearBitmap before(b);
  InvertImage(b);
  EXPECT_EQ(b.Bits()[4], 255 - before.Bits()[4]);
  InvertImage(b);
  EXPECT_TRUE(SameImage(b, before));

  // Even lines: row 0 copies row 1, row 2 the rounded-up mean of rows 1 and 3, and the
  // last row (4) copies row 3. Odd lines of a 4-row image: row 3 copies row 2.
  TLinearBitmap d = Grey(2, 5, {9, 9, 10, 20, 9, 9, 13, 24, 9, 9});
  DeinterlaceFilter(d, 0);
  EXPECT_EQ(Bytes(d), (std::vector<uint8_t>{10, 20, 10, 20, 12, 22, 13, 24, 13, 24}));
  TLinearBitmap o = Grey(1, 4, {1, 2, 3, 4});
  DeinterlaceFilter(o, 1);
  EXPECT_EQ(Bytes(o), (std::vector<uint8_t>{1, 2, 3, 3}));
  // One row has no neighbour: nothing happens.
  TLinearBitmap row = Grey(3, 1, {1, 2, 3});
  DeinterlaceFilter(row, 0);
  DeinterlaceFilter(row, 1);
  EXPECT_EQ(Bytes(row), (std::vector<uint8_t>{1, 2, 3}));

  // Block edges: a step of 16 is halved, one of 17 is an edge and stays.
  for (auto [step, changes] : {std::pair{16, true}, {17, false}, {0, false}, {-16, true}}) {
    TLinearBitmap j(10, 10, pf8bit);
    j.Fill(100);
    for (int y = 0; y < 10; ++y)
      for (int x = 8; x < 10; ++x) j.ScanLine(y)[x] = uint8_t(100 + step);
    JPEGBlockFilter(j);
    EXPECT_EQ(j.ScanLine(3)[8], changes ? (200 + step) / 2 : 100 + step) << step;
    EXPECT_EQ(j.ScanLine(3)[9], 100 + step);
    EXPECT_EQ(j.ScanLine(3)[7], 100);
  }
  // Down the rows too, per channel of a colour image; corners get the row pass's value.
  TLinearBitmap c(9, 9, pf24bit);
  c.FillColor(RGBColor(50, 50, 50));
  for (int x = 0; x < 9; ++x) c.PixelAddress(x, 8)[2] = 60;
  JPEGBlockFilter(c);
  EXPECT_EQ(c.PixelAddress(4, 8)[2], 55);
  EXPECT_EQ(c.PixelAddress(4, 8)[1], 50);
  EXPECT_EQ(c.PixelAddress(8, 8)[2], 55);
}

TEST(AdaptiveSmooth, MatchesTheReference) {
  for (int32_t size : {3, 5, 7})
    for (int32_t strength : {1, 20, 100, 100000}) {
      SCOPED_TRACE(std::to_string(size) + " " + std::to_string(strength));
      const TLinearBitmap source = Noise(23, 17, pf8bit, uint32_t(size * strength), 60);
      TLinearBitmap b(source);
      AdaptiveSmoothFilter(b, strength, size, false);
      EXPECT_TRUE(SameImage(b, oracle::AdaptiveSmooth(source, strength, size / 2)));
    }
  // Strength 1: only the centre has weight once both gradients are at least 1.
  const TLinearBitmap ramp = [] {
    TLinearBitmap r(9, 9, pf8bit);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 9; ++x) r.ScanLine(y)[x] = uint8_t(10 * x + 7 * y);
    return r;
  }();
  TLinearBitmap kept(ramp);
  AdaptiveSmoothFilter(kept, 1, 5, false);
  EXPECT_TRUE(SameImage(kept, ramp));
  // A very large strength averages each window with nearly equal weights.
  TLinearBitmap spike(7, 7, pf8bit);
  spike.Fill(0);
  spike.ScanLine(3)[3] = 245;
  AdaptiveSmoothFilter(spike, 100000, 7, false);
  EXPECT_EQ(spike.ScanLine(3)[3], 5);
}

TEST(AdaptiveSmooth, ColourAndDoubleSizePaths) {
  // Colour images are filtered on their luminance.
  const TLinearBitmap colour = Noise(16, 12, pf24bit, 4, 80);
  TLinearBitmap b(colour);
  AdaptiveSmoothFilter(b, 30, 3, false);
  TColorPlanes planes;
  ConvertToPlanes(colour, planes, YCbCrMatrix);
  const TLinearBitmap y = oracle::AdaptiveSmooth(*planes[0], 30, 1);
  TLinearBitmap want;
  PlanesToRGB(y, *planes[1], *planes[2], want, InverseYCbCrMatrix());
  EXPECT_TRUE(SameImage(b, want));

  // Double size: filtered at twice the size, subsampled back, then sharpened with centre
  // Max(130 - Strength, 40) and divisor centre - 20 (40 and 20 for Strength 100).
  for (int32_t strength : {100, 30}) {
    const TLinearBitmap grey = Noise(14, 10, pf8bit, 5, 80);
    TLinearBitmap g(grey), big(grey);
    std::vector<int> seen;
    SetProgressCallback([&](int p) { seen.push_back(p); });
    AdaptiveSmoothFilter(g, strength, 5, true);
    SetProgressCallback(nullptr);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 100);
    DoubleSize(big);
    TLinearBitmap filtered = oracle::AdaptiveSmooth(big, strength, 2);
    HalveSizeSubsample(filtered);
    const int32_t centre = std::max(130 - strength, 40);
    const int32_t kernel[9] = {-2, -3, -2, -3, centre, -3, -2, -3, -2};
    EXPECT_TRUE(SameImage(g, oracle::Convolve(filtered, kernel, centre - 20))) << strength;
  }
  // Thin images keep their pixels; formats without levels are refused.
  for (auto [w, h] : {std::pair{1, 1}, {1, 9}, {9, 1}, {2, 2}})
    for (bool twice : {false, true}) {
      TLinearBitmap thin = Noise(w, h, pf24bit, 6);
      AdaptiveSmoothFilter(thin, 50, 7, twice);
      EXPECT_EQ(thin.Width(), w);
    }
  TLinearBitmap words = Noise(4, 4, pf16bit, 1);
  EXPECT_THROW(AdaptiveSmoothFilter(words, 10, 3, false), ELinearBitmap);
}

TEST(Filters, ThinImagesThroughEveryFilter) {
  for (auto [w, h] : {std::pair{1, 1}, {1, 9}, {9, 1}, {2, 3}})
    for (TPixelFormat f : {pf8bit, pf24bit, pf32bit}) {
      const TLinearBitmap source = Noise(w, h, f, 3);
      TLinearBitmap b(source);
      SmoothFilter(b);
      SharpenFilter(b);
      EXPECT_TRUE(SameImage(b, source));  // no pixel is off the border
      JPEGBlockFilter(b);
      DeinterlaceFilter(b, 0);
      DeinterlaceFilter(b, 1);
      InvertImage(b);
      EXPECT_EQ(b.Width(), w);
    }
}
