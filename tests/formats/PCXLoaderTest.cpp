#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "image/ImageTestStream.h"
#include "image/ImageTestUtil.h"
#include "PCXLoader.h"
#include "PictureFormats.h"
#include "Progress.h"
#include "TestUtil.h"
#include "formats/FormatTestUtil.h"

namespace {

struct THeaderFields {
  uint8_t Manufacturer = 10, Version = 5, Encoding = 1, Bits = 8, Planes = 1;
  int16_t XMin = 0, YMin = 0, XMax = 0, YMax = 0, BytesPerLine = 1;
};

std::vector<uint8_t> Header(const THeaderFields& f) {
  std::vector<uint8_t> h(128, 0);
  h[0] = f.Manufacturer;
  h[1] = f.Version;
  h[2] = f.Encoding;
  h[3] = f.Bits;
  auto put = [&h](int at, int16_t v) {
    h[at] = uint8_t(v);
    h[at + 1] = uint8_t(uint16_t(v) >> 8);
  };
  put(4, f.XMin);
  put(6, f.YMin);
  put(8, f.XMax);
  put(10, f.YMax);
  h[65] = f.Planes;
  put(66, f.BytesPerLine);
  return h;
}

std::vector<uint8_t> File(const THeaderFields& f, const std::vector<uint8_t>& Data) {
  std::vector<uint8_t> d = Header(f);
  d.insert(d.end(), Data.begin(), Data.end());
  return d;
}

TLinearBitmap Load(const std::vector<uint8_t>& Bytes) { return LoadWith<TPCXLoader>(Bytes, "PCX"); }

std::vector<uint8_t> Save(const TLinearBitmap& Bitmap) { return SaveWith<TPCXLoader>(Bitmap, "PCX"); }

std::vector<uint8_t> Pixels(const TLinearBitmap& b) { return {b.Bits(), b.Bits() + b.Size()}; }

// The pixel data of a written file, without header and palette.
std::vector<uint8_t> RunData(const std::vector<uint8_t>& File, bool Palette) {
  return {File.begin() + 128, File.end() - (Palette ? 769 : 0)};
}

// Collects the reported percentages while it lives.
struct TProgressLog {
  TProgressLog() {
    SetProgressCallback([this](int p) { Values.push_back(p); });
  }
  ~TProgressLog() { SetProgressCallback(nullptr); }
  std::vector<int> Values;
};

}  // namespace

TEST(PCXLoader, RunsCrossPlaneLinesAndRowsAndExtraBytesPerLineAreDropped) {
  // 2 x 2, three planes of 3 bytes per line (one more than the width). Row 0: red 10 10 x,
  // then a run of four 20s that fills green and spills into blue, then 30 x; row 1: one run
  // of 0x41 across all of red, green and blue but the last blue byte.
  THeaderFields f;
  f.Planes = 3;
  f.XMax = 1;
  f.YMax = 1;
  f.BytesPerLine = 3;
  const TLinearBitmap b = Load(File(f, {0xC2, 10, 99, 0xC4, 20, 30, 99, 0xC8, 0x41, 7}));
  ASSERT_EQ(b.PixelFormat(), pf24bit);
  ASSERT_EQ(b.Width(), 2);
  ASSERT_EQ(b.Height(), 2);
  EXPECT_EQ(Pixels(b), (std::vector<uint8_t>{20, 20, 10, 30, 20, 10, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41}));
}

TEST(PCXLoader, CountZeroStoresTheValueOnceAndTheGreyPaletteStandsInForAMissingOne) {
  THeaderFields f;
  f.XMax = 2;
  f.BytesPerLine = 3;
  const std::vector<uint8_t> data = {0xC0, 0xD7, 5, 0xC1, 0xC0};
  // The loader is handed a bitmap that still has a colour palette.
  TLinearBitmap coloured(1, 1, pf8bit);
  std::memset(coloured.Palette(), 0x77, PaletteSize);
  TTestStream s(File(f, data));
  TPCXLoader().LoadFromStream(s, "PCX", coloured);
  EXPECT_EQ(Pixels(coloured), (std::vector<uint8_t>{0xD7, 5, 0xC0}));
  EXPECT_EQ(std::memcmp(coloured.Palette(), GrayPalette.data(), PaletteSize), 0);

  // A palette cut short keeps the grey palette too; a complete one after a stray byte is
  // found behind its marker, red, green, blue turned into blue, green, red.
  std::vector<uint8_t> shortPalette = data;
  shortPalette.insert(shortPalette.end(), {12, 1, 2, 3});
  EXPECT_EQ(std::memcmp(Load(File(f, shortPalette)).Palette(), GrayPalette.data(), PaletteSize), 0);
  std::vector<uint8_t> full = data;
  full.push_back(0);
  full.push_back(12);
  for (int i = 0; i < 256; ++i) full.insert(full.end(), {uint8_t(i), uint8_t(i / 2), 9});
  const TLinearBitmap b = Load(File(f, full));
  EXPECT_EQ(b.Palette()[3 * 200], 9);
  EXPECT_EQ(b.Palette()[3 * 200 + 1], 100);
  EXPECT_EQ(b.Palette()[3 * 200 + 2], 200);
}

TEST(PCXLoader, ImpossibleHeadersAreRefusedBeforeAnythingIsAllocated) {
  struct TCase {
    const char* Name;
    void (*Change)(THeaderFields&);
  };
  const TCase cases[] = {
      {"manufacturer 0", [](THeaderFields& f) { f.Manufacturer = 0; }},
      {"version 3", [](THeaderFields& f) { f.Version = 3; }},
      {"encoding 0", [](THeaderFields& f) { f.Encoding = 0; }},
      {"1 bit per pixel", [](THeaderFields& f) { f.Bits = 1; }},
      {"4 planes", [](THeaderFields& f) { f.Planes = 4; }},
      {"Xmax < Xmin", [](THeaderFields& f) { f.XMin = 5, f.XMax = 4; }},
      {"Ymax < Ymin", [](THeaderFields& f) { f.YMin = -3, f.YMax = -5; }},
      {"no bytes per line", [](THeaderFields& f) { f.BytesPerLine = 0; }},
      {"negative bytes per line", [](THeaderFields& f) { f.BytesPerLine = -8; }},
  };
  for (const TCase& c : cases) {
    THeaderFields f;
    c.Change(f);
    TTestStream s(File(f, {1, 2, 3}));
    TLinearBitmap b;
    SCOPED_TRACE(c.Name);
    EXPECT_THROW_MSG(TPCXLoader().LoadFromStream(s, "PCX", b), ELinearBitmap, "Unsupported file format");
    EXPECT_FALSE(b.Allocated());
  }
}

TEST(PCXLoader, DamagedRunDataRaise) {
  THeaderFields f;
  f.XMax = 1;
  f.YMax = 1;
  f.BytesPerLine = 2;
  EXPECT_THROW_MSG(Load(File(f, {0xC3, 1, 0xC2, 2})), ELinearBitmap, "Error in bitmap data");
  EXPECT_THROW_MSG(Load(File(f, {0xC3, 1})), EInOutError, "Read less than expected");
  f.Planes = 3;
  EXPECT_THROW_MSG(Load(File(f, {0xFF, 1})), ELinearBitmap, "Error in bitmap data");
  // A header that only the image model's limits can refuse.
  f.YMax = 32767;
  f.BytesPerLine = 32767;
  EXPECT_THROW_MSG(Load(File(f, {})), ELinearBitmap, "Invalid bitmap size");
}

TEST(PCXLoader, PixelsThatShortDataNeverReachAreBlack) {
  THeaderFields f;
  f.XMax = 29;
  f.YMax = 19;
  f.BytesPerLine = 30;
  for (uint8_t planes : {1, 3}) {
    SCOPED_TRACE(int(planes));
    f.Planes = planes;
    const size_t size = 30 * 20 * planes;
    DirtyHeap(size + 1);
    TTestStream s(File(f, {0xC5, 9}));
    TLinearBitmap b;
    EXPECT_THROW_MSG(TPCXLoader().LoadFromStream(s, "PCX", b), EInOutError, "Read less than expected");
    ASSERT_EQ(b.Size(), int32_t(size));
    // Five values went to the first pixels' first plane; everything else is 0.
    const std::vector<uint8_t> p = Pixels(b);
    EXPECT_EQ(std::count(p.begin(), p.end(), 9), 5);
    EXPECT_EQ(std::count(p.begin(), p.end(), 0), int(size) - 5);
  }
}

TEST(PCXLoader, WriterSplitsRunsAt63AndEscapesHighBytes) {
  TLinearBitmap b(100, 3, pf8bit);
  uint8_t* p = b.Bits();
  std::memset(p, 200, 100);
  std::memset(p + 100, 0x3F, 100);
  std::memset(p + 200, 7, 100);
  p[100] = 0xC5;  // a lone high value at the start of row 1
  p[299] = 0xC0;
  const std::vector<uint8_t> file = Save(b);
  // Runs never cross rows.
  const std::vector<uint8_t> expected = {0xFF, 200, 0xE5, 200,  0xC1, 0xC5, 0xFF, 0x3F, 0xE4,
                                         0x3F, 0xFF, 7,   0xE4, 7,    0xC1, 0xC0};
  EXPECT_EQ(RunData(file, true), expected);
  // A lone low value is written as itself.
  TLinearBitmap lone(1, 1, pf8bit);
  lone.Bits()[0] = 0x3F;
  EXPECT_EQ(RunData(Save(lone), true), std::vector<uint8_t>{0x3F});

  const std::vector<uint8_t> h(file.begin(), file.begin() + 128);
  THeaderFields f;
  f.XMax = 99;
  f.YMax = 2;
  f.BytesPerLine = 100;
  std::vector<uint8_t> expectedHeader = Header(f);
  expectedHeader[12] = expectedHeader[14] = 96;
  EXPECT_EQ(h, expectedHeader);
  EXPECT_EQ(file[file.size() - 769], 12);
}

TEST(PCXLoader, RoundTripsOddWidthsInBothFormats) {
  TLinearBitmap colour = Pattern(13, 5, pf8bit);
  for (int i = 0; i < PaletteSize; ++i) colour.Palette()[i] = uint8_t(i * 31);
  TLinearBitmap rgb = Pattern(7, 4, pf24bit, 3);
  for (const TLinearBitmap* b : {&colour, &rgb}) {
    const std::vector<uint8_t> file = Save(*b);
    EXPECT_EQ(file[66], b->Width());  // bytes per line: the odd width itself
    EXPECT_TRUE(SameImage(Load(file), *b)) << b->PixelFormat();
  }
}

TEST(PCXLoader, WriterRefusesWhatTheFormatCannotHold) {
  TTestStream s;
  EXPECT_THROW_MSG(TPCXLoader().SaveToStream(s, "PCX", TLinearBitmap(32768, 1, pf8bit)), ELinearBitmap,
                   "PCX images are at most 32767 pixels wide and 32768 pixels high");
  EXPECT_THROW_MSG(TPCXLoader().SaveToStream(s, "PCX", TLinearBitmap(2, 32769, pf8bit)), ELinearBitmap,
                   "PCX images are at most 32767 pixels wide and 32768 pixels high");
  for (TPixelFormat f : {pf16bit, pf32bit, pfCustom}) {
    TLinearBitmap b;
    if (f != pfCustom) b.Allocate(2, 2, f);
    EXPECT_THROW_MSG(TPCXLoader().SaveToStream(s, "PCX", b), ELinearBitmap, "Unsupported pixel format");
  }
  EXPECT_TRUE(s.Data.empty());
  // The largest width still fits.
  EXPECT_EQ(Load(Save(TLinearBitmap(32767, 1, pf8bit))).Width(), 32767);
}

TEST(PCXLoader, ReportsProgressOf24BitImagesUpTo100) {
  const TLinearBitmap tall = Pattern(3, 4, pf24bit);
  std::vector<uint8_t> file;
  {
    TProgressLog log;
    file = Save(tall);
    EXPECT_EQ(log.Values, (std::vector<int>{0, 33, 66, 100}));
  }
  {
    TProgressLog log;
    Load(file);
    EXPECT_EQ(log.Values, (std::vector<int>{25, 50, 75, 100}));
  }
  TProgressLog log;
  Save(Pattern(5, 1, pf24bit));
  Save(Pattern(5, 3, pf8bit));  // 8-bit images report nothing
  EXPECT_EQ(log.Values, std::vector<int>{100});
}

TEST(PCXLoader, RegisteredForFilesAndAsPictureClass) {
  InitPCXLoader();
  InitPCXLoader();  // a second start-up changes nothing
  const int32_t before = BitmapLoaders().Count();
  const TTempDir dir;
  const TLinearBitmap b = Pattern(9, 3, pf24bit);
  b.SaveToFile(dir.Path("a.Pcx"));
  TLinearBitmap back;
  back.LoadFromFile(dir.Path("a.Pcx"));
  EXPECT_TRUE(SameImage(back, b));

  std::unique_ptr<TLinearGraphic> graphic = PictureFormats().CreateGraphic("pcx");
  ASSERT_NE(dynamic_cast<TPCXGraphic*>(graphic.get()), nullptr);
  TTestStream s(ReadWholeFile(dir.Path("a.Pcx")));
  graphic->LoadFromStream(s);
  EXPECT_TRUE(SameImage(graphic->Image, b));
  TTestStream out;
  graphic->SaveToStream(out);
  EXPECT_EQ(out.Data, ReadWholeFile(dir.Path("a.Pcx")));

  DonePCXLoader();
  EXPECT_EQ(BitmapLoaders().Count(), before - 1);
  EXPECT_EQ(PictureFormats().CreateGraphic("PCX"), nullptr);
  EXPECT_THROW(back.LoadFromFile(dir.Path("a.Pcx")), EUnsupportedFileFormat);
}
