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
  size_t PixelBytes = 0;   // bytes from PixelOffset to the end of the block
};

// Reads and checks the header of the packed DIB in Data[0, Size): its size, bit count and
// compression, the image size (the limits of TLinearBitmap), the colour table and, for
// uncompressed data, every row against Size. Raises ELinearBitmap: "Unsupported pixel format"
// for another bit count, "Unsupported bitmap compression", "Invalid bitmap size", and
// "Error in bitmap data" for anything that does not fit the block.
TDIBLayout ParseDIB(const void* Data, size_t Size);

// Bytes of the packed DIB of an 8-bit or 24-bit image (0 for the other formats): the
// 40-byte header, for 8 bits 256 colour-table entries, and the rows bottom-up, padded to 4
// bytes. Raises "Invalid bitmap size" beyond 2^31 - 1 bytes.
size_t PackedDIBSize(const TLinearBitmap& Bitmap);
// Writes that DIB into Dest, which holds PackedDIBSize(Bitmap) bytes.
void WritePackedDIB(const TLinearBitmap& Bitmap, uint8_t* Dest);
