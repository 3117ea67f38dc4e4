// The colour mapper window under Wine: previews in the image, Apply, OK and every way of
// cancelling, luminance mode, the plane selector of grey images, the map view's mouse
// editing and the main window's menu item with its undo step.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

#include "ProgramFixture.h"
#include "SymbolTable.h"
#include "win/ColorMapperWin.h"
#include "../image/ImageTestUtil.h"

namespace {

class ColorMapperWin : public ProgramTest {
protected:
  static void SetUpTestSuite() {
    ProgramTest::SetUpTestSuite();
    RegisterValueEditClasses();
    if (!GlobalSymbols) InitGlobalSymbols();
  }
  void SetUp() override {
    ProgramTest::SetUp();
    Original = Pattern(16, 8, pf24bit, 3);
    Image = Original;
  }
  // Shows the mapper on Image with Preview as its preview window; Act runs in it.
  bool Run(std::function<void(TColorMapperForm&)> Act, TControl* Preview = nullptr) {
    TModalDriver driver;
    driver.Then([&](TForm& f) { Act(static_cast<TColorMapperForm&>(f)); });
    const bool result = ShowColorMapper(Image, Preview);
    EXPECT_EQ(driver.Seen().size(), 1u);
    return result;
  }
  static void Choose(TComboBox& Box, int32_t Index, TNotifyEvent& Change, TComponent& Form) {
    Box.SetItemIndex(Index);
    Change(Form);
  }
  static void Gamma(TColorMapperForm& F, const char* Value) {
    F.AutoPreviewCheck->SetChecked(true);
    F.PresetBox->SetItemIndex(mpGamma);
    F.PresetBoxChange(F);
    F.FloatEdit1->SetCaption(Value);
    PumpFor(20);
  }
  static TLinearBitmap Mapped(const TLinearBitmap& B, double G, int Times = 1) {
    TColorMap m;
    GammaMap(m, G);
    TLinearBitmap r(B);
    for (int i = 0; i < Times; ++i) ApplyMap(m, r, 3);
    return r;
  }
  static void CloseBox(TForm& F) { SendMessageA(F.Handle(), WM_CLOSE, 0, 0); }

  TLinearBitmap Original, Image;
};

TEST_F(ColorMapperWin, CancelRestoresThePreviewedImageExactly) {
  bool previewed = false;
  EXPECT_FALSE(Run([&](TColorMapperForm& f) {
    Gamma(f, "2");
    previewed = SameImage(Image, Mapped(Original, 2));
    f.CancelButton->Click();
  }));
  EXPECT_TRUE(previewed);
  EXPECT_TRUE(SameImage(Image, Original));
  EXPECT_EQ(GlobalSymbols->Find(std::string_view("hx")), nullptr);  // x, hx and count removed
}

TEST_F(ColorMapperWin, ApplyCommitsAndLaterCancelKeepsIt) {
  EXPECT_TRUE(Run([&](TColorMapperForm& f) {
    Gamma(f, "2");
    f.ApplyButton->Click();
    f.ApplyButton->Click();  // the maps again on top of the committed result
    f.FloatEdit1->SetCaption("3");  // previewed, then cancelled
    PumpFor(20);
    CloseBox(f);
  }));
  EXPECT_TRUE(SameImage(Image, Mapped(Original, 2, 2)));

  EXPECT_TRUE(Run([&](TColorMapperForm& f) {
    Gamma(f, "2");
    f.OkButton->Click();
  }));
  EXPECT_TRUE(SameImage(Image, Mapped(Original, 2, 3)));
}

TEST_F(ColorMapperWin, LuminanceModeEndsOnTheCommittedPixels) {
  for (bool closeBox : {false, true}) {
    bool changed = false;
    EXPECT_FALSE(Run([&](TColorMapperForm& f) {
      Gamma(f, "2");
      Choose(*f.PlaneSelector, 4, f.PlaneSelector->OnChange, f);
      changed = !SameImage(Image, Original);
      if (closeBox) {
        CloseBox(f);
        return;
      }
      Choose(*f.PlaneSelector, 2, f.PlaneSelector->OnChange, f);  // Red: the channel maps copy All
      EXPECT_EQ(f.Model.Maps[2], f.Model.Maps[0]);
      f.CancelButton->Click();
    }));
    EXPECT_TRUE(changed);
    EXPECT_TRUE(SameImage(Image, Original)) << closeBox;
  }
}

TEST_F(ColorMapperWin, GreyImagesHideThePlanesAndMapEveryByte) {
  Original = Pattern(9, 5, pf8bit, 11);
  Image = Original;
  EXPECT_TRUE(Run([&](TColorMapperForm& f) {
    EXPECT_FALSE(f.PlaneSelector->Visible());
    EXPECT_EQ(f.PlaneSelector->ItemIndex(), PlaneAll);
    Gamma(f, "2");
    f.OkButton->Click();
  }));
  EXPECT_TRUE(SameImage(Image, Mapped(Original, 2)));
  TLinearBitmap grey16(4, 4, pf16bit), empty;
  EXPECT_THROW(ShowColorMapper(grey16, nullptr), ELinearBitmap);
  EXPECT_FALSE(ShowColorMapper(empty, nullptr));
}

TEST_F(ColorMapperWin, MapViewDrawsFreehandAndDeletesCurvePoints) {
  Run([&](TColorMapperForm& f) {
    f.AutoPreviewCheck->SetChecked(false);
    f.PresetBox->SetItemIndex(mpThreshold);
    f.PresetBoxChange(f);
    f.MapImageMouseDown(*f.MapFrame, TMouseButton::mbLeft, ssLeft, 10, 255 - 20);
    f.MapImageMouseMove(*f.MapFrame, ssLeft, 20, 255 - 40);
    EXPECT_EQ(f.Model.CurrentMap()[15], 30);
    EXPECT_EQ(f.MouseLabel1->Caption(), "Level: 20 -> 40");
    f.MapImageMouseUp(*f.MapFrame, TMouseButton::mbLeft, 0, 20, 255 - 40);  // previews without auto preview
    EXPECT_FALSE(SameImage(Image, Original));

    // Without auto preview the map view still follows a preset change: gamma 1 is the diagonal.
    f.PresetBox->SetItemIndex(mpGamma);
    f.PresetBoxChange(f);
    const uint8_t* row = f.MapFrame->Buffer.ScanLine(255 - 200);
    EXPECT_EQ(row[200 * 3] + row[200 * 3 + 1] + row[200 * 3 + 2], 0);

    f.PresetBox->SetItemIndex(mpDefineCurve);
    f.PresetBoxChange(f);
    f.MapImageMouseDown(*f.MapFrame, TMouseButton::mbLeft, ssLeft, 100, 255 - 100);
    ASSERT_EQ(f.Model.Points.size(), 6u);
    EXPECT_EQ(f.FloatEdit1->Value(), 100);
    uint16_t key = VK_DELETE;
    f.FormKeyDown(f, key, 0);
    EXPECT_EQ(f.Model.Points.size(), 5u);

    // Moving a brightness & contrast point leaves the two fields alone.
    f.PresetBox->SetItemIndex(mpBrightnessContrast);
    f.PresetBoxChange(f);
    f.MapImageMouseDown(*f.MapFrame, TMouseButton::mbLeft, ssLeft, 127, 255 - 127);
    f.MapImageMouseMove(*f.MapFrame, ssLeft, 140, 255 - 200);
    EXPECT_EQ(f.FloatEdit1->Value(), 0);
    EXPECT_EQ(f.FloatEdit2->Value(), 0);
    f.CancelButton->Click();
  });
  EXPECT_TRUE(SameImage(Image, Original));
}

TEST_F(ColorMapperWin, MenuItemRecordsAnUndoStepOnlyWhenSomethingChanged) {
  OpenMain();
  TMDIChild& w = Load("a.gti", 20, 10);
  Main->UpdateMenus();
  ASSERT_TRUE(Main->ColorMapperItem->Enabled());
  const std::string before = Main->EditUndoAction->Caption();
  const TLinearBitmap original = w.Image;
  {
    TModalDriver driver;
    driver.Then([](TForm& f) {
      auto& m = static_cast<TColorMapperForm&>(f);
      Gamma(m, "2");
      m.CancelButton->Click();
    });
    Main->ColorMapperItem->Click();
  }
  EXPECT_EQ(Main->EditUndoAction->Caption(), before);
  EXPECT_EQ(w.ModifiedCount, 0);
  EXPECT_TRUE(SameImage(w.Image, original));
  {
    TModalDriver driver;
    driver.Then([](TForm& f) {
      auto& m = static_cast<TColorMapperForm&>(f);
      Gamma(m, "2");
      m.OkButton->Click();
    });
    Main->ColorMapperItem->Click();
  }
  EXPECT_EQ(Main->EditUndoAction->Caption(), "Undo Color mapper");
  EXPECT_EQ(w.ModifiedCount, 1);
  EXPECT_TRUE(SameImage(w.Image, Mapped(original, 2)));
  Main->EditUndoAction->Execute();
  EXPECT_TRUE(SameImage(w.Image, original));
}


// Auto takes the black and white points, or the gamma, from the committed pixels.
TEST_F(ColorMapperWin, AutoFindsTheClipLevelsAndTheGamma) {
  Original = TLinearBitmap(100, 1, pf8bit);
  for (int32_t x = 0; x < 100; ++x) Original.ScanLine(0)[x] = uint8_t(40 + x * 160 / 99);
  Image = Original;
  Run([&](TColorMapperForm& f) {
    f.PresetBox->SetItemIndex(mpBlackWhitePoint);
    f.PresetBoxChange(f);
    f.AutoButton->Click();
    // Fewer than 10000 pixels: nothing may be clipped.
    EXPECT_EQ(f.FloatEdit1->Value(), 40);
    EXPECT_EQ(f.FloatEdit2->Value(), 200);
    f.CancelButton->Click();
  });
  for (int32_t x = 0; x < 100; ++x) Image.ScanLine(0)[x] = uint8_t(x * 120 / 99);
  TLevelHistogram dark;
  ComputeHistogram(dark, Image, PlaneAll);
  const double gamma = EstimateGamma(dark, 0.6, 2.5);
  EXPECT_GT(gamma, 1);  // a dark image is brightened
  Run([&](TColorMapperForm& f) {
    f.PresetBox->SetItemIndex(mpGamma);
    f.PresetBoxChange(f);
    f.AutoButton->Click();
    EXPECT_NEAR(double(f.FloatEdit1->Value()), gamma, 1e-12);
    f.CancelButton->Click();
  });
}

}  // namespace
