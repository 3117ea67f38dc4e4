// TLinearBitmap, the one raster image type of the program, with its palette helpers.
//
// Memory layout: Height rows, top row first, each exactly BytesPerLine = Width * PixelSize
// bytes, one directly after the other, then one spare byte (so a 4-byte read at the last
// 24-bit pixel stays inside the buffer). Pixel (x, y) is at Bits() + y * BytesPerLine() +
// x * PixelSize(). Pixel loops take ScanLine(y) once per row and walk it; nothing here checks
// ranges on the per-pixel paths, and nothing on them is virtual.
//
// Pixel formats (the numbers of TPixelFormat):
//   pf8bit   1 byte, an index into Palette(): 256 entries of blue, green, red (768 bytes)
//   pf16bit  2 bytes, an unsigned grey level, little-endian
//   pf24bit  3 bytes: blue, green, red
//   pf32bit  4 bytes: blue, green, red and a fourth byte
//   pfCustom no image (the empty state)
// Palette() exists for pf8bit only and is nullptr otherwise.
//
// Colour values (uint32_t) hold red in the lowest byte, green in the second, blue in the
// third: RGBColor(r, g, b). SwapRedBlue turns one into the byte order of 24-bit pixels.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Exceptions.h"
#include "MemUtils.h"
#include "PixelFormat.h"

GLIM_EXCEPTION(ELinearBitmap, Exception);

class TBaseStream;
class TBitmapLoader;

inline constexpr int32_t PaletteEntries = 256;
inline constexpr int32_t PaletteSize = 3 * PaletteEntries;  // bytes: blue, green, red per entry
using TPalette = std::array<uint8_t, PaletteSize>;

constexpr uint32_t RGBColor(uint8_t Red, uint8_t Green, uint8_t Blue) {
  return Red | (uint32_t{Green} << 8) | (uint32_t{Blue} << 16);
}

// Exchanges the lowest and the third byte.
constexpr uint32_t SwapRedBlue(uint32_t Value) {
  return (Value & 0xFF00FF00u) | ((Value & 0xFFu) << 16) | ((Value >> 16) & 0xFFu);
}

// The grey rule used wherever colour becomes grey.
constexpr uint8_t GrayLevel(uint8_t Red, uint8_t Green, uint8_t Blue) {
  return static_cast<uint8_t>((2 * Red + 3 * Green + Blue + 3) / 6);
}
constexpr uint8_t ColorGrayLevel(uint32_t Color) {
  return GrayLevel(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

constexpr TPalette MakeGrayPaletteArray() {
  TPalette p{};
  for (int32_t i = 0; i < PaletteSize; ++i) p[i] = static_cast<uint8_t>(i / 3);
  return p;
}
// Entry i is (i, i, i): the default palette of 8-bit images.
inline constexpr TPalette GrayPalette = MakeGrayPaletteArray();

// Fills entries 0 .. Count - 1 with an even grey ramp, entry i = i * 255 div (Count - 1);
// Count 1 gives black. The other entries are not touched.
void MakeGrayPalette(uint8_t* Palette, int32_t Count);
// Copies 256 entries stored red, green, blue into the blue, green, red order of bitmap
// palettes. Source and Dest may be the same block.
void ConvertRGBPalette(const uint8_t* Source, uint8_t* Dest);

// Bytes per pixel of an image format (1, 2, 3, 4), 0 for the others.
constexpr int32_t PixelSizeOf(TPixelFormat Format) {
  switch (Format) {
    case pf8bit: return 1;
    case pf16bit: return 2;
    case pf24bit: return 3;
    case pf32bit: return 4;
    default: return 0;
  }
}

class TLinearBitmap : public TAssignObject {
public:
  // A pixel buffer of Size() + 1 bytes; see NewPixelBuffer and ExchangeBits.
  using TPixelBuffer = std::unique_ptr<uint8_t[]>;

  TLinearBitmap() = default;
  // Allocate(Width, Height, Format).
  TLinearBitmap(int32_t Width, int32_t Height, TPixelFormat Format);
  // Assign(Source).
  explicit TLinearBitmap(const TAssignObject& Source);
  TLinearBitmap(const TLinearBitmap& Source);
  TLinearBitmap& operator=(const TLinearBitmap& Source);
  // Moves leave Source empty.
  TLinearBitmap(TLinearBitmap&& Source) noexcept;
  TLinearBitmap& operator=(TLinearBitmap&& Source) noexcept;
  ~TLinearBitmap() override;

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  TPixelFormat PixelFormat() const { return pixelFormat_; }
  int32_t BytesPerLine() const { return bytesPerLine_; }
  int32_t PixelSize() const { return pixelSize_; }
  int32_t Size() const { return size_; }  // bytes of pixel data, without the spare byte
  bool Allocated() const { return bits_ != nullptr; }
  uint8_t* Bits() { return bits_.get(); }
  const uint8_t* Bits() const { return bits_.get(); }
  uint8_t* Palette() { return palette_.get(); }
  const uint8_t* Palette() const { return palette_.get(); }

  uint8_t* ScanLine(int32_t Row) { return bits_.get() + ptrdiff_t{Row} * bytesPerLine_; }
  const uint8_t* ScanLine(int32_t Row) const { return bits_.get() + ptrdiff_t{Row} * bytesPerLine_; }
  uint8_t* PixelAddress(int32_t X, int32_t Y) { return ScanLine(Y) + ptrdiff_t{X} * pixelSize_; }
  const uint8_t* PixelAddress(int32_t X, int32_t Y) const { return ScanLine(Y) + ptrdiff_t{X} * pixelSize_; }

  // Gives the bitmap a buffer of that geometry. Nothing happens when it is allocated with
  // exactly these values (the pixels stay). Raises "Unsupported pixel format" for a format
  // other than pf8bit, pf16bit, pf24bit, pf32bit, then "Invalid bitmap size" for a side below
  // 1 or pixel data beyond 2^31 - 2 bytes, and the out-of-memory error; the bitmap is
  // unchanged after any failure. New pixels are not initialised; a new palette is GrayPalette,
  // an existing one of an 8-bit bitmap keeps its contents.
  void Allocate(int32_t Width, int32_t Height, TPixelFormat Format);
  // Frees the buffers and returns to the empty state.
  virtual void Deallocate();

  // From a TLinearBitmap: a copy (an empty source empties this bitmap; itself does nothing).
  // From a TFloatMap: an 8-bit grey image of its size, each byte the element rounded and
  // clamped to 0..255. In the Windows tree, from the platform's TBitmap (LinarBitmapWin.h).
  // Other classes go through the copy protocol of TAssignObject (Source.AssignTo, and
  // AssignTo hands over to Dest.Assign).
  void Assign(const TAssignObject& Source) override;
  // To a TFloatMap: one element per byte of the first Width * Height bytes of the pixel
  // buffer (meant for 8-bit images). In the Windows tree, to the platform's TBitmap.
  void AssignTo(TAssignObject& Dest) const override;
  // Moves Other's buffers and geometry here without copying. Other ends not allocated but
  // keeps its Width, Height and format values. TakeOver(*this) does nothing.
  void TakeOver(TLinearBitmap& Other);
  // Restores BytesPerLine = Width * PixelSize when a derived class left gaps between rows.
  virtual void PackRows();

  // Sets every byte of the pixel data.
  void Fill(uint8_t Value);
  // 0: all bytes 0. 24-bit: every pixel the colour. Others: Fill with the colour's grey level.
  void FillColor(uint32_t Color);
  // 8-bit: the palette is GrayPalette; 16-bit: always; 24-bit: every pixel has equal bytes.
  bool IsGrayScale() const;
  // Changes the size, keeping the old pixels with their top-left corner at (XOffset, YOffset),
  // clipped, and filling the rest with Color. A side below 1 empties the bitmap; an empty
  // bitmap becomes 8-bit grey filled with Color. Format and palette stay.
  void ResizeCanvas(int32_t NewWidth, int32_t NewHeight, int32_t XOffset, int32_t YOffset, uint32_t Color);
  // Copies Source (same format, else "Unsupported pixel format") with its top-left corner at
  // (X, Y), clipped to this image. The palette is not touched.
  void PasteImage(const TLinearBitmap& Source, int32_t X, int32_t Y);
  // Converts to pf24bit (from 8, 16, 32 bits) or pf8bit (16-bit: the high byte with a grey
  // palette; 24 and 32 bits: the fixed 3-3-2 palette, no dithering). Nothing when empty or
  // already in that format; any other target raises "Unsupported pixel format".
  void ChangePixelFormat(TPixelFormat NewFormat);
  // 24-bit only: writes Count (at most 3) planes of Width * Height bytes, lying one after
  // another, into bytes 0 (blue), 1 (green), 2 (red) of the pixels. Planes nullptr or Bits()
  // reads them from a copy of the current buffer, so they may be prepared in place.
  void InterleavePlanes(const uint8_t* Planes, int32_t Count);

  // A second buffer of the current geometry (Size() + 1 bytes, not initialised). With
  // ExchangeBits a preview can show one buffer while the committed one is kept aside.
  TPixelBuffer NewPixelBuffer() const;
  // Makes Buffer, which must hold Size() + 1 bytes, the pixel buffer and returns the old one.
  TPixelBuffer ExchangeBits(TPixelBuffer Buffer);

  // Through the loader registry (BitmapLoaders.h) by the file's upper-case extension. An
  // unknown extension raises EUnsupportedFileFormat and leaves the bitmap untouched; a loader
  // that fails leaves it empty or partly loaded, and one that runs out of memory raises
  // EOutOfMemory "Out of memory".
  const TBitmapLoader& LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName) const;
  // Ext is handed to the loader as given.
  void LoadFromStream(TBaseStream& Stream, const std::string& Ext);
  void SaveToStream(TBaseStream& Stream, const std::string& Ext) const;

  // Packed device-independent bitmaps (DIBCodec.h): 8-bit and 24-bit images as a bottom-up
  // DIB; empty for the other formats.
  std::vector<uint8_t> SaveToDIB() const;
  // Replaces the image by the packed DIB in DIB[0, Size); 8-bit DIBs give 8-bit images, all
  // others 24-bit ones. Bad data raise ELinearBitmap and leave the bitmap unchanged.
  void LoadFromDIB(const void* DIB, size_t Size);

protected:
  // Every operation here keeps rows gapless; a derived class that stores rows with gaps
  // (bytesPerLine_ above width_ * pixelSize_) calls PackRows before handing the image on.
  int32_t width_ = 0;
  int32_t height_ = 0;
  TPixelFormat pixelFormat_ = pfCustom;
  int32_t bytesPerLine_ = 0;
  int32_t pixelSize_ = 0;
  int32_t size_ = 0;
  TPixelBuffer bits_;
  std::unique_ptr<uint8_t[]> palette_;
};

// Raises ELinearBitmap with "Unsupported pixel format" or "Invalid bitmap size".
[[noreturn]] void RaiseUnsupportedPixelFormat();
[[noreturn]] void RaiseInvalidBitmapSize();
// Raises ELinearBitmap "Error in bitmap data", for damaged image data.
[[noreturn]] void RaiseBitmapDataError();
