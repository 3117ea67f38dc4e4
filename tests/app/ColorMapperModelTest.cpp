#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ColorMapperModel.h"
#include "Exceptions.h"
#include "ExpressionEval.h"
#include "SymbolTable.h"
#include "../image/ImageTestUtil.h"

namespace {
std::vector<int> Range(const TColorMap& Map, int From, int To) {
  std::vector<int> v;
  for (int i = From; i <= To; ++i) v.push_back(Map[i]);
  return v;
}

std::vector<int> Xs(const TColorMapperModel& M) {
  std::vector<int> v;
  for (const TPoint& p : M.Points) v.push_back(p.X);
  return v;
}

TColorMapperModel CurveModel() {
  TColorMapperModel m;
  m.ResetPreset(mpDefineCurve);
  return m;
}

TColorMap GammaTwo() {
  TColorMap m;
  GammaMap(m, 2);
  return m;
}
}  // namespace

TEST(ColorMapperModel, SlidersRunUpwardsAndStayInRange) {
  TPresetLayout l;
  ASSERT_TRUE(PresetLayout(mpGamma, l));
  const TSliderSetup s = SliderSetup(l.Min1, l.Max1, l.Start1, l.Scale1, l.Ticks);
  EXPECT_EQ(s.Min, -5000);
  EXPECT_EQ(s.Max, -100);
  EXPECT_EQ(s.Position, -1000);
  EXPECT_EQ(s.Ticks, (std::vector<int32_t>{-1000, 0}));
  EXPECT_DOUBLE_EQ(static_cast<double>(SliderParam(-1500, 1000)), 1.5);
  // A formula field may hold 1e100; the position must not overflow.
  EXPECT_EQ(SliderPosition(-1e100L, 1), INT32_MAX);
  EXPECT_EQ(SliderPosition(1e100L, 1), INT32_MIN);
  EXPECT_FALSE(PresetLayout(MapperPresetCount, l));
}

TEST(ColorMapperModel, FreehandFillsTheLineBetweenDragPositions) {
  struct {
    int FromX, FromV, ToX, ToV;
    std::vector<int> Expected;  // levels min(From, To) .. max(From, To)
  } cases[] = {
      {10, 20, 20, 40, {20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40}},
      {100, 50, 90, 60, {60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50}},
      {30, 7, 30, 9, {9}},
  };
  for (const auto& c : cases) {
    TColorMapperModel m;
    m.MouseDown(c.FromX, 255 - c.FromV);
    m.MouseDrag(c.ToX, 255 - c.ToV);
    EXPECT_EQ(Range(m.CurrentMap(), std::min(c.FromX, c.ToX), std::max(c.FromX, c.ToX)), c.Expected) << c.FromX;
    EXPECT_TRUE(m.MouseUp());
  }
  // A press outside the panel is clamped like a drag.
  TColorMapperModel m;
  m.MouseDown(300, -20);
  EXPECT_EQ(m.CurrentMap()[255], 255);
  m.MouseDown(-5, 400);
  EXPECT_EQ(m.CurrentMap()[0], 0);
}

TEST(ColorMapperModel, CurvePointsInsertReorderAndKeepTheirEnds) {
  TColorMapperModel m = CurveModel();
  m.MouseDown(100, 255 - 100);  // far from every point: a sixth one
  EXPECT_EQ(Xs(m), (std::vector<int>{0, 63, 100, 127, 192, 255}));
  EXPECT_EQ(m.SelectedPoint, 2);
  EXPECT_EQ(m.CurrentMap()[100], 100);

  m.MouseDown(2, 255 - 2);  // the first point moves only vertically
  m.MouseDrag(50, 255 - 30);
  EXPECT_EQ(m.Points[0].X, 0);
  EXPECT_EQ(m.Points[0].Y, 30);
  EXPECT_EQ(m.CurrentMap()[0], 30);

  TColorMapperModel r = CurveModel();
  r.MouseDown(127, 255 - 127);
  EXPECT_TRUE(r.MoveCurvePoint(40, 80));  // past the second point
  EXPECT_EQ(Xs(r), (std::vector<int>{0, 40, 63, 192, 255}));
  EXPECT_EQ(r.SelectedPoint, 1);
  EXPECT_EQ(r.Points[2].Y, 63);
}

TEST(ColorMapperModel, DeleteKeepsFivePointsAndTheEnds) {
  TColorMapperModel m = CurveModel();
  EXPECT_FALSE(m.DeleteSelected());
  m.MouseDown(100, 255 - 100);
  m.SelectedPoint = 3;
  ASSERT_TRUE(m.DeleteSelected());
  EXPECT_EQ(Xs(m), (std::vector<int>{0, 63, 100, 192, 255}));
  EXPECT_EQ(m.SelectedPoint, 3);  // now the point that followed
  m.MouseDown(160, 0);
  m.SelectedPoint = 5;
  EXPECT_FALSE(m.DeleteSelected());
  m.SelectedPoint = 0;
  EXPECT_FALSE(m.DeleteSelected());
}

TEST(ColorMapperModel, BrightnessContrastPointsMoveWithoutTouchingTheFields) {
  TColorMapperModel m;
  m.ResetPreset(mpBrightnessContrast);
  TLevelHistogram h;
  ClearHistogram(h);
  TSymbolTable table;
  m.ComputeMap(h, "", table, false);
  ASSERT_EQ(m.Points.size(), 5u);
  m.SelectedPoint = 2;
  EXPECT_FALSE(m.MoveCurvePoint(120, 200));
  EXPECT_EQ(m.CurrentMap()[120], 200);
}

TEST(ColorMapperModel, SmoothUsesTheSmoothedLeftNeighbour) {
  TColorMap map;
  for (int i = 0; i < 256; ++i) map[i] = i < 128 ? 0 : 255;
  SmoothMap(map);
  EXPECT_EQ(Range(map, 126, 131), (std::vector<int>{0, 63, 207, 243, 252, 254}));
  EXPECT_EQ(map[254], 254);
  EXPECT_EQ(map[255], 255);
  EXPECT_EQ(map[0], 0);
}

TEST(ColorMapperModel, ExpressionMapsEveryLevel) {
  TSymbolTable table;
  DefineMapperSymbols(table);
  TLevelHistogram h;
  ClearHistogram(h);
  h.Counts[0] = h.Counts[255] = 50;
  h.Total = 100;
  TColorMap map;
  ExpressionMap(map, DefaultMapExpression, table, h, true);
  EXPECT_EQ(Range(map, 0, 254), std::vector<int>(255, 128));
  EXPECT_EQ(map[255], 255);
  // The symbols are back at the values under which the field checks its text.
  EXPECT_DOUBLE_EQ(static_cast<double>(Evaluate("x*100+hx*10+count", &table)), 62);

  for (bool normalize : {true, false}) {
    ExpressionMap(map, "2*x", table, h, normalize);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(map[i], std::min(255, 2 * i)) << i << normalize;
  }
  // A formula that replaces x, and one that fails at some levels.
  ExpressionMap(map, ":x=1;x*100", table, h, false);
  EXPECT_EQ(map[7], 100);
  ExpressionMap(map, "sqrt(x-4)+100", table, h, false);
  EXPECT_EQ(map[3], 0);
  EXPECT_EQ(map[4], 100);
  RemoveMapperSymbols(table);
  EXPECT_EQ(table.Find(std::string_view("x")), nullptr);
  RemoveMapperSymbols(table);  // twice is harmless
}

TEST(ColorMapperModel, ChannelMapsStartFromTheCombinedMap) {
  TColorMapperModel m;
  GammaMap(m.CurrentMap(), 2);
  m.SelectPlane(2, true, false);
  EXPECT_EQ(m.Maps[1], GammaTwo());
  EXPECT_EQ(m.Maps[3], GammaTwo());
  EXPECT_EQ(&m.CurrentMap(), &m.Maps[1]);
  m.SelectPlane(2, false, true);  // luminance: only the red byte is mapped
  EXPECT_EQ(m.Maps[1], GammaTwo());
  TColorMap identity;
  IdentityMap(identity);
  EXPECT_EQ(m.Maps[2], identity);
}

TEST(MapperImage, PreviewCommitAndRestore) {
  const TLinearBitmap original = Pattern(7, 5, pf24bit);
  TLinearBitmap image(original);
  std::array<TColorMap, 4> maps;
  maps[0] = GammaTwo();
  TMapperImage mi;
  mi.Attach(image);
  mi.Apply(maps, PlaneAll);
  mi.Apply(maps, PlaneAll);  // again from the committed pixels
  TLinearBitmap once(original);
  ApplyMap(maps[0], once, PlaneAll);
  EXPECT_TRUE(SameImage(image, once));
  EXPECT_TRUE(mi.Restore());
  EXPECT_TRUE(SameImage(image, original));

  mi.Apply(maps, PlaneAll);
  mi.Commit();  // Apply: the next preview works on top of it
  mi.Apply(maps, PlaneAll);
  TLinearBitmap twice(once);
  ApplyMap(maps[0], twice, PlaneAll);
  EXPECT_TRUE(SameImage(image, twice));
  mi.Detach();
  EXPECT_TRUE(SameImage(image, once));
}

TEST(MapperImage, LuminanceModeRestoresTheRealImageOnEveryExit) {
  const TLinearBitmap original = Pattern(6, 4, pf24bit, 9);
  TLinearBitmap image(original);
  TColorMapperModel m;
  m.SelectPlane(2, true, true);
  GammaMap(m.CurrentMap(), 2);
  for (int exit = 0; exit < 2; ++exit) {
    TMapperImage mi;
    mi.Attach(image);
    mi.EnterLuminance();
    mi.Apply(m.Maps, m.Plane);
    EXPECT_FALSE(SameImage(image, original));
    TLevelHistogram h;
    mi.CommittedHistogram(h, 2);  // luminance of the committed pixels
    EXPECT_EQ(h.Total, 24u);
    if (exit == 0) mi.LeaveLuminance();  // another plane chosen
    else mi.Detach();                    // the window closed
    EXPECT_TRUE(SameImage(image, original)) << exit;
  }
}

TEST(MapperImage, EightBitImagesMapEveryByteAndSixteenBitOnesAreRefused) {
  const TLinearBitmap original = Pattern(5, 3, pf8bit);
  TLinearBitmap image(original);
  std::array<TColorMap, 4> maps;
  for (auto& map : maps) IdentityMap(map);
  maps[0] = GammaTwo();
  TMapperImage mi;
  mi.Attach(image);
  mi.Apply(maps, 1);
  TLinearBitmap expected(original);
  ApplyMap(maps[0], expected, PlaneAll);
  EXPECT_TRUE(SameImage(image, expected));
  mi.Detach();

  TLinearBitmap grey16(3, 3, pf16bit);
  EXPECT_THROW(mi.Attach(grey16), ELinearBitmap);
  EXPECT_FALSE(mi.Attached());
}
