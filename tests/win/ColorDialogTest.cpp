// The colour picker under Wine: the chosen colour comes back and the custom colours are
// kept from one use to the next.
#include <gtest/gtest.h>
#include <windows.h>

#include "WinTestUtil.h"
#include "win/ColorDialog.h"

namespace {

// Presses a button of the colour dialog as soon as it shows.
void PressWhenShown(int Button) {
  RunLater(100, [Button] {
    HWND dialog = GetActiveWindow();
    PostMessageA(dialog, WM_COMMAND, Button, 0);
  });
}

TEST(ColorDialog, KeepsTheCustomColoursForTheRun) {
  StartVcl();
  CustomColors = "ColorA=0000FF\nColorC=00FF00\n";
  TColor color = 0x123456;
  PressWhenShown(IDOK);
  ASSERT_TRUE(SelectColor(color, true));
  EXPECT_EQ(color, 0x123456);
  EXPECT_EQ(CustomColors.substr(0, 42), "ColorA=0000FF\nColorB=FFFFFF\nColorC=00FF00\n");

  const std::string kept = CustomColors;
  PressWhenShown(IDCANCEL);
  TColor other = 0x00FF00;
  EXPECT_FALSE(SelectColor(other, false));
  EXPECT_EQ(other, 0x00FF00);
  EXPECT_EQ(CustomColors, kept);
  CustomColors.clear();
}

}  // namespace
