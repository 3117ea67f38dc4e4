#include <gtest/gtest.h>

#include <cstring>

#include "image/DIBTestUtil.h"
#include "DIBCodec.h"
#include "LinarBitmapWin.h"
#include "TestUtil.h"
#include "WinTestUtil.h"

namespace {

// Pattern with a colour palette for 8-bit images.
TLinearBitmap ColourPattern(int32_t W, int32_t H, TPixelFormat Format) {
  TLinearBitmap b = Pattern(W, H, Format);
  if (Format == pf8bit) {
    for (int i = 0; i < PaletteSize; ++i) b.Palette()[i] = static_cast<uint8_t>(i * 5 + 3);
  }
  return b;
}

uint32_t BitmapColor(const TBitmap& b, int x, int y) {
  const uint8_t* p = b.ScanLine(y) + 3 * x;
  return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

// An enhanced metafile of the frame (hundredths of a millimetre) filled with one colour.
HENHMETAFILE FilledMetafile(LONG Width, LONG Height, COLORREF Color) {
  const RECT frame{0, 0, Width, Height};
  HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  HBRUSH brush = CreateSolidBrush(Color);
  const RECT all{0, 0, 10000, 10000};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  return CloseEnhMetaFile(dc);
}

}  // namespace

TEST(WinBitmap, RowsCanvasSizeAndFormat) {
  TBitmap b(5, 3, pf24bit);
  EXPECT_EQ(b.RowStride(), -16);
  EXPECT_EQ(b.ScanLine(1) - b.ScanLine(0), -16);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const RECT r{1, 1, 3, 2};
  FillRect(b.Canvas(), &r, red);
  DeleteObject(red);
  EXPECT_EQ(BitmapColor(b, 1, 1), 0xFF0000u);
  EXPECT_EQ(BitmapColor(b, 0, 0), 0xFFFFFFu);  // new bitmaps are white

  b.SetSize(7, 4);  // the picture stays, the new area is white
  EXPECT_EQ(BitmapColor(b, 2, 1), 0xFF0000u);
  EXPECT_EQ(BitmapColor(b, 6, 3), 0xFFFFFFu);
  b.SetPixelFormat(pf8bit);  // the system matches the colours to the grey table
  EXPECT_GE(b.ScanLine(0)[0], 248);
  EXPECT_THROW_MSG(b.SetPixelFormat(pfCustom), Exception, "Unsupported pixel format");
  b.SetSize(0, 4);
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.Canvas(), nullptr);
}

TEST(WinBitmap, AssignBothWays) {
  for (TPixelFormat f : {pf8bit, pf24bit, pf32bit}) {
    const TLinearBitmap image = ColourPattern(5, 3, f);
    TBitmap b;
    b.Assign(image);  // TLinearBitmap::AssignTo through the copy protocol
    EXPECT_EQ(b.PixelFormat(), f);
    TLinearBitmap back;
    back.Assign(b);
    EXPECT_TRUE(SameImage(back, image)) << int(f);
  }
  // 16-bit grey goes as 8-bit grey.
  const TLinearBitmap gray = Pattern(3, 2, pf16bit);
  TBitmap b;
  b.Assign(gray);
  ASSERT_EQ(b.PixelFormat(), pf8bit);
  TLinearBitmap back(b);
  ASSERT_EQ(back.PixelFormat(), pf8bit);
  EXPECT_TRUE(back.IsGrayScale());
  EXPECT_EQ(back.PixelAddress(2, 1)[0], gray.PixelAddress(2, 1)[1]);
  // An empty image leaves the bitmap as it is.
  b.Assign(TLinearBitmap());
  EXPECT_EQ(b.Width(), 3);
  // A 4-bit bitmap arrives as 24-bit colour.
  TBitmap four(2, 2, pf4bit);
  TLinearBitmap fromFour(four);
  EXPECT_EQ(fromFour.PixelFormat(), pf24bit);
  EXPECT_EQ(ColorAt(fromFour, 1, 1), 0xFFFFFFu);
  TBitmap empty;
  back.Assign(empty);
  EXPECT_FALSE(back.Allocated());
  // The other direction of each: AssignTo.
  TBitmap viaAssignTo;
  gray.AssignTo(viaAssignTo);
  EXPECT_EQ(viaAssignTo.PixelFormat(), pf8bit);
  TLinearBitmap fromAssignTo;
  four.AssignTo(fromAssignTo);
  EXPECT_EQ(fromAssignTo.PixelFormat(), pf24bit);
}

TEST(WinBitmap, CopyToBitmapCombinations) {
  const TLinearBitmap indexed = ColourPattern(4, 2, pf8bit);
  TBitmap wide(4, 2, pf24bit);
  CopyToBitmap(indexed, wide);
  EXPECT_TRUE(SameImage(TLinearBitmap(wide), As24Bit(indexed)));
  TBitmap small(2, 1, pf24bit);
  CopyToBitmap(Pattern(9, 9, pf24bit), small);  // clipped to the smaller size
  EXPECT_EQ(std::memcmp(small.ScanLine(0), Pattern(9, 9, pf24bit).Bits(), 6), 0);
  TBitmap eight(4, 2, pf8bit);
  EXPECT_THROW_MSG(CopyToBitmap(Pattern(4, 2, pf24bit), eight), ELinearBitmap, "Unsupported pixel format");
}

TEST(WinBitmap, PaintToDCReadBack) {
  for (TPixelFormat f : {pf8bit, pf16bit, pf24bit, pf32bit}) {
    const TLinearBitmap image = ColourPattern(5, 3, f);
    // 16-bit grey shows as its 8-bit form.
    TLinearBitmap shown(image);
    if (f == pf16bit) shown.ChangePixelFormat(pf8bit);
    shown.ChangePixelFormat(pf24bit);
    TBitmap target(8, 6, pf24bit);
    PaintToDC(image, target.Canvas(), RECT{2, 1, 7, 4}, false);
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool inside = x >= 2 && x < 7 && y >= 1 && y < 4;
        ASSERT_EQ(BitmapColor(target, x, y), inside ? ColorAt(shown, x - 2, y - 1) : 0xFFFFFFu)
            << int(f) << " at " << x << "," << y;
      }
    }
  }
  // Smooth enlargement draws the whole rectangle.
  TLinearBitmap black(2, 2, pf24bit);
  black.Fill(0);
  TBitmap target(8, 8, pf24bit);
  PaintToDC(black, target.Canvas(), RECT{0, 0, 8, 8}, true);
  EXPECT_EQ(BitmapColor(target, 0, 0), 0u);
  EXPECT_EQ(BitmapColor(target, 7, 7), 0u);
  EXPECT_THROW_MSG(PaintToDC(TLinearBitmap(), target.Canvas(), RECT{0, 0, 1, 1}, false), Exception,
                   "Unsupported pixel format");
}

TEST(WinBitmap, PaletteObjects) {
  uint8_t colors[PaletteSize];
  for (int i = 0; i < PaletteSize; ++i) colors[i] = static_cast<uint8_t>(i * 3 + 1);
  const TPaletteHandle palette = CreateHPalette(colors, 16);
  ASSERT_TRUE(palette);
  PALETTEENTRY entries[256];
  ASSERT_EQ(GetPaletteEntries(palette.Get(), 0, 256, entries), 16u);
  EXPECT_EQ(entries[2].peRed, colors[8]);
  EXPECT_EQ(entries[2].peBlue, colors[6]);
  EXPECT_EQ(entries[2].peFlags, PC_RESERVED);

  uint8_t read[PaletteSize];
  std::memset(read, 0x55, sizeof read);
  ReadHPalette(palette.Get(), 256, read);
  EXPECT_EQ(std::memcmp(read, colors, 48), 0);
  for (int i = 48; i < PaletteSize; ++i) ASSERT_EQ(read[i], 0) << i;
  ReadHPalette(nullptr, 256, read);
  EXPECT_EQ(std::memcmp(read, GrayPalette.data(), PaletteSize), 0);
}

// The system's own rendering of each DIB is the reference for the portable reader.
TEST(WinBitmap, LoadDIBIntoBitmapAgreesWithThePortableReader) {
  struct TEntry {
    std::string Name;
    std::vector<uint8_t> DIB;
    TPixelFormat Format;
  };
  auto formatOf = [](const TTestDIB& d) {
    switch (d.Bits) {
      case 1: return pf1bit;
      case 4: return pf4bit;
      case 8: return pf8bit;
      case 16: return d.Compression ? pf16bit : pf15bit;
      case 24: return pf24bit;
      default: return pf32bit;
    }
  };
  std::vector<TEntry> dibs;
  for (const TDecodeCase& c : DecodeCases()) {
    const std::string name = std::string(c.Name) + (c.DIB.TopDown ? ", top-down" : "");
    dibs.push_back({name, BuildDIB(c.DIB, c.Pixel), formatOf(c.DIB)});
  }
  const TTestDIB indexed(8, 5, 3, true, 0, 16, Table(16));
  dibs.push_back({"8 bits", BuildDIB(indexed, [](int x, int y) { return uint32_t(x + 5 * y) % 16; }), pf8bit});
  dibs.push_back({"RLE8", BuildDIB(RLE8Sample, nullptr, RLE8Data), pf8bit});
  dibs.push_back({"RLE4", BuildDIB(RLE4Sample, nullptr, RLE4Data), pf4bit});
  for (const TEntry& e : dibs) {
    SCOPED_TRACE(e.Name);
    const std::vector<uint8_t>& dib = e.DIB;
    TBitmap system;
    LoadDIBIntoBitmap(dib.data(), dib.size(), system);
    EXPECT_EQ(system.PixelFormat(), e.Format);
    TLinearBitmap portable;
    portable.LoadFromDIB(dib.data(), dib.size());
    const TLinearBitmap reference(system);
    EXPECT_TRUE(SameImage(As24Bit(reference), As24Bit(portable)));
  }
  std::vector<uint8_t> cut = BuildDIB({24, 4, 3}, [](int, int) { return 0u; });
  cut.resize(cut.size() - 13);
  TBitmap b;
  EXPECT_THROW_MSG(LoadDIBIntoBitmap(cut.data(), cut.size(), b), ELinearBitmap, "Error in bitmap data");
}

TEST(WinClipboard, CopyAndPasteDIBs) {
  for (TPixelFormat f : {pf8bit, pf24bit, pf16bit, pf32bit}) {
    const TLinearBitmap image = ColourPattern(5, 3, f);
    ASSERT_TRUE(CopyToClipboard(image));
    TLinearBitmap pasted;
    ASSERT_TRUE(PasteFromClipboard(pasted));
    if (f == pf8bit || f == pf24bit) {
      EXPECT_TRUE(SameImage(pasted, image)) << int(f);
    } else {
      // 16- and 32-bit images travel as 24-bit ones.
      EXPECT_TRUE(SameImage(pasted, As24Bit(image))) << int(f);
    }
  }
  EXPECT_FALSE(CopyToClipboard(TLinearBitmap()));
}

TEST(WinClipboard, MetafilesAndThePreferenceForDIBs) {
  PutOnClipboard({{CF_ENHMETAFILE, FilledMetafile(1000, 500, RGB(0, 0, 255))}});
  TLinearBitmap pasted;
  ASSERT_TRUE(PasteFromClipboard(pasted));
  HDC screen = GetDC(nullptr);
  const int dpiX = GetDeviceCaps(screen, LOGPIXELSX), dpiY = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(pasted.PixelFormat(), pf24bit);
  EXPECT_EQ(pasted.Width(), MulDiv(1000, dpiX, 2540));
  EXPECT_EQ(pasted.Height(), MulDiv(500, dpiY, 2540));
  EXPECT_EQ(ColorAt(pasted, pasted.Width() / 2, pasted.Height() / 2), 0x0000FFu);

  TLinearBitmap red(2, 2, pf24bit);
  red.FillColor(RGBColor(255, 0, 0));
  const std::vector<uint8_t> dib = red.SaveToDIB();
  PutOnClipboard({{CF_ENHMETAFILE, FilledMetafile(1000, 500, RGB(0, 0, 255))}, {CF_DIB, GlobalCopy(dib)}});
  ASSERT_TRUE(PasteFromClipboard(pasted));
  EXPECT_TRUE(SameImage(pasted, red));
}

TEST(WinClipboard, DamagedDIBsRaiseAndCloseTheClipboard) {
  std::vector<uint8_t> dib = BuildDIB({24, 4, 1000}, [](int, int) { return 0u; });
  dib.resize(60);
  PutOnClipboard({{CF_DIB, GlobalCopy(dib)}});
  TLinearBitmap pasted;
  EXPECT_THROW_MSG(PasteFromClipboard(pasted), ELinearBitmap, "Error in bitmap data");
  EXPECT_FALSE(pasted.Allocated());
  ASSERT_TRUE(OpenClipboard(nullptr));
  CloseClipboard();
}
