#include "Bitmap.h"

#include "LinarBitmapWin.h"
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
    default: RaiseUnsupportedPixelFormat();
  }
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
  uint8_t table[PaletteSize];
  ReadHPalette(palette_.Get(), 1 << bits, table);
  RGBQUAD colors[256];
  for (int i = 0; i < 1 << bits; ++i) colors[i] = {table[3 * i], table[3 * i + 1], table[3 * i + 2], 0};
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
    uint8_t table[PaletteSize];
    if (palette_) ReadHPalette(palette_.Get(), 1 << bits, table);
    else MakeGrayPalette(table, 1 << bits);
    for (int i = 0; i < 1 << bits; ++i) info.Colors[i] = {table[3 * i], table[3 * i + 1], table[3 * i + 2], 0};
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

void TBitmap::Assign(const TAssignObject& Source) {
  if (const auto* image = dynamic_cast<const TLinearBitmap*>(&Source)) AssignToBitmap(*image, *this);
  else TAssignObject::Assign(Source);
}

void TBitmap::AssignTo(TAssignObject& Dest) const {
  if (auto* image = dynamic_cast<TLinearBitmap*>(&Dest)) AssignFromBitmap(*image, *this);
  else TAssignObject::AssignTo(Dest);
}
