// The Image menu's "Auto accommodate..." with its window, under Wine.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "ProgramFixture.h"
#include "ResStrings.h"
#include "win/AutoWarp.h"

namespace {

class AutoWarpCommand : public ProgramTest {
protected:
  // Image 1 and image 2 (active) of 40 x 30; image 2's markers lie 10 columns right of image 1's.
  void OpenTwo(int32_t Shift = 10) {
    OpenMain();
    A = &Load("a.gti");
    B = &Load("b.gti");
    Main->UpdateMenus();
    Main->OfferCornerPoints = false;
    for (auto [x, y] : {std::pair{2, 3}, std::pair{20, 5}, std::pair{8, 25}, std::pair{28, 22}}) {
      int32_t k = AddPoint(Main->Animation, x, y);
      SetPoint(Main->Animation, k, 2, x + Shift, y);
    }
  }
  std::vector<TPointPair> Pairs() const {
    const TAnimationDef& a = Main->Animation;
    return std::vector<TPointPair>(a.Points.get(), a.Points.get() + a.PointCount);
  }
  // Runs the command; Action acts on the window when it shows.
  void Run(std::function<void(TAutoWarpForm&)> Action) {
    TModalDriver driver;
    driver.Then([Action](TForm& f) { Action(static_cast<TAutoWarpForm&>(f)); });
    Main->AutoAccommodateAction->Execute();
    PumpFor(50);
  }

  TMDIChild* A = nullptr;
  TMDIChild* B = nullptr;
};

TEST_F(AutoWarpCommand, OkAlignsTheActiveImageClearsUndoAndLeavesTheTriangleView) {
  OpenTwo();
  EXPECT_TRUE(Main->AutoAccommodateAction->Enabled());
  B->StoreUndo("step");
  Main->SetMouseMode(mmTriangles);
  const std::vector<TPointPair> before = Pairs();
  const int32_t modifiedA = A->ModifiedCount, modifiedB = B->ModifiedCount;
  std::string caption;
  Run([&](TAutoWarpForm& w) {
    caption = w.GroupBox1->Caption();
    w.ResizeBox->SetChecked(false);
    w.CropBox->SetChecked(true);
    w.OKBtnClick(w);
  });
  EXPECT_EQ(caption, "b.gti");
  // The active image 2 moved 10 columns left onto image 1; the overlap is 30 columns.
  EXPECT_EQ(A->Image.Width(), 30);
  EXPECT_EQ(B->Image.Width(), 30);
  EXPECT_EQ(A->Image.Height(), 30);
  for (size_t i = 0; i < before.size(); ++i) {
    const TPointPair p = Pairs()[i];
    EXPECT_EQ(p.X1, before[i].X1);  // sides back in their roles: image 1 kept its place
    EXPECT_EQ(p.X2, before[i].X2 - 10);
    EXPECT_EQ(p.Y2, p.Y1);
  }
  EXPECT_EQ(Main->UndoList->Count(), 0);
  EXPECT_EQ(Main->MouseMode, mmZoom);
  EXPECT_EQ(A->ModifiedCount, modifiedA + 1);
  EXPECT_EQ(B->ModifiedCount, modifiedB + 1);
}

TEST_F(AutoWarpCommand, CancelAndRefusalsChangeNothing) {
  OpenTwo(500);
  B->StoreUndo("step");
  const std::vector<TPointPair> before = Pairs();
  // Markers that put the images apart: the alignment is refused with its message.
  std::string error;
  Run([&](TAutoWarpForm& w) {
    w.ResizeBox->SetChecked(false);
    w.CropBox->SetChecked(true);
    try {
      w.OKBtnClick(w);
    } catch (const Exception& e) {
      error = e.what();
    }
    w.ModalResult = mrCancel;
  });
  EXPECT_EQ(error, LoadResString(SNoOverlap));
  for (TMDIChild* w : {A, B}) {
    EXPECT_EQ(w->Image.Width(), 40);
    EXPECT_EQ(w->Image.Height(), 30);
  }
  EXPECT_EQ(Pairs(), before);  // the sides were exchanged back
  EXPECT_EQ(Main->UndoList->Count(), 1);
  // Fewer than four pairs: refused before the window shows.
  Main->Animation.PointCount = 3;
  EXPECT_THROW_MSG(Main->AutoAccommodateActionExecute(*Main), EAnimationError, FormatRes(SAtLeastPoints, 4));
}

}  // namespace
