// The main window's Edit copy, Save image and Window menu commands under Wine.
#include <gtest/gtest.h>
#include <windows.h>

#include "LinarBitmapWin.h"
#include "ProgramFixture.h"
#include "ZoomView.h"
#include "../image/ImageTestUtil.h"

namespace {

using WindowMenu = ProgramTest;

// The rectangles of the image windows in the frame's client area.
std::vector<RECT> Placement(TMainForm& Main) {
  std::vector<RECT> r;
  for (TMDIChild* w : Main.ImageWindows()) {
    RECT b;
    GetWindowRect(w->Handle(), &b);
    MapWindowPoints(nullptr, Main.ClientHandle(), reinterpret_cast<POINT*>(&b), 2);
    r.push_back(b);
  }
  return r;
}

TEST_F(WindowMenu, TileAlternatesItsDirection) {
  OpenMain();
  Load("a.gti");
  Load("b.gti");
  Main->UpdateMenus();
  Main->WindowTileItem->Click();
  PumpFor(50);
  std::vector<RECT> first = Placement(*Main);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].top, first[1].top);  // side by side
  Main->WindowTileItem->Click();
  PumpFor(50);
  std::vector<RECT> second = Placement(*Main);
  EXPECT_EQ(second[0].left, second[1].left);  // one above the other
  EXPECT_EQ(Main->WindowTileItem->ShortCut(), MakeShortCut(VK_F6, 0));

  Main->WindowMinimizeItem->Click();
  PumpFor(50);
  for (TMDIChild* w : ImageWindows()) EXPECT_TRUE(IsIconic(w->Handle()));
}

TEST_F(WindowMenu, ZoomCopyAndClose) {
  OpenMain();
  TMDIChild& w = Load("a.gti", 12, 7);
  Main->UpdateMenus();
  ASSERT_TRUE(Main->EditCopy1->Enabled());
  const int32_t zoom = w.Zoom;
  Main->Zoomin1->Click();
  EXPECT_EQ(w.Zoom, ZoomStep(zoom, false));
  Main->Zoomout1->Click();
  EXPECT_EQ(w.Zoom, zoom);

  Main->EditCopy1->Click();
  TLinearBitmap pasted;
  ASSERT_TRUE(PasteFromClipboard(pasted));
  EXPECT_TRUE(SameImage(As24Bit(pasted), w.Image));

  Main->FileCloseItem->Click();
  PumpFor(50);
  EXPECT_TRUE(ImageWindows().empty());
  Main->UpdateMenus();
  EXPECT_FALSE(Main->SaveImageItem->Enabled());
  EXPECT_FALSE(Main->EditCopy1->Enabled());
}

}  // namespace
