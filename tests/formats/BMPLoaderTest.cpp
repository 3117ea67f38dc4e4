#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BMPLoader.h"
#include "LinarGraphic.h"
#include "TestStreams.h"
#include "TestUtil.h"
#include "formats/FormatTestUtil.h"
#include "image/DIBTestUtil.h"
#include "image/ImageTestStream.h"
#include "image/ImageTestUtil.h"

namespace {

// The DIB's pixels start after header, masks and colour table; Gap bytes more go between.
std::vector<uint8_t> WrapBMP(const TTestDIB& s, std::vector<uint8_t> dib, uint32_t Gap = 0) {
  const size_t tableOffset = (s.CoreHeader ? 12 : 40) + 4 * s.Masks.size();
  const size_t pixels = tableOffset + s.Colors.size() * (s.CoreHeader ? 3 : 4);
  dib.insert(dib.begin() + ptrdiff_t(pixels), Gap, 0xEE);
  std::vector<uint8_t> f = {'B', 'M'};
  PutLE(f, uint32_t(14 + dib.size()), 4);
  PutLE(f, 0, 4);
  PutLE(f, uint32_t(14 + pixels + Gap), 4);
  f.insert(f.end(), dib.begin(), dib.end());
  return f;
}

TLinearBitmap Load(const std::vector<uint8_t>& Bytes) { return LoadWith<TBMPLoader>(Bytes, "BMP"); }

std::vector<uint8_t> Save(const TLinearBitmap& Bitmap) { return SaveWith<TBMPLoader>(Bitmap, "BMP"); }

uint32_t Get32(const std::vector<uint8_t>& d, size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | uint32_t(d[at + 3]) << 24;
}

}  // namespace

TEST(BMPLoader, ReadsEveryVariantAndKeepsPalettesOfIndexedImages) {
  for (const TDecodeCase& c : DecodeCases()) {
    SCOPED_TRACE(c.Name + std::string(c.DIB.TopDown ? ", top-down" : ""));
    // A gap between the colour table and the pixels is passed over.
    const TLinearBitmap b = Load(WrapBMP(c.DIB, BuildDIB(c.DIB, c.Pixel), c.DIB.TopDown ? 6 : 0));
    ASSERT_EQ(b.PixelFormat(), c.DIB.Bits <= 8 ? pf8bit : pf24bit);
    const TLinearBitmap rgb = As24Bit(b);
    for (int y = 0; y < c.DIB.Height; ++y)
      for (int x = 0; x < c.DIB.Width; ++x) ASSERT_EQ(ColorAt(rgb, x, y), c.Color(c.Pixel(x, y))) << x << "," << y;
  }
  const TLinearBitmap rle8 = Load(WrapBMP(RLE8Sample, BuildDIB(RLE8Sample, nullptr, RLE8Data)));
  EXPECT_EQ(std::vector<uint8_t>(rle8.Bits(), rle8.Bits() + rle8.Size()),
            (std::vector<uint8_t>{0, 0, 9, 9, 1, 2, 3, 0, 5, 5, 5, 7}));
  const TLinearBitmap rle4 = Load(WrapBMP(RLE4Sample, BuildDIB(RLE4Sample, nullptr, RLE4Data)));
  ASSERT_EQ(rle4.PixelFormat(), pf8bit);
  EXPECT_EQ(std::vector<uint8_t>(rle4.Bits(), rle4.Bits() + rle4.Size()),
            (std::vector<uint8_t>{0, 12, 12, 4, 5, 0, 0, 0, 0, 0, 10, 11, 10, 11, 10}));
}

TEST(BMPLoader, HeaderFieldsAreCheckedAgainstTheFile) {
  const TTestDIB s(8, 3, 2, false, 0, 4, Table(4));
  const std::vector<uint8_t> good = WrapBMP(s, BuildDIB(s, [](int x, int y) { return uint32_t(x + y); }));
  struct TCase {
    const char* Name;
    void (*Damage)(std::vector<uint8_t>&);
    const char* Message;
  };
  const TCase cases[] = {
      {"no signature", [](std::vector<uint8_t>& f) { f[1] = 'A'; }, "Bitmap image is not valid"},
      {"pixel offset inside the file header", [](std::vector<uint8_t>& f) { f[10] = 20; }, "Error in bitmap data"},
      {"pixel offset inside the colour table", [](std::vector<uint8_t>& f) { f[10] = 14 + 40 + 8; },
       "Error in bitmap data"},
      {"pixel offset past the end", [](std::vector<uint8_t>& f) { f[11] = 1; }, "Read less than expected"},
      {"bit count 7", [](std::vector<uint8_t>& f) { f[28] = 7; }, "Unsupported pixel format"},
      {"compression 9", [](std::vector<uint8_t>& f) { f[30] = 9; }, "Unsupported bitmap compression"},
      {"RLE4 with 8 bits", [](std::vector<uint8_t>& f) { f[30] = 2; }, "Error in bitmap data"},
      {"width 0", [](std::vector<uint8_t>& f) { f[18] = 0; }, "Invalid bitmap size"},
      {"2^31 pixels", [](std::vector<uint8_t>& f) { f[20] = 0x80, f[24] = 0x80; }, "Invalid bitmap size"},
      {"rows cut short", [](std::vector<uint8_t>& f) { f.erase(f.end() - 2, f.end()); }, "Error in bitmap data"},
      {"bit-field rows cut short", [](std::vector<uint8_t>& f) { f[28] = 16, f[30] = 3; }, "Error in bitmap data"},
      // 40000 x 33000 pixels: refused before 1.3 GB are asked for.
      {"1.3 GB of rows in 78 bytes", [](std::vector<uint8_t>& f) { f[18] = 0x40, f[19] = 0x9C, f[22] = 0xE8, f[23] = 0x80; },
       "Error in bitmap data"},
  };
  for (const TCase& c : cases) {
    std::vector<uint8_t> f = good;
    c.Damage(f);
    // Rows go straight into the image from a stream that knows its size.
    TTestStream stream(f);
    TTestMemStream seekable(f);
    for (TBaseStream* in : {static_cast<TBaseStream*>(&stream), static_cast<TBaseStream*>(&seekable)}) {
      SCOPED_TRACE(testing::Message() << c.Name << (in == &seekable ? ", seekable" : ""));
      TLinearBitmap b(1, 1, pf24bit);
      try {
        TBMPLoader().LoadFromStream(*in, "BMP", b);
        ADD_FAILURE() << "no exception";
      } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()), c.Message);
      }
      EXPECT_EQ(b.Width(), 1);  // untouched
    }
  }
  // The last row may come without its padding; a colour count above 2^bits is cut to it.
  std::vector<uint8_t> f = good;
  f.pop_back();
  EXPECT_EQ(Load(f).Bits()[1], 1);
  TTestMemStream seekable(f);
  TLinearBitmap direct;
  TBMPLoader().LoadFromStream(seekable, "BMP", direct);
  EXPECT_TRUE(SameImage(direct, Load(f)));
  const TTestDIB many(1, 2, 1, false, 0, 200, Table(200));
  const TLinearBitmap two = Load(WrapBMP(many, BuildDIB(many, [](int x, int) { return uint32_t(x); })));
  EXPECT_EQ(two.Palette()[3 * 2], 0);  // entry 2 onwards black
  EXPECT_EQ(two.Palette()[3 * 1], TableColor(1) & 255);
}

TEST(BMPLoader, WritesBottomUpPaddedRowsWithTheFileHeader) {
  const TLinearBitmap b = MakeRGB(3, 2, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}, {16, 17, 18}});
  const std::vector<uint8_t> f = Save(b);
  ASSERT_EQ(f.size(), 14u + 40 + 24);
  EXPECT_EQ(f[0], 'B');
  EXPECT_EQ(Get32(f, 2), f.size());
  EXPECT_EQ(Get32(f, 10), 54u);
  EXPECT_EQ(Get32(f, 14), 40u);
  EXPECT_EQ(std::vector<uint8_t>(f.begin() + 54, f.end()),
            (std::vector<uint8_t>{10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0}));

  // Round trips; 16-bit grey goes out as 8-bit grey, 32-bit as 32-bit and back as 24-bit.
  TLinearBitmap palette = Pattern(5, 3, pf8bit);
  for (int i = 0; i < PaletteSize; ++i) palette.Palette()[i] = uint8_t(255 - i);
  const TLinearBitmap rgb = Pattern(7, 4, pf24bit);
  EXPECT_TRUE(SameImage(Load(Save(palette)), palette));
  EXPECT_TRUE(SameImage(Load(Save(rgb)), rgb));
  const TLinearBitmap grey16 = Pattern(3, 2, pf16bit);
  const TLinearBitmap grey = Load(Save(grey16));
  ASSERT_EQ(grey.PixelFormat(), pf8bit);
  EXPECT_EQ(grey.Bits()[2], grey16.Bits()[5]);
  EXPECT_EQ(std::memcmp(grey.Palette(), GrayPalette.data(), PaletteSize), 0);
  const TLinearBitmap rgba = Pattern(3, 2, pf32bit);
  TLinearBitmap expected(rgba);
  expected.ChangePixelFormat(pf24bit);
  EXPECT_TRUE(SameImage(Load(Save(rgba)), expected));

  TTestStream s;
  EXPECT_THROW_MSG(TBMPLoader().SaveToStream(s, "BMP", TLinearBitmap()), ELinearBitmap, "Unsupported pixel format");
  EXPECT_TRUE(s.Data.empty());
}

#ifndef _WIN32
// Debian's ImageMagick as the independent encoder and decoder (tests only).
namespace {

const char* const Magick = "/usr/bin/convert";

bool RunTool(const std::string& Command) { return std::system((Command + " 2>/dev/null").c_str()) == 0; }

// Distinct colours whose channels are multiples of 51 (or only 0 and 255 when Levels is 2),
// one colour per pixel in turn.
TLinearBitmap Swatches(int W, int H, int Colors, int Levels) {
  TLinearBitmap b(W, H, pf24bit);
  const int step = 255 / (Levels - 1);
  for (int i = 0; i < W * H; ++i) {
    const int c = (i * 7) % Colors;
    uint8_t* p = b.Bits() + 3 * i;
    p[0] = uint8_t(c % Levels * step);
    p[1] = uint8_t(c / Levels % Levels * step);
    p[2] = uint8_t(c / Levels / Levels % Levels * step);
  }
  return b;
}

void WritePPM(const std::string& Name, const TLinearBitmap& b) {
  std::string head = "P6\n" + std::to_string(b.Width()) + " " + std::to_string(b.Height()) + "\n255\n";
  std::vector<uint8_t> d(head.begin(), head.end());
  for (int i = 0; i < b.Width() * b.Height(); ++i) d.insert(d.end(), {b.Bits()[3 * i + 2], b.Bits()[3 * i + 1], b.Bits()[3 * i]});
  WriteWholeFile(Name, d);
}

TLinearBitmap ReadPPM(const std::string& Name) {
  const std::vector<uint8_t> d = ReadWholeFile(Name);
  int w = 0, h = 0, max = 0, n = 0;
  EXPECT_EQ(std::sscanf(reinterpret_cast<const char*>(d.data()), "P6 %d %d %d%n", &w, &h, &max, &n), 3);
  TLinearBitmap b(w, h, pf24bit);
  const uint8_t* s = d.data() + n + 1;
  for (int i = 0; i < w * h; ++i, s += 3) b.Bits()[3 * i] = s[2], b.Bits()[3 * i + 1] = s[1], b.Bits()[3 * i + 2] = s[0];
  return b;
}

}  // namespace

TEST(BMPLoader, FilesOfAnIndependentEncoderLoadToTheirPixels) {
  if (!std::filesystem::exists(Magick)) GTEST_SKIP() << "ImageMagick is not installed";
  struct TCase {
    const char* Options;
    int Colors, Levels;
    uint32_t HeaderSize, Bits, Compression;
  };
  const TCase cases[] = {
      {"bmp2:", 40, 6, 12, 24, 0},
      {"bmp3:", 40, 6, 40, 24, 0},
      {"bmp:", 40, 6, 124, 24, 0},
      {"-type Palette -compress None bmp3:", 40, 6, 40, 8, 0},
      {"-type Palette -compress RLE bmp3:", 40, 6, 40, 8, 1},
      {"-type Palette bmp:", 12, 6, 124, 4, 0},
      {"-type Palette bmp2:", 12, 6, 12, 4, 0},
      {"-monochrome bmp3:", 2, 2, 40, 1, 0},
      {"-define bmp:subtype=RGB565 bmp:", 8, 2, 124, 16, 3},
      {"-define bmp:subtype=RGB555 bmp:", 8, 2, 124, 16, 3},
      {"-alpha set bmp:", 40, 6, 124, 32, 3},
  };
  const TTempDir dir;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Options);
    const TLinearBitmap source = Swatches(13, 7, c.Colors, c.Levels);
    WritePPM(dir.Path("in.ppm"), source);
    ASSERT_TRUE(RunTool(std::string(Magick) + " " + dir.Path("in.ppm") + " " + c.Options + dir.Path("out.bmp")));
    std::vector<uint8_t> file = ReadWholeFile(dir.Path("out.bmp"));
    ASSERT_EQ(Get32(file, 14), c.HeaderSize);
    ASSERT_EQ(file[c.HeaderSize == 12 ? 24 : 28], c.Bits);
    if (c.HeaderSize > 12) {
      ASSERT_EQ(Get32(file, 30), c.Compression);
    }
    const TLinearBitmap b = Load(file);
    EXPECT_EQ(b.PixelFormat(), c.Bits <= 8 ? pf8bit : pf24bit);
    // -monochrome maps to black and white itself.
    if (c.Colors > 2) {
      EXPECT_TRUE(SameImage(As24Bit(b), source));
    }
    if (c.HeaderSize == 124) {
      // The same file with a V4 header: the V5 fields after the first 108 bytes removed.
      file.erase(file.begin() + 14 + 108, file.begin() + 14 + 124);
      file[14] = 108;
      file[10] = uint8_t(file[10] - 16);
      EXPECT_TRUE(SameImage(Load(file), b));
    }
  }
}

TEST(BMPLoader, OurFilesOpenInTheIndependentDecoder) {
  if (!std::filesystem::exists(Magick)) GTEST_SKIP() << "ImageMagick is not installed";
  const TTempDir dir;
  TLinearBitmap palette = Pattern(13, 5, pf8bit);
  for (int i = 0; i < PaletteSize; ++i) palette.Palette()[i] = uint8_t(i * 7);
  for (const TLinearBitmap& b : {palette, Pattern(7, 3, pf24bit), Pattern(6, 2, pf32bit)}) {
    SCOPED_TRACE(b.PixelFormat());
    WriteWholeFile(dir.Path("ours.bmp"), Save(b));
    ASSERT_TRUE(RunTool(std::string(Magick) + " " + dir.Path("ours.bmp") + " ppm:" + dir.Path("back.ppm")));
    EXPECT_TRUE(SameImage(ReadPPM(dir.Path("back.ppm")), As24Bit(b)));
  }
}
#endif

TEST(BMPLoader, RegisteredForFilesAndCarriesPlainPicturesInStreams) {
  InitBMPLoader();
  const TTempDir dir;
  const TLinearBitmap b = Pattern(5, 4, pf24bit);
  b.SaveToFile(dir.Path("a.BMP"));
  TLinearBitmap back;
  back.LoadFromFile(dir.Path("a.BMP"));
  EXPECT_TRUE(SameImage(back, b));

  TLinearGraphic graphic;
  graphic.Image = b;
  TTestStream s;
  graphic.SaveToStream(s);
  EXPECT_EQ(s.Data, ReadWholeFile(dir.Path("a.BMP")));
  TLinearGraphic read;
  read.LoadFromStream(s);
  EXPECT_TRUE(SameImage(read.Image, b));
  DoneBMPLoader();
  EXPECT_THROW(back.LoadFromFile(dir.Path("a.BMP")), EUnsupportedFileFormat);
}
