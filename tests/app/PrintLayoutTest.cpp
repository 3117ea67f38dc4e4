#include "PrintLayout.h"

#include <cstring>

#include "LinarBitmap.h"

#include <gtest/gtest.h>

namespace {

TPrintLayout Layout(int32_t PageW, int32_t PageH, int32_t Dpi, int32_t BitmapW, int32_t BitmapH) {
  TPrintLayout l;
  l.SetPage(PageW, PageH, Dpi, Dpi);
  l.SetBitmapSize(BitmapW, BitmapH);
  return l;
}

TEST(PrintLayout, SizeTextAndCentring) {
  TPrintLayout l = Layout(4800, 6600, 600, 600, 400);
  l.SetPercent(100, true);
  EXPECT_EQ(l.SizeText(), "2.5 cm x 1.7 cm");  // 2.54 cm x 1.69 cm
  EXPECT_EQ(l.ImageLeft, 2100);
  EXPECT_EQ(l.ImageTop, 3100);
  l.SetPercent(250, true);
  EXPECT_EQ(l.ImageWidth, 1500);
  EXPECT_EQ(l.ImageHeight, 1000);
  // Halves round to even: 50 % of 5 is 2.5 -> 2, of 3 is 1.5 -> 2.
  TPrintLayout odd = Layout(100, 100, 300, 5, 3);
  odd.SetPercent(50, false);
  EXPECT_EQ(odd.ImageWidth, 2);
  EXPECT_EQ(odd.ImageHeight, 2);
  // An unknown resolution shows no size.
  TPrintLayout noDpi = Layout(100, 100, 0, 5, 3);
  noDpi.SetPercent(100, true);
  EXPECT_EQ(noDpi.SizeText(), "");
}

TEST(PrintLayout, FitInIntegers) {
  struct {
    int32_t PageW, PageH, BitmapW, BitmapH, Percent;
  } cases[] = {
      {4800, 6600, 1000, 1000, 480},
      {4800, 6600, 1001, 1000, 479},
      {4800, 6600, 1000, 7000, 94},    // the height limits
      {2479, 3508, 1, 1, 100000},      // held within the size field's range
      {10, 10, 100000, 100000, 1},
      {0, 0, 100, 100, 0},             // no printer
      {2479, 3508, 0, 0, 0},           // no image
  };
  for (auto c : cases) {
    TPrintLayout l = Layout(c.PageW, c.PageH, 300, c.BitmapW, c.BitmapH);
    EXPECT_EQ(l.FitPercent(), c.Percent) << c.PageW << "x" << c.PageH << " " << c.BitmapW << "x" << c.BitmapH;
  }
}

TEST(PrintLayout, DraggedPositionStaysWhenSizeChangesWithoutCentre) {
  TPrintLayout l = Layout(2400, 3600, 300, 600, 400);
  l.SetPercent(100, true);
  TPreviewRects p = l.Preview(416, 616, 8);
  ASSERT_EQ(p.PageWidth, 400);
  ASSERT_EQ(p.PageHeight, 600);
  EXPECT_EQ(p.ImageWidth, 100);
  EXPECT_EQ(p.ImageLeft, 150);
  // The rectangle dragged by (+30, -50) preview pixels.
  l.MoveFromPreview(p.ImageLeft + 30, p.ImageTop - 50, p.PageWidth, p.PageHeight);
  EXPECT_EQ(l.ImageLeft, 2400 * 180 / 400);
  EXPECT_EQ(l.ImageTop, 3600 * (p.ImageTop - 50) / 600);
  const int32_t left = l.ImageLeft, top = l.ImageTop;
  l.SetPercent(200, false);
  EXPECT_EQ(l.ImageLeft, left);
  EXPECT_EQ(l.ImageTop, top);
  EXPECT_EQ(l.ImageWidth, 1200);
  // Dragged off the page to the left: a negative position, truncated toward zero.
  l.MoveFromPreview(-7, 0, 400, 600);
  EXPECT_EQ(l.ImageLeft, -42);
}

TEST(PrintLayout, PreviewFitsTheAreaKeepingThePageShape) {
  TPrintLayout l = Layout(2479, 3508, 300, 100, 100);
  l.SetPercent(100, true);
  // A wide area: the height limits the page panel.
  TPreviewRects wide = l.Preview(1000, 366, 8);
  EXPECT_EQ(wide.PageHeight, 350);
  EXPECT_EQ(wide.PageWidth, 247);  // round(350 * 2479 / 3508) = round(247.3)
  // A tall area: the width limits it.
  TPreviewRects tall = l.Preview(216, 2000, 8);
  EXPECT_EQ(tall.PageWidth, 200);
  EXPECT_EQ(tall.PageHeight, 283);
  // An area smaller than the margins gives an empty panel, not a negative one.
  TPreviewRects tiny = l.Preview(10, 10, 8);
  EXPECT_EQ(tiny.PageWidth, 0);
  EXPECT_EQ(tiny.PageHeight, 0);
}

TEST(PrintLayout, NoPrinterGivesNothingToDivideBy) {
  TPrintLayout l = Layout(0, 0, 0, 600, 400);
  EXPECT_FALSE(l.CanPrint());
  l.SetPercent(100, true);
  EXPECT_EQ(l.SizeText(), "");
  TPreviewRects p = l.Preview(800, 600, 8);
  EXPECT_EQ(p.PageWidth, 0);
  EXPECT_EQ(p.ImageWidth, 0);
  l.MoveFromPreview(10, 10, 0, 0);  // no panel: nothing moves
  EXPECT_EQ(l.ImageLeft, -300);
}

TEST(PrintLayout, HugeSizesDoNotOverflow) {
  // 100000 % of a 30000-pixel image is 3e9 in a 32-bit product.
  TPrintLayout l = Layout(2479, 3508, 300, 30000, 20000);
  l.SetPercent(MaxPrintPercent, true);
  EXPECT_GT(l.ImageWidth, 0);
  EXPECT_GE(l.ImageWidth, l.ImageHeight);
  EXPECT_LE(l.ImageWidth, 1 << 24);
  EXPECT_LT(l.ImageLeft, 0);
  TPreviewRects p = l.Preview(800, 600, 8);
  EXPECT_GT(p.ImageWidth, p.PageWidth);
  EXPECT_LT(p.ImageLeft, 0);
  // Row size times height beyond 32 bits.
  EXPECT_EQ(PaddedImageBytes(70000, 70000, 24), int64_t(210000) * 70000);
  EXPECT_EQ(PaddedImageBytes(3, 2, 24), 24);
  EXPECT_EQ(PaddedImageBytes(3, 2, 8), 8);
}

// High quality: resampled to the printed size; palette colours blend in 24 bits, grey
// stays 8-bit.
TEST(PrintLayout, HighQualityResamplesToThePrintedSize) {
  TLinearBitmap grey(4, 2, pf8bit), colour(4, 2, pf8bit), photo(4, 2, pf24bit), printed;
  std::memcpy(grey.Palette(), GrayPalette.data(), PaletteSize);
  std::memcpy(colour.Palette(), GrayPalette.data(), PaletteSize);
  colour.Palette()[0] = 255;  // entry 0 blue: not grey
  struct TCase {
    const TLinearBitmap& Source;
    TPixelFormat Format;
  } cases[] = {{grey, pf8bit}, {colour, pf24bit}, {photo, pf24bit}};
  for (const TCase& c : cases) {
    ResamplePrintedImage(c.Source, 10, 5, printed);
    EXPECT_EQ(printed.Width(), 10);
    EXPECT_EQ(printed.Height(), 5);
    EXPECT_EQ(printed.PixelFormat(), c.Format);
  }
  // The 24-bit copy keeps the palette's colours.
  colour.Fill(0);
  ResamplePrintedImage(colour, 8, 4, printed);
  EXPECT_EQ(printed.ScanLine(3)[7 * 3], 255);
  EXPECT_EQ(printed.ScanLine(3)[7 * 3 + 1], 0);
}

}  // namespace
