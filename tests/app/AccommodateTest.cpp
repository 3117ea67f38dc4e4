#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "Accommodate.h"
#include "AnimationTest.h"
#include "BitmapRotate.h"
#include "ResStrings.h"
#include "TestData.h"
#include "TestUtil.h"

namespace {

class AccommodateTest : public TAnimationTest {};

// Pixel (x, y) holds (x, y, Tag) in its three bytes, so a moved pixel tells where it came from.
TLinearBitmap Numbered(int32_t W, int32_t H, uint8_t Tag) {
  TLinearBitmap b(W, H, pf24bit);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      uint8_t* p = b.PixelAddress(x, y);
      p[0] = uint8_t(x);
      p[1] = uint8_t(y);
      p[2] = Tag;
    }
  return b;
}

TLinearBitmap Photo(int32_t W, int32_t H, uint32_t Seed) {
  TLinearBitmap b(W, H, pf24bit);
  const std::vector<uint8_t> v = PhotoBytes(W, H, Seed);
  std::memcpy(b.Bits(), v.data(), v.size());
  return b;
}

std::vector<uint8_t> Pixel(const TLinearBitmap& b, int32_t x, int32_t y) {
  const uint8_t* p = b.PixelAddress(x, y);
  return {p[0], p[1], p[2]};
}

TEST(ScaleEntry, ReadsTheFirstCommaAsPointAndRefusesWhatCannotBeApplied) {
  struct TCase {
    const char* Text;
    TScaleEntry Result;
    double Percent;
    int32_t W, H;
  };
  const TCase Cases[] = {
      {"50,5", TScaleEntry::Valid, 50.5, 323, 242},  // 640 x 0.505 = 323.2, 480 x 0.505 = 242.4
      {"100", TScaleEntry::Valid, 100, 640, 480},
      {" 200.0 ", TScaleEntry::Valid, 200, 1280, 960},
      {"0,1", TScaleEntry::Invalid, 0, 0, 0},  // too small: 480 x 0.001 = 0.48 rounds to 0
      {"0", TScaleEntry::Invalid, 0, 0, 0},
      {"-3", TScaleEntry::Invalid, 0, 0, 0},
      {"abc", TScaleEntry::Invalid, 0, 0, 0},
      {"", TScaleEntry::Invalid, 0, 0, 0},
      {"1,5,0", TScaleEntry::Invalid, 0, 0, 0},
      {"inf", TScaleEntry::Invalid, 0, 0, 0},
      {"nan", TScaleEntry::Invalid, 0, 0, 0},
      {"10000", TScaleEntry::TooLarge, 10000, 64000, 48000},
      {"1e300", TScaleEntry::TooLarge, 1e300, 2147483647, 2147483647},
  };
  for (const TCase& c : Cases) {
    SCOPED_TRACE(c.Text);
    const TScaleCheck r = CheckScaleEntry(c.Text, 640, 480, 3);
    EXPECT_EQ(r.Result, c.Result);
    if (c.Result == TScaleEntry::Invalid) continue;
    EXPECT_DOUBLE_EQ(r.Percent, c.Percent);
    EXPECT_EQ(r.Width, c.W);
    EXPECT_EQ(r.Height, c.H);
  }
  // Halves go to the even neighbour: 5 x 50 % = 2.5 -> 2, 7 x 50 % = 3.5 -> 4.
  const TScaleCheck h = CheckScaleEntry("50", 5, 7, 1);
  EXPECT_EQ(h.Width, 2);
  EXPECT_EQ(h.Height, 4);
  // The limit depends on the bytes a pixel takes: 30000 x 30000 fits at 1 byte, not at 3.
  EXPECT_EQ(CheckScaleEntry("100", 30000, 30000, 1).Result, TScaleEntry::Valid);
  EXPECT_EQ(CheckScaleEntry("100", 30000, 30000, 3).Result, TScaleEntry::TooLarge);
}

TEST(AccommodatePlan, CropAndShiftInAnyCornerOrder) {
  for (auto [x1, y1, x2, y2] : {std::array{10, 5, 50, 40}, std::array{50, 40, 10, 5}, std::array{10, 40, 50, 5}}) {
    const TAccommodatePlan p = PlanAccommodate(x1, y1, x2, y2, -20, 0, 100);
    EXPECT_EQ(p.Width, 41);
    EXPECT_EQ(p.Height, 36);
    EXPECT_EQ(p.BaseDX, -10);
    EXPECT_EQ(p.BaseDY, -5);
    EXPECT_EQ(p.MovedDX, 10);
    EXPECT_EQ(p.MovedDY, -5);
    EXPECT_EQ(p.Scale, 1);
  }
}

TEST_F(AccommodateTest, OkCropsBothImagesAndMovesTheMarkers) {
  for (double Percent : {100.0, 200.0}) {
    SCOPED_TRACE(Percent);
    Anim.PointCount = 0;
    Add(20, 30, 7, 9);
    TLinearBitmap Base = Numbered(80, 60, 1), Moved = Numbered(80, 60, 2);
    ApplyAccommodate(PlanAccommodate(10, 5, 50, 40, -20, 0, Percent), Anim, Base, 2, Moved, 1);
    EXPECT_EQ(Base.Width(), 41);
    EXPECT_EQ(Base.Height(), 36);
    EXPECT_EQ(Moved.Width(), 41);
    EXPECT_EQ(Moved.Height(), 36);
    // Base pixel (10, 5) is the new (0, 0); moved pixel (x, y) lies under base (x + 20, y).
    EXPECT_EQ(Pixel(Base, 0, 0), (std::vector<uint8_t>{10, 5, 1}));
    EXPECT_EQ(Pixel(Moved, 10, 0), (std::vector<uint8_t>{0, 5, 2}));
    EXPECT_EQ(Pixel(Moved, 9, 0), (std::vector<uint8_t>{0, 0, 0}));  // black fill
    const int32_t k = int32_t(Percent / 100);
    // Image 2 is the base (-10, -5); image 1 was scaled first, then moved (+10, -5).
    EXPECT_EQ(Pairs()[0], (TPointPair{20 * k + 10, 30 * k - 5, -3, 4}));
  }
}

TEST_F(AccommodateTest, TranslationIsFoundAndTheCanvasIsTheUnionOrTheOverlap) {
  for (bool Crop : {false, true}) {
    SCOPED_TRACE(Crop);
    Anim.PointCount = 0;
    for (auto [x, y] : {std::pair{3, 4}, std::pair{30, 7}, std::pair{12, 35}, std::pair{45, 38}}) Add(x, y, x + 10, y);
    const std::vector<TPointPair> Before = Pairs();
    TLinearBitmap Active = Numbered(50, 40, 1), Other = Numbered(50, 40, 2);
    const TAutoWarpOptions Options{false, false, Crop};
    const TAutoWarpFit Fit = FitAutoWarp(Anim, Options);
    EXPECT_EQ(Fit.TX, 10);
    EXPECT_EQ(Fit.TY, 0);
    EXPECT_EQ(Fit.Scale, 1);
    EXPECT_EQ(Fit.Angle, 0);
    ApplyAutoWarp(Fit, Options, Anim, Active, Other);
    EXPECT_EQ(Active.Width(), Crop ? 40 : 60);
    EXPECT_EQ(Other.Width(), Active.Width());
    EXPECT_EQ(Active.Height(), 40);
    EXPECT_EQ(Other.Height(), 40);
    for (size_t i = 0; i < Before.size(); ++i) {
      const TPointPair p = Pairs()[i];
      EXPECT_EQ(p.X1, p.X2);  // the markers of each pair coincide
      EXPECT_EQ(p.Y1, p.Y2);
      EXPECT_EQ(p.X1, Before[i].X1 + (Crop ? 0 : 10));
    }
    if (Crop) {
      EXPECT_EQ(Pixel(Active, 0, 3), (std::vector<uint8_t>{0, 3, 1}));
      EXPECT_EQ(Pixel(Other, 0, 3), (std::vector<uint8_t>{10, 3, 2}));
    } else {
      EXPECT_EQ(Pixel(Active, 10, 3), (std::vector<uint8_t>{0, 3, 1}));
      EXPECT_EQ(Pixel(Other, 0, 3), (std::vector<uint8_t>{0, 3, 2}));
      EXPECT_EQ(Pixel(Other, 55, 3), Pixel(Other, 59, 0));  // beyond the other image: one background
    }
  }
}

TEST_F(AccommodateTest, RotationAndScaleOfAPhotoAreRecoveredWithinAPixel) {
  const double Angle = 0.2, Scale = 1.3;
  TLinearBitmap Active = Photo(120, 90, 7), Other;
  const TTransform3x3 M = MakeTransform(Angle, Scale, Scale, 0, 0);
  TPoint Shift;
  TransformBitmap(Active, &Other, M, true, 0, Shift);
  for (auto [x, y] : {std::pair{30, 25}, std::pair{90, 20}, std::pair{40, 70}, std::pair{85, 65}, std::pair{60, 45}}) {
    const TFloatPoint q = TransformPoint(M, x, y);
    Add(x, y, int32_t(std::lround(q.X - Shift.X)), int32_t(std::lround(q.Y - Shift.Y)));
  }
  const TAutoWarpOptions Options{true, true, true};
  const TAutoWarpFit Fit = FitAutoWarp(Anim, Options);
  EXPECT_NEAR(Fit.Angle, Angle, 0.01);
  EXPECT_NEAR(Fit.Scale, Scale, 0.01);
  ApplyAutoWarp(Fit, Options, Anim, Active, Other);
  ASSERT_EQ(Active.Width(), Other.Width());
  ASSERT_EQ(Active.Height(), Other.Height());
  double Diff = 0;
  int Count = 0;
  for (const TPointPair& p : Pairs()) {
    EXPECT_LE(std::abs(p.X1 - p.X2), 1);
    EXPECT_LE(std::abs(p.Y1 - p.Y2), 1);
    // The pictures agree around each marker, not only the markers.
    ASSERT_TRUE(p.X2 >= 3 && p.Y2 >= 3 && p.X2 + 3 < Other.Width() && p.Y2 + 3 < Other.Height());
    for (int32_t dy = -3; dy <= 3; ++dy)
      for (int32_t dx = -3; dx <= 3; ++dx)
        for (int c = 0; c < 3; ++c, ++Count)
          Diff += std::abs(Pixel(Active, p.X2 + dx, p.Y2 + dy)[c] - Pixel(Other, p.X2 + dx, p.Y2 + dy)[c]);
  }
  EXPECT_LT(Diff / Count, 12);
}

TEST_F(AccommodateTest, ImagesThatCannotOverlapAreRefusedAndLeftAsTheyWere) {
  TLinearBitmap Active(40, 30, pf8bit), Other = Numbered(40, 30, 2);
  Active.Palette()[3] = 200;  // not grey: would be converted to 24 bits
  Active.Fill(5);
  // Markers far outside the other image: the fitted shift puts the images apart.
  for (auto [x, y] : {std::pair{1, 1}, std::pair{30, 1}, std::pair{1, 25}, std::pair{30, 25}}) Add(x, y, x + 500, y);
  const std::vector<TPointPair> Before = Pairs();
  const TAutoWarpOptions Options{false, false, true};
  const TAutoWarpFit Fit = FitAutoWarp(Anim, Options);
  EXPECT_THROW_MSG(ApplyAutoWarp(Fit, Options, Anim, Active, Other), EAnimationError, LoadResString(SNoOverlap));
  EXPECT_EQ(Active.PixelFormat(), pf8bit);
  EXPECT_EQ(Active.Width(), 40);
  EXPECT_EQ(Other.Width(), 40);
  EXPECT_EQ(Pixel(Other, 7, 3), (std::vector<uint8_t>{7, 3, 2}));
  EXPECT_EQ(Pairs(), Before);
  // A scale that is not usable is refused the same way.
  for (double Bad : {0.0, 1e-9, double(NAN), double(INFINITY)}) {
    EXPECT_THROW(ApplyAutoWarp({0, 0, Bad, 0}, Options, Anim, Active, Other), EAnimationError);
    EXPECT_EQ(Pairs(), Before);
  }
}

TEST_F(AccommodateTest, MovedMarkersRoundHalvesToEven) {
  Add(10, 0, 10, 0);
  Add(11, 0, 11, 0);
  TLinearBitmap Active = Numbered(20, 10, 1), Other = Numbered(20, 10, 2);
  ApplyAutoWarp({0.5, 0, 1, 0}, {false, false, false}, Anim, Active, Other);
  EXPECT_EQ(Pairs()[0].X1, 10);  // 10.5
  EXPECT_EQ(Pairs()[1].X1, 12);  // 11.5
}

TEST_F(AccommodateTest, CostIsInfiniteWhenItCannotBeComputed) {
  Add(0, 0, 1, 1);
  Add(2000000000, 0, 0, 0);
  const double Finite[] = {0, 0, 1};
  EXPECT_DOUBLE_EQ(double(AutoWarpCost(Anim, {true, false, true}, Finite)), 4e18 + 2);
  const double Huge[] = {0, 0, 1e300};
  EXPECT_EQ(AutoWarpCost(Anim, {true, false, true}, Huge), INFINITY);
  const double NaN[] = {std::nan(""), 0};
  EXPECT_EQ(AutoWarpCost(Anim, {false, false, true}, NaN), INFINITY);
}

}  // namespace

namespace {

TEST(AccommodateView, OverlayMixesOnlyWhereTheOtherImageLies) {
  TLinearBitmap Base = Numbered(6, 4, 100), Moved = Numbered(5, 5, 200);
  TLinearBitmap View;
  MakeOverlay(Base, Moved, -2, 1, View);  // moved pixel (x - 2, y + 1) over base (x, y)
  EXPECT_EQ(Pixel(View, 1, 0), Pixel(Base, 1, 0));  // x - 2 < 0
  EXPECT_EQ(Pixel(View, 2, 0), (std::vector<uint8_t>{(2 + 0) / 2, (0 + 1) / 2, (100 + 200) / 2}));
  EXPECT_EQ(Pixel(View, 5, 3), (std::vector<uint8_t>{(5 + 3) / 2, (3 + 4) / 2, 150}));
  MakeOverlay(Base, Moved, 100, 0, View);  // nothing over the base
  EXPECT_EQ(Pixel(View, 0, 0), Pixel(Base, 0, 0));
  // The shift keeps at least one column over each other.
  EXPECT_EQ(ClampShift(-20, 80, 60), -20);
  EXPECT_EQ(ClampShift(-500, 80, 60), -79);
  EXPECT_EQ(ClampShift(500, 80, 60), 59);
}

}  // namespace
