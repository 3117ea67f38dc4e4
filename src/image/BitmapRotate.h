// Moving the pixels of a TLinearBitmap geometrically: a projective transform with bilinear
// sampling, rotation by any angle (exact at right angles), the three right-angle turns,
// mirroring and flipping. Positions are (x right, y down) from the top-left pixel; colour
// values hold red in their low byte.
#pragma once
#include <cstdint>

#include "Geometry.h"
#include "LinarBitmap.h"
#include "MatrixUtils.h"

// Maps Source through Matrix into Dest (nullptr or Source: in place), sized to the
// transformed corners, or with Crop to the box between the inner corners. Offset receives
// Dest's top-left corner in the transformed plane. 24-bit and 8-bit grey images, others
// raise "Unsupported pixel format"; an output of 6001 pixels or more in either direction, or
// corners that are not finite, raise "Invalid transformation". Source is unchanged on failure.
void TransformBitmap(TLinearBitmap& Source, TLinearBitmap* Dest, TTransform3x3 Matrix, bool Crop, uint32_t Background,
                     TPoint& Offset);
// In place by Angle (radians, counter-clockwise on screen); the image grows to hold the
// whole picture and the uncovered corners get Background. 24-bit and grey images are
// rotated at twice the size and halved, palette images by nearest pixel.
void RotateBitmap(TLinearBitmap& Bitmap, uint32_t Background, double Angle);
// Nearest-pixel rotation of Source about its centre into the pre-sized, filled Dest, which
// is Factor (1 or 2) times as large; pixels from outside Source keep Dest's fill.
void RotateInto(const TLinearBitmap& Source, TLinearBitmap& Dest, int32_t Factor, double Angle);
void MirrorHorizontal(TLinearBitmap& Bitmap);
void FlipVertical(TLinearBitmap& Bitmap);
void Rotate180(TLinearBitmap& Bitmap);
// A quarter turn counter-clockwise on screen: pixel (x, y) goes to (y, W - 1 - x).
void Rotate90(TLinearBitmap& Bitmap);
// A quarter turn clockwise on screen: pixel (x, y) goes to (H - 1 - y, x).
void Rotate270(TLinearBitmap& Bitmap);
