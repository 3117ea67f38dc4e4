#include "DIBCodec.h"

#include <algorithm>
#include <cstring>

#include "BitmapMemory.h"
#include "ByteOrder.h"
#include "ResStrings.h"

namespace {

[[noreturn]] void RaiseUnsupportedCompression() { throw ELinearBitmap(LoadResString(SUnsupportedDIBCompression)); }

TDIBHeader ReadHeader(const uint8_t* p, size_t Size) {
  TDIBHeader h;
  if (Size < 4) RaiseBitmapDataError();
  h.biSize = GetLE32(p);
  if (h.biSize == DIBCoreHeaderSize && Size >= DIBCoreHeaderSize) {
    h.biWidth = GetLE16(p + 4);
    h.biHeight = GetLE16(p + 6);
    h.biPlanes = GetLE16(p + 8);
    h.biBitCount = GetLE16(p + 10);
    return h;
  }
  if (h.biSize < DIBInfoHeaderSize || h.biSize > Size) RaiseBitmapDataError();
  h.biWidth = static_cast<int32_t>(GetLE32(p + 4));
  h.biHeight = static_cast<int32_t>(GetLE32(p + 8));
  h.biPlanes = GetLE16(p + 12);
  h.biBitCount = GetLE16(p + 14);
  h.biCompression = GetLE32(p + 16);
  h.biSizeImage = GetLE32(p + 20);
  h.biXPelsPerMeter = static_cast<int32_t>(GetLE32(p + 24));
  h.biYPelsPerMeter = static_cast<int32_t>(GetLE32(p + 28));
  h.biClrUsed = GetLE32(p + 32);
  h.biClrImportant = GetLE32(p + 36);
  return h;
}

bool ValidBitCount(uint32_t Bits) {
  return Bits == 1 || Bits == 4 || Bits == 8 || Bits == 16 || Bits == 24 || Bits == 32;
}

}  // namespace

int32_t DIBColorCount(const TDIBHeader& Header) {
  const uint32_t bits = Header.biBitCount;
  const uint32_t full = bits <= 8 ? 1u << bits : 0;
  if (Header.biSize == DIBCoreHeaderSize) return static_cast<int32_t>(full);
  uint32_t count = Header.biClrUsed ? Header.biClrUsed : full;
  if (bits <= 8) count = std::min(count, full);
  return static_cast<int32_t>(std::min<uint32_t>(count, PaletteEntries));
}

TDIBLayout ParseDIBHeader(const void* Data, size_t Size) {
  const auto* p = static_cast<const uint8_t*>(Data);
  TDIBLayout l;
  l.Header = ReadHeader(p, Size);
  const TDIBHeader& h = l.Header;
  const bool core = h.biSize == DIBCoreHeaderSize;

  if (!ValidBitCount(h.biBitCount)) RaiseUnsupportedPixelFormat();
  switch (h.biCompression) {
    case dibRGB: break;
    case dibRLE8:
      if (h.biBitCount != 8) RaiseBitmapDataError();
      break;
    case dibRLE4:
      if (h.biBitCount != 4) RaiseBitmapDataError();
      break;
    case dibBitFields:
      if (h.biBitCount != 16 && h.biBitCount != 32) RaiseBitmapDataError();
      break;
    default: RaiseUnsupportedCompression();
  }

  const int64_t height = h.biHeight < 0 ? -int64_t{h.biHeight} : h.biHeight;
  if (h.biWidth < 1 || height < 1 || height > INT32_MAX) RaiseInvalidBitmapSize();
  const int64_t line = int64_t{h.biWidth} * (h.biBitCount == 8 ? 1 : 3);
  if (line > MaxImageBytes || line * height > MaxImageBytes) RaiseInvalidBitmapSize();
  l.Width = h.biWidth;
  l.Height = static_cast<int32_t>(height);
  l.TopDown = h.biHeight < 0;
  // Compressed rows are always stored bottom-up.
  if (l.TopDown && (h.biCompression == dibRLE8 || h.biCompression == dibRLE4)) RaiseBitmapDataError();

  // The masks follow the 40 header bytes; later header versions hold them inside.
  uint64_t offset = h.biSize;
  if (h.biCompression == dibBitFields) {
    offset = std::max<uint64_t>(offset, DIBInfoHeaderSize + 12);
    if (offset > Size) RaiseBitmapDataError();
    for (int i = 0; i < 3; ++i) l.Masks[i] = GetLE32(p + DIBInfoHeaderSize + 4 * i);
  } else if (h.biBitCount == 16) {
    l.Masks[0] = 0x7C00;
    l.Masks[1] = 0x03E0;
    l.Masks[2] = 0x001F;
  } else if (h.biBitCount == 32) {
    l.Masks[0] = 0xFF0000;
    l.Masks[1] = 0xFF00;
    l.Masks[2] = 0xFF;
  }

  l.ColorCount = DIBColorCount(h);
  l.ColorEntrySize = core ? 3 : 4;
  l.ColorTableOffset = static_cast<size_t>(offset);
  offset += uint64_t(l.ColorCount) * l.ColorEntrySize;
  if (offset > Size) RaiseBitmapDataError();
  l.PixelOffset = static_cast<size_t>(offset);
  if (h.biCompression == dibRGB || h.biCompression == dibBitFields)
    l.RowStride = DIBRowStride(l.Width, h.biBitCount);
  return l;
}

void CheckDIBPixels(TDIBLayout& Layout, size_t PixelBytes) {
  Layout.PixelBytes = PixelBytes;
  if (Layout.RowStride == 0) return;  // compressed: the decoder stops at the end of the data
  // The last row needs only its pixel bytes, not its padding.
  const uint64_t lastRow = DIBRowBytes(Layout.Width, Layout.Header.biBitCount);
  if (PixelBytes < lastRow || uint64_t(Layout.Height - 1) > (PixelBytes - lastRow) / Layout.RowStride)
    RaiseBitmapDataError();
}

TDIBLayout ParseDIB(const void* Data, size_t Size) {
  TDIBLayout l = ParseDIBHeader(Data, Size);
  CheckDIBPixels(l, Size - l.PixelOffset);
  return l;
}

namespace {

// One colour channel of 16- and 32-bit pixels, widened to 8 bits by repeating its bits.
struct TChannel {
  uint32_t Mask = 0;
  int Shift = 0;
  uint8_t Levels[256] = {};

  explicit TChannel(uint32_t M) : Mask(M) {
    if (!M) return;
    int low = 0;
    while (!(M >> low & 1)) ++low;
    int bits = 0;
    while (bits < 32 - low && M >> (low + bits)) ++bits;
    const int kept = std::min(bits, 8);
    Shift = low + bits - kept;
    for (uint32_t v = 0; v < (1u << kept); ++v) {
      uint32_t level = 0;
      for (int s = 8 - kept; s > -kept; s -= kept) level |= s >= 0 ? v << s : v >> -s;
      Levels[v] = static_cast<uint8_t>(level);
    }
  }
  uint8_t operator()(uint32_t Pixel) const { return Levels[(Pixel & Mask) >> Shift]; }
};

// The stored row that holds image row y.
const uint8_t* StoredRow(const uint8_t* Pixels, const TDIBLayout& l, int32_t y) {
  const int32_t stored = l.TopDown ? y : l.Height - 1 - y;
  return Pixels + size_t(stored) * l.RowStride;
}

void ReadIndexRows(const uint8_t* Pixels, const TDIBLayout& l, TLinearBitmap& Bitmap) {
  const int32_t bits = l.Header.biBitCount;
  for (int32_t y = 0; y < l.Height; ++y) {
    const uint8_t* s = StoredRow(Pixels, l, y);
    uint8_t* d = Bitmap.ScanLine(y);
    if (bits == 8) {
      std::memcpy(d, s, size_t(l.Width));
    } else if (bits == 4) {
      for (int32_t x = 0; x < l.Width; ++x) d[x] = x & 1 ? s[x >> 1] & 15 : s[x >> 1] >> 4;
    } else {
      for (int32_t x = 0; x < l.Width; ++x) d[x] = s[x >> 3] >> (7 - (x & 7)) & 1;
    }
  }
}

// RLE8 and RLE4 into index rows. Skipped pixels keep index 0; data ending without the
// end-of-bitmap code end the image there.
void ReadRLE(const uint8_t* Pixels, const TDIBLayout& l, TLinearBitmap& Bitmap) {
  const bool rle4 = l.Header.biCompression == dibRLE4;
  const uint8_t* s = Pixels;
  const uint8_t* const end = s + l.PixelBytes;
  int64_t x = 0, row = 0;  // row counts from the bottom
  uint8_t* line = Bitmap.ScanLine(l.Height - 1);
  auto put = [&](uint8_t index) {
    if (x < l.Width) line[x] = index;
    ++x;
  };
  auto moveTo = [&](int64_t newRow) {
    row = newRow;
    if (row < l.Height) line = Bitmap.ScanLine(static_cast<int32_t>(l.Height - 1 - row));
  };
  Bitmap.Fill(0);
  while (end - s >= 2 && row < l.Height) {
    const uint8_t n = s[0], v = s[1];
    s += 2;
    if (n > 0) {
      for (int i = 0; i < n; ++i) put(rle4 ? (i & 1 ? v & 15 : v >> 4) : v);
    } else if (v == 0) {
      x = 0;
      moveTo(row + 1);
    } else if (v == 1) {
      break;
    } else if (v == 2) {
      if (end - s < 2) break;
      x += s[0];
      moveTo(row + s[1]);
      s += 2;
    } else {
      const size_t bytes = rle4 ? (v + 1u) / 2 : v;
      if (size_t(end - s) < bytes) break;
      for (int i = 0; i < v; ++i) put(rle4 ? (i & 1 ? s[i >> 1] & 15 : s[i >> 1] >> 4) : s[i]);
      s += std::min<size_t>((bytes + 1) & ~size_t{1}, size_t(end - s));
    }
  }
}

void ReadColorRows(const uint8_t* Pixels, const TDIBLayout& l, TLinearBitmap& Bitmap) {
  const int32_t bits = l.Header.biBitCount;
  const bool plain32 = bits == 32 && l.Masks[0] == 0xFF0000 && l.Masks[1] == 0xFF00 && l.Masks[2] == 0xFF;
  const TChannel red(l.Masks[0]), green(l.Masks[1]), blue(l.Masks[2]);
  for (int32_t y = 0; y < l.Height; ++y) {
    const uint8_t* s = StoredRow(Pixels, l, y);
    uint8_t* d = Bitmap.ScanLine(y);
    if (bits == 24) {
      std::memcpy(d, s, size_t(l.Width) * 3);
    } else if (plain32) {
      for (int32_t x = 0; x < l.Width; ++x, s += 4, d += 3) std::memcpy(d, s, 3);
    } else {
      for (int32_t x = 0; x < l.Width; ++x, d += 3) {
        const uint32_t px = bits == 16 ? GetLE16(s + 2 * x) : GetLE32(s + 4 * x);
        d[0] = blue(px);
        d[1] = green(px);
        d[2] = red(px);
      }
    }
  }
}

}  // namespace

void ReadDIBPalette(const void* Data, const TDIBLayout& Layout, uint8_t* Palette) {
  std::memset(Palette, 0, PaletteSize);
  const uint8_t* entry = static_cast<const uint8_t*>(Data) + Layout.ColorTableOffset;
  for (int32_t i = 0; i < Layout.ColorCount; ++i, entry += Layout.ColorEntrySize)
    std::memcpy(Palette + 3 * i, entry, 3);
}

void DecodeDIBPixels(const uint8_t* Pixels, const TDIBLayout& Layout, TLinearBitmap& Bitmap) {
  if (Layout.Header.biBitCount > 8) ReadColorRows(Pixels, Layout, Bitmap);
  else if (Layout.Header.biCompression == dibRGB) ReadIndexRows(Pixels, Layout, Bitmap);
  else ReadRLE(Pixels, Layout, Bitmap);
}

void TLinearBitmap::LoadFromDIB(const void* DIB, size_t Size) {
  const auto* p = static_cast<const uint8_t*>(DIB);
  const TDIBLayout l = ParseDIB(p, Size);
  TLinearBitmap image;
  if (l.Header.biBitCount <= 8) {
    image.Allocate(l.Width, l.Height, pf8bit);
    ReadDIBPalette(p, l, image.Palette());
    DecodeDIBPixels(p + l.PixelOffset, l, image);
    if (l.Header.biBitCount < 8) image.ChangePixelFormat(pf24bit);
  } else {
    image.Allocate(l.Width, l.Height, pf24bit);
    DecodeDIBPixels(p + l.PixelOffset, l, image);
  }
  TakeOver(image);
}

size_t PackedDIBSize(const TLinearBitmap& Bitmap) {
  const TPixelFormat format = Bitmap.PixelFormat();
  if (!Bitmap.Allocated() || (format != pf8bit && format != pf24bit)) return 0;
  const uint64_t size =
      DIBHeaderBytes(Bitmap.PixelSize() * 8) + uint64_t{DIBRowStride(Bitmap.Width(), Bitmap.PixelSize() * 8)} * Bitmap.Height();
  if (size > INT32_MAX) RaiseInvalidBitmapSize();
  return static_cast<size_t>(size);
}

size_t WriteDIBHeader(uint8_t* Dest, int32_t Width, int32_t Height, int32_t BitCount, const uint8_t* Palette) {
  std::memset(Dest, 0, DIBInfoHeaderSize);
  PutLE32(Dest, DIBInfoHeaderSize);
  PutLE32(Dest + 4, uint32_t(Width));
  PutLE32(Dest + 8, uint32_t(Height));
  PutLE16(Dest + 12, 1);
  PutLE16(Dest + 14, uint32_t(BitCount));
  PutLE32(Dest + 20, uint32_t(DIBRowStride(Width, BitCount) * size_t(Height)));
  if (BitCount != 8) return DIBInfoHeaderSize;
  PutLE32(Dest + 32, PaletteEntries);
  PutLE32(Dest + 36, PaletteEntries);
  uint8_t* d = Dest + DIBInfoHeaderSize;
  for (int32_t i = 0; i < PaletteEntries; ++i, d += 4) {
    std::memcpy(d, Palette + 3 * i, 3);
    d[3] = 0;
  }
  return DIBHeaderBytes(8);
}

void WritePackedDIB(const TLinearBitmap& Bitmap, uint8_t* Dest) {
  const int32_t bits = Bitmap.PixelSize() * 8;
  const size_t rowBytes = size_t(Bitmap.Width()) * size_t(Bitmap.PixelSize());
  const size_t stride = DIBRowStride(Bitmap.Width(), bits);
  const int32_t height = Bitmap.Height();
  uint8_t* d = Dest + WriteDIBHeader(Dest, Bitmap.Width(), height, bits, Bitmap.Palette());
  for (int32_t y = height - 1; y >= 0; --y, d += stride) {
    std::memcpy(d, Bitmap.ScanLine(y), rowBytes);
    std::memset(d + rowBytes, 0, stride - rowBytes);
  }
}

std::vector<uint8_t> TLinearBitmap::SaveToDIB() const {
  std::vector<uint8_t> dib(PackedDIBSize(*this));
  if (!dib.empty()) WritePackedDIB(*this, dib.data());
  return dib;
}
