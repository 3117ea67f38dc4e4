// An independent packed-DIB writer for the tests: any bit count, row order, colour table and
// masks, pixels given by a function.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "ImageTestUtil.h"
#include "LinarBitmap.h"

struct TTestDIB {
  TTestDIB(int bits, int width, int height, bool topDown = false, uint32_t compression = 0, uint32_t clrUsed = 0,
           std::vector<uint32_t> colors = {}, std::vector<uint32_t> masks = {}, bool coreHeader = false)
      : Bits(bits), Width(width), Height(height), TopDown(topDown), Compression(compression), ClrUsed(clrUsed),
        Colors(std::move(colors)), Masks(std::move(masks)), CoreHeader(coreHeader) {}
  int Bits;
  int Width;
  int Height;
  bool TopDown;
  uint32_t Compression;
  uint32_t ClrUsed;
  std::vector<uint32_t> Colors;  // table entries, 0x00RRGGBB
  std::vector<uint32_t> Masks;   // written after the header when not empty
  bool CoreHeader;
};

inline void PutLE(std::vector<uint8_t>& d, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) d.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline size_t TestStride(int Width, int Bits) { return (size_t(Width) * Bits + 31) / 32 * 4; }

// Pixel(x, y), y counted from the top: an index (up to 8 bits), the raw 16- or 32-bit value,
// or 0x00RRGGBB for 24 bits. Compressed data come in Data instead of rows.
inline std::vector<uint8_t> BuildDIB(const TTestDIB& s, const std::function<uint32_t(int, int)>& Pixel,
                                     const std::vector<uint8_t>& Data = {}) {
  std::vector<uint8_t> d;
  if (s.CoreHeader) {
    PutLE(d, 12, 4);
    PutLE(d, uint32_t(s.Width), 2);
    PutLE(d, uint32_t(s.Height), 2);
    PutLE(d, 1, 2);
    PutLE(d, uint32_t(s.Bits), 2);
  } else {
    PutLE(d, 40, 4);
    PutLE(d, uint32_t(s.Width), 4);
    PutLE(d, uint32_t(s.TopDown ? -s.Height : s.Height), 4);
    PutLE(d, 1, 2);
    PutLE(d, uint32_t(s.Bits), 2);
    PutLE(d, s.Compression, 4);
    PutLE(d, uint32_t(Data.empty() ? TestStride(s.Width, s.Bits) * s.Height : Data.size()), 4);
    PutLE(d, 0, 4);
    PutLE(d, 0, 4);
    PutLE(d, s.ClrUsed, 4);
    PutLE(d, 0, 4);
  }
  for (uint32_t m : s.Masks) PutLE(d, m, 4);
  for (uint32_t c : s.Colors) PutLE(d, c, s.CoreHeader ? 3 : 4);
  if (!Data.empty()) {
    d.insert(d.end(), Data.begin(), Data.end());
    return d;
  }
  const size_t stride = TestStride(s.Width, s.Bits);
  for (int r = 0; r < s.Height; ++r) {
    const int y = s.TopDown ? r : s.Height - 1 - r;
    std::vector<uint8_t> row(stride, 0);
    for (int x = 0; x < s.Width; ++x) {
      const uint32_t v = Pixel(x, y);
      switch (s.Bits) {
        case 1: row[x / 8] |= uint8_t((v & 1) << (7 - x % 8)); break;
        case 4: row[x / 2] |= uint8_t((v & 15) << (x % 2 ? 0 : 4)); break;
        case 8: row[x] = uint8_t(v); break;
        case 16: row[2 * x] = uint8_t(v), row[2 * x + 1] = uint8_t(v >> 8); break;
        case 24: row[3 * x] = uint8_t(v), row[3 * x + 1] = uint8_t(v >> 8), row[3 * x + 2] = uint8_t(v >> 16); break;
        case 32:
          for (int i = 0; i < 4; ++i) row[4 * x + i] = uint8_t(v >> (8 * i));
          break;
      }
    }
    d.insert(d.end(), row.begin(), row.end());
  }
  return d;
}

// Distinct table colours, and DIBs of every bit count with the colours they must give.
inline uint32_t TableColor(int i) {
  return uint32_t((i * 37 + 11) & 255) << 16 | uint32_t((255 - i * 11) & 255) << 8 | uint32_t(i * 5 & 255);
}

inline std::vector<uint32_t> Table(int n) {
  std::vector<uint32_t> t;
  for (int i = 0; i < n; ++i) t.push_back(TableColor(i));
  return t;
}


inline uint32_t Widen5(uint32_t v) { return (v << 3) | (v >> 2); }
inline uint32_t Widen6(uint32_t v) { return (v << 2) | (v >> 4); }

struct TDecodeCase {
  const char* Name;
  TTestDIB DIB;
  std::function<uint32_t(int, int)> Pixel;
  std::function<uint32_t(uint32_t)> Color;  // the expected 0xRRGGBB of a stored value
  size_t Stride;
};

inline std::vector<TDecodeCase> DecodeCases() {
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


// RLE8, 4 x 3, bottom row first: a run and a single pixel; an absolute run of three (with
// its pad byte) ending early; a delta of two columns, a run, end of bitmap.
inline const TTestDIB RLE8Sample(8, 4, 3, false, 1, 16, Table(16));
inline const std::vector<uint8_t> RLE8Data = {3, 5, 1, 7, 0, 0, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 2, 0, 2, 9, 0, 1};
// RLE4, 5 x 3: a run of alternating nibbles; a delta one column right and one row up; a
// run; an absolute run of three nibbles cut at the right edge, where the data end without
// an end code.
inline const TTestDIB RLE4Sample(4, 5, 3, false, 2, 16, Table(16));
inline const std::vector<uint8_t> RLE4Data = {5, 0xAB, 0, 0, 0, 2, 1, 1, 2, 0xCC, 0, 3, 0x45, 0x60};
