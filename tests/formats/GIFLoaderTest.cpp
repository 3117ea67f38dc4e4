// The GIF loader: what its save keeps of palette images, its defaults, and files written by
// other programs loading as giflib decodes them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "FormatTestUtil.h"
#include "GIFLoader.h"
#include "GIFReduce.h"
#include "GIFTestUtil.h"
#include "LibGIFOracle.h"
#include "PictureFormats.h"
#include "TestUtil.h"

using namespace giftest;

namespace {

// An 8-bit image whose palette holds Colors (the rest black) and pixels cycling 0..Used-1.
TLinearBitmap PaletteImage(const std::vector<TGIFColor>& Colors, int32_t Used) {
  TLinearBitmap b(7, 3, pf8bit);
  std::memset(b.Palette(), 0, PaletteSize);
  for (size_t i = 0; i < Colors.size(); ++i) {
    b.Palette()[3 * i] = Colors[i].Blue;
    b.Palette()[3 * i + 1] = Colors[i].Green;
    b.Palette()[3 * i + 2] = Colors[i].Red;
  }
  for (int32_t i = 0; i < b.Size(); ++i) b.Bits()[i] = uint8_t(i % Used);
  return b;
}

// The local table size of the one frame of a saved file.
int32_t SavedTableSize(const TBytes& File) {
  TGIFImage image;
  LoadGIF(File, image);
  return image.Images.Images(0)->ColorMap.Count();
}

}  // namespace

TEST(GIFLoader, PaletteImagesKeepEveryEntryTheirPixelsUse) {
  const TGIFColor white{255, 255, 255}, red{255, 0, 0}, black{0, 0, 0};
  const struct {
    std::vector<TGIFColor> Colors;
    int32_t Used, TableSize;
  } cases[] = {
      {{black, white}, 2, 2},
      // Black as the last entry used: all three entries are kept (4 bits).
      {{white, red, black}, 3, 16},
      {Ramp(16), 16, 16},
      {Ramp(17), 17, 256},
      // Entries past the pixels count when they are not black.
      {Ramp(40), 2, 256},
  };
  for (const auto& c : cases) {
    const TLinearBitmap b = PaletteImage(c.Colors, c.Used);
    const TBytes file = SaveWith<TGIFLoader>(b, "gif");
    EXPECT_EQ(SavedTableSize(file), c.TableSize) << c.Colors.size();
    const TLinearBitmap back = LoadWith<TGIFLoader>(file, "gif");
    ASSERT_EQ(back.PixelFormat(), pf8bit);
    EXPECT_EQ(0, std::memcmp(back.Bits(), b.Bits(), size_t(b.Size())));
    EXPECT_EQ(0, std::memcmp(back.Palette(), b.Palette(), 3 * std::min<size_t>(c.TableSize, 256)));
  }
  EXPECT_EQ(UsedPaletteEntries(PaletteImage({white, red, black}, 3)), 3);
}

TEST(GIFLoader, GreyAndColourImagesRoundTrip) {
  TLinearBitmap grey(16, 16, pf8bit);
  for (int32_t i = 0; i < grey.Size(); ++i) grey.Bits()[i] = uint8_t(i);
  TLinearBitmap back = LoadWith<TGIFLoader>(SaveWith<TGIFLoader>(grey, "gif"), "gif");
  ASSERT_EQ(back.PixelFormat(), pf8bit);
  EXPECT_EQ(0, std::memcmp(back.Bits(), grey.Bits(), size_t(grey.Size())));
  EXPECT_TRUE(back.IsGrayScale());
  // 16-bit grey is saved as 8-bit grey (its high bytes).
  TLinearBitmap deep(3, 1, pf16bit);
  const uint16_t levels[3] = {0x0000, 0x7F10, 0xFFFF};
  std::memcpy(deep.Bits(), levels, sizeof levels);
  back = LoadWith<TGIFLoader>(SaveWith<TGIFLoader>(deep, "gif"), "gif");
  EXPECT_EQ(back.Palette()[3 * back.Bits()[1]], 0x7F);
  EXPECT_EQ(back.Palette()[3 * back.Bits()[2]], 0xFF);
  // A 24-bit image of few colours keeps them exactly.
  TLinearBitmap colour(5, 4, pf24bit);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 5; ++x) {
      uint8_t* p = colour.PixelAddress(x, y);
      p[0] = uint8_t(40 * x), p[1] = uint8_t(60 * y), p[2] = uint8_t(x * y);
    }
  back = LoadWith<TGIFLoader>(SaveWith<TGIFLoader>(colour, "gif"), "gif");
  ASSERT_EQ(back.PixelFormat(), pf8bit);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 5; ++x)
      ASSERT_EQ(0, std::memcmp(back.Palette() + 3 * back.ScanLine(y)[x], colour.PixelAddress(x, y), 3));
}

TEST(GIFLoader, StartUpAndTrueColourSavesSetTheDefaults) {
  InitGIFLoader();
  EXPECT_EQ(GIFDefaultReduction, rmQuantize);
  EXPECT_EQ(GIFDefaultDither, dmBurkes);
  EXPECT_NE(BitmapLoaders().GetLoadFilter().find("Graphics Interchange Format (*.gif)|*.gif"), std::string::npos);
  EXPECT_NE(BitmapLoaders().GetSaveFilter().find("*.gif"), std::string::npos);
  EXPECT_EQ(&BitmapLoaders().FindSaver("gif"), GIFLoaderInstance());
  // The picture class carries GIF data through its streams.
  std::unique_ptr<TLinearGraphic> graphic = PictureFormats().CreateGraphic("gif");
  ASSERT_TRUE(dynamic_cast<TGIFGraphic*>(graphic.get()));
  graphic->Image.Allocate(3, 2, pf8bit);
  graphic->Image.Fill(7);
  TTestStream stream;
  graphic->SaveToStream(stream);
  EXPECT_EQ(std::string(stream.Data.begin(), stream.Data.begin() + 6), "GIF87a");
  TGIFGraphic back;
  TTestStream in(stream.Data);
  back.LoadFromStream(in);
  EXPECT_EQ(back.Image.ScanLine(1)[2], 7);
  SaveWith<TGIFLoader>(TLinearBitmap(2, 2, pf24bit), "gif");
  EXPECT_EQ(GIFDefaultDither, dmFloydSteinberg);
  EXPECT_EQ(GIFDefaultReductionBits, 8);
  DoneGIFLoader();
  EXPECT_EQ(GIFLoaderInstance(), nullptr);
  EXPECT_FALSE(PictureFormats().CreateGraphic("gif"));
  GIFDefaultDither = 0;
  GIFDefaultReduction = 6;
}

TEST(GIFLoader, AnimationsLoadTheirFirstFrameOnTheScreen) {
  TGIFImage image;
  AddFrame(image, 2, 2, 4, {1, 2, 3, 0}).SetBounds(1, 1, 2, 2);
  AddFrame(image, 4, 4, 2, TBytes(16, 1));
  image.Images.Images(0)->NewImage();
  std::fill_n(image.Images.Images(0)->Data(), 4, 2);
  const TLinearBitmap b = LoadWith<TGIFLoader>(SaveGIF(image), "gif");
  ASSERT_EQ(b.PixelFormat(), pf24bit);
  ASSERT_EQ(b.Width(), 4);
  EXPECT_EQ(b.PixelAddress(0, 0)[0], 255);
  EXPECT_EQ(b.PixelAddress(2, 2)[2], Ramp(4)[2].Red);
  EXPECT_EQ(b.PixelAddress(2, 2)[0], Ramp(4)[2].Blue);
}

#if GLIM_HAVE_GIF
// The first frame as giflib decodes it, composed as the loader does: its table's colours,
// on white where the screen shows no frame.
static std::vector<uint8_t> GiflibFirstFrame(const libgif_oracle::TFile& F, int32_t& Bits) {
  const libgif_oracle::TFrame& f = F.Frames[0];
  const auto& map = f.LocalMap.empty() ? F.GlobalMap : f.LocalMap;
  const bool covers = f.Left == 0 && f.Top == 0 && f.Width == F.Width && f.Height == F.Height;
  Bits = covers ? 8 : 24;
  std::vector<uint8_t> rgb(size_t(F.Width) * F.Height * 3, 255);
  for (int y = 0; y < f.Height; ++y)
    for (int x = 0; x < f.Width; ++x) {
      const int sx = f.Left + x, sy = f.Top + y;
      if (sx >= F.Width || sy >= F.Height) continue;
      const uint8_t i = f.Pixels[size_t(y) * f.Width + x];
      const libgif_oracle::TColor c = i < map.size() ? map[i] : libgif_oracle::TColor{0, 0, 0};
      uint8_t* p = &rgb[(size_t(sy) * F.Width + sx) * 3];
      p[0] = c.B, p[1] = c.G, p[2] = c.R;
    }
  return rgb;
}

TEST(GIFLoader, InstalledFilesLoadLikeGiflibDecodesThem) {
  namespace fs = std::filesystem;
  const std::vector<fs::path> files = InstalledFiles({"/usr/share/doc", "/usr/share/tcltk", "/usr/share/cups"}, ".gif");
  if (files.empty()) GTEST_SKIP() << "no GIF files installed";
  int checked = 0;
  for (const fs::path& p : files) {
    const TBytes file = ReadWholeFile(p.string());
    libgif_oracle::TFile want;
    if (!libgif_oracle::Decode(file, want) || want.Frames.empty()) continue;
    SCOPED_TRACE(p.string());
    int32_t bits;
    const std::vector<uint8_t> rgb = GiflibFirstFrame(want, bits);
    TLinearBitmap got = LoadWith<TGIFLoader>(file, "gif");
    ASSERT_EQ(got.PixelFormat(), bits == 8 ? pf8bit : pf24bit);
    got.ChangePixelFormat(pf24bit);
    ASSERT_EQ(got.Width(), want.Width);
    ASSERT_EQ(got.Height(), want.Height);
    ASSERT_EQ(0, std::memcmp(got.Bits(), rgb.data(), rgb.size()));
    ++checked;
  }
  EXPECT_GT(checked, 0);
}
#endif
