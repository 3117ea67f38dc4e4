#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "BitmapResize.h"
#include "ImageTestUtil.h"
#include "Interpolation.h"
#include "Progress.h"
#include "ResampleOracle.h"
#include "TestUtil.h"

namespace {
// Random levels, or a smooth picture with noise (spline and sinc ring on pure noise).
TLinearBitmap RandomImage(int32_t W, int32_t H, TPixelFormat Format, uint32_t Seed, bool Smooth = false) {
  std::mt19937 rng(Seed);
  TLinearBitmap b(W, H, Format);
  for (int32_t i = 0; i < b.Size(); ++i) {
    const int32_t x = (i / b.PixelSize()) % W, y = i / b.BytesPerLine();
    b.Bits()[i] = Smooth ? uint8_t(128 + 60 * std::sin(x * 0.3 + i % 3) * std::cos(y * 0.2) + rng() % 16) : uint8_t(rng());
  }
  return b;
}

std::string Describe(const TLinearBitmap& A, const TLinearBitmap& B) {
  if (A.Width() != B.Width() || A.Height() != B.Height() || A.PixelFormat() != B.PixelFormat())
    return "size " + std::to_string(A.Width()) + "x" + std::to_string(A.Height()) + " vs " +
           std::to_string(B.Width()) + "x" + std::to_string(B.Height());
  for (int32_t i = 0; i < A.Size(); ++i)
    if (A.Bits()[i] != B.Bits()[i])
      return "byte " + std::to_string(i) + ": " + std::to_string(A.Bits()[i]) + " vs " + std::to_string(B.Bits()[i]);
  return "palette";
}

#define EXPECT_SAME_IMAGE(A, B) EXPECT_TRUE(SameImage(A, B)) << Describe(A, B)

std::vector<uint8_t> Row(const TLinearBitmap& B, int32_t Y) {
  return {B.ScanLine(Y), B.ScanLine(Y) + B.BytesPerLine()};
}

struct TProgressLog {
  std::vector<int> Seen;
  TProgressLog() { SetProgressCallback([this](int p) { Seen.push_back(p); }); }
  ~TProgressLog() { SetProgressCallback(nullptr); }
};
}  // namespace

TEST(Resize, DispatcherPicksTheMethodByFormatAndRatio) {
  using TOracle = std::function<TLinearBitmap(const TLinearBitmap&, int32_t, int32_t)>;
  const TOracle copy = [](const TLinearBitmap& S, int32_t, int32_t) { return S; };
  const TOracle halve = [](const TLinearBitmap& S, int32_t, int32_t) { return oracle::Halve(S); };
  const TOracle twice = [](const TLinearBitmap& S, int32_t, int32_t) { return oracle::Double(S); };
  struct TCase {
    int32_t W, H;
    TPixelFormat Format;
    bool Palette;
    int32_t NewW, NewH;
    TOracle Expected;
  } cases[] = {
      {37, 21, pf24bit, false, 37, 21, copy},
      {200, 100, pf24bit, false, 100, 50, halve},
      {201, 101, pf24bit, false, 100, 50, halve},
      {201, 101, pf8bit, false, 100, 50, halve},
      {100, 100, pf24bit, false, 40, 40, oracle::AreaAverage},
      {100, 100, pf8bit, false, 40, 40, oracle::AreaAverage},
      {333, 77, pf24bit, false, 101, 13, oracle::AreaAverage},
      {100, 100, pf24bit, false, 300, 50, oracle::Bilinear},
      {100, 100, pf8bit, false, 70, 70, oracle::Bilinear},
      {31, 17, pf24bit, false, 91, 40, oracle::Bilinear},
      {31, 17, pf24bit, false, 62, 34, twice},
      {31, 17, pf8bit, false, 62, 34, twice},
      {31, 17, pf8bit, true, 62, 34, oracle::Nearest},
      {100, 100, pf8bit, true, 40, 40, oracle::Nearest},
      {100, 100, pf8bit, true, 300, 50, oracle::Nearest},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H) + " -> " + std::to_string(c.NewW) + "x" +
                 std::to_string(c.NewH));
    TLinearBitmap source = RandomImage(c.W, c.H, c.Format, uint32_t(c.W * c.NewW));
    if (c.Palette) source.Palette()[5] = 99;
    TLinearBitmap dest;
    ResizeBitmapTo(source, dest, c.NewW, c.NewH);
    EXPECT_SAME_IMAGE(dest, c.Expected(source, c.NewW, c.NewH));
    TLinearBitmap inPlace(source);
    ResizeBitmap(inPlace, c.NewW, c.NewH);
    EXPECT_SAME_IMAGE(inPlace, dest);
  }
}

TEST(Resize, PartsExamples) {
  // Halving rounds halves up: 1, 2, 1, 2 gives 2.
  TLinearBitmap b = MakeRGB(2, 2, {{1, 1, 1}, {2, 2, 2}, {1, 1, 1}, {2, 2, 2}});
  HalveSize(b);
  EXPECT_EQ(ColorAt(b, 0, 0), 0x020202u);

  // The first block of a 100 -> 40 block average is source pixel (0, 0) alone.
  TLinearBitmap big = RandomImage(100, 100, pf24bit, 3), small;
  ResizeBitmapTo(big, small, 40, 40);
  EXPECT_EQ(ColorAt(small, 0, 0), ColorAt(big, 0, 0));

  TLinearBitmap two(2, 2, pf8bit);
  const uint8_t levels[] = {0, 100, 200, 255};
  std::memcpy(two.Bits(), levels, 4);
  DoubleSize(two);
  const std::vector<uint8_t> rows[] = {{0, 0, 50, 100}, {0, 0, 50, 100}, {100, 100, 139, 177}, {100, 100, 139, 177}};
  for (int y = 0; y < 4; ++y) EXPECT_EQ(Row(two, y), rows[y]) << y;

  TLinearBitmap line(3, 2, pf8bit), wide;
  const uint8_t ramp[] = {0, 100, 200, 0, 100, 200};
  std::memcpy(line.Bits(), ramp, 6);
  ResizeBitmapTo(line, wide, 5, 2);
  for (int y = 0; y < 2; ++y) EXPECT_EQ(Row(wide, y), (std::vector<uint8_t>{0, 50, 100, 150, 200}));
}

TEST(Resize, BlockAverageRoundsExactQuotientsHalfToEven) {
  // Blocks of 3 x 2 = 6 pixels: a sum of 9 is 1.5 (to 2), a sum of 255 is 42.5 (to 42),
  // whatever the floating-point precision of the reciprocal.
  TLinearBitmap b(6, 4, pf8bit);
  b.Fill(0);
  b.ScanLine(2)[3] = 4;
  b.ScanLine(3)[4] = 5;
  b.ScanLine(2)[0] = 255;
  TLinearBitmap out(2, 2, pf8bit);
  AreaAverageResize(b, out);
  TLinearBitmap want = oracle::AreaAverage(b, 2, 2);
  EXPECT_SAME_IMAGE(out, want);
  // Rows: block 0 is row 0 alone, block 1 rows 1..2; columns 0 and 1..3.
  EXPECT_EQ(out.ScanLine(1)[0], 128);  // (255 + 0) / 2 = 127.5 -> 128
  b.Fill(0);
  for (int x = 1; x <= 3; ++x) b.ScanLine(1)[x] = x == 1 ? 4 : x == 2 ? 5 : 0;  // 9 over 6 pixels
  AreaAverageResize(b, out);
  EXPECT_EQ(out.ScanLine(1)[1], 2);
  for (int x = 1; x <= 3; ++x) b.ScanLine(1)[x] = x == 1 ? 255 : 0;
  AreaAverageResize(b, out);
  EXPECT_EQ(out.ScanLine(1)[1], 42);
}

TEST(Resize, EachResamplerMatchesItsReferenceOnOddSizes) {
  struct TSize {
    int32_t W, H, NewW, NewH;
  } sizes[] = {{37, 23, 61, 45}, {37, 23, 19, 11}, {37, 23, 5, 3}, {1, 9, 7, 4}, {9, 1, 4, 7}, {1, 1, 3, 5},
               {13, 7, 1, 1},    {25, 25, 24, 26}, {101, 77, 233, 151}, {233, 151, 101, 77}};
  for (const TSize& s : sizes)
    for (TPixelFormat f : {pf8bit, pf24bit}) {
      SCOPED_TRACE(std::to_string(s.W) + "x" + std::to_string(s.H) + " -> " + std::to_string(s.NewW) + "x" +
                   std::to_string(s.NewH) + " format " + std::to_string(f));
      TLinearBitmap source = RandomImage(s.W, s.H, f, uint32_t(s.W * 31 + s.NewH));
      TLinearBitmap out(s.NewW, s.NewH, f);
      BilinearResize(source, out);
      EXPECT_SAME_IMAGE(out, oracle::Bilinear(source, s.NewW, s.NewH));
      if (s.NewW <= s.W && s.NewH <= s.H) {
        if (f == pf24bit) AreaAverageResize24(source, out);
        else AreaAverageResize(source, out);
        EXPECT_SAME_IMAGE(out, oracle::AreaAverage(source, s.NewW, s.NewH));
      }
      TLinearBitmap copy(source);
      PixelResize(copy, s.NewW, s.NewH);
      EXPECT_SAME_IMAGE(copy, oracle::Nearest(source, s.NewW, s.NewH));
      copy = source;
      DoubleSize(copy);
      EXPECT_SAME_IMAGE(copy, oracle::Double(source));
      if (s.W > 1 && s.H > 1) {
        copy = source;
        HalveSize(copy);
        EXPECT_SAME_IMAGE(copy, oracle::Halve(source));
      }
    }
}

TEST(Resize, SixteenBitGreyIsInterpolatedOnWords) {
  TLinearBitmap source = RandomImage(9, 5, pf16bit, 4), out;
  ResizeBitmapTo(source, out, 20, 3);
  ASSERT_EQ(out.PixelFormat(), pf16bit);
  // The words of the corner pixels survive an enlargement.
  ResizeBitmapTo(source, out, 17, 9);
  auto word = [](const TLinearBitmap& B, int x, int y) { return reinterpret_cast<const uint16_t*>(B.ScanLine(y))[x]; };
  EXPECT_EQ(word(out, 0, 0), word(source, 0, 0));
  EXPECT_EQ(word(out, 16, 8), word(source, 8, 4));
}

TEST(Resize, SplineAndSincMatchTheirReferences) {
  for (auto [w, h, nw, nh] : {std::array{23, 17, 41, 29}, {40, 30, 17, 13}, {5, 4, 9, 7}, {3, 2, 7, 5}, {1, 6, 4, 9}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " -> " + std::to_string(nw) + "x" + std::to_string(nh));
    const TLinearBitmap source = RandomImage(w, h, pf8bit, uint32_t(w * h), true);
    TLinearBitmap sinc(source);
    ResampleResize(sinc, nw, nh, nullptr, SincResample);
    EXPECT_SAME_IMAGE(sinc, oracle::Separable(source, nw, nh, true));
    // The reference solves the whole system another way: rounding may differ at halves.
    TLinearBitmap spline(source);
    ResampleResize(spline, nw, nh, nullptr, SplineResample);
    const TLinearBitmap want = oracle::Separable(source, nw, nh, false);
    ASSERT_EQ(spline.Size(), want.Size());
    for (int32_t i = 0; i < want.Size(); ++i) ASSERT_LE(std::abs(spline.Bits()[i] - want.Bits()[i]), 1) << i;
  }
}

TEST(Resize, LineResamplersOnShortLines) {
  for (TLineResampler resample : {SplineResample, SincResample}) {
    const std::vector<uint8_t> line = {10, 200, 30, 90, 250, 0, 77};
    std::vector<uint8_t> out(line.size());
    resample(line.data(), out.data(), int32_t(line.size()), int32_t(line.size()));
    EXPECT_EQ(out, line);
    // One sample is repeated; one output takes the first sample.
    const uint8_t one = 42;
    out.assign(5, 0);
    resample(&one, out.data(), 1, 5);
    EXPECT_EQ(out, std::vector<uint8_t>(5, 42));
    resample(line.data(), out.data(), 7, 1);
    EXPECT_EQ(out[0], 10);
  }
  // Two samples give a straight line; three the natural spline through them.
  const uint8_t two[] = {0, 200};
  std::vector<uint8_t> out(5);
  SplineResample(two, out.data(), 2, 5);
  EXPECT_EQ(out, (std::vector<uint8_t>{0, 50, 100, 150, 200}));
  const uint8_t three[] = {0, 200, 0};
  out.assign(9, 0);
  SplineResample(three, out.data(), 3, 9);
  EXPECT_EQ(out, oracle::SplineLine({0, 200, 0}, 9));
  EXPECT_EQ(out[4], 200);
  EXPECT_EQ(out[0], 0);
  EXPECT_GT(out[2], 100);
}

TEST(Resize, SplineCoefficientsAndEvaluation) {
  const TFloatPointArray points = {{0, 1}, {1, 3}, {3, 2}, {4, 7}, {6, 0}};
  T4PolyRecArray segments;
  ComputeSplineCoefficients(points, segments);
  ASSERT_EQ(segments.size(), points.size());
  const int32_t high = int32_t(points.size()) - 1;
  for (const TFloatPoint& p : points) EXPECT_NEAR(EvaluateSpline(segments, high, p.X), p.Y, 1e-9);
  // Natural ends: no curvature at the first and last knots; smooth slope at an interior one.
  EXPECT_NEAR(segments[0].C, 0, 1e-9);
  const T4PolyRec& last = segments[high - 1];
  const double t = points[high].X - last.X0;
  EXPECT_NEAR(2 * last.C + 6 * last.D * t, 0, 1e-9);
  const T4PolyRec& s1 = segments[1];
  const double h1 = points[2].X - points[1].X;
  EXPECT_NEAR(s1.B + 2 * s1.C * h1 + 3 * s1.D * h1 * h1, segments[2].B, 1e-9);
  // Outside the knots the end segments continue; Count limits the points used.
  EXPECT_NEAR(EvaluateSpline(segments, high, -1), segments[0].A - segments[0].B + segments[0].C - segments[0].D, 1e-9);
  ComputeSplineCoefficients(points, segments, 2);
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_NEAR(EvaluateSpline(segments, 1, 0.5), 2, 1e-12);
}

TEST(Resize, ProgressOfTheSeparableAndBlockMethodsEndsAt100) {
  {
    TProgressLog log;
    TLinearBitmap b = RandomImage(20, 10, pf24bit, 1);
    ResampleResize(b, 30, 15, nullptr, SplineResample);
    ASSERT_FALSE(log.Seen.empty());
    EXPECT_EQ(log.Seen.back(), 100);
    // 0 .. 99 once per plane, then the final 100.
    EXPECT_EQ(std::count(log.Seen.begin(), log.Seen.end(), 0), 3);
    EXPECT_LT(*std::max_element(log.Seen.begin(), log.Seen.end() - 1), 100);
  }
  {
    TProgressLog log;
    TLinearBitmap b = RandomImage(50, 50, pf8bit, 1), out;
    ResizeBitmapTo(b, out, 20, 20);
    ASSERT_FALSE(log.Seen.empty());
    EXPECT_EQ(log.Seen.back(), 100);
    EXPECT_TRUE(std::is_sorted(log.Seen.begin(), log.Seen.end()));
  }
}

TEST(Resize, FailuresLeaveTheImageUntouched) {
  // Near 32767 x 32767 (the resize window's limit) the pixel data exceed 31 bits: refused
  // before anything is allocated.
  TLinearBitmap b = RandomImage(3, 2, pf24bit, 5);
  const TLinearBitmap before(b);
  EXPECT_THROW(ResizeBitmap(b, 32767, 32767), ELinearBitmap);
  EXPECT_SAME_IMAGE(b, before);
  EXPECT_THROW(ResampleResize(b, 32767, 32767, nullptr, SincResample), ELinearBitmap);
  EXPECT_SAME_IMAGE(b, before);
  // 1450 x 1450 grey enlarged 16 times ends in a float map of 4.3 GB: refused up front.
  TLinearBitmap grey(1450, 1450, pf8bit);
  grey.Fill(7);
  const TLinearBitmap greyBefore(grey);
  EXPECT_THROW(WienerResize(grey, 23200, 23200, nullptr, 4), ELinearBitmap);
  EXPECT_THROW(WienerResize(b, 32767, 32767, nullptr, 4), ELinearBitmap);
  EXPECT_SAME_IMAGE(grey, greyBefore);
  EXPECT_SAME_IMAGE(b, before);
  TLinearBitmap quad = RandomImage(4, 4, pf32bit, 5);
  const TLinearBitmap quadBefore(quad);
  EXPECT_THROW_MSG(HalveSize(quad), ELinearBitmap, "Unsupported pixel format");
  TLinearBitmap out(2, 2, pf32bit);
  EXPECT_THROW(BilinearResize(quad, out), ELinearBitmap);
  EXPECT_SAME_IMAGE(quad, quadBefore);
  // An empty source or a zero side empties the destination.
  TLinearBitmap dest = RandomImage(3, 3, pf8bit, 1);
  ResizeBitmapTo(b, dest, 0, 5);
  EXPECT_FALSE(dest.Allocated());
  TLinearBitmap empty;
  dest = b;
  ResizeBitmapTo(empty, dest, 5, 5);
  EXPECT_FALSE(dest.Allocated());
}

TEST(Resize, OneRowAndOneColumnImagesThroughEveryRoutine) {
  for (auto [w, h] : {std::pair{1, 1}, {1, 7}, {7, 1}, {2, 1}, {1, 2}})
    for (TPixelFormat f : {pf8bit, pf24bit}) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
      const TLinearBitmap source = RandomImage(w, h, f, 9);
      for (auto [nw, nh] : {std::pair{1, 1}, {3, 1}, {1, 3}, {5, 4}, {2 * w, 2 * h}, {w, h}}) {
        TLinearBitmap out;
        ResizeBitmapTo(source, out, nw, nh);
        EXPECT_EQ(out.Width(), nw);
        for (TLineResampler r : {SplineResample, SincResample}) {
          TLinearBitmap copy(source);
          ResampleResize(copy, nw, nh, nullptr, r);
          EXPECT_EQ(copy.Height(), nh);
        }
        TLinearBitmap copy(source);
        PixelResize(copy, nw, nh);
        copy = source;
        ResizePlanes(copy, nw, nh);
        EXPECT_EQ(copy.Width(), nw);
      }
      TLinearBitmap copy(source);
      DoubleSize(copy);
      EXPECT_SAME_IMAGE(copy, oracle::Double(source));
      // A one-row image doubles to two equal rows of the interpolated row.
      if (h == 1) {
        EXPECT_EQ(Row(copy, 0), Row(copy, 1));
      }
      // Halving a side of 1 leaves nothing: refused, the image unchanged.
      copy = source;
      if (w >= 2 && h >= 2) {
        HalveSizeSubsample(copy, nullptr);
        EXPECT_EQ(copy.Width(), w / 2);
      } else {
        EXPECT_THROW(HalveSizeSubsample(copy, nullptr), ELinearBitmap);
        EXPECT_THROW(HalveSize(copy, nullptr), ELinearBitmap);
        EXPECT_SAME_IMAGE(copy, source);
      }
    }
}

TEST(Resize, PlanesKeepTheirPaletteAndDestSize) {
  TLinearBitmap grey = RandomImage(12, 8, pf8bit, 2);
  grey.Palette()[0] = 7;  // not grey any more: still resized as one plane
  TLinearBitmap dest;
  ResizePlanes(grey, 6, 5, &dest);
  EXPECT_EQ(dest.Palette()[0], 7);
  EXPECT_SAME_IMAGE(dest, oracle::Bilinear(grey, 6, 5));
  // A given 24-bit Dest with sizes 0 keeps its own size.
  TLinearBitmap colour = RandomImage(12, 8, pf24bit, 2), target(5, 9, pf24bit);
  ResizePlanes(colour, 0, 0, &target);
  EXPECT_EQ(target.Width(), 5);
  EXPECT_EQ(target.Height(), 9);
  EXPECT_SAME_IMAGE(target, oracle::Bilinear(colour, 5, 9));
}

TEST(WienerResize, DoublesCutsAndResizes) {
  const TLinearBitmap grey = RandomImage(100, 80, pf8bit, 8, true);
  TLinearBitmap out;
  TLinearBitmap source(grey);
  WienerResize(source, 150, 120, &out, 4);
  EXPECT_EQ(out.Width(), 150);
  EXPECT_EQ(out.Height(), 120);
  EXPECT_SAME_IMAGE(source, grey);
  // Shrinking only goes through the dispatcher.
  TLinearBitmap smaller, want;
  WienerResize(source, 40, 30, &smaller, 6);
  ResizeBitmapTo(grey, want, 40, 30);
  EXPECT_SAME_IMAGE(smaller, want);
  // Colour: luminance enlarged, chroma through the dispatcher, in place.
  TLinearBitmap colour = RandomImage(30, 20, pf24bit, 8, true);
  WienerResize(colour, 70, 45, nullptr, 4);
  EXPECT_EQ(colour.Width(), 70);
  EXPECT_EQ(colour.PixelFormat(), pf24bit);
  TLinearBitmap palette = RandomImage(10, 10, pf8bit, 1);
  palette.Palette()[4] = 9;
  EXPECT_THROW_MSG(WienerResize(palette, 20, 20, nullptr, 4), ELinearBitmap, "Unsupported pixel format");
}
