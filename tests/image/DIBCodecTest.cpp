#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>

#include "DIBCodec.h"
#include "DIBTestUtil.h"
#include "TestUtil.h"

namespace {

uint32_t TableColor(int i) { return uint32_t((i * 37 + 11) & 255) << 16 | uint32_t((255 - i * 11) & 255) << 8 | uint32_t(i * 5 & 255); }

std::vector<uint32_t> Table(int n) {
  std::vector<uint32_t> t;
  for (int i = 0; i < n; ++i) t.push_back(TableColor(i));
  return t;
}

uint32_t ColorAt(const TLinearBitmap& b, int x, int y) {
  const uint8_t* p = b.PixelAddress(x, y);
  return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

uint32_t Widen5(uint32_t v) { return (v << 3) | (v >> 2); }
uint32_t Widen6(uint32_t v) { return (v << 2) | (v >> 4); }

struct TDecodeCase {
  const char* Name;
  TTestDIB DIB;
  std::function<uint32_t(int, int)> Pixel;
  std::function<uint32_t(uint32_t)> Color;  // the expected 0xRRGGBB of a stored value
  size_t Stride;
};

std::vector<TDecodeCase> DecodeCases() {
  auto indexed = [](int colors) {
    return [colors](uint32_t v) { return int(v) < colors ? TableColor(int(v)) : 0u; };
  };
  std::vector<TDecodeCase> cases = {
      {"1 bit, width 33", {1, 33, 3, false, 0, 2, Table(2)}, [](int x, int y) { return uint32_t(x * x + y) % 2; },
       indexed(2), 8},
      {"4 bits, width 9", {4, 9, 3, false, 0, 0, Table(16)}, [](int x, int y) { return uint32_t(x * 3 + y) % 16; },
       indexed(16), 8},
      {"4 bits, 5 colours", {4, 6, 2, false, 0, 5, Table(5)}, [](int x, int y) { return uint32_t(x * 5 + y) % 16; },
       indexed(5), 4},
      {"16 bits 5-5-5", {16, 5, 3, false, 0, 0, {}}, [](int x, int y) { return uint32_t(x * 4099 + y * 997) & 0x7FFF; },
       [](uint32_t v) { return Widen5(v >> 10 & 31) << 16 | Widen5(v >> 5 & 31) << 8 | Widen5(v & 31); }, 12},
      {"16 bits 5-6-5", {16, 3, 2, false, 3, 0, {}, {0xF800, 0x07E0, 0x001F}},
       [](int x, int y) { return uint32_t(x * 21011 + y * 3001) & 0xFFFF; },
       [](uint32_t v) { return Widen5(v >> 11) << 16 | Widen6(v >> 5 & 63) << 8 | Widen5(v & 31); }, 8},
      {"24 bits with a colour table", {24, 5, 3, false, 0, 2, Table(2)},
       [](int x, int y) { return uint32_t(x * 0x10203 + y * 0x70605) & 0xFFFFFF; }, [](uint32_t v) { return v; }, 16},
      {"32 bits", {32, 3, 3, false, 0, 0, {}}, [](int x, int y) { return uint32_t(x * 0x1020304 + y * 0x50607); },
       [](uint32_t v) { return v & 0xFFFFFF; }, 12},
      {"32 bits 10-10-10", {32, 3, 2, false, 3, 0, {}, {0x3FF00000, 0xFFC00, 0x3FF}},
       [](int x, int y) { return uint32_t(x * 0x1234567 + y * 0x89ABCD); },
       [](uint32_t v) { return (v >> 22 & 255) << 16 | (v >> 12 & 255) << 8 | (v >> 2 & 255); }, 12},
      {"core header, 4 bits", {4, 7, 2, false, 0, 0, Table(16), {}, true},
       [](int x, int y) { return uint32_t(x + 7 * y) % 16; }, indexed(16), 4},
      {"core header, 24 bits", {24, 2, 2, false, 0, 0, {}, {}, true},
       [](int x, int y) { return uint32_t(x * 0x332211 + y * 0x10101); }, [](uint32_t v) { return v & 0xFFFFFF; }, 8},
  };
  const size_t n = cases.size();
  for (size_t i = 0; i < n; ++i) {
    if (cases[i].DIB.CoreHeader) continue;
    TDecodeCase c = cases[i];
    c.DIB.TopDown = true;
    cases.push_back(c);
  }
  return cases;
}

}  // namespace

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
  // RLE8, 4 x 3, bottom row first: a run and a single pixel; an absolute run of three (with
  // its pad byte) ending early; a delta of two columns, a run, end of bitmap.
  const std::vector<uint8_t> rle8 = {3, 5, 1, 7, 0, 0,  0, 3, 1, 2, 3, 0, 0, 0,  0, 2, 2, 0, 2, 9, 0, 1};
  const std::vector<uint8_t> dib8 = BuildDIB({8, 4, 3, false, 1, 16, Table(16)}, nullptr, rle8);
  TLinearBitmap b;
  b.LoadFromDIB(dib8.data(), dib8.size());
  ASSERT_EQ(b.PixelFormat(), pf8bit);
  EXPECT_EQ(std::vector<uint8_t>(b.Bits(), b.Bits() + b.Size()),
            (std::vector<uint8_t>{0, 0, 9, 9, 1, 2, 3, 0, 5, 5, 5, 7}));

  // RLE4, 5 x 3: a run of alternating nibbles; a delta one column right and one row up; a
  // run; an absolute run of three nibbles cut at the right edge, where the data end without
  // an end code.
  const std::vector<uint8_t> rle4 = {5, 0xAB, 0, 0,  0, 2, 1, 1,  2, 0xCC,  0, 3, 0x45, 0x60};
  const std::vector<uint8_t> dib4 = BuildDIB({4, 5, 3, false, 2, 16, Table(16)}, nullptr, rle4);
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
    const std::vector<uint8_t> dib = BuildDIB({four ? 4 : 8, 7, 5, false, four ? 2u : 1u, 16, Table(16)}, nullptr, data);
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
