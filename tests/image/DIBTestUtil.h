// An independent packed-DIB writer for the tests: any bit count, row order, colour table and
// masks, pixels given by a function.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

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
