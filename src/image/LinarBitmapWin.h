// Where TLinearBitmap meets Windows graphics: palettes, platform bitmaps, the clipboard and
// painting into device contexts. Windows tree only.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "Bitmap.h"
#include "GdiHandles.h"
#include "Graphics.h"
#include "Handles.h"
#include "LinarBitmap.h"

// A palette object of Count (up to 256) entries from a bitmap palette (blue, green, red),
// each flagged PC_RESERVED.
TPaletteHandle CreateHPalette(const uint8_t* Palette, int32_t Count);
// The first Count entries of a palette object into Palette; the entries up to 255 beyond
// those it holds become black. Without a handle the palette becomes GrayPalette.
void ReadHPalette(HPALETTE Handle, int32_t Count, uint8_t* Palette);

// LoadFromDIB on a global memory block, bounded by its real size; a zero handle does nothing.
void LoadFromDIBHandle(TLinearBitmap& Bitmap, HGLOBAL Handle);
// Renders a checked packed DIB of any bit count into Bitmap, whose pixel format follows the
// bit count (16 bits: pf15bit for 5-5-5 data, pf16bit otherwise).
void LoadDIBIntoBitmap(const void* DIB, size_t Size, TBitmap& Bitmap);

// Takes the clipboard's CF_DIB, else its CF_ENHMETAFILE drawn into a 24-bit image; true
// when Bitmap holds an image afterwards. False when the clipboard cannot be opened.
bool PasteFromClipboard(TLinearBitmap& Bitmap);
// The image as a packed DIB in a movable global block (16- and 32-bit images as 24-bit
// ones); an empty handle for an empty image.
TGlobalHandle SaveToDIBHandle(const TLinearBitmap& Image);
// Puts the image on the clipboard as CF_DIB (16- and 32-bit images as 24-bit ones); true
// when the clipboard took it. Owner: the window that owns the clipboard data, or nullptr
// for a hidden one made for the call.
bool CopyToClipboard(const TLinearBitmap& Image, HWND Owner = nullptr);

// Copies the pixels into Bitmap, whose format the caller has set: the same format, or 8-bit
// images into 24-bit bitmaps, or 16-bit grey into 8-bit ones (the high byte); anything else
// raises ELinearBitmap "Unsupported pixel format". Rows and columns beyond the smaller of
// the two sizes are left out.
void CopyToBitmap(const TLinearBitmap& Image, TBitmap& Bitmap);
// TLinearBitmap::Assign from a platform bitmap: 8-, 24- and 32-bit ones directly (8-bit with
// their palette), the others through a 24-bit copy; an empty one empties Image.
void AssignFromBitmap(TLinearBitmap& Image, const TBitmap& Bitmap);
// TLinearBitmap::AssignTo a platform bitmap, and so TBitmap::Assign from an image: the same
// size and format (16-bit grey as 8-bit), the palette (GrayPalette for 16-bit), then
// CopyToBitmap. An empty Image leaves Bitmap unchanged.
void AssignToBitmap(const TLinearBitmap& Image, TBitmap& Bitmap);

// Stretches the whole image into Rect of DC; Smooth uses HALFTONE where the device has it,
// else COLORONCOLOR. 16-bit grey shows as its 8-bit form. An empty image raises
// "Unsupported pixel format".
void PaintToDC(const TLinearBitmap& Image, HDC DC, const RECT& Rect, bool Smooth);
// PaintToDC on the canvas's device context.
void PaintToCanvas(const TLinearBitmap& Image, TCanvas& Canvas, const RECT& Rect, bool Smooth);
