// Packed device-independent bitmaps (DIBs), as the clipboard, scanners and the video writer
// exchange them: a header (BITMAPINFOHEADER or a later version, or the 12-byte core header),
// the bit-field masks, the colour table and the pixel rows in one block. Portable: fields are
// read and written little-endian byte by byte.
//
// Reading takes every bit count (1, 4, 8, 16, 24, 32), uncompressed, bit-field, RLE8 and RLE4
// data, bottom-up and top-down rows. Every number from the block is checked against the
// block's real size before anything is read or allocated. TLinearBitmap::LoadFromDIB and
// SaveToDIB are the entry points; the layout is public for the platform code that hands a
// checked DIB to the system.
#pragma once
#include <cstddef>
#include <cstdint>

#include "LinarBitmap.h"

// biCompression values (windows.h spells them as macros, hence the own names).
enum TDIBCompression : uint32_t { dibRGB = 0, dibRLE8 = 1, dibRLE4 = 2, dibBitFields = 3 };

inline constexpr uint32_t DIBCoreHeaderSize = 12;
inline constexpr uint32_t DIBInfoHeaderSize = 40;

// The fields of BITMAPINFOHEADER; a core header's four fields are widened into them.
struct TDIBHeader {
  uint32_t biSize = 0;
  int32_t biWidth = 0;
  int32_t biHeight = 0;
  uint16_t biPlanes = 0;
  uint16_t biBitCount = 0;
  uint32_t biCompression = dibRGB;
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;
};

// Colour-table entries of a DIB: 2^bits for a core header of up to 8 bits; otherwise
// biClrUsed, or 2^bits for up to 8 bits when it is 0, never more than 2^bits (up to 8 bits)
// nor 256.
int32_t DIBColorCount(const TDIBHeader& Header);

// Where the parts of a checked packed DIB lie.
struct TDIBLayout {
  TDIBHeader Header;
  int32_t Width = 0;
  int32_t Height = 0;     // rows, positive
  bool TopDown = false;   // the first stored row is the top one (negative biHeight)
  int32_t ColorCount = 0;
  uint32_t ColorEntrySize = 4;  // 3 (blue, green, red) after a core header
  size_t ColorTableOffset = 0;
  uint32_t Masks[3] = {0, 0, 0};  // red, green, blue of 16- and 32-bit pixels
  size_t PixelOffset = 0;
  size_t RowStride = 0;    // uncompressed rows, padded to 4 bytes
  size_t PixelBytes = 0;   // bytes of pixel data at hand (CheckDIBPixels)
};

// Bytes of one stored row of uncompressed pixels, unpadded and padded to 4 bytes.
constexpr uint64_t DIBRowBytes(int32_t Width, uint32_t BitCount) { return (uint64_t(Width) * BitCount + 7) / 8; }
constexpr size_t DIBRowStride(int32_t Width, uint32_t BitCount) {
  return static_cast<size_t>((uint64_t(Width) * BitCount + 31) / 32 * 4);
}
// The 40-byte header plus, for 8 bits, the 256-entry colour table.
constexpr size_t DIBHeaderBytes(uint32_t BitCount) { return DIBInfoHeaderSize + (BitCount == 8 ? 4 * PaletteEntries : 0); }

// Reads and checks the header, the bit-field masks and the colour table, which must all lie
// in Data[0, Size): the bit count and compression, the image size (the limits of
// TLinearBitmap). PixelOffset is the end of the colour table; the pixel rows are not checked
// (PixelBytes 0). Raises ELinearBitmap: "Unsupported pixel format" for another bit count,
// "Unsupported bitmap compression", "Invalid bitmap size", and "Error in bitmap data" for
// anything that does not fit the block.
TDIBLayout ParseDIBHeader(const void* Data, size_t Size);
// Records that PixelBytes bytes of pixel data are at hand and checks that they hold every
// uncompressed row (the last one without its padding): "Error in bitmap data" otherwise.
void CheckDIBPixels(TDIBLayout& Layout, size_t PixelBytes);
// Both checks on the packed DIB in Data[0, Size), whose pixels follow the colour table.
TDIBLayout ParseDIB(const void* Data, size_t Size);

// The colour table of a checked header block (the Data given to ParseDIBHeader) as a
// bitmap palette; the entries beyond the table are black.
void ReadDIBPalette(const void* Data, const TDIBLayout& Layout, uint8_t* Palette);
// Decodes the checked pixel data Pixels[0, Layout.PixelBytes) into Bitmap, which has the
// layout's size and is pf8bit (indices) for up to 8 bits, pf24bit for more. RLE runs are
// clipped to the image; skipped pixels get index 0.
void DecodeDIBPixels(const uint8_t* Pixels, const TDIBLayout& Layout, TLinearBitmap& Bitmap);

// Bytes of the packed DIB of an 8-bit or 24-bit image (0 for the other formats): the
// 40-byte header, for 8 bits 256 colour-table entries, and the rows bottom-up, padded to 4
// bytes. Raises "Invalid bitmap size" beyond 2^31 - 1 bytes.
size_t PackedDIBSize(const TLinearBitmap& Bitmap);
// Writes that DIB into Dest, which holds PackedDIBSize(Bitmap) bytes.
void WritePackedDIB(const TLinearBitmap& Bitmap, uint8_t* Dest);
// The header of an uncompressed bottom-up DIB of BitCount bits, and for 8 bits the 256
// entries of Palette, into Dest (DIBHeaderBytes(BitCount) bytes); returns that count.
size_t WriteDIBHeader(uint8_t* Dest, int32_t Width, int32_t Height, int32_t BitCount, const uint8_t* Palette);
