#include <gtest/gtest.h>

#include <vector>

#include "StyleForm.h"

namespace {

TEST(StyleForm, BlendColorsAndBrightness) {
  struct Case {
    TRGB A, B;
    int32_t Pos, Max;
    TRGB Expected;
  };
  const Case cases[] = {
      {0xC0C0C0, 0x000000, 1, 2, 0x606060},   // the face's dark shade
      {0x112233, 0xAABBCC, 0, 17, 0xAABBCC},  // Pos 0 gives B (the caption's top row)
      {0x112233, 0xAABBCC, 17, 17, 0x112233}, // Pos = Max gives A (its bottom row)
      {0x000001, 0x000000, 1, 2, 0x000000},   // integer division rounds down
      {0xFF0000FF, 0x7F00FF00, 1, 2, 0x007F7F},  // top bytes are dropped
      {0x123456, 0x654321, 3, 0, 0x123456},   // no range: A
  };
  for (const Case& c : cases) EXPECT_EQ(BlendColors(c.A, c.B, c.Pos, c.Max), c.Expected) << c.Pos << "/" << c.Max;
  EXPECT_EQ(ColorBrightness(0x102030), 2 * 0x30 + 3 * 0x20 + 0x10);
}

TEST(StyleForm, CustomCaptionsCompareVersionsAsPairs) {
  struct Case {
    bool Current;
    int32_t Major, Minor, CaptionHeight, Depth;
    bool Expected;
  };
  const Case cases[] = {
      {true, 5, 1, 21, 32, false}, {true, 6, 0, 21, 32, false},  // 6.0 counts as later than 5.1
      {true, 10, 0, 23, 32, false}, {true, 5, 0, 21, 32, true},
      {true, 6, 1, 19, 32, true},  // the caption under Wine: 19 pixels
      {true, 6, 1, 19, 4, false},  {true, 4, 9, 30, 8, true},
      {false, 4, 0, 18, 32, false},  // once off, it stays off
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckCustomCaptions(c.Current, c.Major, c.Minor, c.CaptionHeight, c.Depth), c.Expected)
        << c.Major << "." << c.Minor << " height " << c.CaptionHeight << " depth " << c.Depth;
}

TEST(StyleForm, CaptionRectAndTabWidth) {
  TCaptionRectInput in;
  in.WindowWidth = 300;
  in.WindowHeight = 200;
  in.SizeFrameX = in.SizeFrameY = 4;
  in.FixedFrameX = in.FixedFrameY = 3;
  in.CaptionHeight = 19;
  in.SmallCaptionHeight = 16;
  EXPECT_EQ(CaptionRect(in), (TEdges{4, 4, 296, 22}));
  in.Minimized = true;  // a minimised window has the fixed frame
  EXPECT_EQ(CaptionRect(in), (TEdges{3, 3, 297, 21}));
  in.Minimized = false;
  in.Style = TFormBorderStyle::bsToolWindow;
  EXPECT_EQ(CaptionRect(in), (TEdges{3, 3, 297, 18}));
  in.Style = TFormBorderStyle::bsNone;
  EXPECT_EQ(CaptionRect(in), TEdges{});

  EXPECT_EQ(CaptionTabWidth(10, false, 300, 308), 100);      // a short text still gets a third
  EXPECT_EQ(CaptionTabWidth(150, true, 300, 308), 190);      // 150 + 21 + 19
  EXPECT_EQ(CaptionTabWidth(219, false, 300, 308), 240);     // exactly W - 60
  EXPECT_EQ(CaptionTabWidth(220, false, 300, 308), 308);     // too long: the whole window
}

TEST(StyleForm, CaptionBackgroundHasGradientStaircaseAndBlocks) {
  const int32_t W = 200, H = 18, T = 50;
  const TCaptionColors c{0xF0D0B0, 0x402010, 0xC0C0C0, 0x606060};
  std::vector<TRGB> px(W * H, 0xDEADBE);
  RenderCaptionBackground(px, W, H, T, c);
  auto at = [&](int x, int y) { return px[y * W + x]; };
  for (int y = 0; y < H; ++y) {
    EXPECT_EQ(at(0, y), BlendColors(c.Dark, c.Light, y, H - 1)) << y;
    EXPECT_EQ(at(W - 1, y), BlendColors(c.FaceDark, c.Face, y, H - 1)) << y;
  }
  EXPECT_EQ(at(0, 0), c.Light);
  EXPECT_EQ(at(0, H - 1), c.Dark);
  // Step 5, so the lowest step spans rows 13..17 with its riser at x = H + T - 1 = 67.
  EXPECT_EQ(at(66, 15), BlendColors(c.Dark, c.Light, 15, H - 1));
  EXPECT_EQ(at(67, 15), c.Dark);
  EXPECT_EQ(at(68, 15), BlendColors(c.FaceDark, c.Face, 15, H - 1));
  EXPECT_EQ(at(62, 13), c.Light);  // the tread, x = 62 .. 66
  EXPECT_EQ(at(66, 13), c.Light);
  EXPECT_EQ(at(61, 12), BlendColors(c.Dark, c.Light, 12, H - 1));
  // The next step up: riser at 62, rows 8..12.
  EXPECT_EQ(at(62, 10), c.Dark);
  EXPECT_EQ(at(63, 10), BlendColors(c.FaceDark, c.Face, 10, H - 1));
  // Two raised blocks trail the lowest step, one the others.
  for (int bx : {73, 83}) {
    EXPECT_EQ(at(bx, 13), c.Light);
    EXPECT_EQ(at(bx + 4, 17), c.Dark);
    EXPECT_EQ(at(bx + 2, 15), BlendColors(c.Dark, c.Light, 15, H - 1));
  }
  EXPECT_EQ(at(68, 8), c.Light);      // the block of the second step at x = 63 + 5
  EXPECT_EQ(at(78, 8), BlendColors(c.FaceDark, c.Face, 8, H - 1));  // no second block there
  for (TRGB p : px) EXPECT_NE(p, 0xDEADBEu);  // every pixel painted
}

TEST(StyleForm, CaptionButtonsStandFromTheRight) {
  TCaptionButtonInput in;
  in.SmallIconWidth = 16;
  in.SmallButtonWidth = 17;
  in.CaptionHeight = 19;  // B = 14, made odd like the caption height: 15
  TEdges rect{0, 0, 300, 18};
  auto buttons = PlaceCaptionButtons(in, rect);
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_EQ(buttons[0].Kind, TCaptionButton::Close);
  EXPECT_EQ(buttons[0].Rect, (TEdges{281, 2, 298, 16}));
  EXPECT_EQ(buttons[1].Kind, TCaptionButton::Maximize);
  EXPECT_EQ(buttons[1].Rect, (TEdges{262, 2, 279, 16}));
  EXPECT_EQ(buttons[2].Kind, TCaptionButton::Minimize);
  EXPECT_EQ(buttons[2].Rect, (TEdges{245, 2, 262, 16}));
  EXPECT_EQ(rect.Right, 244);

  in.Maximized = true;
  in.Icons = biSystemMenu | biMinimize;  // no maximise icon: drawn inactive
  rect = {0, 0, 300, 18};
  buttons = PlaceCaptionButtons(in, rect);
  EXPECT_EQ(buttons[1].Kind, TCaptionButton::Restore);
  EXPECT_TRUE(buttons[1].Inactive);
  EXPECT_FALSE(buttons[2].Inactive);

  in = {};
  in.Style = TFormBorderStyle::bsDialog;
  in.Icons = biSystemMenu | biHelp;
  in.SmallIconWidth = 16;
  in.CaptionHeight = 18;
  in.NoClose = true;
  rect = {0, 0, 300, 18};
  buttons = PlaceCaptionButtons(in, rect);
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_TRUE(buttons[0].Inactive);
  EXPECT_EQ(buttons[0].Rect.Width(), 16);
  EXPECT_EQ(buttons[1].Kind, TCaptionButton::Help);
  EXPECT_EQ(rect.Right, 300 - 18 - 16 - 3);

  in.Style = TFormBorderStyle::bsToolWindow;
  in.SmallButtonWidth = 17;
  rect = {0, 0, 300, 15};
  buttons = PlaceCaptionButtons(in, rect);
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0].Rect, (TEdges{283, 2, 298, 13}));
  EXPECT_EQ(rect.Right, 278);

  EXPECT_TRUE(CaptionHasIcon(TFormBorderStyle::bsSizeable, biSystemMenu));
  EXPECT_FALSE(CaptionHasIcon(TFormBorderStyle::bsDialog, biSystemMenu));
  EXPECT_FALSE(CaptionHasIcon(TFormBorderStyle::bsSingle, biMinimize));
}

TEST(StyleForm, MessageDialogLayout) {
  // Average character 7 x 13: margins 14 and 13, spacing 18 (17.5, half to even) and 16,
  // buttons at least 88 x 23 (87.5 and 22.75) and 7 apart.
  TMessageDialogInput in;
  in.CharWidth = 7;
  in.CharHeight = 13;
  in.TextWidth = 200;
  in.TextHeight = 26;
  in.HasIcon = true;
  in.CaptionWidths = {20, 100};
  TMessageDialogLayout l = LayoutMessageDialog(in);
  EXPECT_EQ(l.ButtonWidth, 108);
  EXPECT_EQ(l.ButtonHeight, 23);
  EXPECT_EQ(l.ClientWidth, 250 + 28);
  EXPECT_EQ(l.ClientHeight, 32 + 23 + 16 + 26);
  EXPECT_EQ(l.Icon, (TBounds{14, 13, 32, 32}));
  EXPECT_EQ(l.Text, (TBounds{64, 13, 200, 26}));
  ASSERT_EQ(l.Buttons.size(), 2u);
  EXPECT_EQ(l.Buttons[0], (TBounds{27, 61, 108, 23}));
  EXPECT_EQ(l.Buttons[1], (TBounds{142, 61, 108, 23}));

  // Many buttons and no icon: the button row sets the width, the text stays at the right
  // end of its own area.
  in.HasIcon = false;
  in.TextWidth = 50;
  in.TextHeight = 13;
  in.CaptionWidths = {10, 10, 10};
  l = LayoutMessageDialog(in);
  EXPECT_EQ(l.ClientWidth, 3 * 88 + 2 * 7 + 28);
  EXPECT_EQ(l.Text, (TBounds{14, 13, 50, 13}));
  EXPECT_EQ(l.Buttons[0].Left, 14);
  EXPECT_EQ(l.ClientHeight, 13 + 23 + 16 + 26);
}

TEST(StyleForm, DefaultAndCancelButtons) {
  struct Case {
    TMsgDlgButtons Buttons;
    int Default, Cancel;
  };
  const Case cases[] = {
      {MsgButtons({mbNo, mbCancel}), -1, mbCancel},
      {MsgButtons({mbYes, mbNo}), mbYes, mbNo},
      {MsgButtons({mbOK}), mbOK, mbOK},
      {MsgButtons({mbYes, mbNo, mbCancel}), mbYes, mbCancel},
      {MsgButtons({mbAbort, mbRetry, mbIgnore}), mbRetry, -1},
      {MsgButtons({mbOK, mbCancel, mbHelp}), mbOK, mbCancel},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DefaultMsgDlgButton(c.Buttons), c.Default) << c.Buttons;
    EXPECT_EQ(CancelMsgDlgButton(c.Buttons), c.Cancel) << c.Buttons;
  }
  EXPECT_EQ(MsgDlgButtonResult(mbYesToAll), 10);
  EXPECT_EQ(MsgDlgButtonResult(mbHelp), 0);
  EXPECT_EQ(ClampCancelNumber(0, 3), 1);
  EXPECT_EQ(ClampCancelNumber(-4, 3), 1);
  EXPECT_EQ(ClampCancelNumber(9, 3), 3);
  EXPECT_EQ(ClampCancelNumber(2, 3), 2);
  EXPECT_EQ(CustomButtonResult(-3), 3);
  EXPECT_EQ(CustomButtonResult(2), 0);  // closed without a button
  EXPECT_EQ(CustomButtonResult(0), 0);
}

TEST(StyleForm, FullStopRule) {
  struct Case {
    const char* In;
    const char* Out;
  };
  const Case cases[] = {
      {"Really?", "Really?."}, {"Done.", "Done."}, {"(see above)", "(see above)"}, {"Stop!", "Stop!"},
      {"", ""},                {"File 1", "File 1."}, {"a-", "a-"}, {"caf\xE9", "caf\xE9."},
  };
  for (const Case& c : cases) EXPECT_EQ(WithFullStop(c.In), c.Out) << c.In;
}

TEST(StyleForm, AccessViolationTexts) {
  struct Case {
    TAccessViolation Fault;
    const char* Text;
  };
  const Case cases[] = {
      {{"", 0, true, 0x1000}, "Invalid access to memory location. NIL function or method call."},
      {{"Glimmerant.exe", 0x401000, true, 4},
       "Invalid access to memory location in module 'Glimmerant.exe'. Read of NIL pointer."},
      {{"", 0x401000, false, 4194304}, "Invalid access to memory location: Write."},
      {{"", -1023, false, 4194304}, "Invalid access to memory location. NIL function or method call."},
      {{"", 0x401000, false, -8}, "Invalid access to memory location. Write of NIL pointer."},
      {{"", 0x401000, true, 1024}, "Invalid access to memory location: Read."},
  };
  for (const Case& c : cases) EXPECT_EQ(WithFullStop(AccessViolationText(c.Fault)), c.Text);
}

}  // namespace
