#include <gtest/gtest.h>

#include <vector>

#include "FormLayout.h"
#include "ShortCuts.h"

namespace {

TEST(FormLayout, AnchorsKeepDistancesToTheirEdges) {
  // A 100 x 50 parent grows to 160 x 90; the control sits at (10, 20), 30 x 10.
  const TBounds origin{10, 20, 30, 10};
  struct Case {
    TAnchors Anchors;
    TBounds Expected;
  };
  const Case cases[] = {
      {akLeft | akTop, {10, 20, 30, 10}},
      {akLeft | akTop | akRight, {10, 20, 90, 10}},
      {akRight | akBottom, {70, 60, 30, 10}},
      {akLeft | akTop | akRight | akBottom, {10, 20, 90, 50}},
      {akTop, {25, 20, 30, 10}},  // neither side: the centre (25 of 100) goes to 40 of 160
  };
  for (const Case& c : cases) EXPECT_EQ(AnchorBounds(origin, c.Anchors, 100, 50, 160, 90), c.Expected) << int(c.Anchors);
  // Stretched controls never get a negative size when the parent shrinks below them.
  EXPECT_EQ(AnchorBounds(origin, akLeft | akRight, 100, 50, 20, 50).Width, 0);
}

TEST(FormLayout, AlignedControlsShareTheClientArea) {
  // A tool bar and a second top bar, a status bar, a side panel and the client area.
  std::vector<TAlignItem> items = {
      {TAlign::alClient, {0, 0, 5, 5}},  {TAlign::alTop, {0, 40, 10, 8}},
      {TAlign::alBottom, {0, 0, 10, 20}}, {TAlign::alTop, {0, 0, 10, 30}},
      {TAlign::alLeft, {0, 0, 50, 10}},  {TAlign::alNone, {3, 4, 5, 6}},
  };
  TBounds rest = AlignControls({0, 0, 400, 300}, items);
  EXPECT_EQ(items[3].Bounds, (TBounds{0, 0, 400, 30}));   // the higher top bar first
  EXPECT_EQ(items[1].Bounds, (TBounds{0, 30, 400, 8}));
  EXPECT_EQ(items[2].Bounds, (TBounds{0, 280, 400, 20}));
  EXPECT_EQ(items[4].Bounds, (TBounds{0, 38, 50, 242}));
  EXPECT_EQ(items[0].Bounds, (TBounds{50, 38, 350, 242}));
  EXPECT_EQ(items[5].Bounds, (TBounds{3, 4, 5, 6}));      // not aligned: untouched
  EXPECT_EQ(rest, (TBounds{50, 38, 350, 242}));

  // Too little room: sizes are cut, never negative.
  std::vector<TAlignItem> crowded = {{TAlign::alTop, {0, 0, 10, 30}}, {TAlign::alBottom, {0, 0, 10, 30}},
                                     {TAlign::alClient, {}}};
  AlignControls({0, 0, 100, 40}, crowded);
  EXPECT_EQ(crowded[0].Bounds.Height, 30);
  EXPECT_EQ(crowded[1].Bounds, (TBounds{0, 30, 100, 10}));
  EXPECT_EQ(crowded[2].Bounds.Height, 0);
}

TEST(ShortCuts, TextsRoundTripAndUnknownTextsGiveNone) {
  struct Case {
    const char* Text;
    TShortCut Value;
  };
  const Case cases[] = {
      {"Ctrl+O", MakeShortCut('O', scCtrl)},       {"F3", MakeShortCut(0x72, 0)},
      {"Shift+Ctrl+S", MakeShortCut('S', scShift | scCtrl)},
      {"Del", MakeShortCut(0x2E, 0)},              {"Alt+Enter", MakeShortCut(0x0D, scAlt)},
      {"Num +", MakeShortCut(0x6B, 0)},            {"Num 7", MakeShortCut(0x67, 0)},
      {"F24", MakeShortCut(0x87, 0)},              {"Ctrl+=", MakeShortCut(0xBB, scCtrl)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextToShortCut(c.Text), c.Value) << c.Text;
    EXPECT_EQ(ShortCutToText(c.Value), c.Text);
  }
  EXPECT_EQ(TextToShortCut("ctrl+shift+o"), MakeShortCut('O', scShift | scCtrl));
  for (const char* bad : {"", "Ctrl+", "Hyper+X", "F25", "OO", "Ctrl+Ctrl"}) EXPECT_EQ(TextToShortCut(bad), scNone) << bad;
  EXPECT_EQ(ShortCutToText(scNone), "");
  EXPECT_EQ(ShortCutToText(MakeShortCut(0xFF, scCtrl)), "");
}

}  // namespace
