// GIF frames and images meeting bitmaps: a bitmap becomes a frame (1, 4 and 8 bits with
// their palette, deeper ones through ReduceColors with the image's settings), a frame
// becomes an 8-bit bitmap (plain, or dithered onto the web palette for palette displays),
// and an image becomes one bitmap of its logical screen (its first frame only).
#pragma once
#include "GIFImage.h"
#include "GIFReduce.h"
#include "LinarBitmap.h"

// Clears the frame and fills it from Bitmap (nothing more when it is empty): the frame
// takes its size at (0, 0) and a local table of the bitmap's palette.
void AssignFrameBitmap(TGIFSubImage& Frame, TGIFBitmap Bitmap);
// Makes a frame of Bitmap, appends it to Image and answers its index.
int32_t AddBitmap(TGIFImage& Image, TGIFBitmap Bitmap);

// The frame's pixels as an 8-bit bitmap with the frame's palette (the active table's).
// An empty frame gives an empty bitmap with only the size and palette set.
TGIFBitmap CreateBitmap(TGIFSubImage& Frame);
// The frame dithered onto the web palette; pixel indexes past the active table count as
// black, transparent pixels take a fixed fill index and are passed over.
TGIFBitmap CreateDitheredBitmap(TGIFSubImage& Frame);
// CreateDitheredBitmap when the image dithers, else CreateBitmap.
TGIFBitmap FrameBitmap(TGIFSubImage& Frame);

// The image as the image model takes it: nothing without frames; the first frame as an
// 8-bit image when it covers the whole screen exactly, else a 24-bit screen filled white
// with the first frame drawn at its place, clipped to the screen.
TLinearBitmap ComposeImage(TGIFImage& Image);

// Between the image model and GIF bitmaps: 8-bit images keep their 256 colours, 16-bit
// grey becomes 8-bit grey, 24 and 32 bits become 24 bits. Indexes past a short palette
// come out black.
TGIFBitmap ToGIFBitmap(const TLinearBitmap& Bitmap);
TLinearBitmap FromGIFBitmap(const TGIFBitmap& Bitmap);

// The palette of the image model (256 entries, blue, green, red) as a GIF palette.
TGIFPalette PaletteFromBGR(const uint8_t* Palette, int32_t Count);
