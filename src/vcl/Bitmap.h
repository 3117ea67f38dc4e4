// TBitmap: a platform bitmap kept as a DIB section, with direct row access and a memory
// device context for drawing on it. Rows are stored bottom-up, as the system does by
// default: ScanLine(0) is the top row and RowStride() is negative.
//
// Changing the size or the pixel format keeps the picture (the system converts it; new
// areas are white). 1-, 4- and 8-bit bitmaps take their colour table from Palette(), or a
// grey ramp without one; setting a palette changes the colours, not the pixel values.
// Copies to and from TLinearBitmap go through the copy protocol: the image model knows
// this class (LinarBitmapWin.h).
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "GdiHandles.h"
#include "MemUtils.h"
#include "PixelFormat.h"

class TBitmap : public TAssignObject {
public:
  TBitmap() = default;
  TBitmap(int32_t Width, int32_t Height, TPixelFormat Format);
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  bool Empty() const { return !bitmap_; }
  TPixelFormat PixelFormat() const { return format_; }
  // pf1bit, pf4bit, pf8bit, pf15bit (5-5-5), pf16bit (5-6-5), pf24bit, pf32bit; others raise
  // "Unsupported pixel format". A new bitmap is pf24bit.
  void SetPixelFormat(TPixelFormat Format);
  void SetSize(int32_t Width, int32_t Height);
  void SetWidth(int32_t Width) { SetSize(Width, height_); }
  void SetHeight(int32_t Height) { SetSize(width_, Height); }

  HPALETTE Palette() const { return palette_.Get(); }
  void SetPalette(TPaletteHandle Palette);

  // Pending drawing is finished first.
  uint8_t* ScanLine(int32_t Row);
  const uint8_t* ScanLine(int32_t Row) const;
  // Bytes from one row to the next.
  ptrdiff_t RowStride() const { return -stride_; }

  HBITMAP Handle() const { return bitmap_.Get(); }
  // The device context to draw on; nullptr while the bitmap is empty.
  HDC Canvas() const { return dc_ ? dc_->Get() : nullptr; }

private:
  void Rebuild(int32_t Width, int32_t Height, TPixelFormat Format);

  int32_t width_ = 0;
  int32_t height_ = 0;
  TPixelFormat format_ = pf24bit;
  TPaletteHandle palette_;
  TBitmapHandle bitmap_;
  std::unique_ptr<TMemoryDC> dc_;  // holds bitmap_; declared after it, so it goes first
  uint8_t* bits_ = nullptr;        // the bottom row
  ptrdiff_t stride_ = 0;
};
