// The print window on the printer that the test set-up gives Wine (a PDF printer of its own
// print spooler, scripts/print-spooler.sh). The printed PDF is read back on the host after
// the Windows tests (CheckPrintedPDF.py), from what PrintsTheImageWhereItLies leaves in
// GLIM_PRINT_PROBE_DIR.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "LinarBitmap.h"
#include "ResStringIds.h"
#include "ResStrings.h"
#include "ProgramFixture.h"
#include "ShortCuts.h"
#include "WinTestUtil.h"
#include "win/PrintWin.h"

namespace {

// Six by four pixels of clearly different colours, 0xRRGGBB.
uint32_t BlockColour(int32_t X, int32_t Y) {
  static const uint32_t colours[] = {0xFF0000, 0x00C000, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF,
                                     0x000000, 0x808080, 0xFF8000, 0x8000FF, 0x00FF80, 0x804000};
  return colours[(X + Y * 6) % 12];
}

TLinearBitmap BlockImage(int32_t W, int32_t H) {
  TLinearBitmap b;
  b.Allocate(W, H, pf24bit);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      uint8_t* p = b.ScanLine(y) + 3 * x;
      const uint32_t c = BlockColour(x, y);
      p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16);
    }
  return b;
}

class PrintWin : public testing::Test {
protected:
  static void SetUpTestSuite() { StartVcl(); }
  void SetUp() override {
    page_ = ReadPrinterPage();
    // The test command starts the print spooler; run by hand, start it the same way.
    ASSERT_GT(page_.Width, 0) << "no printer: start scripts/print-spooler.sh and set CUPS_SERVER";
  }
  TPrinterPage page_;
};

TEST_F(PrintWin, SizeFitDragAndEscape) {
  TLinearBitmap image = BlockImage(600, 400);
  auto form = NewForm<TPrintForm>();
  TModalDriver driver;
  bool checked = false;
  driver.Then([&](TForm& f) {
    auto& p = dynamic_cast<TPrintForm&>(f);
    TPrintLayout expected;
    expected.SetPage(page_.Width, page_.Height, page_.DotsPerInchX, page_.DotsPerInchY);
    expected.SetBitmapSize(600, 400);
    expected.SetPercent(100, true);
    EXPECT_EQ(p.SizeLabel->Caption(), expected.SizeText());
    EXPECT_EQ(p.Layout.ImageLeft, (page_.Width - 600) / 2);
    // The preview shows the page's shape and the image's share of it.
    EXPECT_NEAR(double(p.PagePanel->Width()) / p.PagePanel->Height(), double(page_.Width) / page_.Height, 0.01);
    EXPECT_NEAR(p.ImageShape->Width(), double(p.PagePanel->Width()) * 600 / page_.Width, 1.0);

    p.FitButtonClick(*p.FitButton);
    EXPECT_EQ(p.SizeEdit->Text(), std::to_string(expected.FitPercent()));
    EXPECT_TRUE(p.CenterCheckBox->Checked());

    // Dragging the image unchecks the centring; a new size keeps the dragged place.
    p.SetSizePercent(100);
    const int32_t shapeLeft = p.ImageShape->Left();
    p.ImageShapeMouseDown(*p.ImageShape, TMouseButton::mbLeft, ssLeft, 5, 5);
    p.ImageShapeMouseMove(*p.ImageShape, ssLeft, 25, 5);
    EXPECT_EQ(p.ImageShape->Left(), shapeLeft + 20);
    EXPECT_FALSE(p.CenterCheckBox->Checked());
    const int32_t left = p.Layout.ImageLeft, top = p.Layout.ImageTop;
    EXPECT_EQ(left, int32_t(int64_t(page_.Width) * (shapeLeft + 20) / p.PagePanel->Width()));
    p.SetSizePercent(150);
    EXPECT_EQ(p.Layout.ImageLeft, left);
    EXPECT_EQ(p.Layout.ImageTop, top);
    EXPECT_EQ(p.Layout.ImageWidth, 900);

    // Dragging on the page scales: right and down add to the size.
    p.PagePanelMouseDown(*p.PagePanel, TMouseButton::mbLeft, ssLeft, 10, 10);
    p.PagePanelMouseMove(*p.PagePanel, ssLeft, 40, 20);
    EXPECT_EQ(p.SizeEdit->Text(), "190");
    checked = true;
    PressKey(p, VK_ESCAPE);
  });
  EXPECT_FALSE(form->Execute(image));
  EXPECT_TRUE(checked);
}

TEST_F(PrintWin, CancellingThePrintDialogKeepsTheWindow) {
  TLinearBitmap image = BlockImage(6, 4);
  auto form = NewForm<TPrintForm>();
  TModalDriver driver;
  driver.Then([&](TForm& f) {
    auto& p = dynamic_cast<TPrintForm&>(f);
    TSystemDialogDriver dialog(false);
    p.PrintButtonClick(*p.PrintButton);
    EXPECT_TRUE(dialog.Finish());
    EXPECT_EQ(p.ModalResult, mrNone);
    EXPECT_TRUE(p.Visible());
    p.CloseButtonClick(*p.CloseButton);
  });
  EXPECT_FALSE(form->Execute(image));
}

TEST_F(PrintWin, NothingWithoutAnImage) {
  TLinearBitmap empty;
  EXPECT_FALSE(PrintImage(empty));
}

// One page with the image, each pixel a 60-dot block, away from the centre; what the PDF
// must show is written for the read-back.
TEST_F(PrintWin, PrintsTheImageWhereItLies) {
  TLinearBitmap image = BlockImage(6, 4);
  auto form = NewForm<TPrintForm>();
  TModalDriver driver;
  driver.Then([&](TForm& f) {
    auto& p = dynamic_cast<TPrintForm&>(f);
    p.SetSizePercent(6000);
    p.CenterCheckBox->SetChecked(false);
    p.Layout.ImageLeft = page_.Width / 5;
    p.Layout.ImageTop = page_.Height / 3;
    TSystemDialogDriver dialog(true);
    p.PrintButtonClick(*p.PrintButton);
    EXPECT_TRUE(dialog.Finish());
  });
  ASSERT_TRUE(form->Execute(image));
  EXPECT_EQ(form->Caption(), "Print");

  std::string dir = GLIM_PRINT_PROBE_DIR;
  std::replace(dir.begin(), dir.end(), '/', '\\');
  std::filesystem::create_directories(dir);
  TDCHandle dc = PrinterSettings().CreatePrinterDC();
  std::ofstream out(dir + "\\page.expect", std::ios::binary);
  out << "dpi " << page_.DotsPerInchX << " " << page_.DotsPerInchY << "\n"
      << "offset " << GetDeviceCaps(dc.Get(), PHYSICALOFFSETX) << " " << GetDeviceCaps(dc.Get(), PHYSICALOFFSETY) << "\n"
      << "rect " << form->Layout.ImageLeft << " " << form->Layout.ImageTop << " " << form->Layout.ImageWidth << " "
      << form->Layout.ImageHeight << "\n"
      << "image " << image.Width() << " " << image.Height() << "\n";
  char hex[8];
  for (int32_t y = 0; y < image.Height(); ++y) {
    for (int32_t x = 0; x < image.Width(); ++x) {
      snprintf(hex, sizeof hex, "%06X", unsigned(BlockColour(x, y)));
      out << (x ? " " : "") << hex;
    }
    out << "\n";
  }
}

using PrintCommand = ProgramTest;

TEST_F(PrintCommand, PrintsTheActiveImageWindowsImage) {
  OpenMain();
  EXPECT_FALSE(Main->FilePrintItem->Enabled());
  EXPECT_EQ(Main->FilePrintItem->ShortCut(), TextToShortCut("Ctrl+P"));
  Load("a.gti", 30, 20);
  Main->UpdateMenus();  // as the open command does
  EXPECT_TRUE(Main->FilePrintItem->Enabled());
  TModalDriver driver;
  int32_t width = 0;
  driver.Then([&](TForm& f) {
    width = dynamic_cast<TPrintForm&>(f).Layout.BitmapWidth;
    f.Close();
  });
  ASSERT_TRUE(Main->ActiveImageWindow());
  Main->FilePrintItem->Click();
  ASSERT_EQ(driver.Seen().size(), 1u);
  EXPECT_EQ(driver.Seen()[0].Caption, "Print");
  EXPECT_EQ(width, 30);
}

}  // namespace
