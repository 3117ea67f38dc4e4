#include "LinarBitmapWin.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "BitmapMemory.h"
#include "DIBCodec.h"
#include "Handles.h"
#include "LinarBitmapBackend.h"
#include "ResStrings.h"

namespace {

// A BITMAPINFO with room for a full colour table or the three masks.
struct TBitmapInfo256 {
  BITMAPINFOHEADER Header;
  RGBQUAD Colors[256];
};

BITMAPINFOHEADER InfoHeader(int32_t Width, int32_t Height, int BitCount, DWORD Compression) {
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = Width;
  h.biHeight = Height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(BitCount);
  h.biCompression = Compression;
  return h;
}

void SetColors(RGBQUAD* Colors, const uint8_t* Palette, int32_t Count) {
  for (int32_t i = 0; i < Count; ++i) Colors[i] = {Palette[3 * i], Palette[3 * i + 1], Palette[3 * i + 2], 0};
}

// A movable block for the clipboard; raises when there is no memory.
TGlobalHandle NewGlobalBlock(size_t Size) {
  TGlobalHandle block(GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, Size));
  if (!block) throw EOutOfMemory(LoadResString(SOutOfMemory));
  return block;
}

// The block's bytes, locked while the object lives; a block that cannot be locked is bad data.
class TLockedBytes : public TGlobalLock<uint8_t> {
public:
  explicit TLockedBytes(HGLOBAL Handle) : TGlobalLock<uint8_t>(Handle) {
    if (!Get()) RaiseBitmapDataError();
  }
};

class TClipboard {
public:
  explicit TClipboard(HWND Owner) : open_(OpenClipboard(Owner)) {}
  ~TClipboard() {
    if (open_) CloseClipboard();
  }
  TClipboard(const TClipboard&) = delete;
  TClipboard& operator=(const TClipboard&) = delete;
  bool Open() const { return open_; }

private:
  bool open_;
};

// The clipboard needs a window as the owner of what is put on it.
class THiddenWindow {
public:
  THiddenWindow()
      : handle_(CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr),
                                nullptr)) {}
  ~THiddenWindow() {
    if (handle_) DestroyWindow(handle_);
  }
  THiddenWindow(const THiddenWindow&) = delete;
  THiddenWindow& operator=(const THiddenWindow&) = delete;
  HWND Get() const { return handle_; }

private:
  HWND handle_;
};

}  // namespace

// Palettes ---------------------------------------------------------------------------------

TPaletteHandle CreateHPalette(const uint8_t* Palette, int32_t Count) {
  Count = std::clamp(Count, 0, PaletteEntries);
  if (Count == 0) return {};
  struct {
    WORD Version;
    WORD Entries;
    PALETTEENTRY Entry[PaletteEntries];
  } logical;
  logical.Version = 0x300;
  logical.Entries = static_cast<WORD>(Count);
  for (int32_t i = 0; i < Count; ++i)
    logical.Entry[i] = {Palette[3 * i + 2], Palette[3 * i + 1], Palette[3 * i], PC_RESERVED};
  return TPaletteHandle(CreatePalette(reinterpret_cast<LOGPALETTE*>(&logical)));
}

void ReadHPalette(HPALETTE Handle, int32_t Count, uint8_t* Palette) {
  if (!Handle) {
    std::memcpy(Palette, GrayPalette.data(), PaletteSize);
    return;
  }
  PALETTEENTRY entries[PaletteEntries];
  const int32_t n = static_cast<int32_t>(GetPaletteEntries(Handle, 0, UINT(std::clamp(Count, 0, 256)), entries));
  for (int32_t i = 0; i < n; ++i) {
    Palette[3 * i] = entries[i].peBlue;
    Palette[3 * i + 1] = entries[i].peGreen;
    Palette[3 * i + 2] = entries[i].peRed;
  }
  std::memset(Palette + 3 * n, 0, size_t(PaletteSize - 3 * n));
}

// DIBs -------------------------------------------------------------------------------------

void LoadFromDIBHandle(TLinearBitmap& Bitmap, HGLOBAL Handle) {
  if (!Handle) return;
  const size_t size = GlobalSize(Handle);
  const TLockedBytes lock(Handle);
  Bitmap.LoadFromDIB(lock.Get(), size);
}

void LoadDIBIntoBitmap(const void* DIB, size_t Size, TBitmap& Bitmap) {
  const auto* p = static_cast<const uint8_t*>(DIB);
  const TDIBLayout l = ParseDIB(p, Size);
  const TDIBHeader& h = l.Header;
  const int bits = h.biBitCount;
  const bool compressed = h.biCompression == dibRLE8 || h.biCompression == dibRLE4;
  const bool masks555 = l.Masks[0] == 0x7C00 && l.Masks[1] == 0x3E0 && l.Masks[2] == 0x1F;
  const bool masks565 = l.Masks[0] == 0xF800 && l.Masks[1] == 0x7E0 && l.Masks[2] == 0x1F;
  const bool masks888 = l.Masks[0] == 0xFF0000 && l.Masks[1] == 0xFF00 && l.Masks[2] == 0xFF;
  TPixelFormat format = pf24bit;
  switch (bits) {
    case 1: format = pf1bit; break;
    case 4: format = pf4bit; break;
    case 8: format = pf8bit; break;
    case 16: format = masks555 ? pf15bit : pf16bit; break;
    case 32: format = pf32bit; break;
  }

  // The system reads the header and tables from this copy in its own layout, never from
  // the block; only the pixel data come from there.
  TBitmapInfo256 info{};
  info.Header = InfoHeader(l.Width, l.TopDown ? -l.Height : l.Height, bits,
                           h.biCompression == dibBitFields ? DWORD{BI_BITFIELDS} : h.biCompression);
  uint8_t palette[PaletteSize] = {};
  if (bits <= 8) {
    const uint8_t* entry = p + l.ColorTableOffset;
    for (int32_t i = 0; i < l.ColorCount; ++i, entry += l.ColorEntrySize) std::memcpy(palette + 3 * i, entry, 3);
    info.Header.biClrUsed = DWORD(l.ColorCount);
    SetColors(info.Colors, palette, l.ColorCount);
  } else if (h.biCompression == dibBitFields) {
    std::memcpy(info.Colors, l.Masks, sizeof l.Masks);
  }
  Bitmap.SetSize(0, 0);
  Bitmap.SetPixelFormat(format);
  if (bits <= 8) Bitmap.SetPalette(CreateHPalette(palette, l.ColorCount));
  Bitmap.SetSize(l.Width, l.Height);

  const bool sameLayout = !compressed && (bits <= 8 || bits == 24 || (bits == 16 && (masks555 || masks565)) ||
                                          (bits == 32 && masks888));
  const uint8_t* pixels = p + l.PixelOffset;
  if (sameLayout) {
    const size_t rowBytes = (size_t(l.Width) * bits + 7) / 8;
    for (int32_t y = 0; y < l.Height; ++y) {
      const int32_t stored = l.TopDown ? y : l.Height - 1 - y;
      std::memcpy(Bitmap.ScanLine(y), pixels + size_t(stored) * l.RowStride, rowBytes);
    }
    return;
  }
  std::vector<uint8_t> data;
  if (compressed) {
    // Skipped pixels stay at index 0. Zero pairs and an end code after the data end any
    // code that the data cut short inside this buffer.
    for (int32_t y = 0; y < l.Height; ++y) std::memset(Bitmap.ScanLine(y), 0, size_t(-Bitmap.RowStride()));
    data.assign(pixels, pixels + l.PixelBytes);
    data.resize((data.size() + 1) / 2 * 2 + 258, 0);
    data.push_back(0);
    data.push_back(1);
    info.Header.biSizeImage = DWORD(data.size());
    pixels = data.data();
  } else if (l.PixelBytes < l.RowStride * size_t(l.Height)) {
    data.assign(l.RowStride * size_t(l.Height), 0);
    std::memcpy(data.data(), pixels, l.PixelBytes);
    pixels = data.data();
  }
  if (StretchDIBits(Bitmap.Canvas(), 0, 0, l.Width, l.Height, 0, 0, l.Width, l.Height, pixels,
                    reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY) <= 0)
    RaiseBitmapDataError();
  GdiFlush();
}

// Clipboard --------------------------------------------------------------------------------

bool PasteFromClipboard(TLinearBitmap& Bitmap) {
  const TClipboard clipboard(nullptr);
  if (!clipboard.Open()) return false;
  if (IsClipboardFormatAvailable(CF_DIB)) {
    const auto handle = static_cast<HGLOBAL>(GetClipboardData(CF_DIB));
    LoadFromDIBHandle(Bitmap, handle);
    return handle && Bitmap.Allocated();
  }
  if (!IsClipboardFormatAvailable(CF_ENHMETAFILE)) return false;
  const auto metafile = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE));
  ENHMETAHEADER header{};
  if (!metafile || !GetEnhMetaFileHeader(metafile, sizeof header, &header)) return false;
  int dpiX, dpiY;
  {
    const TScreenDC screen;
    dpiX = GetDeviceCaps(screen.Get(), LOGPIXELSX);
    dpiY = GetDeviceCaps(screen.Get(), LOGPIXELSY);
  }
  // The frame is in hundredths of a millimetre.
  const int width = MulDiv(header.rclFrame.right - header.rclFrame.left, dpiX, 2540);
  const int height = MulDiv(header.rclFrame.bottom - header.rclFrame.top, dpiY, 2540);
  TBitmap canvas(width, height, pf24bit);
  if (!canvas.Empty()) {
    const RECT area{0, 0, width, height};
    PlayEnhMetaFile(canvas.Canvas(), metafile, &area);
  }
  AssignFromBitmap(Bitmap, canvas);
  return Bitmap.Allocated();
}

TGlobalHandle SaveToDIBHandle(const TLinearBitmap& Image) {
  if (!Image.Allocated()) return TGlobalHandle();
  // 16- and 32-bit images have no DIB of their own: they go as 24-bit ones.
  TLinearBitmap converted;
  const TLinearBitmap* source = &Image;
  if (Image.PixelFormat() == pf16bit || Image.PixelFormat() == pf32bit) {
    converted.Assign(Image);
    converted.ChangePixelFormat(pf24bit);
    source = &converted;
  }
  const size_t size = PackedDIBSize(*source);
  if (!size) return TGlobalHandle();
  TGlobalHandle block = NewGlobalBlock(size);
  {
    const TLockedBytes lock(block.Get());
    WritePackedDIB(*source, lock.Get());
  }
  return block;
}

bool CopyToClipboard(const TLinearBitmap& Image, HWND Owner) {
  TGlobalHandle block = SaveToDIBHandle(Image);
  if (!block) return false;
  std::optional<THiddenWindow> hidden;
  if (!Owner) Owner = hidden.emplace().Get();
  const TClipboard clipboard(Owner);
  if (!clipboard.Open()) return false;
  EmptyClipboard();
  if (!SetClipboardData(CF_DIB, block.Get())) return false;
  block.Release();
  return true;
}

// Platform bitmaps -------------------------------------------------------------------------

void CopyToBitmap(const TLinearBitmap& Image, TBitmap& Bitmap) {
  if (!Image.Allocated() || Bitmap.Empty()) return;
  const TPixelFormat from = Image.PixelFormat(), to = Bitmap.PixelFormat();
  const bool same = from == to && (from == pf8bit || from == pf24bit || from == pf32bit);
  if (!same && !(from == pf8bit && to == pf24bit) && !(from == pf16bit && to == pf8bit))
    RaiseUnsupportedPixelFormat();
  const int32_t width = std::min(Image.Width(), Bitmap.Width());
  const int32_t height = std::min(Image.Height(), Bitmap.Height());
  uint8_t* row = Bitmap.ScanLine(0);
  const ptrdiff_t stride = Bitmap.RowStride();
  for (int32_t y = 0; y < height; ++y, row += stride) {
    const uint8_t* s = Image.ScanLine(y);
    if (same) {
      std::memcpy(row, s, size_t(width) * size_t(Image.PixelSize()));
    } else if (from == pf8bit) {
      const uint8_t* palette = Image.Palette();
      for (int32_t x = 0; x < width; ++x) std::memcpy(row + 3 * x, palette + 3 * s[x], 3);
    } else {
      for (int32_t x = 0; x < width; ++x) row[x] = s[2 * x + 1];
    }
  }
}

void AssignFromBitmap(TLinearBitmap& Image, const TBitmap& Bitmap) {
  if (Bitmap.Empty()) {
    Image.Deallocate();
    return;
  }
  const TPixelFormat format = Bitmap.PixelFormat();
  const int32_t width = Bitmap.Width(), height = Bitmap.Height();
  if (format != pf8bit && format != pf24bit && format != pf32bit) {
    const TBitmap copy(width, height, pf24bit);
    BitBlt(copy.Canvas(), 0, 0, width, height, Bitmap.Canvas(), 0, 0, SRCCOPY);
    AssignFromBitmap(Image, copy);
    return;
  }
  Image.Allocate(width, height, format);
  const uint8_t* row = Bitmap.ScanLine(0);
  for (int32_t y = 0; y < height; ++y, row += Bitmap.RowStride())
    std::memcpy(Image.ScanLine(y), row, size_t(Image.BytesPerLine()));
  if (format == pf8bit) ReadHPalette(Bitmap.Palette(), PaletteEntries, Image.Palette());
}

void AssignToBitmap(const TLinearBitmap& Image, TBitmap& Bitmap) {
  if (!Image.Allocated()) return;
  const bool gray = Image.PixelFormat() == pf16bit;
  const TPixelFormat format = gray ? pf8bit : Image.PixelFormat();
  Bitmap.SetSize(0, 0);  // nothing of the old picture is worth converting
  Bitmap.SetPixelFormat(format);
  if (format == pf8bit) Bitmap.SetPalette(CreateHPalette(gray ? GrayPalette.data() : Image.Palette(), PaletteEntries));
  Bitmap.SetSize(Image.Width(), Image.Height());
  CopyToBitmap(Image, Bitmap);
}

namespace PlatformBitmap {

bool AssignFrom(TLinearBitmap& Image, const TAssignObject& Source) {
  const auto* bitmap = dynamic_cast<const TBitmap*>(&Source);
  if (bitmap) AssignFromBitmap(Image, *bitmap);
  return bitmap != nullptr;
}

bool AssignTo(const TLinearBitmap& Image, TAssignObject& Dest) {
  auto* bitmap = dynamic_cast<TBitmap*>(&Dest);
  if (bitmap) AssignToBitmap(Image, *bitmap);
  return bitmap != nullptr;
}

}  // namespace PlatformBitmap

// Painting ---------------------------------------------------------------------------------

void PaintToCanvas(const TLinearBitmap& Image, TCanvas& Canvas, const RECT& Rect, bool Smooth) {
  PaintToDC(Image, Canvas.Handle(), Rect, Smooth);
}

void PaintToDC(const TLinearBitmap& Image, HDC DC, const RECT& Rect, bool Smooth) {
  const TPixelFormat format = Image.PixelFormat();
  if (!Image.Allocated() || PixelSizeOf(format) == 0) throw Exception(LoadResString(SUnsupportedPixelFormat));
  if (Smooth) {
    // HALFTONE needs the brush origin set again after the mode change.
    POINT origin;
    GetBrushOrgEx(DC, &origin);
    if (!SetStretchBltMode(DC, HALFTONE)) SetStretchBltMode(DC, COLORONCOLOR);
    SetBrushOrgEx(DC, origin.x, origin.y, nullptr);
  } else {
    SetStretchBltMode(DC, COLORONCOLOR);
  }
  const bool gray = format == pf16bit;
  const int32_t width = Image.Width(), height = Image.Height();
  const int32_t pixelSize = gray ? 1 : Image.PixelSize();
  TBitmapInfo256 info{};
  info.Header = InfoHeader(width, -height, 8 * pixelSize, BI_RGB);
  // The table size said outright: Wine records an implied one wrongly into metafiles.
  if (pixelSize == 1) info.Header.biClrUsed = PaletteEntries;
  if (format == pf8bit) SetColors(info.Colors, Image.Palette(), PaletteEntries);
  if (gray) SetColors(info.Colors, GrayPalette.data(), PaletteEntries);

  const size_t stride = (size_t(width) * size_t(pixelSize) + 3) & ~size_t{3};
  const uint8_t* pixels = Image.Bits();
  std::unique_ptr<uint8_t[]> buffer;
  if (gray || stride != size_t(Image.BytesPerLine())) {
    buffer = NewImageBlock(int64_t(stride) * height);
    for (int32_t y = 0; y < height; ++y) {
      uint8_t* d = buffer.get() + size_t(y) * stride;
      const uint8_t* s = Image.ScanLine(y);
      if (gray) {
        for (int32_t x = 0; x < width; ++x) d[x] = s[2 * x + 1];
      } else {
        std::memcpy(d, s, size_t(Image.BytesPerLine()));
      }
    }
    pixels = buffer.get();
  }
  StretchDIBits(DC, Rect.left, Rect.top, Rect.right - Rect.left, Rect.bottom - Rect.top, 0, 0, width, height, pixels,
                reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
}
