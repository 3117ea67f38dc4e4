#include "ResizeRules.h"

#include <gtest/gtest.h>

#include <cmath>

#include "BitmapResize.h"
#include "Interpolation.h"
#include "../image/ImageTestUtil.h"

namespace {

struct TFields {
  int32_t W, H;
  double WP, HP;
};
TFields Of(const TResizeCoupling& c) { return {c.Width, c.Height, c.WidthPercent, c.HeightPercent}; }
void ExpectFields(const TResizeCoupling& c, TFields F) {
  EXPECT_EQ(c.Width, F.W);
  EXPECT_EQ(c.Height, F.H);
  EXPECT_NEAR(c.WidthPercent, F.WP, 1e-9);
  EXPECT_NEAR(c.HeightPercent, F.HP, 1e-9);
}

TEST(ResizeRules, FieldsFollowEachOther) {
  TResizeCoupling c(640, 480);
  ExpectFields(c, {640, 480, 100, 100});
  c.WidthChanged(320);
  ExpectFields(c, {320, 240, 50, 50});
  c.HeightPercentChanged(25);
  ExpectFields(c, {160, 120, 25, 25});

  // Percentages are those of the rounded pixels: 33.333 % of 100 gives 33 and 33 %.
  TResizeCoupling s(100, 100);
  s.WidthPercentChanged(33.333);
  EXPECT_EQ(s.Width, 33);
  EXPECT_EQ(s.Height, 33);
  EXPECT_NEAR(s.HeightPercent, 33, 1e-9);
  EXPECT_NEAR(s.WidthPercent, 33.333, 1e-9);  // the typed field keeps its value

  // Without the ratio only the typed dimension changes.
  TResizeCoupling f(640, 480);
  f.KeepAspect = false;
  f.WidthChanged(100);
  f.HeightPercentChanged(10);
  ExpectFields(f, {100, 48, 100.0 / 640 * 100, 10});
  // Halves round to even: 3 x 2 at 50 % is 1.5 x 1 -> 2 x 1.
  TResizeCoupling h(3, 2);
  h.KeepAspect = false;
  h.WidthPercentChanged(50);
  EXPECT_EQ(h.Width, 2);
  TResizeCoupling h2(5, 2);
  h2.KeepAspect = false;
  h2.WidthPercentChanged(50);
  EXPECT_EQ(h2.Width, 2);
}

// Percentages up to 1e9 of a 32767-pixel image overflow 32 bits before any clamp: the
// pixels are clamped in floating point first, and an empty image divides by nothing.
TEST(ResizeRules, ClampsBeforeRounding) {
  TResizeCoupling c(32767, 100);
  c.WidthPercentChanged(MaxResizePercent);
  EXPECT_EQ(c.Width, MaxResizePixels);
  EXPECT_EQ(c.Height, 100);  // 32767 / 327.67
  c.HeightPercentChanged(MaxResizePercent);
  EXPECT_EQ(c.Height, MaxResizePixels);
  EXPECT_EQ(c.Width, MaxResizePixels);
  EXPECT_LE(c.WidthPercent, MaxResizePercent);
  c.WidthPercentChanged(0);
  EXPECT_EQ(c.Width, MinResizePixels);
  EXPECT_EQ(c.Height, MinResizePixels);

  TResizeCoupling e(0, 0);
  EXPECT_EQ(e.AspectRatio, 1);
  e.WidthChanged(10);
  ExpectFields(e, {10, 10, 1000, 1000});
  EXPECT_EQ(ClampPixels(std::nan("")), MinResizePixels);
  EXPECT_EQ(ClampPixels(-1e300), MinResizePixels);
}

// Each method runs its routine of the image-processing library.
TEST(ResizeRules, MethodsRunTheirRoutine) {
  TLinearBitmap source = Pattern(12, 9, pf24bit, 5);
  auto expected = [&](int32_t m) {
    TLinearBitmap e = source;
    switch (m) {
      case rmBilinear: ResizeBitmap(e, 30, 20); break;
      case rmPixel: PixelResize(e, 30, 20); break;
      case rmWiener4: WienerResize(e, 30, 20, nullptr, 4); break;
      case rmWiener6: WienerResize(e, 30, 20, nullptr, 6); break;
      case rmSpline: ResampleResize(e, 30, 20, nullptr, SplineResample); break;
      case rmSinc: ResampleResize(e, 30, 20, nullptr, SincResample); break;
    }
    return e;
  };
  for (int32_t m = 0; m < ResizeMethodCount; ++m) {
    TLinearBitmap image = source;
    ASSERT_TRUE(ResizeWithMethod(image, m, 30, 20));
    EXPECT_TRUE(SameImage(image, expected(m))) << m;
  }
  TLinearBitmap image = source;
  EXPECT_FALSE(ResizeWithMethod(image, ResizeMethodCount, 30, 20));
  EXPECT_TRUE(SameImage(image, source));
  EXPECT_TRUE(EnlargeOnlyMethod(rmWiener4) && EnlargeOnlyMethod(rmWiener6) && !EnlargeOnlyMethod(rmSinc));

  TLinearBitmap dot(1, 1, pf24bit);
  dot.Bits()[0] = 9;
  TLinearBitmap pixel = dot;
  PixelResize(pixel, 3, 2);
  ASSERT_TRUE(ResizeWithMethod(dot, rmSinc, 3, 2));
  EXPECT_TRUE(SameImage(dot, pixel));
}

}  // namespace
