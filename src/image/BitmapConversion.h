// Changing how the pixels of an image are represented: grey conversion, level and colour
// count reduction, the palette of the most frequent colours, conversion to an 8-bit palette
// image, and the split of a 24-bit image into three planes, directly or through a colour
// matrix (RGB to YCbCr and back). Channels: 0 blue, 1 green, 2 red, 3 all three.
// Nothing here keeps mutable state; every routine may run on any thread.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "LinarBitmap.h"
#include "MatrixUtils.h"

// Three 8-bit single-channel planes of one image, owned by the caller.
using TColorPlanes = std::array<std::unique_ptr<TLinearBitmap>, 3>;

// The RGB to YCbCr matrix, input (R, G, B); the offsets are 127.5.
inline constexpr TColorMatrix YCbCrMatrix = {{
    {0.299, 0.587, 0.114, 0},
    {-0.16875, -0.33126, 0.5, 127.5},
    {0.5, -0.41869, -0.08131, 127.5},
    {0, 0, 0, 1},
}};

// The inverse of YCbCrMatrix, (Y, Cb, Cr) to (R, G, B); computed once, on first use.
const TColorMatrix& InverseYCbCrMatrix();

// Output k = Round(M[k][0] a + M[k][1] b + M[k][2] c + M[k][3]) clamped to 0..255.
std::array<uint8_t, 3> TransformColor(uint8_t a, uint8_t b, uint8_t c, const TColorMatrix& Matrix);

// Dest becomes the 8-bit grey version of Source, with GrayPalette.
void GrayscaleCopy(const TLinearBitmap& Source, TLinearBitmap& Dest);
// In place: 24-bit and 8-bit palette images become 8-bit grey with GrayPalette; 16-bit grey
// and 32-bit images too, through the 8-bit and 24-bit formats. An empty bitmap stays empty.
void ConvertToGrayscale(TLinearBitmap& Bitmap);
// In place error-diffusion quantiser: Levels output levels spread evenly over 0..255, the
// remainder carried from sample to sample across row ends. 24-bit: Channel 0..2, or each of
// them in turn for 3; other formats: the first Width * Height bytes as one channel.
// Levels of -1, 0 or 1 raise "Floating point division by zero".
void ReduceChannelLevels(TLinearBitmap& Bitmap, int32_t Levels, int32_t Channel);
// Total levels split over blue, green and red (blue Total div 3, the remainder to green and
// then red).
void ReduceLevels(TLinearBitmap& Bitmap, int32_t Total);
// Reduces the image to at most about MaxColors distinct colours and returns their number
// (it can exceed MaxColors when even two levels per channel give more). Dest nullptr or
// Bitmap: in place; otherwise Bitmap is unchanged and Dest receives the result.
int32_t ReduceColorCount(TLinearBitmap& Bitmap, int32_t MaxColors, TLinearBitmap* Dest);
// Fills Palette (768 bytes, blue, green, red) with the most frequent colours of a 24-bit
// image, most frequent first; black beyond them. Counting stops once Count colours are known.
void MakePaletteFromColors(const TLinearBitmap& Bitmap, uint8_t* Palette, int32_t Count);

// 24-bit Bitmap into three 8-bit grey planes, and back (R into byte 2, G 1, B 0).
void SplitRGBPlanes(const TLinearBitmap& Bitmap, TLinearBitmap& R, TLinearBitmap& G, TLinearBitmap& B);
void MergeRGBPlanes(const TLinearBitmap& R, const TLinearBitmap& G, const TLinearBitmap& B, TLinearBitmap& Dest);
// Plane k (8-bit, GrayPalette) = output k of TransformColor of each pixel's (R, G, B). On
// failure Planes are left empty.
void ConvertToPlanes(const TLinearBitmap& Bitmap, TColorPlanes& Planes, const TColorMatrix& Matrix);
// Dest (24-bit) from the outputs of TransformColor of (P0, P1, P2): red, green, blue.
void PlanesToRGB(const TLinearBitmap& P0, const TLinearBitmap& P1, const TLinearBitmap& P2, TLinearBitmap& Dest,
                 const TColorMatrix& Matrix);
void FreePlanes(TColorPlanes& Planes);
// Each pixel's (R, G, B) becomes the matrix outputs 0, 1, 2. Dest nullptr or Bitmap: in
// place; otherwise Dest receives the result.
void ApplyColorMatrix(TLinearBitmap& Bitmap, const TColorMatrix& Matrix, TLinearBitmap* Dest);
// In place conversion to an 8-bit palette image, each pixel the nearest entry of Palette
// (768 bytes; nullptr: the first 256 distinct colours of the image). 16-bit and 32-bit
// images go through 24-bit. An empty bitmap raises ELinearBitmap "Unsupported pixel format".
void ConvertTo8Bit(TLinearBitmap& Bitmap, const uint8_t* Palette);
