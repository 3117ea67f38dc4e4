#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "ImageTestUtil.h"
#include "LinarBitmap.h"
#include "MatrixMath.h"
#include "TestUtil.h"

TEST(LinearBitmap, EmptyStateAndLayout) {
  TLinearBitmap b;
  EXPECT_FALSE(b.Allocated());
  EXPECT_EQ(b.PixelFormat(), pfCustom);
  EXPECT_EQ(b.Bits(), nullptr);
  EXPECT_EQ(b.Palette(), nullptr);
  b.Allocate(5, 3, pf24bit);
  EXPECT_EQ(b.BytesPerLine(), 15);
  EXPECT_EQ(b.Size(), 45);
  EXPECT_EQ(b.PixelAddress(2, 1), b.Bits() + 15 + 6);
  EXPECT_EQ(b.Palette(), nullptr);
  EXPECT_EQ(b.Bits()[b.Size()], 0);  // the spare byte exists
  b.Deallocate();
  EXPECT_FALSE(b.Allocated());
  EXPECT_EQ(b.Width(), 0);
  EXPECT_EQ(b.PixelFormat(), pfCustom);
}

TEST(LinearBitmap, AllocateFailuresLeaveTheBitmapIntact) {
  struct Case { int32_t w, h; TPixelFormat f; const char* message; };
  const Case cases[] = {
      {0, 5, pf24bit, "Invalid bitmap size"},
      {5, -1, pf8bit, "Invalid bitmap size"},
      {5, 5, pf15bit, "Unsupported pixel format"},
      {0, 5, pfCustom, "Unsupported pixel format"},  // the format is checked first
      {50000, 50000, pf24bit, "Invalid bitmap size"},  // 7.5 GB: refused before allocating
      {INT32_MAX, 2, pf32bit, "Invalid bitmap size"},  // the row length alone overflows
      {46341, 46341, pf8bit, "Invalid bitmap size"},   // just over 2^31 bytes
  };
  for (const Case& c : cases) {
    TLinearBitmap b = Pattern(4, 3, pf8bit);
    b.Palette()[5] = 99;
    const TLinearBitmap before(b);
    const uint8_t* bits = b.Bits();
    EXPECT_THROW_MSG(b.Allocate(c.w, c.h, c.f), ELinearBitmap, c.message);
    EXPECT_EQ(b.Bits(), bits);
    EXPECT_TRUE(SameImage(b, before)) << c.w << "x" << c.h;
  }
}

TEST(LinearBitmap, AllocateKeepsPixelsOnlyForTheSameGeometryAndPalettesAlways) {
  TLinearBitmap b = Pattern(4, 3, pf8bit);
  EXPECT_EQ(std::memcmp(b.Palette(), GrayPalette.data(), PaletteSize), 0);  // a new palette is grey
  b.Palette()[3] = 200;
  const TLinearBitmap before(b);
  const uint8_t* bits = b.Bits();
  b.Allocate(4, 3, pf8bit);
  EXPECT_EQ(b.Bits(), bits);
  EXPECT_TRUE(SameImage(b, before));
  b.Allocate(6, 2, pf8bit);  // new pixels, the palette stays
  EXPECT_EQ(b.Palette()[3], 200);
  b.Allocate(6, 2, pf24bit);
  EXPECT_EQ(b.Palette(), nullptr);
  b.Allocate(6, 2, pf8bit);
  EXPECT_EQ(b.Palette()[3], 1);
}

TEST(LinearBitmap, AssignCopiesAndHandlesItselfAndEmptySources) {
  TLinearBitmap a = Pattern(3, 2, pf8bit);
  a.Palette()[0] = 77;
  TLinearBitmap b;
  b.Assign(a);
  EXPECT_TRUE(SameImage(a, b));
  EXPECT_NE(a.Bits(), b.Bits());
  const uint8_t* bits = b.Bits();
  b.Assign(b);
  EXPECT_EQ(b.Bits(), bits);
  EXPECT_TRUE(SameImage(a, b));
  b.Assign(TLinearBitmap());
  EXPECT_FALSE(b.Allocated());

  class TOther : public TAssignObject {};
  EXPECT_THROW_MSG(a.Assign(TOther()), Exception, "Cannot assign TOther to TLinearBitmap");
}

TEST(LinearBitmap, TakeOverMovesBuffersAndLeavesTheOthersSize) {
  TLinearBitmap a = Pattern(3, 2, pf24bit);
  const uint8_t* bits = a.Bits();
  TLinearBitmap b = Pattern(1, 1, pf8bit);
  b.TakeOver(a);
  EXPECT_EQ(b.Bits(), bits);
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.PixelFormat(), pf24bit);
  EXPECT_EQ(b.Palette(), nullptr);
  EXPECT_FALSE(a.Allocated());
  EXPECT_EQ(a.Width(), 3);
  EXPECT_EQ(a.Height(), 2);
  b.TakeOver(b);
  EXPECT_EQ(b.Bits(), bits);
  // A bitmap left so can be pasted into or from without harm.
  b.PasteImage(a, 0, 0);
  a.PasteImage(b, 0, 0);
}

TEST(LinearBitmap, FillColorByFormat) {
  const uint32_t red = RGBColor(255, 0, 0);
  struct Case { TPixelFormat f; uint32_t color; std::vector<uint8_t> pixel; };
  const Case cases[] = {
      {pf8bit, red, {85}},
      {pf24bit, red, {0, 0, 255}},
      {pf24bit, RGBColor(1, 2, 3), {3, 2, 1}},
      {pf16bit, red, {85, 85}},
      {pf32bit, red, {85, 85, 85, 85}},
      {pf24bit, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    TLinearBitmap b = Pattern(3, 2, c.f);
    b.FillColor(c.color);
    for (int32_t i = 0; i < b.Size(); ++i) ASSERT_EQ(b.Bits()[i], c.pixel[i % c.pixel.size()]) << int(c.f);
  }
}

TEST(LinearBitmap, IsGrayScale) {
  TLinearBitmap b;
  EXPECT_FALSE(b.IsGrayScale());
  b = Pattern(4, 4, pf8bit);
  EXPECT_TRUE(b.IsGrayScale());
  b.ChangePixelFormat(pf24bit);
  EXPECT_TRUE(b.IsGrayScale());
  b.PixelAddress(3, 3)[1] ^= 1;
  EXPECT_FALSE(b.IsGrayScale());
  b = Pattern(4, 4, pf8bit);
  b.Palette()[767] = 0;
  EXPECT_FALSE(b.IsGrayScale());
  EXPECT_TRUE(Pattern(2, 2, pf16bit).IsGrayScale());
  EXPECT_FALSE(Pattern(2, 2, pf32bit).IsGrayScale());
}

// PasteImage and ResizeCanvas place the same source with the same clipping; each case is
// checked against a per-pixel reference.
TEST(LinearBitmap, PasteImageAndResizeCanvasClipAlike) {
  struct Case { int32_t x, y; };
  const Case cases[] = {{0, 0},  {1, 1},   {-2, 0}, {0, -2}, {-3, -2}, {4, 2},  {3, 1},   {-4, 0},
                        {0, -3}, {5, 0},   {0, 4},  {-9, 0}, {2, -9},  {-1, 3}, {INT32_MIN, 0}, {0, INT32_MAX}};
  const TLinearBitmap source = Pattern(4, 3, pf24bit, 100);
  for (const Case& c : cases) {
    const uint32_t fill = RGBColor(10, 20, 30);
    const uint8_t fillBytes[3] = {30, 20, 10};
    TLinearBitmap pasted = Pattern(5, 4, pf24bit, 3);
    const TLinearBitmap original(pasted);
    pasted.PasteImage(source, c.x, c.y);
    TLinearBitmap resized(source);
    resized.ResizeCanvas(5, 4, c.x, c.y, fill);
    ASSERT_EQ(resized.Width(), 5);
    ASSERT_EQ(resized.Height(), 4);
    for (int32_t y = 0; y < 4; ++y) {
      for (int32_t x = 0; x < 5; ++x) {
        const int64_t sx = int64_t{x} - c.x, sy = int64_t{y} - c.y;
        const bool inside = sx >= 0 && sx < 4 && sy >= 0 && sy < 3;
        const uint8_t* s = inside ? source.PixelAddress(int32_t(sx), int32_t(sy)) : nullptr;
        ASSERT_EQ(std::memcmp(pasted.PixelAddress(x, y), inside ? s : original.PixelAddress(x, y), 3), 0)
            << "paste at " << c.x << "," << c.y << " pixel " << x << "," << y;
        ASSERT_EQ(std::memcmp(resized.PixelAddress(x, y), inside ? s : fillBytes, 3), 0)
            << "canvas at " << c.x << "," << c.y << " pixel " << x << "," << y;
      }
    }
  }
}

TEST(LinearBitmap, ResizeCanvasSpecialCases) {
  TLinearBitmap b;
  b.ResizeCanvas(10, 10, 3, 3, RGBColor(255, 0, 0));
  ASSERT_EQ(b.PixelFormat(), pf8bit);
  EXPECT_TRUE(b.IsGrayScale());
  EXPECT_EQ(b.Bits()[57], 85);
  b.Palette()[0] = 9;  // format and palette survive a resize
  b.ResizeCanvas(4, 12, -1, 0, 0);
  EXPECT_EQ(b.Palette()[0], 9);
  EXPECT_EQ(b.PixelFormat(), pf8bit);
  const uint8_t* bits = b.Bits();
  b.ResizeCanvas(4, 12, 0, 0, 0);
  EXPECT_EQ(b.Bits(), bits);
  b.ResizeCanvas(0, 12, 0, 0, 0);
  EXPECT_FALSE(b.Allocated());
}

TEST(LinearBitmap, PasteImageNeedsTheSameFormatAndMayPasteItself) {
  TLinearBitmap b = Pattern(4, 4, pf8bit);
  EXPECT_THROW_MSG(b.PasteImage(Pattern(2, 2, pf24bit), 0, 0), ELinearBitmap, "Unsupported pixel format");
  const TLinearBitmap before(b);
  b.PasteImage(b, 1, 1);
  for (int32_t y = 1; y < 4; ++y)
    EXPECT_EQ(std::memcmp(b.PixelAddress(1, y), before.PixelAddress(0, y - 1), 3), 0);
}

TEST(LinearBitmap, ChangePixelFormatConversions) {
  // 24 -> 8: the 3-3-2 index and palette.
  TLinearBitmap c(1, 1, pf24bit);
  const uint8_t bgr[3] = {255, 128, 64};
  std::memcpy(c.Bits(), bgr, 3);
  c.ChangePixelFormat(pf8bit);
  ASSERT_EQ(c.Bits()[0], 83);
  EXPECT_EQ(c.Palette()[3 * 83 + 2], 73);
  EXPECT_EQ(c.Palette()[3 * 83 + 1], 146);
  EXPECT_EQ(c.Palette()[3 * 83], 255);
  const uint8_t levels[8] = {0, 36, 73, 109, 146, 182, 219, 255};
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(c.Palette()[3 * (k << 5) + 2], levels[k]);
    EXPECT_EQ(c.Palette()[3 * (k << 2) + 1], levels[k]);
  }
  EXPECT_EQ(c.Palette()[3 * 2], 170);

  struct Case { TPixelFormat from, to; std::vector<uint8_t> in, out; };
  const Case cases[] = {
      {pf16bit, pf24bit, {0x34, 0x12, 0xFF, 0xAB}, {0x12, 0x12, 0x12, 0xAB, 0xAB, 0xAB}},
      {pf32bit, pf24bit, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 5, 6, 7}},
      {pf16bit, pf8bit, {0x34, 0x12, 0xFF, 0xAB}, {0x12, 0xAB}},
      {pf32bit, pf8bit, {255, 128, 64, 9, 0, 0, 0, 0}, {83, 0}},
  };
  for (const Case& k : cases) {
    TLinearBitmap b(2, 1, k.from);
    std::memcpy(b.Bits(), k.in.data(), k.in.size());
    b.ChangePixelFormat(k.to);
    ASSERT_EQ(b.PixelFormat(), k.to);
    EXPECT_EQ(b.BytesPerLine(), 2 * PixelSizeOf(k.to));
    EXPECT_EQ(std::vector<uint8_t>(b.Bits(), b.Bits() + b.Size()), k.out) << int(k.from) << "->" << int(k.to);
    if (k.from == pf16bit && k.to == pf8bit) {
      EXPECT_TRUE(b.IsGrayScale());
    }
  }

  // 8 -> 24 through the palette, which goes.
  TLinearBitmap p = Pattern(2, 1, pf8bit);
  p.Bits()[0] = 5;
  p.Palette()[15] = 1, p.Palette()[16] = 2, p.Palette()[17] = 3;
  p.ChangePixelFormat(pf24bit);
  EXPECT_EQ(std::vector<uint8_t>(p.Bits(), p.Bits() + 3), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(p.Palette(), nullptr);
}

TEST(LinearBitmap, ChangePixelFormatRefusals) {
  for (TPixelFormat target : {pf16bit, pfCustom, pf32bit, pf1bit, pfDevice}) {
    TLinearBitmap b = Pattern(2, 2, pf24bit);
    EXPECT_THROW_MSG(b.ChangePixelFormat(target), ELinearBitmap, "Unsupported pixel format");
    EXPECT_EQ(b.PixelFormat(), pf24bit);
    TLinearBitmap empty;
    empty.ChangePixelFormat(target);  // an empty bitmap ignores any target
    EXPECT_FALSE(empty.Allocated());
  }
  TLinearBitmap gray = Pattern(2, 2, pf16bit);
  gray.ChangePixelFormat(pf16bit);  // already there
  EXPECT_EQ(gray.PixelFormat(), pf16bit);
}

TEST(LinearBitmap, InterleavePlanes) {
  const uint8_t planes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // 2x2, three planes
  TLinearBitmap b = Pattern(2, 2, pf24bit);
  b.InterleavePlanes(planes, 2);
  EXPECT_EQ(b.PixelAddress(1, 1)[0], 4);
  EXPECT_EQ(b.PixelAddress(1, 1)[1], 8);
  const uint8_t redBefore = Pattern(2, 2, pf24bit).PixelAddress(1, 1)[2];
  EXPECT_EQ(b.PixelAddress(1, 1)[2], redBefore);  // no third plane
  // In place: the planes prepared in the bitmap's own buffer.
  std::memcpy(b.Bits(), planes, sizeof planes);
  b.InterleavePlanes(nullptr, 3);
  EXPECT_EQ(std::vector<uint8_t>(b.Bits(), b.Bits() + 12),
            (std::vector<uint8_t>{1, 5, 9, 2, 6, 10, 3, 7, 11, 4, 8, 12}));
  TLinearBitmap g = Pattern(2, 2, pf8bit);
  EXPECT_THROW_MSG(g.InterleavePlanes(planes, 1), ELinearBitmap, "Unsupported pixel format");
}

TEST(LinearBitmap, PaletteRoutinesAndColours) {
  uint8_t p[PaletteSize];
  std::memset(p, 7, sizeof p);
  MakeGrayPalette(p, 16);
  EXPECT_EQ(p[3 * 1], 17);
  EXPECT_EQ(p[3 * 15 + 2], 255);
  EXPECT_EQ(p[3 * 16], 7);
  MakeGrayPalette(p, 1);
  EXPECT_EQ(p[0], 0);

  for (int i = 0; i < PaletteSize; ++i) p[i] = static_cast<uint8_t>(i);
  ConvertRGBPalette(p, p);
  EXPECT_EQ(p[0], 2);
  EXPECT_EQ(p[1], 1);
  EXPECT_EQ(p[2], 0);
  EXPECT_EQ(p[767], 765 & 0xFF);

  EXPECT_EQ(RGBColor(1, 2, 3), 0x030201u);
  EXPECT_EQ(SwapRedBlue(0xAA030201u), 0xAA010203u);
  EXPECT_EQ(GrayLevel(255, 0, 0), 85);
  EXPECT_EQ(GrayLevel(255, 255, 255), 255);
}

TEST(LinearBitmap, ExchangeBitsSwapsBuffersOfOneGeometry) {
  TLinearBitmap b = Pattern(3, 3, pf8bit);
  TLinearBitmap::TPixelBuffer preview = b.NewPixelBuffer();
  std::memset(preview.get(), 42, size_t(b.Size()) + 1);
  const uint8_t* committed = b.Bits();
  TLinearBitmap::TPixelBuffer kept = b.ExchangeBits(std::move(preview));
  EXPECT_EQ(kept.get(), committed);
  EXPECT_EQ(b.Bits()[8], 42);
  b.ExchangeBits(std::move(kept));
  EXPECT_EQ(b.Bits(), committed);
}

// The float map's conversions live here; both sides' Assign and AssignTo reach them.
TEST(LinearBitmap, FloatMapConversionsBothWays) {
  TFloatMap m;
  m.Allocate(4, 1);
  const double values[] = {2.5, 3.5, -0.4, 300};
  std::copy(std::begin(values), std::end(values), m.Map.get());
  const uint8_t expected[] = {2, 4, 0, 255};  // rounded half to even and clamped
  for (int way = 0; way < 2; ++way) {
    TLinearBitmap b;
    b.Allocate(2, 2, pf8bit);
    b.Palette()[5] = 99;  // an earlier palette does not survive
    if (way == 0) m.AssignTo(b);
    else b.Assign(m);
    ASSERT_EQ(b.PixelFormat(), pf8bit) << way;
    EXPECT_EQ(b.Width(), 4);
    EXPECT_EQ(0, std::memcmp(b.Bits(), expected, 4)) << way;
    EXPECT_TRUE(b.IsGrayScale());
  }

  // From a 24-bit image only the first Width * Height bytes are taken.
  TLinearBitmap rgb(2, 1, pf24bit);
  const uint8_t px[] = {10, 20, 30, 40, 50, 60};
  std::memcpy(rgb.Bits(), px, 6);
  TFloatMap fromRgb(rgb);
  ASSERT_EQ(fromRgb.Count, 2);
  EXPECT_EQ(fromRgb.Map[0], 10);
  EXPECT_EQ(fromRgb.Map[1], 20);
  TMatrix byAssignTo;
  rgb.AssignTo(byAssignTo);
  EXPECT_EQ(byAssignTo.Width, 2);
  EXPECT_EQ(byAssignTo.Map[1], 20);

  TLinearBitmap b;
  TMatrix n(1, 1);
  n.Map[0] = std::nan("");
  EXPECT_THROW_MSG(n.AssignTo(b), EInvalidOp, "Invalid floating point operation");
  // Without a platform bitmap on this side, other classes still fail by the base rule.
  struct TOther : TAssignObject {} other;
  EXPECT_THROW_MSG(rgb.AssignTo(other), Exception, "Cannot assign TLinearBitmap to TOther");
}
