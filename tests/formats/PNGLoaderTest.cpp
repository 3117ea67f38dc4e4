#include <gtest/gtest.h>

#include <thread>

#include "../image/ImageTestUtil.h"
#include "BitmapLoaders.h"
#include "Deflate.h"
#include "PNGTestUtil.h"
#include "PictureFormats.h"
#include "Progress.h"

namespace {

// A W x H file of the given format whose rows hold Raw (already packed), unfiltered.
TBytes SimpleFile(uint32_t W, uint32_t H, int Depth, int ColorType, const TBytes& Raw, size_t RowBytes) {
  return TPNGFile().IHDR(W, H, Depth, ColorType).IDAT(ZlibStored(FilterRows(Raw, RowBytes, 1, 0))).IEND().Bytes;
}

TBytes Ramp(size_t N, int Seed = 0) {
  TBytes b(N);
  for (size_t i = 0; i < N; ++i) b[i] = uint8_t(Seed + i * 37 + (i >> 3));
  return b;
}

TEST(PNGReader, EveryColourTypeAndDepth) {
  for (int type = 0; type <= 7; ++type) {
    for (int depth = 0; depth <= 17; ++depth) {
      SCOPED_TRACE(testing::Message() << "type " << type << " depth " << depth);
      const int channels = type == 2 ? 3 : type == 4 ? 2 : type == 6 ? 4 : 1;
      const size_t rowBytes = (size_t(3 * channels * depth) + 7) / 8;
      const TBytes file = SimpleFile(3, 2, depth, type, Ramp(2 * std::max<size_t>(rowBytes, 1)), std::max<size_t>(rowBytes, 1));
      if (!ValidPNGFormat(type, depth)) {
        EXPECT_EQ(LoadError(file), "Invalid PNG data");
        continue;
      }
      const TLinearBitmap b = LoadPNG(file);
      const TPixelFormat want = type == 2 || type == 6 ? pf24bit : depth == 16 ? pf16bit : pf8bit;
      EXPECT_EQ(b.PixelFormat(), want);
      EXPECT_EQ(b.Width(), 3);
      EXPECT_EQ(b.Height(), 2);
    }
  }
  // The allowed pairs are exactly PNG's.
  int valid = 0;
  for (int type = 0; type <= 7; ++type)
    for (int depth = 0; depth <= 17; ++depth) valid += ValidPNGFormat(type, depth);
  EXPECT_EQ(valid, 5 + 2 + 4 + 2 + 2);
}

TEST(PNGReader, SamplesArrangedByFormat) {
  // 1-bit grey: black and white.
  TLinearBitmap b = LoadPNG(SimpleFile(9, 1, 1, 0, {0xA5, 0x80}, 2));
  const uint8_t bits[9] = {1, 0, 1, 0, 0, 1, 0, 1, 1};
  EXPECT_EQ(0, std::memcmp(b.Bits(), bits, 9));
  EXPECT_EQ(b.Palette()[0], 0);
  EXPECT_EQ(255, b.Palette()[3]);
  EXPECT_EQ(0, b.Palette()[6]);  // the rest of the palette is black

  // 2-bit grey: levels 0, 85, 170, 255.
  b = LoadPNG(SimpleFile(4, 1, 2, 0, {0x1B}, 1));
  const uint8_t two[4] = {0, 1, 2, 3};
  EXPECT_EQ(0, std::memcmp(b.Bits(), two, 4));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b.Palette()[3 * i + 1], 85 * i);

  // 16-bit grey keeps all 16 bits, little-endian.
  b = LoadPNG(SimpleFile(2, 1, 16, 0, {0x12, 0x34, 0xAB, 0xCD}, 4));
  const uint8_t g16[4] = {0x34, 0x12, 0xCD, 0xAB};
  EXPECT_EQ(0, std::memcmp(b.Bits(), g16, 4));

  // Grey + alpha at 16 bits: the grey sample, alpha dropped.
  b = LoadPNG(SimpleFile(1, 1, 16, 4, {0x12, 0x34, 0xAB, 0xCD}, 4));
  EXPECT_EQ(b.PixelFormat(), pf16bit);
  EXPECT_EQ(b.Bits()[0], 0x34);
  EXPECT_EQ(b.Bits()[1], 0x12);

  // 16-bit RGBA: high bytes as blue, green, red.
  b = LoadPNG(SimpleFile(1, 1, 16, 6, {1, 2, 3, 4, 5, 6, 7, 8}, 8));
  EXPECT_EQ(ColorAt(b, 0, 0), 0x010305u);

  // 8-bit grey + alpha: the grey byte.
  b = LoadPNG(SimpleFile(2, 1, 8, 4, {10, 255, 20, 0}, 4));
  EXPECT_EQ(b.Bits()[0], 10);
  EXPECT_EQ(b.Bits()[1], 20);
  EXPECT_EQ(0, std::memcmp(b.Palette(), GrayPalette.data(), PaletteSize));
}

TEST(PNGReader, EveryFilterAtEveryPixelWidth) {
  struct TCase {
    int Depth, Type;
    size_t Bpp;
  } cases[] = {{8, 0, 1}, {8, 2, 3}, {8, 6, 4}, {16, 2, 6}, {4, 0, 1}};
  for (const TCase& c : cases) {
    const int W = 13, H = 6;
    const int channels = c.Type == 2 ? 3 : c.Type == 6 ? 4 : 1;
    const size_t rowBytes = (size_t(W * channels * c.Depth) + 7) / 8;
    const TBytes raw = Ramp(rowBytes * H, c.Depth);
    const TLinearBitmap want = LoadPNG(SimpleFile(W, H, c.Depth, c.Type, raw, rowBytes));
    for (int f = 1; f <= 5; ++f) {
      SCOPED_TRACE(testing::Message() << "bpp " << c.Bpp << " filter " << f);
      const TBytes file = TPNGFile().IHDR(W, H, c.Depth, c.Type).IDAT(ZlibStored(FilterRows(raw, rowBytes, c.Bpp, f))).IEND().Bytes;
      EXPECT_TRUE(SameImage(LoadPNG(file), want));
    }
  }
}

TEST(PNGReader, InterlacedMatchesPlain) {
  const int sizes[][2] = {{1, 1}, {3, 5}, {9, 10}, {4, 1}};
  for (const auto& s : sizes) {
    for (int type : {0, 2, 6}) {
      SCOPED_TRACE(testing::Message() << s[0] << " x " << s[1] << " type " << type);
      const size_t px = type == 2 ? 3 : type == 6 ? 4 : 1;
      const TBytes raw = Ramp(size_t(s[0] * s[1]) * px, s[0]);
      const TLinearBitmap want = LoadPNG(SimpleFile(s[0], s[1], 8, type, raw, size_t(s[0]) * px));
      const TBytes file = TPNGFile().IHDR(s[0], s[1], 8, type, 1).IDAT(ZlibStored(Adam7Rows(raw, s[0], s[1], px, 5))).IEND().Bytes;
      EXPECT_TRUE(SameImage(LoadPNG(file), want));
    }
  }
}

TEST(PNGReader, DataSplitIntoTinyChunks) {
  const TBytes raw = Ramp(7 * 5 * 3);
  const TBytes z = ZlibStored(FilterRows(raw, 21, 3, 4), 16);
  const TLinearBitmap want = LoadPNG(TPNGFile().IHDR(7, 5, 8, 2).IDAT(z).IEND().Bytes);
  // One-byte chunks split the checksum over four; three-byte ones put its boundary inside.
  for (size_t split : {1, 3, 5}) {
    SCOPED_TRACE(split);
    EXPECT_TRUE(SameImage(LoadPNG(TPNGFile().IHDR(7, 5, 8, 2).IDAT(z, split).IEND().Bytes), want));
  }
  // The chunk boundary falls in the last bytes of the deflate data.
  TPNGFile f;
  f.IHDR(7, 5, 8, 2).Chunk("IDAT", TBytes(z.begin(), z.end() - 6)).Chunk("IDAT", TBytes(z.end() - 6, z.end())).IEND();
  EXPECT_TRUE(SameImage(LoadPNG(f.Bytes), want));
}

TEST(PNGReader, AncillaryChunksAndTheirState) {
  InitPNGLoader();
  TPNGFile f;
  f.IHDR(4, 1, 8, 3)
      .Chunk("tEXt", {'a', 0, 'b'})
      .Chunk("gAMA", {0, 0, 0xB1, 0x8F})
      .Chunk("PLTE", {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9, 7})  // 4 entries and a stray byte
      .Chunk("tRNS", {255, 128, 0, 0, 255})
      .Chunk("zzZz", {1, 2})
      .IDAT(ZlibStored({0, 0, 1, 2, 3}))
      .IEND();
  const TLinearBitmap b = LoadPNG(f.Bytes);
  EXPECT_DOUBLE_EQ(PNGLoader().Gamma(), 0.45455);
  EXPECT_EQ(PNGLoader().TransparentColor(), 2);
  EXPECT_EQ(b.Palette()[0], 0);  // blue, green, red
  EXPECT_EQ(b.Palette()[2], 255);
  EXPECT_EQ(b.Palette()[6], 255);
  EXPECT_EQ(b.Palette()[9], 9);
  EXPECT_EQ(b.Palette()[12], 0);

  // Short, odd and overlong chunks are read within their length, not as CRC errors.
  TPNGFile g;
  g.IHDR(1, 1, 8, 2)
      .Chunk("gAMA", {1, 2})
      .Chunk("tRNS", {0, 1, 0, 2, 0, 3, 0xEE})
      .Chunk("PLTE", TBytes(800, 7))
      .IDAT(ZlibStored({0, 1, 2, 3}))
      .IEND();
  EXPECT_EQ(LoadError(g.Bytes), "");
  EXPECT_EQ(PNGLoader().Gamma(), 0);
  EXPECT_EQ(PNGLoader().TransparentColor(), int32_t(RGBColor(1, 2, 3)));

  TPNGFile p;
  p.IHDR(1, 1, 8, 3).Chunk("PLTE", TBytes(800, 7)).Chunk("tRNS", {5}).Chunk("tRNS", {}).IDAT(ZlibStored({0, 255})).IEND();
  const TLinearBitmap big = LoadPNG(p.Bytes);
  EXPECT_EQ(big.Palette()[PaletteSize - 1], 7);
  EXPECT_EQ(PNGLoader().TransparentColor(), -1);
}

TEST(PNGReader, MissingPaletteOrImageData) {
  TLinearBitmap b = LoadPNG(TPNGFile().IHDR(3, 2, 8, 3).IDAT(ZlibStored({0, 1, 2, 3, 0, 4, 5, 6})).IEND().Bytes);
  EXPECT_EQ(0, std::memcmp(b.Palette(), GrayPalette.data(), PaletteSize));
  b = LoadPNG(TPNGFile().IHDR(5, 4, 8, 2).IEND().Bytes);
  ASSERT_EQ(b.PixelFormat(), pf24bit);
  EXPECT_EQ(std::count(b.Bits(), b.Bits() + b.Size(), 0), b.Size());
}

TEST(PNGReader, FileCutAfterImageDataLoads) {
  const TBytes full = SimpleFile(3, 3, 8, 0, Ramp(9), 3);
  const TLinearBitmap want = LoadPNG(full);
  // Without IEND, and without the last chunk's CRC.
  for (size_t cut : {12, 16}) EXPECT_TRUE(SameImage(LoadPNG(TBytes(full.begin(), full.end() - ptrdiff_t(cut))), want));
  // A chunk cut short after the image data ends the file too.
  TBytes cutChunk(full.begin(), full.end() - 12);
  const TBytes next = TPNGFile().Chunk("gAMA", {0, 1, 0x86, 0xA0}).Bytes;
  cutChunk.insert(cutChunk.end(), next.begin() + 8, next.begin() + 8 + 10);
  EXPECT_TRUE(SameImage(LoadPNG(cutChunk), want));
}

TEST(PNGReader, MNG) {
  const TBytes raw = {0, 10, 20, 30, 40, 50, 60};
  TPNGFile m(true);
  m.Chunk("MHDR", TBytes(28, 0)).Chunk("DEFI", {0, 1}).IHDR(2, 1, 8, 2, 0, 64).IDAT(ZlibStored(raw)).IEND().Chunk("MEND", {});
  const TLinearBitmap b = LoadPNG(m.Bytes);
  // Red and blue were stored with green taken off.
  EXPECT_EQ(ColorAt(b, 0, 0), 0x1E1432u);
  EXPECT_EQ(ColorAt(b, 1, 0), 0x5A326Eu);
  EXPECT_EQ(LoadError(TPNGFile().IHDR(2, 1, 8, 2, 0, 64).IDAT(ZlibStored(raw)).IEND().Bytes), "Invalid PNG data");
  EXPECT_EQ(LoadError(TPNGFile(true).IHDR(2, 1, 8, 0, 0, 64).IDAT(ZlibStored(raw)).IEND().Bytes), "Unsupported pixel format");
}

TEST(PNGReader, DamagedFiles) {
  const TBytes good = SimpleFile(2, 2, 8, 0, {1, 2, 3, 4}, 2);
  TBytes badCRC = good;
  badCRC[8 + 8 + 13] ^= 1;
  TBytes badAdler = TPNGFile().IHDR(2, 2, 8, 0).IDAT([] {
    TBytes z = ZlibStored(FilterRows({1, 2, 3, 4}, 2, 1, 0));
    z.back() ^= 1;
    return z;
  }()).IEND().Bytes;
  TBytes hugeLength = good;
  hugeLength[33] = 0x80;  // the IDAT chunk's length
  TBytes sig = good;
  sig[1] = 'Q';

  const std::pair<TBytes, std::string> cases[] = {
      {sig, "Invalid PNG header"},
      {TBytes(good.begin(), good.begin() + 5), "Read less than expected"},
      {TBytes(good.begin(), good.begin() + 20), "Read less than expected"},
      {badCRC, "CRC error"},
      {badAdler, "Adler32 error"},
      {hugeLength, "Invalid PNG data"},
      {TPNGFile().Chunk("IHDR", TBytes(12, 0)).Bytes, "Invalid PNG data"},
      {TPNGFile().IDAT(ZlibStored({0, 1})).Bytes, "Invalid PNG data"},
      {TPNGFile().Chunk("gAMA", {0, 0, 1, 1}).IEND().Bytes, "Unsupported PNG data"},
      {TPNGFile().IHDR(1, 1, 8, 0).Chunk("ABCD", {}).Bytes, "Unsupported PNG data"},
      {TPNGFile().IHDR(1, 1, 8, 0).IDAT(ZlibStored({5, 0})).IEND().Bytes, "Invalid PNG data"},
      {TPNGFile().IHDR(1, 1, 8, 0, 2).IDAT(ZlibStored({0, 0})).IEND().Bytes, "Invalid PNG data"},
      {TPNGFile().IHDR(1, 1, 8, 0).IDAT({0x79, 0x01, 1, 2, 0, 0xFD, 0xFF, 0, 0}).IEND().Bytes, "Invalid PNG data"},
      {TPNGFile().IHDR(0, 1, 8, 0).IEND().Bytes, "Invalid PNG data"},
      {TPNGFile().IHDR(0x80000000u, 1, 8, 0).IEND().Bytes, "Invalid PNG data"},
      {TPNGFile().IHDR(0x7FFFFFFF, 0x7FFFFFFF, 16, 6).IEND().Bytes, "Invalid PNG data"},
      {TPNGFile().IHDR(70000, 70000, 8, 2).IEND().Bytes, "Invalid bitmap size"},
      {TPNGFile().IHDR(1, 1, 8, 0).IDAT({0x78, 0x01, 0x01, 0x05}).IEND().Bytes, "Error in compressed data"},
  };
  for (const auto& [file, message] : cases) {
    SCOPED_TRACE(message);
    EXPECT_EQ(LoadError(file), message);
  }
  // Image data that ends early: the rows that were read stay, the rest is black.
  TBytes rows = FilterRows({7, 7, 7, 7, 7, 7}, 2, 1, 0);
  TBytes z = ZlibStored(rows);
  z.resize(2 + 5 + 3);
  TTestMemStream s(TPNGFile().IHDR(2, 3, 8, 0).IDAT(z).IEND().Bytes);
  TLinearBitmap b;
  EXPECT_THROW(PNGLoader().LoadFromStream(s, "PNG", b), Exception);
  ASSERT_TRUE(b.Allocated());
  EXPECT_EQ(b.Bits()[0], 7);
  EXPECT_EQ(b.Bits()[5], 0);
}

TEST(PNGReader, RowsNeverDecodedAreBlackOnEveryFailure) {
  // 24 x 20 grey, and the same interlaced: failures before the first row, inside it, and
  // in the chunks around the image data.
  InitPNGLoader();
  const TBytes rows = FilterRows(Ramp(24 * 20), 24, 1, 0);
  TBytes badCRC = TPNGFile().IHDR(24, 20, 8, 0).IDAT(ZlibStored(rows)).IEND().Bytes;
  badCRC[badCRC.size() - 13] ^= 1;
  const TBytes badZlib = {0x79, 0x01, 1, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0};
  TBytes badFilter = rows;
  badFilter[0] = 5;
  const std::pair<TBytes, std::string> cases[] = {
      {TPNGFile().IHDR(24, 20, 8, 0).IDAT(badZlib).IEND().Bytes, "Invalid PNG data"},
      {TPNGFile().IHDR(24, 20, 8, 0, 1).IDAT(badZlib).IEND().Bytes, "Invalid PNG data"},
      {TPNGFile().IHDR(24, 20, 8, 0, 2).IDAT(ZlibStored(rows)).IEND().Bytes, "Invalid PNG data"},
      {TPNGFile().IHDR(24, 20, 8, 0, 0, 1).IDAT(ZlibStored(rows)).IEND().Bytes, "Invalid PNG data"},
      {TPNGFile(true).IHDR(24, 20, 8, 0, 0, 64).IDAT(ZlibStored(rows)).IEND().Bytes, "Unsupported pixel format"},
      {TPNGFile().IHDR(24, 20, 8, 0).IDAT(ZlibStored(badFilter)).IEND().Bytes, "Invalid PNG data"},
      {badCRC, "CRC error"},
      {TPNGFile().IHDR(24, 20, 8, 0).Chunk("ABCD", {}).Bytes, "Unsupported PNG data"},
      {[] {
         TBytes f = TPNGFile().IHDR(24, 20, 8, 0).Chunk("gAMA", {0, 1, 0x86, 0xA0}).Bytes;
         f.resize(f.size() - 6);
         return f;
       }(),
       "Read less than expected"},
  };
  for (const auto& [file, message] : cases) {
    SCOPED_TRACE(testing::Message() << message << ", " << file.size() << " bytes");
    DirtyHeap(24 * 20 + 1);
    TTestMemStream s(file);
    TLinearBitmap b;
    try {
      PNGLoader().LoadFromStream(s, "PNG", b);
      ADD_FAILURE() << "loaded";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message, message);
    }
    ASSERT_TRUE(b.Allocated());
    EXPECT_EQ(std::count(b.Bits(), b.Bits() + b.Size(), 0), b.Size());
  }
}

TEST(PNGReader, SecondHeader) {
  const TBytes raw = {0, 10, 20, 30, 40, 50, 60};  // one row of two RGB pixels
  const TBytes data = ZlibStored(raw);
  auto check = [&](const TBytes& File, const std::string& Message, bool Decoded) {
    TTestMemStream s(File);
    TLinearBitmap b;
    std::string error;
    try {
      PNGLoader().LoadFromStream(s, "PNG", b);
    } catch (const Exception& e) {
      error = e.Message;
    }
    EXPECT_EQ(error, Message);
    // The first header's image stays, with its pixels or black.
    ASSERT_EQ(b.Width(), 2);
    ASSERT_EQ(b.Height(), 1);
    EXPECT_EQ(ColorAt(b, 1, 0), Decoded ? 0x28323Cu : 0u);
  };
  InitPNGLoader();
  check(TPNGFile().IHDR(2, 1, 8, 2).IDAT(data).IHDR(32, 32, 8, 0).IEND().Bytes, "Invalid PNG data", true);
  check(TPNGFile().IHDR(2, 1, 8, 2).IHDR(32, 32, 8, 0).IDAT(data).IEND().Bytes, "Invalid PNG data", false);
  // An MNG is read as its first image: a header after that image's data ends it.
  TPNGFile m(true);
  m.Chunk("MHDR", TBytes(28, 0)).IHDR(2, 1, 8, 2).IDAT(data).IHDR(32, 32, 8, 0).IDAT(ZlibStored(TBytes(33 * 32, 0)));
  check(m.Bytes, "", true);
  check(TPNGFile(true).IHDR(2, 1, 8, 2).IHDR(32, 32, 8, 0).IDAT(data).IEND().Bytes, "Invalid PNG data", false);
}

TEST(PNGReader, ProgressPerPassAndOnlyOnTheLoaderThread) {
  std::vector<int> seen;
  SetProgressCallback([&](int p) { seen.push_back(p); });
  const TBytes file = SimpleFile(1, 5, 8, 0, Ramp(5), 1);
  LoadPNG(file);
  EXPECT_EQ(seen, (std::vector<int>{0, 25, 50, 75, 100}));

  // A load on another thread (the preview) reports nothing and leaves the shared state.
  LoadPNG(TPNGFile().IHDR(1, 1, 8, 0).Chunk("gAMA", {0, 0, 0, 5}).IDAT(ZlibStored({0, 1})).IEND().Bytes);
  seen.clear();
  std::thread([&] { LoadPNG(SimpleFile(1, 5, 8, 0, Ramp(5), 1)); }).join();
  SetProgressCallback(nullptr);
  EXPECT_TRUE(seen.empty());
  EXPECT_DOUBLE_EQ(PNGLoader().Gamma(), 0.00005);
}

TEST(PNGLoaderRegistry, RegisteredForPNGAndMNG) {
  InitPNGLoader();
  EXPECT_EQ(&BitmapLoaders().FindLoader("png"), &PNGLoader());
  EXPECT_EQ(&BitmapLoaders().FindSaver("MNG"), &PNGLoader());
  EXPECT_EQ(PNGLoader().GetLoadFilter(),
            "Portable Network Graphics (*.png)|*.png|Multiple-image Network Graphics (*.mng)|*.mng");
  TLinearBitmap b = Pattern(3, 2, pf24bit);
  TTestMemStream s;
  b.SaveToStream(s, "png");
  s.Position = 0;
  TLinearBitmap c;
  c.LoadFromStream(s, "PNG");
  EXPECT_TRUE(SameImage(b, c));
}

// The picture classes carry their own format through their streams, and leave with the loader.
TEST(PNGLoaderRegistry, PictureClassesForPNGAndMNG) {
  InitPNGLoader();
  const TLinearBitmap b = Pattern(3, 2, pf24bit);
  for (const char* ext : {"png", "MNG"}) {
    SCOPED_TRACE(ext);
    std::unique_ptr<TLinearGraphic> graphic = PictureFormats().CreateGraphic(ext);
    ASSERT_TRUE(graphic);
    const bool mng = UpperCaseExt(ext) == "MNG";
    EXPECT_TRUE(mng ? dynamic_cast<TMNGGraphic*>(graphic.get()) != nullptr
                    : dynamic_cast<TPNGGraphic*>(graphic.get()) != nullptr);
    graphic->Image.Assign(b);
    TTestMemStream s;
    graphic->SaveToStream(s);
    ASSERT_GT(s.Data.size(), 4u);
    EXPECT_EQ(std::string(s.Data.begin() + 1, s.Data.begin() + 4), mng ? "MNG" : "PNG");
    s.Position = 0;
    std::unique_ptr<TLinearGraphic> back = PictureFormats().CreateGraphic(ext);
    back->LoadFromStream(s);
    EXPECT_TRUE(SameImage(b, back->Image));
  }
  DonePNGLoader();
  EXPECT_FALSE(PictureFormats().CreateGraphic("png"));
  EXPECT_FALSE(PictureFormats().CreateGraphic("mng"));
  InitPNGLoader();
}

// --- writer ---

class PNGWriter : public testing::Test {
protected:
  void SetUp() override {
    InitPNGLoader();
    saved_ = PNGLoader().State();
    PNGLoader().SetState({});
  }
  void TearDown() override { PNGLoader().SetState(saved_); }

  // The chunk types of a file in order, and the data of the first of a type.
  static std::vector<std::string> Chunks(const TBytes& F) {
    std::vector<std::string> out;
    for (size_t p = 8; p + 8 <= F.size();) {
      const uint32_t n = uint32_t(F[p]) << 24 | F[p + 1] << 16 | F[p + 2] << 8 | F[p + 3];
      out.emplace_back(F.begin() + ptrdiff_t(p + 4), F.begin() + ptrdiff_t(p + 8));
      p += 12 + n;
    }
    return out;
  }
  static TBytes ChunkData(const TBytes& F, const std::string& Type) {
    for (size_t p = 8; p + 8 <= F.size();) {
      const uint32_t n = uint32_t(F[p]) << 24 | F[p + 1] << 16 | F[p + 2] << 8 | F[p + 3];
      if (std::string(F.begin() + ptrdiff_t(p + 4), F.begin() + ptrdiff_t(p + 8)) == Type)
        return TBytes(F.begin() + ptrdiff_t(p + 8), F.begin() + ptrdiff_t(p + 8 + n));
      p += 12 + n;
    }
    return {};
  }
  // The filtered rows of a saved file, each after its filter byte.
  static TBytes FilteredRows(const TBytes& F) {
    TBytes z = ChunkData(F, "IDAT");
    TTestMemStream s(TBytes(z.begin() + 2, z.end()));
    TDeflateStream d(&s, 0);
    d.SetStrictIO(false);
    TBytes raw(1 << 16);
    raw.resize(size_t(d.Read(raw.data(), int32_t(raw.size()))));
    return raw;
  }
  static std::vector<int> RowFilters(const TBytes& F, size_t RowBytes) {
    const TBytes raw = FilteredRows(F);
    std::vector<int> out;
    for (size_t p = 0; p < raw.size(); p += RowBytes + 1) out.push_back(raw[p]);
    return out;
  }

  TPNGState saved_;
};

TEST_F(PNGWriter, RoundTripsEveryFormat) {
  TLinearBitmap palette = Pattern(17, 9, pf8bit);
  for (int i = 0; i < PaletteSize; ++i) palette.Palette()[i] = uint8_t(i * 11 + 1);
  const TLinearBitmap images[] = {Pattern(17, 9, pf8bit), palette, Pattern(17, 9, pf16bit), Pattern(17, 9, pf24bit),
                                  Pattern(1, 1, pf24bit)};
  const char* types[] = {"IHDR", "IDAT", "IEND"};
  for (const TLinearBitmap& b : images) {
    for (const char* ext : {"PNG", "MNG"}) {
      SCOPED_TRACE(testing::Message() << int(b.PixelFormat()) << " " << ext);
      const TBytes f = SavePNG(b, ext);
      EXPECT_EQ(f, SavePNG(b, ext));  // deterministic
      EXPECT_EQ(f[1], ext[0]);
      TLinearBitmap c = LoadPNG(f);
      EXPECT_TRUE(SameImage(b, c));
      std::vector<std::string> want(types, types + 3);
      if (&b == &images[1]) want.insert(want.begin() + 1, "PLTE");
      EXPECT_EQ(Chunks(f), want);
      const TBytes ihdr = ChunkData(f, "IHDR");
      const int filterMethod = b.PixelFormat() == pf24bit && ext[0] == 'M' ? 64 : 0;
      EXPECT_EQ(ihdr[11], filterMethod);
    }
  }
  // 16-bit samples are stored big-endian, 24-bit pixels as red, green, blue.
  TLinearBitmap g(1, 1, pf16bit);
  g.Bits()[0] = 0x34, g.Bits()[1] = 0x12;
  EXPECT_EQ(ChunkData(SavePNG(g), "IHDR")[8], 16);
  EXPECT_EQ(FilteredRows(SavePNG(g)), (TBytes{0, 0x12, 0x34}));
  EXPECT_EQ(FilteredRows(SavePNG(MakeRGB(1, 1, {{1, 2, 3}}))), (TBytes{0, 3, 2, 1}));
}

TEST_F(PNGWriter, FilterChoice) {
  // Row 0 is flat (Sub ties with Paeth and wins by its number); row 1 costs the same as
  // None and Up (None wins); row 2 repeats row 1 (Up ties with Paeth at 0 and wins).
  TLinearBitmap b(8, 4, pf8bit);
  const uint8_t rows[4][8] = {{9, 9, 9, 9, 9, 9, 9, 9}, {0, 60, 3, 200, 7, 90, 1, 130}, {0, 60, 3, 200, 7, 90, 1, 130},
                              {1, 2, 3, 4, 5, 6, 7, 8}};
  std::memcpy(b.Bits(), rows, 32);
  EXPECT_EQ(RowFilters(SavePNG(b), 8), (std::vector<int>{1, 0, 2, 1}));
  TLinearBitmap flat(8, 2, pf8bit);
  flat.Fill(0);
  EXPECT_EQ(RowFilters(SavePNG(flat), 8), (std::vector<int>{0, 0}));
}

TEST_F(PNGWriter, PaletteLengthKeepsUsedEntries) {
  TLinearBitmap b(4, 1, pf8bit);
  std::memset(b.Palette(), 0, PaletteSize);
  b.Palette()[3 * 199] = 50;
  b.Bits()[0] = 0, b.Bits()[1] = 1, b.Bits()[2] = 3, b.Bits()[3] = 199;
  EXPECT_EQ(ChunkData(SavePNG(b), "PLTE").size(), 600u);
  b.Bits()[3] = 230;  // a black entry beyond the last coloured one, used by a pixel
  const TBytes f = SavePNG(b);
  EXPECT_EQ(ChunkData(f, "PLTE").size(), 231u * 3);
  EXPECT_TRUE(SameImage(LoadPNG(f), b));
}

TEST_F(PNGWriter, CarriedGammaAndTransparency) {
  LoadPNG(TPNGFile().IHDR(1, 1, 8, 3).Chunk("gAMA", {0, 0, 0xB1, 0x8F}).Chunk("tRNS", {255, 255, 0}).IDAT(ZlibStored({0, 0})).IEND().Bytes);
  TLinearBitmap pal(2, 1, pf8bit);
  pal.Bits()[0] = 0, pal.Bits()[1] = 1;
  std::memset(pal.Palette(), 0, PaletteSize);
  pal.Palette()[3 * 5] = 200;
  for (int i = 0; i < 2; ++i) EXPECT_EQ(ChunkData(SavePNG(pal), "gAMA"), (TBytes{0, 0, 0xB1, 0x8F}));
  EXPECT_EQ(ChunkData(SavePNG(pal), "tRNS"), (TBytes{255, 255, 0}));
  EXPECT_EQ(ChunkData(SavePNG(Pattern(2, 1, pf24bit)), "tRNS"), (TBytes{0, 2, 0, 0, 0, 0}));

  // An index beyond the palette written, or a grey beyond the depth, is left out.
  PNGLoader().SetState({0, 9});
  EXPECT_EQ(Chunks(SavePNG(pal)), (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}));
  PNGLoader().SetState({0, 300});
  EXPECT_EQ(Chunks(SavePNG(Pattern(2, 1, pf8bit))), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  EXPECT_EQ(ChunkData(SavePNG(Pattern(2, 1, pf16bit)), "tRNS"), (TBytes{1, 44}));
  PNGLoader().SetState({0, 0x1000000});
  EXPECT_EQ(Chunks(SavePNG(Pattern(2, 1, pf24bit))), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
}

TEST_F(PNGWriter, UnsupportedFormatWritesNothing) {
  TTestMemStream s;
  EXPECT_THROW(PNGLoader().SaveToStream(s, "PNG", Pattern(2, 2, pf32bit)), ELinearBitmap);
  EXPECT_THROW(PNGLoader().SaveToStream(s, "PNG", TLinearBitmap()), ELinearBitmap);
  EXPECT_TRUE(s.Data.empty());
}

}  // namespace
