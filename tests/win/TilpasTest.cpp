// The Image menu's "Accommodate images..." with its window, under Wine.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "ProgramFixture.h"
#include "ResStrings.h"
#include "win/Tilpas.h"

namespace {

class TilpasCommand : public ProgramTest {
protected:
  // Image 1 and image 2 (active) of 80 x 60 with one marker pair.
  void OpenTwo() {
    OpenMain();
    Tilpas = NewForm<TTilpasForm>();
    A = &Load("a.gti", 80, 60);
    B = &Load("b.gti", 80, 60);
    Main->UpdateMenus();
    Main->OfferCornerPoints = false;
    int32_t k = AddPoint(Main->Animation, 20, 30);
    SetPoint(Main->Animation, k, 2, 7, 9);
  }
  TPointPair Pair() const { return Main->Animation.Pair(1); }
  // Runs the command; Action acts on the window when it shows, More on any later dialog.
  void Run(std::function<void(TTilpasForm&)> Action, TModalDriver::TAction More = nullptr) {
    TModalDriver driver;
    driver.Then([Action](TForm& f) { Action(static_cast<TTilpasForm&>(f)); });
    if (More) driver.Then(More);
    Main->AccommodateImagesAction->Execute();
    PumpFor(50);
    seen = driver.Seen();
  }
  static void Drag(TTilpasForm& w, int32_t X0, int32_t Y0, int32_t X1, int32_t Y1,
                   TMouseButton Button = TMouseButton::mbLeft) {
    const int32_t s = w.Panel1->Height();
    w.FormMouseDown(w, Button, 0, X0, Y0 + s);
    w.FormMouseMove(w, Button == TMouseButton::mbLeft ? ssLeft : ssRight, X1, Y1 + s);
    w.FormMouseUp(w, Button, 0, X1, Y1 + s);
  }
  static void Enter(TTilpasForm& w, const std::string& Text) {
    w.ResizeButtonClick(*w.ResizeButton);
    w.ResizeEdit->SetText(Text);
  }

  TComponentPtr<TTilpasForm> Tilpas;
  TMDIChild* A = nullptr;
  TMDIChild* B = nullptr;
  std::vector<TModalDriver::TSeen> seen;
};

TEST_F(TilpasCommand, MoveCropAndOkChangeBothImagesAndTheMarkers) {
  OpenTwo();
  ASSERT_TRUE(Main->AccommodateImagesAction->Enabled());
  B->StoreUndo("step");
  Main->SetMouseMode(mmTriangles);
  std::string caption, shift, crop;
  Run([&](TTilpasForm& w) {
    caption = w.Caption();
    EXPECT_EQ(w.Zoom, 1);
    EXPECT_EQ(w.BaseImage, &B->Image);
    w.mmMoveBtnClick(*w.mmMoveBtn);
    Drag(w, 30, 10, 50, 10);  // 20 pixels to the right
    shift = w.Label1->Caption();
    w.mmSqrSelectBtnClick(*w.mmSqrSelectBtn);
    Drag(w, 50, 40, 10, 5);
    crop = w.Label1->Caption();
    EXPECT_EQ(w.OffsetX, -20);
    Drag(w, 60, 50, 60, 50);  // a click selects the whole image
    EXPECT_EQ(w.CropRight, 79);
    Drag(w, 50, 40, 10, 5);
    EXPECT_EQ(w.CropLeft, 10);
    w.OkBtnClick(*w.OkBtn);
  });
  EXPECT_EQ(caption, "Accommodate images [1:1]");
  EXPECT_EQ(shift, "20,0");
  EXPECT_EQ(crop, "(50,40) -> (10,5) = [41 x 36]");
  for (TMDIChild* w : {A, B}) {
    EXPECT_EQ(w->Image.Width(), 41);
    EXPECT_EQ(w->Image.Height(), 36);
  }
  // Image 2 was the base: cropped at (10, 5); image 1 lies 20 columns further right.
  auto at = [](const TLinearBitmap& b, int32_t x, int32_t y) {
    const uint8_t* p = b.PixelAddress(x, y);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
  };
  EXPECT_EQ(at(B->Image, 0, 0), Pattern(10, 5));
  EXPECT_EQ(at(A->Image, 10, 0), Pattern(0, 5));
  EXPECT_EQ(Pair(), (TPointPair{30, 25, -3, 4}));
  EXPECT_EQ(Main->UndoList->Count(), 0);
  EXPECT_EQ(Main->MouseMode, mmZoom);
}

TEST_F(TilpasCommand, ScaleEntryAndOkWithTheScaledImage) {
  OpenTwo();
  bool badDisablesOk = false;
  Run([&](TTilpasForm& w) {
    Enter(w, "abc");
    badDisablesOk = !w.OkBtn->Enabled();
    w.ResizeEdit->SetText("200,0");
    EXPECT_TRUE(w.OkBtn->Enabled());
    w.ResizeButtonClick(*w.ResizeButton);  // applies the open entry
    EXPECT_EQ(w.ResizeButton->Caption(), "200.0%");
    EXPECT_EQ(w.MovedImage->Width(), 160);
    w.OkBtnClick(*w.OkBtn);
  });
  EXPECT_TRUE(badDisablesOk);
  EXPECT_EQ(A->Image.Width(), 80);  // the scaled copy, cut to the base image
  EXPECT_EQ(Pair(), (TPointPair{40, 60, 7, 9}));
  EXPECT_EQ(Tilpas->Scaled, nullptr);
}

TEST_F(TilpasCommand, CancelAltF4AndTooLargeAScaleChangeNothing) {
  OpenTwo();
  B->StoreUndo("step");
  const TPointPair before = Pair();
  Run([&](TTilpasForm& w) {
    w.mmMoveBtnClick(*w.mmMoveBtn);
    Drag(w, 30, 10, 50, 10);
    Enter(w, "150");
    w.ResizeButtonClick(*w.ResizeButton);
    w.CancelBtnClick(*w.CancelBtn);
  });
  EXPECT_EQ(Tilpas->Scaled, nullptr);
  Run([&](TTilpasForm& w) {
    Enter(w, "150");
    w.ResizeButtonClick(*w.ResizeButton);
    PostMessageA(w.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  });
  EXPECT_EQ(Tilpas->Scaled, nullptr);
  // 100000 % of 80 x 60 would need 14 GB: refused with a message, the entry stays open.
  Run(
      [&](TTilpasForm& w) {
        Enter(w, "100000");
        EXPECT_TRUE(w.OkBtn->Enabled());
        w.ResizeButtonClick(*w.ResizeButton);
        EXPECT_TRUE(w.ResizeEdit->Visible());
        EXPECT_EQ(w.ScalePercent, 100);
        w.ModalResult = mrCancel;
      },
      [](TForm& f) { f.ModalResult = mrOk; });
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].Text, FormatRes(SScaleTooLarge, 80000, 60000));
  for (TMDIChild* w : {A, B}) {
    EXPECT_EQ(w->Image.Width(), 80);
    EXPECT_EQ(w->Image.Height(), 60);
  }
  EXPECT_EQ(Pair(), before);
  EXPECT_EQ(Main->UndoList->Count(), 1);
}

}  // namespace
