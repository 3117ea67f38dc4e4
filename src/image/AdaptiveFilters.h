// Gradient-adaptive smoothing: each pixel becomes a weighted mean of its window whose
// weights fall off along each axis with the local gradient across it, so that pixels
// across an edge get little weight while flat regions are averaged over the whole window.
#pragma once
#include <cstdint>

#include "LinarBitmap.h"

// In place. 24-bit images are filtered on their luminance (YCbCr), 8-bit images on their
// index bytes; other formats raise "Unsupported pixel format". Size is the window side, 3, 5
// or 7; pixels nearer the border than Size div 2 keep their values. With DoubleSize the
// plane is filtered at twice the size, brought back and sharpened. Progress ends at 100.
void AdaptiveSmoothFilter(TLinearBitmap& Bitmap, int32_t Strength, int32_t Size, bool DoubleSize);
