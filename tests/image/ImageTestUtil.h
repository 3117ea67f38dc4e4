// Small image helpers shared by the image tests.
#pragma once
#include <array>
#include <cstring>
#include <initializer_list>
#include <new>

#include "LinarBitmap.h"

// Leaves a freed block of Bytes bytes of 0xAA where the allocator hands out the next block
// of that size, so that pixels nobody wrote show (the sanitizer tree fills new blocks itself).
inline void DirtyHeap(size_t Bytes) {
  static void* volatile sink;
  sink = ::operator new(Bytes);
  std::memset(sink, 0xAA, Bytes);
  ::operator delete(sink);
}

// A bitmap whose every byte differs from its neighbours: byte i = Seed + i * 7. An 8-bit
// one keeps its grey palette.
inline TLinearBitmap Pattern(int32_t W, int32_t H, TPixelFormat Format, uint8_t Seed = 1) {
  TLinearBitmap b(W, H, Format);
  for (int32_t i = 0; i < b.Size(); ++i) b.Bits()[i] = static_cast<uint8_t>(Seed + i * 7);
  return b;
}

inline bool SameImage(const TLinearBitmap& A, const TLinearBitmap& B) {
  return A.Width() == B.Width() && A.Height() == B.Height() && A.PixelFormat() == B.PixelFormat() &&
         std::memcmp(A.Bits(), B.Bits(), size_t(A.Size())) == 0 &&
         (A.PixelFormat() != pf8bit || std::memcmp(A.Palette(), B.Palette(), PaletteSize) == 0);
}

inline TLinearBitmap As24Bit(const TLinearBitmap& b) {
  TLinearBitmap c(b);
  c.ChangePixelFormat(pf24bit);
  return c;
}

// The pixel of a 24-bit image as 0x00RRGGBB.
inline uint32_t ColorAt(const TLinearBitmap& b, int x, int y) {
  const uint8_t* p = b.PixelAddress(x, y);
  return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

// A 24-bit image from (blue, green, red) byte triples, row after row.
inline TLinearBitmap MakeRGB(int32_t W, int32_t H, std::initializer_list<std::array<uint8_t, 3>> Pixels) {
  TLinearBitmap b(W, H, pf24bit);
  uint8_t* p = b.Bits();
  for (const auto& px : Pixels) {
    std::memcpy(p, px.data(), 3);
    p += 3;
  }
  return b;
}
