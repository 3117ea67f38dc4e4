// In-place filters of the Filter menu: 3 x 3 convolution with the smoothing and sharpening
// kernels, inversion, de-interlacing and the filter against JPEG block edges. 24-bit images
// are filtered channel by channel, 8-bit images on their index bytes (meaningful for grey
// images), 32-bit images on each of their four bytes; 16-bit images raise "Unsupported pixel
// format" where a filter works on channels.
#pragma once
#include <array>
#include <cstdint>

#include "LinarBitmap.h"

// Nine weights in row order: up-left, up, up-right, left, centre, right, down-left, down,
// down-right.
using TKernel3x3 = std::array<int32_t, 9>;

inline constexpr TKernel3x3 SmoothKernel = {0, 1, 0, 1, 2, 1, 0, 1, 0};
inline constexpr int32_t SmoothDivisor = 6;
inline constexpr TKernel3x3 SharpenKernel = {-1, -1, -1, -1, 16, -1, -1, -1, -1};
inline constexpr int32_t SharpenDivisor = 8;

// Every pixel off the outermost rows and columns becomes the weighted sum of its 3 x 3
// neighbourhood divided by Divisor, rounded (halves to even) and clamped to 0..255. A
// Divisor of 0 raises "Floating point division by zero".
void Convolve3x3(TLinearBitmap& Bitmap, const TKernel3x3& Kernel, int32_t Divisor);
void SmoothFilter(TLinearBitmap& Bitmap);
void SharpenFilter(TLinearBitmap& Bitmap);
// Every byte b of the pixels becomes 255 - b.
void InvertImage(TLinearBitmap& Bitmap);
// Replaces the even (FirstLine 0) or odd (1) rows by the mean of their neighbours; the top
// and bottom rows copy their one neighbour. Images of fewer than two rows, and other
// FirstLine values, are left alone.
void DeinterlaceFilter(TLinearBitmap& Bitmap, int32_t FirstLine);
// The first pixel after each 8-pixel block boundary, across and down, becomes the mean of
// the two pixels at the boundary where they differ by at most 16.
void JPEGBlockFilter(TLinearBitmap& Bitmap);

// The channels a filter steps through: 3 for 24-bit, 4 for 32-bit, 1 for 8-bit; 16-bit and
// empty images raise "Unsupported pixel format".
int32_t FilterChannels(const TLinearBitmap& Bitmap);
