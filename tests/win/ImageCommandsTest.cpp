// The Image menu's resize, mirror, rotate and filter commands with their dialogs, under Wine.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <numbers>

#include "AdaptiveFilters.h"
#include "BitmapConversion.h"
#include "BitmapFilters.h"
#include "BitmapResize.h"
#include "BitmapRotate.h"
#include "ColorMapper.h"
#include "ProgramFixture.h"
#include "StdControls.h"
#include "SymbolTable.h"
#include "win/AdaptiveFilterWin.h"
#include "win/Resize.h"
#include "win/RotateWin.h"
#include "win/ValueEditsWin.h"

namespace {

bool Same(const TLinearBitmap& A, const TLinearBitmap& B) {
  return A.Width() == B.Width() && A.Height() == B.Height() && A.PixelFormat() == B.PixelFormat() &&
         std::memcmp(A.Bits(), B.Bits(), size_t(A.Size())) == 0;
}

// Clicks the button of Form captioned Caption.
void ClickButton(TForm& Form, const std::string& Caption) {
  for (size_t i = 0; i < Form.ComponentCount(); ++i)
    if (auto* b = dynamic_cast<TButton*>(&Form.Component(i)); b && b->Caption() == Caption) {
      b->Click();
      return;
    }
  ADD_FAILURE() << "no button " << Caption;
}

class ImageCommands : public ProgramTest {
protected:
  static void SetUpTestSuite() {
    ProgramTest::SetUpTestSuite();
    RegisterValueEditClasses();
    InitGlobalSymbols();
  }
  TMDIChild& OpenOne(int32_t W = 40, int32_t H = 30) {
    OpenMain();
    TMDIChild& c = Load("a.gti", W, H);
    Main->UpdateMenus();
    return c;
  }
  std::string UndoCaption() { return Main->EditUndoAction->Caption(); }
};

// Each plain filter: the routine's pixels, one undo step under the item's caption, one
// modification; undo gives the image back.
TEST_F(ImageCommands, FiltersRunTheirRoutineUnderAnUndoStep) {
  TMDIChild& c = OpenOne();
  struct TCase {
    TMenuItem* Item;
    void (*Routine)(TLinearBitmap&);
    const char* Undo;
  };
  for (const TCase& t : {TCase{Main->FilterInvertItem, InvertImage, "Undo Invert"},
                         TCase{Main->FilterSmoothItem, SmoothFilter, "Undo Smooth"},
                         TCase{Main->FilterSharpenItem, SharpenFilter, "Undo Sharpen"},
                         TCase{Main->JPEGFilterItem, JPEGBlockFilter, "Undo JPEG filter"}}) {
    const TLinearBitmap before = c.Image;
    const int32_t modified = c.ModifiedCount;
    ASSERT_TRUE(t.Item->Enabled());
    t.Item->Click();
    TLinearBitmap expected = before;
    t.Routine(expected);
    EXPECT_TRUE(Same(c.Image, expected)) << t.Undo;
    EXPECT_EQ(UndoCaption(), t.Undo);
    EXPECT_EQ(c.ModifiedCount, modified + 1);
    Main->EditUndoAction->Execute();
    EXPECT_TRUE(Same(c.Image, before)) << t.Undo;
    Main->EditRedoAction->Execute();
  }
}

TEST_F(ImageCommands, DeinterlaceAsksWhichLines) {
  TMDIChild& c = OpenOne();
  const TLinearBitmap before = c.Image;
  {
    TModalDriver driver;
    driver.Then([](TForm& f) { PressKey(f, VK_ESCAPE); });
    Main->FilterDeInterlaceItem->Click();
    ASSERT_EQ(driver.Seen().size(), 1u);
    EXPECT_EQ(driver.Seen()[0].Text, "Select lines to remove:");
    EXPECT_EQ(driver.Seen()[0].Buttons, (std::vector<std::string>{"&Even", "&Odd", "Cancel"}));
  }
  EXPECT_TRUE(Same(c.Image, before));
  EXPECT_EQ(Main->UndoList->Count(), 0);
  TModalDriver driver;
  driver.Then([](TForm& f) { ClickButton(f, "&Odd"); });
  Main->FilterDeInterlaceItem->Click();
  TLinearBitmap expected = before;
  DeinterlaceFilter(expected, 1);
  EXPECT_TRUE(Same(c.Image, expected));
  EXPECT_EQ(UndoCaption(), "Undo De-interlace");
  EXPECT_EQ(c.ModifiedCount, 1);
}

TEST_F(ImageCommands, AutoColorCorrectionAsksItsModeFor24Bit) {
  TMDIChild& c = OpenOne();
  const TLinearBitmap before = c.Image;
  {
    TModalDriver driver;
    driver.Then([](TForm& f) { PressKey(f, VK_ESCAPE); });
    Main->ColorCorrectionItem->Click();
    ASSERT_EQ(driver.Seen().size(), 1u);
    EXPECT_EQ(driver.Seen()[0].Buttons,
              (std::vector<std::string>{"&Saturation", "&Luminance plane", "RGB split &planes", "Cancel"}));
  }
  EXPECT_EQ(c.ModifiedCount, 0);
  TModalDriver driver;
  driver.Then([](TForm& f) { ClickButton(f, "&Luminance plane"); });
  Main->ColorCorrectionItem->Click();
  TLinearBitmap expected = before;
  AutoColorCorrection(expected, TRect{0, 0, 0, 0}, 2);
  EXPECT_TRUE(Same(c.Image, expected));
  EXPECT_EQ(c.ModifiedCount, 1);  // closing asks to save it
  EXPECT_EQ(UndoCaption(), "Undo Auto color correction");

  // A grey image is corrected in mode 0 without a question.
  Main->GrayscaleItem->Click();
  TLinearBitmap grey = c.Image;
  TModalDriver none;
  Main->ColorCorrectionItem->Click();
  EXPECT_TRUE(none.Seen().empty());
  AutoColorCorrection(grey, TRect{0, 0, 0, 0}, 0);
  EXPECT_TRUE(Same(c.Image, grey));
}

// Palette images are refused by every filter route: the items (and so their shortcuts) are
// disabled, and the handlers do nothing if called anyway.
TEST_F(ImageCommands, FiltersAreDisabledForPaletteImages) {
  TMDIChild& c = OpenOne();
  ConvertTo8Bit(c.Image, nullptr);
  c.UpdateImageKind();
  c.RefreshImageInfo();
  ASSERT_EQ(c.ImageKind, 1);
  for (TMenuItem* item : {Main->FiltersMenu, Main->FilterInvertItem, Main->FilterSmoothItem, Main->ColorCorrectionItem,
                          Main->JPEGFilterItem, Main->FilterDeInterlaceItem, Main->FilterRemoveNoiseItem})
    EXPECT_FALSE(item->Enabled()) << item->Caption();
  const TLinearBitmap before = c.Image;
  Main->FilterInvertItemClick(*Main);
  EXPECT_TRUE(Same(c.Image, before));
  EXPECT_TRUE(Main->ResizeItem->Enabled());
  Main->Color24Item->Click();
  EXPECT_TRUE(Main->FilterInvertItem->Enabled());
}

TEST_F(ImageCommands, MirrorLeavesTheMarkers) {
  TMDIChild& c = OpenOne();
  AddPoint(Main->Animation, 3, 4);
  const TLinearBitmap before = c.Image;
  Main->MirrorItem->Click();
  TLinearBitmap expected = before;
  MirrorHorizontal(expected);
  EXPECT_TRUE(Same(c.Image, expected));
  EXPECT_EQ(Main->Animation.Pair(1), (TPointPair{3, 4, 3, 4}));
  EXPECT_EQ(UndoCaption(), "Undo Mirror image");
}

// 200 x 100 to 100 x 100: role 1's X halve, Y and role 2 stay; undo brings image and
// markers back; a cancelled resize leaves no step; w, h and r are gone afterwards.
TEST_F(ImageCommands, ResizeScalesTheMarkersAndUndoRestoresThem) {
  TMDIChild& c = OpenOne(200, 100);
  ASSERT_EQ(c.ImageNumber, 1);
  const int32_t k = AddPoint(Main->Animation, 150, 60);
  SetPoint(Main->Animation, k, 2, 30, 20);
  const TLinearBitmap before = c.Image;
  {
    TModalDriver driver;
    driver.Then([](TForm& f) { f.ModalResult = mrCancel; });
    Main->ResizeItem->Click();
  }
  EXPECT_EQ(Main->UndoList->Count(), 0);
  EXPECT_EQ(c.ModifiedCount, 0);

  LastResizeMethod = rmBilinear;
  Main->SetMouseMode(mmTriangles);
  TModalDriver driver;
  driver.Then([](TForm& f) {
    auto& r = dynamic_cast<TResizeForm&>(f);
    EXPECT_EQ(r.CheckBoxAspect->Caption(), "Maintain aspect &ratio r=2");
    EXPECT_EQ(r.MethodComboBox->Items().Count(), 6u);
    r.CheckBoxAspect->SetChecked(false);
    r.XEdit->SetText("w/2");
    EXPECT_EQ(r.YEdit->Value(), 100);
    EXPECT_TRUE(r.OkBtn->Enabled());
    r.OkBtn->Click();
  });
  Main->ResizeItem->Click();
  TLinearBitmap expected = before;
  ResizeBitmap(expected, 100, 100);
  EXPECT_TRUE(Same(c.Image, expected));
  EXPECT_EQ(Main->Animation.Pair(k), (TPointPair{75, 60, 30, 20}));
  EXPECT_EQ(UndoCaption(), "Undo Resize");
  EXPECT_EQ(c.ModifiedCount, 1);
  EXPECT_EQ(Main->MouseMode, mmZoom);
  EXPECT_EQ(GlobalSymbols->Find("w"), nullptr);
  EXPECT_EQ(GlobalSymbols->Find("r"), nullptr);

  Main->EditUndoAction->Execute();
  EXPECT_TRUE(Same(c.Image, before));
  EXPECT_EQ(Main->Animation.Pair(k), (TPointPair{150, 60, 30, 20}));
  Main->EditRedoAction->Execute();
  EXPECT_EQ(c.Image.Width(), 100);
  EXPECT_EQ(Main->Animation.Pair(k), (TPointPair{75, 60, 30, 20}));
}

TEST_F(ImageCommands, ResizeWindowFieldsAndRefusals) {
  OpenOne(640, 480);
  TLinearBitmap image(640, 480, pf24bit);
  std::memset(image.Bits(), 7, size_t(image.Size()));
  const TLinearBitmap original = image;
  TModalDriver driver;
  driver.Then([](TForm& f) {
    auto& r = dynamic_cast<TResizeForm&>(f);
    r.XEdit->SetText("w/2");
    EXPECT_EQ(r.XEdit->Value(), 320);
    EXPECT_EQ(double(r.XProc->Value()), 50);
    EXPECT_EQ(r.YEdit->Value(), 240);
    EXPECT_EQ(double(r.YProc->Value()), 50);
    EXPECT_EQ(r.XEdit->Text(), "w/2");
    r.XEdit->SetText("40000");
    EXPECT_FALSE(r.XEdit->Valid());
    EXPECT_FALSE(r.OkBtn->Enabled());
    r.XProc->SetText("50");
    r.MethodComboBox->SetItemIndex(rmWiener4);
    r.OkBtn->Click();  // refused (the message is answered below): the dialog stays
    EXPECT_EQ(r.ModalResult, mrNone);
    r.XProc->SetText("100");
    r.OkBtn->Click();  // unchanged size: nothing is done
  });
  driver.Then([](TForm& f) { f.ModalResult = mrOk; });  // the error message
  double sx = 0, sy = 0;
  EXPECT_FALSE(ShowResizeDialog(image, sx, sy));
  ASSERT_GE(driver.Seen().size(), 2u);
  EXPECT_EQ(driver.Seen()[1].Text, "Filtering only supported for enlarging images");
  EXPECT_TRUE(Same(image, original));
  EXPECT_EQ(LastResizeMethod, rmWiener4);

  // A palette image offers only the pixel resize; the remembered index stays.
  ConvertTo8Bit(image, nullptr);
  TModalDriver palette;
  palette.Then([](TForm& f) {
    auto& r = dynamic_cast<TResizeForm&>(f);
    EXPECT_EQ(r.MethodComboBox->Items().Count(), 1u);
    f.ModalResult = mrCancel;
  });
  EXPECT_FALSE(ShowResizeDialog(image, sx, sy));
  EXPECT_EQ(sx, 1);

  // A resampler that raises (a 16-bit image) still takes w, h and r away.
  TLinearBitmap wide(8, 8, pf16bit);
  LastResizeMethod = rmSinc;
  TModalDriver raising;
  raising.Then([](TForm& f) {
    auto& r = dynamic_cast<TResizeForm&>(f);
    r.XEdit->SetText("w*2");
    r.OkBtn->Click();
  });
  EXPECT_ANY_THROW(ShowResizeDialog(wide, sx, sy));
  EXPECT_EQ(GlobalSymbols->Find("h"), nullptr);
}

TEST_F(ImageCommands, RotateProposesTheLastAngle) {
  TMDIChild& c = OpenOne(40, 30);
  LastRotateAngle = 90;
  const TLinearBitmap before = c.Image;
  {
    TModalDriver driver;
    driver.Then([](TForm& f) {
      auto& r = dynamic_cast<TRotateDialog&>(f);
      EXPECT_EQ(r.DirectionBox->ItemIndex(), 0);
      EXPECT_EQ(r.AngleBox->ItemIndex(), 0);
      f.ModalResult = mrCancel;
    });
    Main->RotateItem->Click();
  }
  EXPECT_EQ(Main->UndoList->Count(), 0);
  EXPECT_TRUE(Same(c.Image, before));

  TModalDriver driver;
  driver.Then([](TForm& f) {
    auto& r = dynamic_cast<TRotateDialog&>(f);
    r.DirectionBox->SetItemIndex(1);
    r.AngleEdit->SetText("30");
    EXPECT_EQ(r.AngleBox->ItemIndex(), 3);
    r.OkButton->Click();
  });
  Main->RotateItem->Click();
  TLinearBitmap expected = before;
  RotateBitmap(expected, MostFrequentColor(before), -30 * std::numbers::pi / 180);
  EXPECT_TRUE(Same(c.Image, expected));
  EXPECT_EQ(LastRotateAngle, -30);
  EXPECT_EQ(UndoCaption(), "Undo Rotate");
  EXPECT_EQ(c.ModifiedCount, 1);

  LastRotateAngle = 45.678;
  TModalDriver next;
  next.Then([](TForm& f) {
    auto& r = dynamic_cast<TRotateDialog&>(f);
    EXPECT_EQ(r.AngleBox->ItemIndex(), 3);
    EXPECT_EQ(r.AngleEdit->Text(), "45.7");
    f.ModalResult = mrCancel;
  });
  EXPECT_FALSE(ShowRotateDialog(c.Image));
  LastRotateAngle = -90.000001;
  TModalDriver right;
  right.Then([](TForm& f) {
    auto& r = dynamic_cast<TRotateDialog&>(f);
    EXPECT_EQ(r.DirectionBox->ItemIndex(), 1);
    EXPECT_EQ(r.AngleBox->ItemIndex(), 0);
    f.ModalResult = mrCancel;
  });
  EXPECT_FALSE(ShowRotateDialog(c.Image));
}

// Previews start from the unfiltered image, Cancel restores it exactly; the command keeps
// its undo step and modification whatever the outcome; OK without a preview filters once.
TEST_F(ImageCommands, NoiseReductionPreviewsAndRestores) {
  TMDIChild& c = OpenOne();
  LastFilterStrength = 20;
  LastFilterSize = 0;
  LastFilterDoubleSize = false;
  const TLinearBitmap before = c.Image;
  {
    TModalDriver driver;
    driver.Then([&](TForm& f) {
      auto& d = dynamic_cast<TAdaptiveSmoothFilterForm&>(f);
      EXPECT_TRUE(d.PreviewButton->Visible());
      d.PreviewButton->Click();
      d.FilterSizeRadioGroup->SetItemIndex(1);
      d.PreviewButton->Click();
      TLinearBitmap expected = before;
      AdaptiveSmoothFilter(expected, 20, 5, false);
      EXPECT_TRUE(Same(c.Image, expected));
      f.ModalResult = mrCancel;
    });
    Main->FilterRemoveNoiseItem->Click();
  }
  EXPECT_TRUE(Same(c.Image, before));
  EXPECT_EQ(Main->UndoList->Count(), 1);
  EXPECT_EQ(c.ModifiedCount, 1);
  EXPECT_EQ(LastFilterSize, 0);  // Cancel keeps the settings

  TModalDriver driver;
  driver.Then([](TForm& f) {
    auto& d = dynamic_cast<TAdaptiveSmoothFilterForm&>(f);
    d.FilterStrengthEdit->SetText("0");
    EXPECT_FALSE(d.FilterStrengthEdit->Valid());
    EXPECT_THROW_MSG(d.OKBtn->Click(), Exception, "Invalid filter strength");
    EXPECT_EQ(d.ModalResult, mrNone);  // the dialog stays open
    d.FilterStrengthEdit->SetText("30");
    d.OKBtn->Click();
  });
  Main->FilterRemoveNoiseItem->Click();
  TLinearBitmap expected = before;
  AdaptiveSmoothFilter(expected, 30, 3, false);
  EXPECT_TRUE(Same(c.Image, expected));
  EXPECT_EQ(LastFilterStrength, 30);
  EXPECT_EQ(UndoCaption(), "Undo Noise reduction");
}

}  // namespace
