#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>

#include "DIBCodec.h"
#include "DIBTestUtil.h"
#include "TestUtil.h"

TEST(DIBCodec, ReadsEveryBitCountInBothRowOrdersAsColour) {
  for (const TDecodeCase& c : DecodeCases()) {
    SCOPED_TRACE(std::string(c.Name) + (c.DIB.TopDown ? ", top-down" : ", bottom-up"));
    const std::vector<uint8_t> dib = BuildDIB(c.DIB, c.Pixel);
    EXPECT_EQ(ParseDIB(dib.data(), dib.size()).RowStride, c.Stride);
    TLinearBitmap b;
    b.LoadFromDIB(dib.data(), dib.size());
    ASSERT_EQ(b.PixelFormat(), pf24bit);
    ASSERT_EQ(b.Width(), c.DIB.Width);
    ASSERT_EQ(b.Height(), c.DIB.Height);
    for (int y = 0; y < c.DIB.Height; ++y)
      for (int x = 0; x < c.DIB.Width; ++x) ASSERT_EQ(ColorAt(b, x, y), c.Color(c.Pixel(x, y))) << x << "," << y;
  }
}

TEST(DIBCodec, EightBitDIBsKeepIndicesAndTheirColourTable) {
  for (bool topDown : {false, true}) {
    TTestDIB s{8, 5, 3, topDown, 0, 16, Table(16)};
    auto pixel = [](int x, int y) { return uint32_t(x * 7 + y * 3) % 32; };
    const std::vector<uint8_t> dib = BuildDIB(s, pixel);
    TLinearBitmap b;
    b.LoadFromDIB(dib.data(), dib.size());
    ASSERT_EQ(b.PixelFormat(), pf8bit);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) EXPECT_EQ(b.PixelAddress(x, y)[0], pixel(x, y));
    for (int i = 0; i < 256; ++i) {
      const uint32_t want = i < 16 ? TableColor(i) : 0;
      const uint8_t* e = b.Palette() + 3 * i;
      EXPECT_EQ(uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0], want) << i;
    }
  }
}

TEST(DIBCodec, RunLengthEncodedData) {
  const std::vector<uint8_t> dib8 = BuildDIB(RLE8Sample, nullptr, RLE8Data);
  TLinearBitmap b;
  b.LoadFromDIB(dib8.data(), dib8.size());
  ASSERT_EQ(b.PixelFormat(), pf8bit);
  EXPECT_EQ(std::vector<uint8_t>(b.Bits(), b.Bits() + b.Size()),
            (std::vector<uint8_t>{0, 0, 9, 9, 1, 2, 3, 0, 5, 5, 5, 7}));

  const std::vector<uint8_t> dib4 = BuildDIB(RLE4Sample, nullptr, RLE4Data);
  b.LoadFromDIB(dib4.data(), dib4.size());
  ASSERT_EQ(b.PixelFormat(), pf24bit);
  const int expected[3][5] = {{0, 12, 12, 4, 5}, {0, 0, 0, 0, 0}, {10, 11, 10, 11, 10}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(ColorAt(b, x, y), TableColor(expected[y][x])) << x << "," << y;
}

TEST(DIBCodec, SaveToDIBWritesBottomUpPaddedRows) {
  TLinearBitmap b(3, 2, pf24bit);
  for (int i = 0; i < b.Size(); ++i) b.Bits()[i] = uint8_t(i + 1);
  const std::vector<uint8_t> dib = b.SaveToDIB();
  ASSERT_EQ(dib.size(), 64u);
  std::vector<uint8_t> header(40, 0);
  header[0] = 40, header[4] = 3, header[8] = 2, header[12] = 1, header[14] = 24, header[20] = 24;
  EXPECT_EQ(std::vector<uint8_t>(dib.begin(), dib.begin() + 40), header);
  EXPECT_EQ(std::vector<uint8_t>(dib.begin() + 40, dib.end()),
            (std::vector<uint8_t>{10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0}));

  TLinearBitmap g(5, 2, pf8bit);
  g.Fill(4);
  g.Palette()[3 * 4 + 2] = 99;
  const std::vector<uint8_t> dib8 = g.SaveToDIB();
  ASSERT_EQ(dib8.size(), 40u + 1024 + 16);
  EXPECT_EQ(dib8[14], 8);
  EXPECT_EQ(dib8[32], 0);  // biClrUsed 256
  EXPECT_EQ(dib8[33], 1);
  EXPECT_EQ(dib8[36 + 1], 1);
  EXPECT_EQ(dib8[40 + 4 * 4 + 2], 99);
  EXPECT_EQ(dib8[40 + 4 * 4 + 3], 0);
  EXPECT_EQ(dib8[40 + 1024 + 4], 4);
  EXPECT_EQ(dib8[40 + 1024 + 5], 0);  // padding

  EXPECT_TRUE(TLinearBitmap(2, 2, pf16bit).SaveToDIB().empty());
  EXPECT_TRUE(TLinearBitmap(2, 2, pf32bit).SaveToDIB().empty());
  EXPECT_TRUE(TLinearBitmap().SaveToDIB().empty());
}

TEST(DIBCodec, SaveAndLoadRoundTrip) {
  for (TPixelFormat f : {pf8bit, pf24bit}) {
    for (int w = 1; w <= 5; ++w) {
      TLinearBitmap b(w, 3, f);
      for (int i = 0; i < b.Size(); ++i) b.Bits()[i] = uint8_t(i * 13 + w);
      if (f == pf8bit) b.Palette()[100] = 1;
      const std::vector<uint8_t> dib = b.SaveToDIB();
      TLinearBitmap c;
      c.LoadFromDIB(dib.data(), dib.size());
      ASSERT_EQ(c.PixelFormat(), f);
      EXPECT_EQ(std::memcmp(b.Bits(), c.Bits(), size_t(b.Size())), 0);
      if (f == pf8bit) {
        EXPECT_EQ(std::memcmp(b.Palette(), c.Palette(), PaletteSize), 0);
      }
    }
  }
}

namespace {

std::vector<uint8_t> Valid8Bit() {
  return BuildDIB({8, 4, 2, false, 0, 0, Table(256)}, [](int x, int y) { return uint32_t(x + y); });
}

void SetLE32(std::vector<uint8_t>& d, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) d[at + i] = uint8_t(v >> (8 * i));
}

}  // namespace

TEST(DIBCodec, HostileHeadersRaiseAndLeaveTheBitmap) {
  struct Case {
    const char* Name;
    std::function<void(std::vector<uint8_t>&)> Damage;
    const char* Message;
  };
  const Case cases[] = {
      {"rows cut short", [](auto& d) { d.pop_back(); }, "Error in bitmap data"},
      {"colour table cut", [](auto& d) { d.resize(40 + 1000); }, "Error in bitmap data"},
      {"header only", [](auto& d) { d.resize(40); }, "Error in bitmap data"},
      {"three bytes", [](auto& d) { d.resize(3); }, "Error in bitmap data"},
      {"biSize 39", [](auto& d) { SetLE32(d, 0, 39); }, "Error in bitmap data"},
      {"biSize beyond the block", [](auto& d) { SetLE32(d, 0, uint32_t(d.size() + 1)); }, "Error in bitmap data"},
      {"height INT_MIN", [](auto& d) { SetLE32(d, 8, 0x80000000u); }, "Invalid bitmap size"},
      {"height 0", [](auto& d) { SetLE32(d, 8, 0); }, "Invalid bitmap size"},
      {"width -4", [](auto& d) { SetLE32(d, 4, uint32_t(-4)); }, "Invalid bitmap size"},
      {"width x height overflow",
       [](auto& d) {
         SetLE32(d, 4, 0x7FFFFFFF);
         SetLE32(d, 8, 0x7FFFFFFF);
         d[14] = 24;
       },
       "Invalid bitmap size"},
      {"huge height, small block", [](auto& d) { SetLE32(d, 8, 20000000); }, "Error in bitmap data"},
      {"2 bits", [](auto& d) { d[14] = 2; }, "Unsupported pixel format"},
      {"JPEG data", [](auto& d) { d[16] = 4; }, "Unsupported bitmap compression"},
      {"RLE4 on 8 bits", [](auto& d) { d[16] = 2; }, "Error in bitmap data"},
      {"top-down RLE8", [](auto& d) { d[16] = 1, SetLE32(d, 8, uint32_t(-2)); }, "Error in bitmap data"},
      {"bit fields on 8 bits", [](auto& d) { d[16] = 3; }, "Error in bitmap data"},
      {"bit fields without masks", [](auto& d) { d[14] = 32, d[16] = 3, d.resize(50); }, "Error in bitmap data"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> dib = Valid8Bit();
    c.Damage(dib);
    dib.shrink_to_fit();  // the sanitizer build sees any read past the block
    TLinearBitmap b(2, 2, pf24bit);
    b.Fill(7);
    SCOPED_TRACE(c.Name);
    EXPECT_THROW_MSG(b.LoadFromDIB(dib.data(), dib.size()), ELinearBitmap, c.Message);
    EXPECT_EQ(b.Width(), 2) << c.Name;
    EXPECT_EQ(b.Bits()[0], 7) << c.Name;
  }
}

TEST(DIBCodec, ColourCountsAreClampedAndCheckedAgainstTheBlock) {
  // biClrUsed 1000 counts as 256 entries: pixels are found right after them.
  std::vector<uint8_t> dib = Valid8Bit();
  SetLE32(dib, 32, 1000);
  TLinearBitmap b;
  b.LoadFromDIB(dib.data(), dib.size());
  EXPECT_EQ(b.PixelAddress(3, 1)[0], 4);
  TDIBHeader h;
  h.biSize = 40;
  const struct { uint16_t bits; uint32_t used; int32_t count; } counts[] = {
      {1, 0, 2}, {4, 0, 16}, {4, 100, 16}, {8, 1000, 256}, {8, 3, 3}, {24, 0, 0}, {24, 7, 7}, {32, 1000, 256}};
  for (const auto& c : counts) {
    h.biBitCount = c.bits;
    h.biClrUsed = c.used;
    EXPECT_EQ(DIBColorCount(h), c.count) << c.bits << " bits, " << c.used;
  }
  h.biSize = 12;
  h.biBitCount = 8;
  EXPECT_EQ(DIBColorCount(h), 256);
}

TEST(DIBCodec, DamagedDataNeverReadPastTheBlock) {
  std::mt19937 random(12345);
  // Every prefix of an RLE block, and random RLE data.
  const std::vector<uint8_t> rle = {3, 5, 1, 7, 0, 0, 0, 3, 1, 2, 3, 0, 0, 2, 200, 1, 0, 5, 1, 2, 3, 4, 5};
  const std::vector<uint8_t> full = BuildDIB({8, 4, 3, false, 1, 2, Table(2)}, nullptr, rle);
  for (size_t n = 0; n <= full.size(); ++n) {
    std::vector<uint8_t> cut(full.begin(), full.begin() + n);
    TLinearBitmap b;
    try {
      b.LoadFromDIB(cut.data(), cut.size());
    } catch (const ELinearBitmap&) {
      EXPECT_LT(n, 48u);  // only a block without the whole header and table is refused
    }
  }
  for (int round = 0; round < 300; ++round) {
    std::vector<uint8_t> data(1 + random() % 40);
    for (uint8_t& v : data) v = uint8_t(random() % 4 == 0 ? 0 : random());
    const bool four = round % 2;
    const TTestDIB header(four ? 4 : 8, 7, 5, false, four ? 2 : 1, 16, Table(16));
    const std::vector<uint8_t> dib = BuildDIB(header, nullptr, data);
    TLinearBitmap b;
    b.LoadFromDIB(dib.data(), dib.size());
  }
  // Random header bytes of uncompressed and bit-field DIBs.
  const std::vector<std::vector<uint8_t>> seeds = {
      Valid8Bit(), BuildDIB({16, 3, 2, false, 3, 0, {}, {0xF800, 0x7E0, 0x1F}}, [](int, int) { return 0x1234u; }),
      BuildDIB({1, 9, 2, false, 0, 2, Table(2)}, [](int x, int) { return uint32_t(x & 1); }),
      BuildDIB({24, 3, 2, true, 0, 1, Table(1)}, [](int, int) { return 0x123456u; })};
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> dib = seeds[round % seeds.size()];
    for (int k = 0; k < 3; ++k) dib[random() % 52] = uint8_t(random());
    if (dib[16] == 1 || dib[16] == 2) dib[16] = 0;  // RLE may rightly ask for any image size
    TLinearBitmap b;
    try {
      b.LoadFromDIB(dib.data(), dib.size());
    } catch (const ELinearBitmap&) {
    }
  }
}
