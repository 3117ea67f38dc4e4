// The image record exchanged with the plug-in libraries, and its conversion to and from
// TLinearBitmap.
#pragma once
#include <cstdint>

#include "LinarBitmap.h"

// PixelFormat: the low 4 bits are the number of planes (1 to 15); bits 4 to 7 the layout:
// 0 interleaved, 1 planar (one whole plane after another), 2 with one plane (0x21) 16-bit
// grey. The program produces 1 (8-bit with palette) and 3 (24-bit blue, green, red).
struct TImageContainer {
  int32_t Width;
  int32_t Height;
  int32_t BytesPerLine;  // rows as the program fills them; not read from a plug-in's image
  int32_t PixelFormat;
  uint8_t* Pixels;       // the top row first
  uint8_t* Palette;      // 256 x blue, green, red; nullptr: the grey ramp
  int32_t Reserved;      // 0 when the program fills the record
};
#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(TImageContainer) == 28, "the plug-ins' record is seven 32-bit fields");
#endif

inline constexpr int32_t PluginPlaneCount(int32_t PixelFormat) { return PixelFormat & 15; }

// Bitmap from a plug-in's image: 8-bit (one plane), 16-bit grey (0x21), 24-bit (3; 4 with
// the fourth byte dropped; 0x12 to 0x1F from the first two or three planes). Raises
// ELinearBitmap: "Unsupported bitmap format" for no planes, "Unsupported pixel format" for
// the other codes, "Error in bitmap data" for no pixels or pixel data beyond the image
// limits; the bitmap is unchanged then. The plane notice is the caller's.
void ImageContainerToLinearBitmap(TLinearBitmap& Bitmap, const TImageContainer& Container);
// The record of an 8-bit or 24-bit bitmap, pointing into its own memory; other formats raise
// "Unsupported pixel format".
void LinearBitmapToImageContainer(const TLinearBitmap& Bitmap, TImageContainer& Container);
