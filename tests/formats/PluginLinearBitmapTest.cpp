#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "LumenscopePlugins.h"
#include "PluginLinearBitmap.h"
#include "TestUtil.h"
#include "image/ImageTestUtil.h"

namespace {

// A 2 x 2 plug-in image of the given code over Data.
TImageContainer Container(int32_t Code, std::vector<uint8_t>& Data, uint8_t* Palette = nullptr) {
  return TImageContainer{2, 2, 0, Code, Data.data(), Palette, 0};
}

std::vector<uint8_t> Pixels(const TLinearBitmap& b) { return {b.Bits(), b.Bits() + b.Size()}; }

}  // namespace

TEST(PluginLinearBitmap, EveryAcceptedCodeBecomesItsImage) {
  std::vector<uint8_t> data(2 * 2 * 15);
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i + 1);
  struct TCase {
    int32_t Code;
    TPixelFormat Format;
    std::vector<uint8_t> Expected;
  };
  const TCase cases[] = {
      {1, pf8bit, {1, 2, 3, 4}},
      {0x11, pf8bit, {1, 2, 3, 4}},  // any other code of one plane is 8 bits too
      {0x21, pf16bit, {1, 2, 3, 4, 5, 6, 7, 8}},
      {3, pf24bit, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {4, pf24bit, {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15}},
      {0x12, pf24bit, {1, 5, 0, 2, 6, 0, 3, 7, 0, 4, 8, 0}},
      {0x13, pf24bit, {1, 5, 9, 2, 6, 10, 3, 7, 11, 4, 8, 12}},
      {0x1F, pf24bit, {1, 5, 9, 2, 6, 10, 3, 7, 11, 4, 8, 12}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Code);
    TLinearBitmap b;
    ImageContainerToLinearBitmap(b, Container(c.Code, data));
    ASSERT_EQ(b.PixelFormat(), c.Format);
    EXPECT_EQ(Pixels(b), c.Expected);
    if (c.Format == pf8bit) {
      EXPECT_EQ(std::memcmp(b.Palette(), GrayPalette.data(), PaletteSize), 0);
    }
  }
  std::vector<uint8_t> palette(PaletteSize, 9);
  TLinearBitmap b;
  ImageContainerToLinearBitmap(b, Container(1, data, palette.data()));
  EXPECT_EQ(std::vector<uint8_t>(b.Palette(), b.Palette() + PaletteSize), palette);
}

TEST(PluginLinearBitmap, RefusedCodesAndDamagedRecordsLeaveTheBitmap) {
  std::vector<uint8_t> data(64, 1);
  struct TCase {
    TImageContainer Container;
    const char* Message;
  };
  const TCase cases[] = {
      {Container(0, data), "Unsupported bitmap format"},
      {Container(0x30, data), "Unsupported bitmap format"},
      {Container(2, data), "Unsupported pixel format"},
      {Container(5, data), "Unsupported pixel format"},
      {Container(0x22, data), "Unsupported pixel format"},
      {Container(0x103, data), "Unsupported pixel format"},
      {{2, 2, 0, 3, nullptr, nullptr, 0}, "Error in bitmap data"},
      {{65536, 65536, 0, 0x1F, data.data(), nullptr, 0}, "Error in bitmap data"},
      {{0x7FFFFFFF, 0x7FFFFFFF, 0, 3, data.data(), nullptr, 0}, "Error in bitmap data"},
      {{0, 2, 0, 3, data.data(), nullptr, 0}, "Invalid bitmap size"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Container.PixelFormat);
    TLinearBitmap b(1, 1, pf8bit);
    EXPECT_THROW_MSG(ImageContainerToLinearBitmap(b, c.Container), ELinearBitmap, c.Message);
    EXPECT_EQ(b.Width(), 1);
  }
}

TEST(PluginLinearBitmap, RecordsOfOurImagesPointIntoThem) {
  TLinearBitmap rgb = Pattern(3, 2, pf24bit);
  TImageContainer c;
  c.Reserved = 77;
  LinearBitmapToImageContainer(rgb, c);
  EXPECT_EQ(c.Width, 3);
  EXPECT_EQ(c.Height, 2);
  EXPECT_EQ(c.BytesPerLine, 9);
  EXPECT_EQ(c.PixelFormat, 3);
  EXPECT_EQ(c.Pixels, rgb.Bits());
  EXPECT_EQ(c.Palette, nullptr);
  EXPECT_EQ(c.Reserved, 0);
  TLinearBitmap indexed = Pattern(3, 2, pf8bit);
  LinearBitmapToImageContainer(indexed, c);
  EXPECT_EQ(c.PixelFormat, 1);
  EXPECT_EQ(c.Palette, indexed.Palette());
  for (TPixelFormat f : {pf16bit, pf32bit}) {
    EXPECT_THROW_MSG(LinearBitmapToImageContainer(TLinearBitmap(2, 2, f), c), ELinearBitmap,
                     "Unsupported pixel format");
  }
}

TEST(LumenscopePlugins, ResultCodesAndTheirTexts) {
  EXPECT_NO_THROW(CheckPluginResult(0, "x %d"));
  const std::pair<int32_t, const char*> cases[] = {{2, "Unable to open file"},
                                                   {3, "Error in bitmap data"},
                                                   {4, "Unsupported pixel format"},
                                                   {5, "Unable to close file"},
                                                   {7, "Error writing image file: 7"},
                                                   {-1, "Error writing image file: -1"}};
  for (const auto& [code, text] : cases) EXPECT_THROW_MSG(CheckPluginResult(code, "Error writing image file: %d"), Exception, text);
}
