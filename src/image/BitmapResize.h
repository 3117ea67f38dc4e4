// Changing the size of a TLinearBitmap: one dispatcher that picks the method from the pixel
// format and the size ratio, and the methods themselves. 8-bit grey images are one channel of
// levels; an 8-bit image with a colour palette is only ever resized by nearest pixel. Every
// in-place routine works into a temporary, so a failure leaves the image as it was.
#pragma once
#include <cstdint>

#include "Interpolation.h"
#include "LinarBitmap.h"

// Fills a Dest that the caller has allocated at the wanted size from Source.
using TPlaneResizer = void (*)(const TLinearBitmap& Source, TLinearBitmap& Dest);

// The resampler that SeparableResize runs; ResampleResize sets it before every use.
extern TLineResampler LineResampler;

// In place through ResizeBitmapTo; nothing when the size is unchanged.
void ResizeBitmap(TLinearBitmap& Bitmap, int32_t NewWidth, int32_t NewHeight);
// Dest (another object than Source) receives Source at NewWidth x NewHeight: a copy, nearest
// pixel (palette images), bilinear (one side grows, the other shrinks, 16-bit grey, or
// ratios near 1), exact halving, exact doubling or block averages (below half size). An
// empty source or a new side below 1 empties Dest.
void ResizeBitmapTo(const TLinearBitmap& Source, TLinearBitmap& Dest, int32_t NewWidth, int32_t NewHeight);

// Half size (W div 2 x H div 2, an odd last row or column dropped) by 2 x 2 averages with
// halves rounded up; 8- and 24-bit, others raise "Unsupported pixel format". Dest nullptr or
// Source: in place.
void HalveSize(TLinearBitmap& Source, TLinearBitmap* Dest = nullptr);
// Half size taking pixel (2x + 1, 2y + 1) of each block; 8-, 24- and 32-bit.
void HalveSizeSubsample(TLinearBitmap& Source, TLinearBitmap* Dest = nullptr);
// Double size, each source pixel landing at (2x + 1, 2y + 1), the others averaged from
// their neighbours; each byte of a pixel is its own channel. A one-row image gives two equal
// rows.
void DoubleSize(TLinearBitmap& Source, TLinearBitmap* Dest = nullptr);
// Nearest source pixel, positions stepped by W / W' and H / H'. Dest nullptr: in place.
void PixelResize(TLinearBitmap& Source, int32_t NewWidth, int32_t NewHeight, TLinearBitmap* Dest = nullptr);
// Fills the pre-sized Dest (Source's format) by bilinear interpolation; 8-, 16- and 24-bit,
// 32-bit raises "Unsupported pixel format".
void BilinearResize(const TLinearBitmap& Source, TLinearBitmap& Dest);
// Fill the pre-sized Dest with block averages; AreaAverageResize for one channel per byte
// of the pixel (8 and 32 bits), AreaAverageResize24 for 24-bit images. Progress per row.
void AreaAverageResize(const TLinearBitmap& Source, TLinearBitmap& Dest);
void AreaAverageResize24(const TLinearBitmap& Source, TLinearBitmap& Dest);

// Resizes each colour plane of a 24-bit image, or the one plane of an 8-bit image, with
// PlaneResizer (nullptr: BilinearResize). Dest nullptr or Source: in place; a given Dest with
// NewWidth and NewHeight both 0 keeps its own size. Other formats raise "Unsupported pixel
// format".
void ResizePlanes(TLinearBitmap& Source, int32_t NewWidth, int32_t NewHeight, TLinearBitmap* Dest = nullptr,
                  TPlaneResizer PlaneResizer = nullptr);
// A plane resizer (8-bit) that runs LineResampler along the rows, then along the columns.
void SeparableResize(const TLinearBitmap& Source, TLinearBitmap& Dest);
// ResizePlanes with SeparableResize and Resampler; progress ends at 100.
void ResampleResize(TLinearBitmap& Source, int32_t NewWidth, int32_t NewHeight, TLinearBitmap* Dest,
                    TLineResampler Resampler);

// Enlarges by repeated edge-directed doubling (window M, 4 or 6) of the luminance, then
// brings the image to exactly NewWidth x NewHeight through ResizeBitmap; the chroma of a
// 24-bit image goes through ResizeBitmap alone. Dest nullptr: in place. 24-bit and 8-bit
// grey images; others raise "Unsupported pixel format".
void WienerResize(TLinearBitmap& Bitmap, int32_t NewWidth, int32_t NewHeight, TLinearBitmap* Dest, int32_t M);
