#include "Bitmap.h"

#include <algorithm>
#include <cstring>

#include "Exceptions.h"
#include "ResStrings.h"

namespace {

int BitCountOf(TPixelFormat Format) {
  switch (Format) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit:
    case pf16bit: return 16;
    case pf24bit: return 24;
    case pf32bit: return 32;
    default: throw Exception(LoadResString(SUnsupportedPixelFormat));
  }
}

// The colour table of a bitmap of Bits (at most 8) per pixel: Palette's entries (black
// beyond those it holds), or an even grey ramp without one.
void ReadColorTable(HPALETTE Palette, int Bits, RGBQUAD* Colors) {
  const int count = 1 << Bits;
  if (!Palette) {
    for (int i = 0; i < count; ++i) {
      const auto v = static_cast<BYTE>(i * 255 / (count - 1));
      Colors[i] = {v, v, v, 0};
    }
    return;
  }
  PALETTEENTRY entries[256];
  const int n = static_cast<int>(GetPaletteEntries(Palette, 0, UINT(count), entries));
  for (int i = 0; i < count; ++i)
    Colors[i] = i < n ? RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0} : RGBQUAD{0, 0, 0, 0};
}

struct TBitmapInfo {
  BITMAPINFOHEADER Header;
  RGBQUAD Colors[256];
};

}  // namespace

TBitmap::TBitmap(int32_t Width, int32_t Height, TPixelFormat Format) { Rebuild(Width, Height, Format); }

TBitmap::~TBitmap() = default;

void TBitmap::SetPixelFormat(TPixelFormat Format) {
  if (Format != format_) Rebuild(width_, height_, Format);
}

void TBitmap::SetSize(int32_t Width, int32_t Height) {
  if (Width != width_ || Height != height_) Rebuild(Width, Height, format_);
}

void TBitmap::SetPalette(TPaletteHandle Palette) {
  palette_ = std::move(Palette);
  const int bits = BitCountOf(format_);
  if (!bitmap_ || bits > 8) return;
  RGBQUAD colors[256];
  ReadColorTable(palette_.Get(), bits, colors);
  SetDIBColorTable(dc_->Get(), 0, 1u << bits, colors);
}

uint8_t* TBitmap::ScanLine(int32_t Row) {
  GdiFlush();
  return bits_ + ptrdiff_t(height_ - 1 - Row) * stride_;
}

const uint8_t* TBitmap::ScanLine(int32_t Row) const {
  GdiFlush();
  return bits_ + ptrdiff_t(height_ - 1 - Row) * stride_;
}

void TBitmap::Rebuild(int32_t Width, int32_t Height, TPixelFormat Format) {
  const int bits = BitCountOf(Format);
  if (Width <= 0 || Height <= 0) {
    dc_.reset();
    bitmap_.Reset();
    bits_ = nullptr;
    width_ = std::max(Width, 0);
    height_ = std::max(Height, 0);
    format_ = Format;
    return;
  }
  TBitmapInfo info{};
  info.Header.biSize = sizeof(BITMAPINFOHEADER);
  info.Header.biWidth = Width;
  info.Header.biHeight = Height;
  info.Header.biPlanes = 1;
  info.Header.biBitCount = static_cast<WORD>(bits);
  info.Header.biCompression = BI_RGB;
  if (Format == pf16bit) {
    info.Header.biCompression = BI_BITFIELDS;
    const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
    std::memcpy(info.Colors, masks, sizeof masks);
  } else if (bits <= 8) {
    ReadColorTable(palette_.Get(), bits, info.Colors);
  }
  void* pixels = nullptr;
  TBitmapHandle bitmap(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &pixels,
                                        nullptr, 0));
  if (!bitmap) throw Exception(LoadResString(SOutOfResources));
  auto dc = std::make_unique<TMemoryDC>();
  dc->SelectBitmap(bitmap.Get());
  PatBlt(dc->Get(), 0, 0, Width, Height, WHITENESS);
  if (dc_) BitBlt(dc->Get(), 0, 0, std::min(Width, width_), std::min(Height, height_), dc_->Get(), 0, 0, SRCCOPY);
  GdiFlush();

  dc_ = std::move(dc);  // the old context lets go of the old bitmap before that is deleted
  bitmap_ = std::move(bitmap);
  bits_ = static_cast<uint8_t*>(pixels);
  stride_ = ((ptrdiff_t(Width) * bits + 31) / 32) * 4;
  width_ = Width;
  height_ = Height;
  format_ = Format;
}
