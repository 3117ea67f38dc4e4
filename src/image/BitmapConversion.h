// Changing how the pixels of an image are represented: grey conversion, level and colour
// count reduction, the palette of the most frequent colours, conversion to an 8-bit palette
// image, and the split of a 24-bit image into three planes, directly or through a colour
// matrix (RGB to YCbCr and back). Channels: 0 blue, 1 green, 2 red, 3 all three.
// Nothing here keeps mutable state; every routine may run on any thread.
#pragma once
#include <array>
#include <cstdint>

#include "MatrixUtils.h"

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
