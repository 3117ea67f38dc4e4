#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "BitmapResize.h"
#include "BitmapRotate.h"
#include "ImageTestUtil.h"
#include "ResampleOracle.h"
#include "TestUtil.h"

namespace {
constexpr double Pi = std::numbers::pi;

TLinearBitmap Noise(int32_t W, int32_t H, TPixelFormat Format, uint32_t Seed) {
  std::mt19937 rng(Seed);
  TLinearBitmap b(W, H, Format);
  for (int32_t i = 0; i < b.Size(); ++i) b.Bits()[i] = uint8_t(rng());
  return b;
}

// A 3 x 2 8-bit image with rows (a, b, c) and (d, e, f).
TLinearBitmap Letters() {
  TLinearBitmap b(3, 2, pf8bit);
  std::memcpy(b.Bits(), "abcdef", 6);
  return b;
}

std::string Rows(const TLinearBitmap& B) {
  std::string s;
  for (int32_t y = 0; y < B.Height(); ++y) {
    if (y) s += '/';
    s.append(reinterpret_cast<const char*>(B.ScanLine(y)), size_t(B.Width()));
  }
  return s;
}
}  // namespace

TEST(Rotate, RightAngleTurnsMirrorAndFlip) {
  struct TCase {
    void (*Op)(TLinearBitmap&);
    const char* Want;
  } cases[] = {
      {Rotate90, "cf/be/ad"}, {Rotate270, "da/eb/fc"}, {Rotate180, "fed/cba"},
      {MirrorHorizontal, "cba/fed"}, {FlipVertical, "def/abc"},
  };
  for (const TCase& c : cases) {
    TLinearBitmap b = Letters();
    b.Palette()[4] = 9;  // the palette goes along
    c.Op(b);
    EXPECT_EQ(Rows(b), c.Want);
    EXPECT_EQ(b.Palette()[4], 9);
  }
  // Whole pixels of every format, and a one-pixel-wide image stays as it is.
  for (TPixelFormat f : {pf16bit, pf24bit, pf32bit}) {
    const TLinearBitmap source = Noise(5, 3, f, 1);
    TLinearBitmap b(source);
    Rotate90(b);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(std::memcmp(b.PixelAddress(1, 4), source.PixelAddress(0, 1), size_t(source.PixelSize())), 0);
    Rotate270(b);
    EXPECT_TRUE(SameImage(b, source));
  }
  TLinearBitmap column = Noise(1, 6, pf24bit, 2);
  const TLinearBitmap before(column);
  MirrorHorizontal(column);
  EXPECT_TRUE(SameImage(column, before));
}

TEST(Rotate, AnglesAreReducedAndRightAnglesAreExact) {
  const TLinearBitmap source = Noise(7, 4, pf24bit, 3);
  struct TCase {
    double Angle;
    void (*Same)(TLinearBitmap&);
  } cases[] = {
      {2 * Pi + 0.00005, nullptr}, {0, nullptr}, {-Pi / 2, Rotate270}, {3 * Pi, Rotate180},
      {Pi / 2, Rotate90},          {-3 * Pi / 2, Rotate90},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Angle);
    TLinearBitmap b(source), want(source);
    RotateBitmap(b, 0xFFFFFF, c.Angle);
    if (c.Same) c.Same(want);
    EXPECT_TRUE(SameImage(b, want));
  }
}

TEST(Rotate, AnyAngleGrowsTheImageAndFillsTheCorners) {
  TLinearBitmap b(100, 100, pf24bit);
  b.FillColor(RGBColor(10, 20, 30));
  RotateBitmap(b, RGBColor(200, 100, 50), Pi / 4);
  // Worked at Round(49.5 * sqrt 2 * 4) = 280, then halved.
  EXPECT_EQ(b.Width(), 140);
  EXPECT_EQ(b.Height(), 140);
  for (auto [x, y] : {std::pair{0, 0}, {139, 0}, {0, 139}, {139, 139}}) EXPECT_EQ(ColorAt(b, x, y), 0xC86432u);
  EXPECT_EQ(ColorAt(b, 70, 70), 0x0A141Eu);

  // Palette images: nearest pixel, their palette kept, the corners the grey index.
  TLinearBitmap p = Noise(40, 30, pf8bit, 4);
  p.Palette()[0] = 1;
  TLinearBitmap palette(p);
  RotateBitmap(p, RGBColor(60, 90, 120), Pi / 6);
  EXPECT_EQ(std::memcmp(p.Palette(), palette.Palette(), PaletteSize), 0);
  EXPECT_EQ(p.ScanLine(0)[0], ColorGrayLevel(RGBColor(60, 90, 120)));

  // The nearest-pixel rotation itself: angle 0 at factor 1 copies every pixel.
  TLinearBitmap q = Noise(5, 4, pf24bit, 5), dest(5, 4, pf24bit);
  RotateInto(q, dest, 1, 0);
  EXPECT_TRUE(SameImage(dest, q));

  // A one-pixel image has no work size: refused, unchanged.
  TLinearBitmap dot = Noise(1, 1, pf24bit, 6);
  const TLinearBitmap dotBefore(dot);
  EXPECT_THROW_MSG(RotateBitmap(dot, 0, 0.3), ELinearBitmap, "Invalid bitmap size");
  EXPECT_TRUE(SameImage(dot, dotBefore));
  // Thin images either rotate or, when the halved work size has a side of 0, are refused.
  for (auto [w, h] : {std::pair{1, 9}, {9, 1}, {2, 1}, {1, 2}})
    for (TPixelFormat f : {pf8bit, pf24bit}) {
      TLinearBitmap thin = Noise(w, h, f, 7);
      const TLinearBitmap thinBefore(thin);
      try {
        RotateBitmap(thin, 0, 0.5);
        EXPECT_TRUE(thin.Allocated());
      } catch (const ELinearBitmap&) {
        EXPECT_TRUE(SameImage(thin, thinBefore));
      }
    }
}

TEST(Rotate, SmoothRotationIsTheHalvedDoubleSizeRotation) {
  // The work image at twice the size, rotated by nearest pixel and halved, as the rotation
  // is defined; the routine itself never holds that image.
  for (TPixelFormat f : {pf8bit, pf24bit})
    for (double angle : {0.3, 2.0, 4.4, -0.7})
      for (auto [w, h] : {std::pair{31, 20}, {20, 31}, {3, 2}}) {
        const TLinearBitmap source = Noise(w, h, f, uint32_t(w + angle * 10));
        TLinearBitmap b(source);
        RotateBitmap(b, RGBColor(9, 80, 200), angle);
        double a = std::fmod(angle, 2 * Pi);
        if (a < 0) a += 2 * Pi;
        const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
        int32_t mx = 0, my = 0;
        for (int32_t x : {0, w - 1})
          for (int32_t y : {0, h - 1}) {
            mx = std::max(mx, std::abs(int32_t(std::nearbyint(((x - cx) * std::cos(a) - (y - cy) * std::sin(a)) * 4))));
            my = std::max(my, std::abs(int32_t(std::nearbyint(((x - cx) * std::sin(a) + (y - cy) * std::cos(a)) * 4))));
          }
        TLinearBitmap work(mx, my, f);
        work.FillColor(RGBColor(9, 80, 200));
        RotateInto(source, work, 2, a);
        HalveSize(work);
        EXPECT_TRUE(SameImage(b, work)) << angle << " " << w << "x" << h;
      }
}

TEST(Transform, MatchesTheReferenceAndReportsItsOffset) {
  struct TCase {
    TTransform3x3 Matrix;
    bool Crop;
  } cases[] = {
      {MakeTransform(0, 1, 1, 0, 0), false},
      {MakeTransform(0.3, 1.1, 0.9, 5.5, -3.25), false},
      {MakeTransform(-1.2, 0.7, 0.7, 0, 0), true},
      {MakeTransform(10 * Pi / 180, 1, 1, 0, 0), true},
      {{1.1, 0.05, 2, 0.02, 0.9, -1, 0.0004, 0.0002, 1}, false},
  };
  for (TPixelFormat f : {pf8bit, pf24bit})
    for (const TCase& c : cases) {
      const TLinearBitmap source = Noise(41, 27, f, 8);
      TLinearBitmap dest;
      TPoint offset{-99, -99};
      TLinearBitmap copy(source);
      TransformBitmap(copy, &dest, c.Matrix, c.Crop, RGBColor(1, 2, 3), offset);
      EXPECT_TRUE(SameImage(copy, source));
      // The bounds again, from the corners.
      std::vector<double> xs, ys;
      for (auto [x, y] : {std::pair{0, 0}, {0, 26}, {40, 26}, {40, 0}}) {
        const TFloatPoint p = TransformPoint(c.Matrix, x, y);
        xs.push_back(p.X);
        ys.push_back(p.Y);
      }
      std::sort(xs.begin(), xs.end());
      std::sort(ys.begin(), ys.end());
      const int k = c.Crop ? 1 : 0;
      TTransform3x3 inverse = c.Matrix;
      Invert3x3(inverse);
      const TLinearBitmap want = oracle::Transform(source, inverse, int32_t(std::lround(xs[3 - k] - xs[k] + 1)),
                                                   int32_t(std::lround(ys[3 - k] - ys[k] + 1)), xs[k], ys[k],
                                                   RGBColor(1, 2, 3));
      EXPECT_TRUE(SameImage(dest, want));
      EXPECT_EQ(offset.X, int32_t(std::lround(xs[k])));
      EXPECT_EQ(offset.Y, int32_t(std::lround(ys[k])));
      // In place gives the same.
      TransformBitmap(copy, nullptr, c.Matrix, c.Crop, RGBColor(1, 2, 3), offset);
      EXPECT_TRUE(SameImage(copy, want));
    }
  // The identity without Crop is a copy at offset (0, 0).
  const TLinearBitmap source = Noise(9, 5, pf24bit, 1);
  TLinearBitmap b(source);
  TPoint offset{5, 5};
  TransformBitmap(b, nullptr, MakeTransform(0, 1, 1, 0, 0), false, 0, offset);
  EXPECT_TRUE(SameImage(b, source));
  EXPECT_EQ(offset.X, 0);
  EXPECT_EQ(offset.Y, 0);
}

TEST(Transform, RefusesOversizedAndNonFiniteResults) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const TTransform3x3 matrices[] = {
      MakeTransform(0, 10, 10, 0, 0),  // 700 wide becomes 6991
      {nan, 0, 0, 0, 1, 0, 0, 0, 1},
      {1, 0, inf, 0, 1, 0, 0, 0, 1},
  };
  for (const TTransform3x3& m : matrices) {
    TLinearBitmap b = Noise(700, 3, pf24bit, 2);
    const TLinearBitmap before(b);
    TPoint offset{};
    EXPECT_THROW_MSG(TransformBitmap(b, nullptr, m, false, 0, offset), Exception, "Invalid transformation");
    EXPECT_TRUE(SameImage(b, before));
  }
  TLinearBitmap palette = Noise(5, 5, pf8bit, 3);
  palette.Palette()[0] = 1;
  TPoint offset{};
  EXPECT_THROW_MSG(TransformBitmap(palette, nullptr, MakeTransform(0.1, 1, 1, 0, 0), false, 0, offset), ELinearBitmap,
                   "Unsupported pixel format");
  // One-row and one-column images.
  for (auto [w, h] : {std::pair{1, 1}, {1, 5}, {5, 1}}) {
    TLinearBitmap thin = Noise(w, h, pf24bit, 4);
    TransformBitmap(thin, nullptr, MakeTransform(0.4, 1.5, 1.5, 0, 0), false, 0, offset);
    EXPECT_TRUE(thin.Allocated());
  }
}
