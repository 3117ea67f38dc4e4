// The pixel-format numbers of the platform's bitmap class. TLinearBitmap stores only pf8bit,
// pf16bit, pf24bit, pf32bit and pfCustom (empty); the other values describe platform bitmaps.
#pragma once
#include <cstdint>

enum TPixelFormat : uint8_t {
  pfDevice = 0,
  pf1bit = 1,
  pf4bit = 2,
  pf8bit = 3,
  pf15bit = 4,
  pf16bit = 5,
  pf24bit = 6,
  pf32bit = 7,
  pfCustom = 8,
};
