// Colour reduction, the ditherers (values worked by hand) and the frame and image
// conversions of the GIF codec.
#include <gtest/gtest.h>

#include "GIFBitmaps.h"
#include "GIFReduce.h"
#include "GIFTestUtil.h"

using namespace giftest;

namespace {

const TGIFPalette BlackWhite = {{0, 0, 0}, {255, 255, 255}};

// A 24-bit bitmap whose pixels are given as colours, row by row.
TGIFBitmap Bitmap24(int32_t W, int32_t H, const std::vector<TGIFColor>& Pixels) {
  TGIFBitmap b;
  b.Allocate(W, H, 24);
  for (int32_t i = 0; i < W * H; ++i) {
    uint8_t* p = b.Row(i / W) + 3 * (i % W);
    p[0] = Pixels[size_t(i)].Blue;
    p[1] = Pixels[size_t(i)].Green;
    p[2] = Pixels[size_t(i)].Red;
  }
  return b;
}

std::vector<uint8_t> Indexes(const TGIFBitmap& B) {
  std::vector<uint8_t> out;
  for (int32_t y = 0; y < B.Height; ++y)
    for (int32_t x = 0; x < B.Width; ++x) out.push_back(B.Index(x, y));
  return out;
}

}  // namespace

TEST(GIFReduce, FastLookupTakesTheFirstEntryOfAKeyAndTheLowestOfEqualDistances) {
  // Both entries share the key of black: (4, 4, 4) gets entry 0 without a search.
  TFastColorLookup sameKey({{0, 0, 0}, {4, 4, 4}});
  uint8_t r = 4, g = 4, b = 4;
  EXPECT_EQ(sameKey.NearestIndex(r, g, b), 0);
  EXPECT_EQ(r, 0);
  TFastColorLookup twins({{10, 20, 30}, {200, 0, 0}, {200, 0, 0}});
  r = 190, g = 8, b = 8;
  EXPECT_EQ(twins.NearestIndex(r, g, b), 1);
  EXPECT_EQ(r, 200);
  // The cache answers every later colour of that key alike.
  r = 199, g = 0, b = 7;
  EXPECT_EQ(twins.NearestIndex(r, g, b), 1);
  TFastColorLookup none({});
  r = 1, g = 2, b = 3;
  EXPECT_EQ(none.NearestIndex(r, g, b), 0);
}

TEST(GIFReduce, WebLookupAndPalette) {
  TNetscapeColorLookup web;
  const TGIFPalette pal = MakeWebPalette();
  ASSERT_EQ(pal.size(), 216u);
  const struct {
    uint8_t In;
    int32_t Level;
  } cases[] = {{0, 0}, {47, 0}, {48, 1}, {98, 1}, {99, 2}, {150, 3}, {201, 4}, {251, 4}, {252, 5}, {255, 5}};
  for (const auto& c : cases) {
    uint8_t r = c.In, g = 0, b = 255;
    const uint8_t i = web.NearestIndex(r, g, b);
    EXPECT_EQ(i, 36 * c.Level + 5) << int(c.In);
    EXPECT_EQ(r, 51 * c.Level);
    EXPECT_EQ(pal[i], (TGIFColor{r, g, b}));
  }
}

TEST(GIFReduce, FloydSteinbergMatchesTheHandWorkedCells) {
  // Red 100 on black and red: green and blue never err, so their cells stay 0.
  TFastColorLookup lookup({{0, 0, 0}, {255, 0, 0}});
  TFloydSteinbergDitherer d(3, lookup);
  std::vector<uint8_t> got;
  for (int row = 0; row < 2; ++row) {
    uint8_t line[3];
    while (d.Column >= 0 && d.Column < 3) {
      const int32_t x = d.Column;
      uint8_t r = 100, g = 0, b = 0;
      line[x] = d.MapPixel(r, g, b);
    }
    got.insert(got.end(), line, line + 3);
    if (row == 0) {
      EXPECT_EQ(d.Errors[0], (std::vector<int32_t>{300, 167, -299, 0, 0}));
      EXPECT_EQ(d.Cell, 3);
    }
    d.EndRow();
  }
  EXPECT_EQ(got, (std::vector<uint8_t>{0, 1, 0, 0, 1, 0}));
  // The right-to-left row read cells 4, 3 and 2 and wrote its error back into them.
  EXPECT_EQ(d.Errors[0], (std::vector<int32_t>{300, 88, -296, 194, 300}));
  EXPECT_EQ(d.Errors[1], (std::vector<int32_t>(5, 0)));
  EXPECT_EQ(d.Direction, 1);
  EXPECT_EQ(d.Cell, 0);
}

TEST(GIFReduce, BurkesMatchesTheHandWorkedCells) {
  TFastColorLookup lookup(BlackWhite);
  TBurkesDitherer d(2, lookup);
  std::vector<uint8_t> got(4);
  for (int row = 0; row < 2; ++row) {
    while (d.Column >= 0 && d.Column < 2) {
      const int32_t x = d.Column;
      uint8_t r = 100, g = 100, b = 100;
      got[size_t(2 * row + x)] = d.MapPixel(r, g, b);
    }
    if (row == 0) EXPECT_EQ(d.Next[0], (std::vector<int32_t>{200, 650, 1300, 1400, 700, 250}));
    d.EndRow();
    if (row == 0) {
      EXPECT_EQ(d.Current[0], (std::vector<int32_t>{200, 650, 1300, 1400, 700, 250}));
      EXPECT_EQ(d.Next[0], (std::vector<int32_t>(6, 0)));
      EXPECT_EQ(d.Cell, 3);
      EXPECT_EQ(d.D2, -2);
    }
  }
  EXPECT_EQ(got, (std::vector<uint8_t>{0, 0, 0, 1}));
  // Width 1 keeps every access inside the five cells.
  TBurkesDitherer narrow(1, lookup);
  for (int row = 0; row < 3; ++row) {
    uint8_t r = 255, g = 0, b = 128;
    narrow.MapPixel(r, g, b);
    narrow.EndRow();
  }
}

TEST(GIFReduce, ComponentsStayInRangeWhateverTheError) {
  // A palette of one mid grey makes every error pile up; each ditherer still maps.
  TFastColorLookup lookup({{128, 128, 128}});
  for (uint8_t method : {dmFloydSteinberg, dmBurkes}) {
    auto d = MakeDitherer(method, 4, lookup);
    for (int row = 0; row < 8; ++row) {
      while (d->Column >= 0 && d->Column < 4) {
        uint8_t r = 255, g = 0, b = 255;
        EXPECT_EQ(d->MapPixel(r, g, b), 0);
      }
      d->EndRow();
    }
  }
}

TEST(GIFReduce, FewColoursStayExactInOctreeOrder) {
  const TGIFColor red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, grey{90, 90, 90};
  for (uint8_t dither : {dmNearest, dmFloydSteinberg, dmBurkes}) {
    TGIFBitmap b = Bitmap24(3, 2, {red, green, blue, grey, red, blue});
    const TGIFBitmap r = ReduceColors(b, rmQuantize, dither, 8, nullptr);
    ASSERT_EQ(r.Palette.size(), 256u);
    // Octree order: the interleaved high bits, blue lowest.
    EXPECT_EQ(r.Palette[0], grey);
    EXPECT_EQ(r.Palette[1], blue);
    EXPECT_EQ(r.Palette[2], green);
    EXPECT_EQ(r.Palette[3], red);
    EXPECT_EQ(r.Palette[4], (TGIFColor{0, 0, 0}));
    EXPECT_EQ(r.Palette[255], (TGIFColor{0, 0, 0}));
    EXPECT_EQ(Indexes(r), (std::vector<uint8_t>{3, 2, 1, 0, 3, 1})) << int(dither);
  }
  TGIFBitmap one = Bitmap24(2, 2, std::vector<TGIFColor>(4, TGIFColor{7, 8, 9}));
  const TGIFBitmap r = ReduceColors(one, rmQuantize, dmBurkes, 3, nullptr);
  ASSERT_EQ(r.Palette.size(), 8u);
  EXPECT_EQ(r.Palette[0], (TGIFColor{7, 8, 9}));
  EXPECT_EQ(Indexes(r), (std::vector<uint8_t>(4, 0)));
}

TEST(GIFReduce, QuantiserMergesDeepestNewestFirstAndSumsIn64Bits) {
  // Three colours into two: the three single-child chains merge down to the root.
  TColorQuantizer q(2, 8);
  q.AddColor(255, 0, 0);
  q.AddColor(0, 255, 0);
  q.AddColor(0, 0, 255);
  EXPECT_EQ(q.LeafCount, 1);
  EXPECT_EQ(q.ReadPalette(), (TGIFPalette{{85, 85, 85}}));
  // 8.5 million white pixels sum past 2^31.
  TColorQuantizer big(256, 8);
  for (int32_t i = 0; i < 8500000; ++i) big.AddColor(255, 255, 255);
  EXPECT_EQ(big.ReadPalette(), (TGIFPalette{{255, 255, 255}}));
}

TEST(GIFReduce, GivenPaletteAndItsErrors) {
  TGIFBitmap b = Bitmap24(2, 1, {{250, 250, 250}, {3, 3, 3}});
  const TGIFPalette pal = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}};
  const TGIFBitmap r = ReduceColors(b, rmPalette, dmFloydSteinberg, 8, &pal);
  EXPECT_EQ(r.Palette, pal);
  EXPECT_EQ(Indexes(r), (std::vector<uint8_t>{1, 0}));
  // An 8-bit source is made 24 bits first.
  TGIFBitmap indexed;
  indexed.Allocate(2, 1, 8);
  indexed.Palette = pal;
  indexed.Row(0)[0] = 2;
  ReduceColors(indexed, rmPalette, dmNearest, 8, &pal);
  EXPECT_EQ(indexed.BitsPerPixel, 24);
  EXPECT_EQ(indexed.Row(0)[2], 255);
  const TGIFPalette empty;
  EXPECT_THROW(ReduceColors(b, rmPalette, dmBurkes, 8, &empty), GIFException);
  EXPECT_THROW(ReduceColors(b, rmPalette, dmBurkes, 8, nullptr), GIFException);
  TGIFBitmap none;
  EXPECT_THROW(ReduceColors(none, rmQuantize, dmBurkes, 8, nullptr), GIFException);
}

TEST(GIFBitmaps, PackedBitmapsUnpackIntoFrames) {
  TGIFImage image;
  TGIFBitmap four;
  four.Allocate(3, 1, 4);
  four.Palette = Ramp(16);
  four.Row(0)[0] = 0x12;
  four.Row(0)[1] = 0x30;
  TGIFSubImage& f4 = *image.Images.Images(AddBitmap(image, four));
  EXPECT_EQ(FramePixels(f4), (TBytes{1, 2, 3}));
  EXPECT_EQ(f4.ColorMap.Count(), 16);
  TGIFBitmap one;
  one.Allocate(10, 1, 1);
  one.Palette = BlackWhite;
  one.Row(0)[0] = 0xA0;
  one.Row(0)[1] = 0x40;
  TGIFSubImage& f1 = *image.Images.Images(AddBitmap(image, one));
  EXPECT_EQ(FramePixels(f1), (TBytes{1, 0, 1, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(f1.ColorMap.Count(), 2);
  EXPECT_EQ(image.Width(), 10);
  // A 24-bit bitmap is reduced with the image's settings: a 256-entry table.
  image.ColorReduction = rmQuantize;
  image.DitherMode = dmBurkes;
  TGIFSubImage& f24 =
      *image.Images.Images(AddBitmap(image, Bitmap24(2, 1, {{1, 2, 3}, {200, 100, 50}})));
  EXPECT_EQ(f24.ColorMap.Count(), 256);
  EXPECT_EQ(f24.ColorMap[FramePixels(f24)[1]], (TGIFColor{200, 100, 50}));
}

TEST(GIFBitmaps, FramesRenderWithTheActiveTable) {
  TGIFImage image;
  TGIFSubImage& f = AddFrame(image, 2, 1, 2, {1, 5});
  const TGIFBitmap plain = CreateBitmap(f);
  EXPECT_EQ(Indexes(plain), (std::vector<uint8_t>{1, 5}));
  EXPECT_EQ(plain.Palette, Ramp(2));
  // Index 5 lies past the table: black, never a read past it.
  TGIFImage image2;
  TGIFSubImage& g = AddFrame(image2, 3, 1, 0, {0, 5, 1});
  const TGIFColor t[2] = {{255, 255, 255}, {255, 0, 0}};
  g.ColorMap.ImportColorTable(t, 2);
  const TGIFBitmap dithered = CreateDitheredBitmap(g);
  EXPECT_EQ(Indexes(dithered), (std::vector<uint8_t>{215, 0, 180}));
  EXPECT_EQ(dithered.Palette.size(), 216u);
  // No table at all: every pixel is black.
  TGIFImage image4;
  TGIFSubImage& none = AddFrame(image4, 2, 1, 0, {0, 1});
  EXPECT_EQ(Indexes(CreateDitheredBitmap(none)), (std::vector<uint8_t>{0, 0}));
}

TEST(GIFBitmaps, ImageComposesItsFirstFrameOnAWhiteScreen) {
  TGIFImage image;
  TGIFSubImage& f = AddFrame(image, 10, 10, 2, TBytes(100, 1));
  f.SetBounds(5, 5, 10, 10);
  std::fill(f.Data(), f.Data() + 100, 1);
  image.SetWidth(20);
  image.SetHeight(20);
  TLinearBitmap b = ComposeImage(image);
  ASSERT_EQ(b.PixelFormat(), pf24bit);
  ASSERT_EQ(b.Width(), 20);
  const TGIFColor c = Ramp(2)[1];
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 20; ++x) {
      const uint8_t* p = b.PixelAddress(x, y);
      const bool inside = x >= 5 && x < 15 && y >= 5 && y < 15;
      ASSERT_EQ(p[2], inside ? c.Red : 255) << x << "," << y;
      ASSERT_EQ(p[0], inside ? c.Blue : 255);
    }
  // A frame partly off the screen is clipped.
  image.Header.ScreenWidth = 8;
  image.Header.ScreenHeight = 7;
  b = ComposeImage(image);
  EXPECT_EQ(b.Width(), 8);
  EXPECT_EQ(b.PixelAddress(7, 6)[2], c.Red);
  EXPECT_EQ(b.PixelAddress(4, 6)[2], 255);
  // An empty first frame leaves the screen white.
  f.FreeImage();
  b = ComposeImage(image);
  EXPECT_EQ(b.PixelAddress(7, 6)[1], 255);
  // A frame covering the screen gives an 8-bit image with its table.
  TGIFImage full;
  AddFrame(full, 3, 2, 4, {0, 1, 2, 3, 2, 1});
  b = ComposeImage(full);
  ASSERT_EQ(b.PixelFormat(), pf8bit);
  EXPECT_EQ(b.ScanLine(1)[0], 3);
  EXPECT_EQ(b.Palette()[3 * 3 + 2], Ramp(4)[3].Red);
  EXPECT_EQ(b.Palette()[3 * 200], 0);
  EXPECT_TRUE(ComposeImage(*std::make_unique<TGIFImage>()).Width() == 0);
}
