#include <gtest/gtest.h>

#include "win/GIFImageWin.h"
#include "GIFImage.h"
#include "GIFLoader.h"
#include "LinarBitmapWin.h"
#include "LinarGraphicWin.h"
#include "PCXLoader.h"
#include "PictureFormats.h"
#include "TestUtil.h"
#include "image/ImageTestUtil.h"

namespace {

uint32_t BitmapColor(const TBitmap& b, int x, int y) {
  const uint8_t* p = b.ScanLine(y) + 3 * x;
  return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

}  // namespace

// A picture of a registered format draws like its image, stretched and without smoothing.
TEST(WinGraphic, DrawReadBack) {
  TPCXGraphic graphic;
  graphic.Image = MakeRGB(2, 1, {{10, 20, 30}, {200, 100, 50}});
  TBitmap target(6, 3, pf24bit);
  TCanvas canvas(target.Canvas());
  DrawGraphic(graphic, canvas, RECT{1, 1, 5, 3});
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 6; ++x) {
      uint32_t expected = 0xFFFFFFu;
      if (y >= 1 && x >= 1 && x < 5) expected = ColorAt(graphic.Image, (x - 1) / 2, 0);
      ASSERT_EQ(BitmapColor(target, x, y), expected) << x << "," << y;
    }
  }
  // Smooth painting through the canvas fills the rectangle too.
  TBitmap smooth(4, 4, pf24bit);
  TCanvas smoothCanvas(smooth.Canvas());
  graphic.Image.Fill(0);
  PaintToCanvas(graphic.Image, smoothCanvas, RECT{0, 0, 4, 4}, true);
  EXPECT_EQ(BitmapColor(smooth, 3, 3), 0u);
  EXPECT_THROW_MSG(DrawGraphic(TLinearGraphic(), canvas, RECT{0, 0, 1, 1}), Exception, "Unsupported pixel format");
}

// Pictures, images and platform bitmaps copy into each other in every direction.
TEST(WinGraphic, AssignWithBitmapsAndImages) {
  const TLinearBitmap image = Pattern(5, 3, pf24bit);
  TLinearGraphic plugin;  // plug-in formats are registered as plain pictures
  plugin.Image.Assign(image);

  TBitmap bitmap;
  bitmap.Assign(plugin);
  ASSERT_EQ(bitmap.Width(), 5);
  EXPECT_EQ(BitmapColor(bitmap, 4, 2), ColorAt(image, 4, 2));

  TGIFGraphic fromBitmap;
  fromBitmap.Assign(bitmap);
  EXPECT_TRUE(SameImage(fromBitmap.Image, image));

  TLinearBitmap fromGraphic;
  fromGraphic.Assign(fromBitmap);
  EXPECT_TRUE(SameImage(fromGraphic, image));

  TPCXGraphic into;
  image.AssignTo(into);
  EXPECT_TRUE(SameImage(into.Image, image));
  TPCXGraphic other;
  other.Assign(into);
  EXPECT_TRUE(SameImage(other.Image, image));
  // An empty picture empties the image.
  fromGraphic.Assign(TLinearGraphic());
  EXPECT_FALSE(fromGraphic.Allocated());
}

TEST(WinGraphic, ClipboardFormats) {
  // As a DIB: deeper images travel as 24-bit ones, 8-bit ones keep their palette.
  for (TPixelFormat f : {pf8bit, pf16bit, pf24bit, pf32bit}) {
    SCOPED_TRACE(int(f));
    TLinearGraphic graphic;
    graphic.Image = Pattern(7, 3, f);
    UINT format = 0;
    TGlobalHandle data = SaveToClipboardFormat(graphic, format);
    EXPECT_EQ(format, UINT(CF_DIB));
    ASSERT_TRUE(data);
    TPCXGraphic back;
    LoadFromClipboardFormat(back, format, data.Get());
    TLinearBitmap expected(graphic.Image);
    if (f == pf16bit || f == pf32bit) expected.ChangePixelFormat(pf24bit);
    EXPECT_TRUE(SameImage(back.Image, expected));
  }
  UINT format = 0;
  EXPECT_FALSE(SaveToClipboardFormat(TLinearGraphic(), format));

  // A device bitmap, read through a 24-bit copy.
  HDC screen = GetDC(nullptr);
  HBITMAP ddb = CreateCompatibleBitmap(screen, 3, 2);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  const HGDIOBJ old = SelectObject(dc, ddb);
  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  const RECT all{0, 0, 3, 2};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  SelectObject(dc, old);
  DeleteDC(dc);
  TLinearGraphic graphic;
  LoadFromClipboardFormat(graphic, CF_BITMAP, ddb);
  DeleteObject(ddb);
  ASSERT_EQ(graphic.Image.Width(), 3);
  EXPECT_EQ(graphic.Image.Height(), 2);
  EXPECT_EQ(ColorAt(graphic.Image, 2, 1), 0xFF0000u);

  EXPECT_THROW_MSG(LoadFromClipboardFormat(graphic, CF_TEXT, nullptr), Exception, "Unsupported clipboard format");
  EXPECT_THROW_MSG(LoadFromClipboardFormat(graphic, CF_BITMAP, nullptr), Exception, "Error in bitmap data");
}

TEST(WinGIFImage, StartUpRegistersTheClipboardFormatAndMeasuresTheScreen) {
  EXPECT_TRUE(IsPaletteDisplay(8, 1));
  EXPECT_TRUE(IsPaletteDisplay(4, 1));
  EXPECT_TRUE(IsPaletteDisplay(1, 8));
  EXPECT_FALSE(IsPaletteDisplay(16, 1));
  EXPECT_FALSE(IsPaletteDisplay(24, 1));

  GIFPaletteDisplay = true;
  InitGIFImage();
  const UINT format = GIFClipboardFormat();
  EXPECT_EQ(format, RegisterClipboardFormatA("GIF Image"));
  EXPECT_TRUE(dynamic_cast<TGIFGraphic*>(PictureFormats().CreateClipboardGraphic(format).get()));
  EXPECT_TRUE(GIFIdleThreadExists());
  HDC screen = GetDC(nullptr);
  const bool palette = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES) < 9;
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(GIFPaletteDisplay, palette);
  InitGIFImage();  // again: nothing new
  EXPECT_EQ(GIFClipboardFormat(), format);

  DoneGIFImage();
  EXPECT_FALSE(GIFIdleThreadExists());
  EXPECT_EQ(GIFClipboardFormat(), 0u);
  EXPECT_FALSE(PictureFormats().CreateClipboardGraphic(format));
  GIFPaletteDisplay = false;
}
