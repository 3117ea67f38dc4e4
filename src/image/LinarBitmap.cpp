#include "LinarBitmap.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "BitmapMemory.h"
#include "FloatMap.h"
#include "LinarGraphic.h"
#include "LinarBitmapBackend.h"
#include "ResStrings.h"
#include "Rounding.h"

void RaiseUnsupportedPixelFormat() { throw ELinearBitmap(LoadResString(SUnsupportedPixelFormat)); }
void RaiseInvalidBitmapSize() { throw ELinearBitmap(LoadResString(SInvalidBitmapSize)); }
void RaiseBitmapDataError() { throw ELinearBitmap(LoadResString(SBitmapDataError)); }

std::unique_ptr<uint8_t[]> NewImageBlock(int64_t Bytes) {
  if (Bytes < 0 || uint64_t(Bytes) > SIZE_MAX) throw EOutOfMemory(LoadResString(SOutOfMemory));
  try {
    return std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(Bytes));
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory(LoadResString(SOutOfMemory));
  }
}

void CopyRows(uint8_t* Dest, ptrdiff_t DestStride, const uint8_t* Source, ptrdiff_t SourceStride, size_t RowBytes,
              int32_t Rows) {
  if (Rows <= 0 || RowBytes == 0) return;
  if (DestStride == SourceStride && static_cast<size_t>(DestStride) == RowBytes) {
    std::memcpy(Dest, Source, RowBytes * static_cast<size_t>(Rows));
    return;
  }
  for (int32_t y = 0; y < Rows; ++y) std::memcpy(Dest + y * DestStride, Source + y * SourceStride, RowBytes);
}

void MakeGrayPalette(uint8_t* Palette, int32_t Count) {
  if (Count <= 0) return;
  const int32_t steps = std::max(Count - 1, 1);
  for (int32_t i = 0; i < Count; ++i) {
    const auto v = static_cast<uint8_t>(i * 255 / steps);
    Palette[3 * i] = Palette[3 * i + 1] = Palette[3 * i + 2] = v;
  }
}

void ConvertRGBPalette(const uint8_t* Source, uint8_t* Dest) {
  for (int32_t i = 0; i < PaletteEntries; ++i) {
    const uint8_t r = Source[3 * i], g = Source[3 * i + 1], b = Source[3 * i + 2];
    Dest[3 * i] = b;
    Dest[3 * i + 1] = g;
    Dest[3 * i + 2] = r;
  }
}

TLinearBitmap::TLinearBitmap(int32_t Width, int32_t Height, TPixelFormat Format) { Allocate(Width, Height, Format); }

TLinearBitmap::TLinearBitmap(const TAssignObject& Source) { Assign(Source); }

TLinearBitmap::TLinearBitmap(const TLinearBitmap& Source) : TAssignObject() { Assign(Source); }

TLinearBitmap& TLinearBitmap::operator=(const TLinearBitmap& Source) {
  Assign(Source);
  return *this;
}

TLinearBitmap::TLinearBitmap(TLinearBitmap&& Source) noexcept { *this = std::move(Source); }

TLinearBitmap& TLinearBitmap::operator=(TLinearBitmap&& Source) noexcept {
  if (&Source != this) {
    TakeOver(Source);
    Source.Deallocate();
  }
  return *this;
}

TLinearBitmap::~TLinearBitmap() = default;

void TLinearBitmap::Allocate(int32_t Width, int32_t Height, TPixelFormat Format) {
  if (Allocated() && Width == width_ && Height == height_ && Format == pixelFormat_) return;
  const int32_t pixelSize = PixelSizeOf(Format);
  if (pixelSize == 0) RaiseUnsupportedPixelFormat();
  if (Width < 1 || Height < 1) RaiseInvalidBitmapSize();
  const int64_t line = int64_t{Width} * pixelSize;
  if (line > MaxImageBytes || line * Height > MaxImageBytes) RaiseInvalidBitmapSize();
  const int64_t size = line * Height;

  // Everything that can fail comes before the old buffers go.
  TPixelBuffer bits = NewImageBlock(size + 1);
  std::unique_ptr<uint8_t[]> palette;
  if (Format == pf8bit && !palette_) {
    palette = NewImageBlock(PaletteSize);
    std::memcpy(palette.get(), GrayPalette.data(), PaletteSize);
  }

  bits_ = std::move(bits);
  if (Format != pf8bit) palette_.reset();
  else if (palette) palette_ = std::move(palette);
  width_ = Width;
  height_ = Height;
  pixelFormat_ = Format;
  pixelSize_ = pixelSize;
  bytesPerLine_ = static_cast<int32_t>(line);
  size_ = static_cast<int32_t>(size);
  bits_[size] = 0;
}

void TLinearBitmap::Deallocate() {
  bits_.reset();
  palette_.reset();
  width_ = height_ = size_ = pixelSize_ = bytesPerLine_ = 0;
  pixelFormat_ = pfCustom;
}

void TLinearBitmap::Assign(const TAssignObject& Source) {
  if (&Source == this) return;
  const auto* source = dynamic_cast<const TLinearBitmap*>(&Source);
  if (!source) {
    if (const auto* map = dynamic_cast<const TFloatMap*>(&Source)) {
      Allocate(map->Width, map->Height, pf8bit);
      std::memcpy(palette_.get(), GrayPalette.data(), PaletteSize);
      for (int32_t k = 0; k < map->Count; ++k)
        bits_[k] = static_cast<uint8_t>(RoundToInt(std::clamp(map->Map[k], 0.0, 255.0)));
    } else if (const auto* graphic = dynamic_cast<const TLinearGraphic*>(&Source)) {
      Assign(graphic->Image);
    } else if (!PlatformBitmap::AssignFrom(*this, Source)) {
      TAssignObject::Assign(Source);
    }
    return;
  }
  if (!source->Allocated()) {
    Deallocate();
    return;
  }
  Allocate(source->width_, source->height_, source->pixelFormat_);
  CopyRows(bits_.get(), bytesPerLine_, source->bits_.get(), source->bytesPerLine_,
           size_t(width_) * size_t(pixelSize_), height_);
  if (pixelFormat_ == pf8bit) std::memcpy(palette_.get(), source->palette_.get(), PaletteSize);
}

void TLinearBitmap::AssignTo(TAssignObject& Dest) const {
  if (auto* map = dynamic_cast<TFloatMap*>(&Dest)) {
    // One element per byte: meant for 8-bit images; of others only the first bytes are read.
    map->Allocate(width_, height_);
    for (int32_t k = 0; k < map->Count; ++k) map->Map[k] = bits_[k];
  } else if (auto* graphic = dynamic_cast<TLinearGraphic*>(&Dest)) {
    graphic->Image.Assign(*this);
  } else if (!PlatformBitmap::AssignTo(*this, Dest)) {
    TAssignObject::AssignTo(Dest);
  }
}

void TLinearBitmap::TakeOver(TLinearBitmap& Other) {
  if (&Other == this) return;
  Deallocate();
  width_ = Other.width_;
  height_ = Other.height_;
  pixelFormat_ = Other.pixelFormat_;
  pixelSize_ = Other.pixelSize_;
  bytesPerLine_ = Other.bytesPerLine_;
  size_ = Other.size_;
  bits_ = std::move(Other.bits_);
  palette_ = std::move(Other.palette_);
}

void TLinearBitmap::PackRows() {
  const int32_t line = width_ * pixelSize_;
  if (!Allocated() || bytesPerLine_ == line) return;
  const int64_t size = int64_t{line} * height_;
  TPixelBuffer packed = NewImageBlock(size + 1);
  CopyRows(packed.get(), line, bits_.get(), bytesPerLine_, size_t(line), height_);
  packed[size] = 0;
  bits_ = std::move(packed);
  bytesPerLine_ = line;
  size_ = static_cast<int32_t>(size);
}

void TLinearBitmap::Fill(uint8_t Value) {
  if (Allocated()) std::memset(bits_.get(), Value, size_t(size_));
}

void TLinearBitmap::FillColor(uint32_t Color) {
  if (Color == 0 || pixelFormat_ != pf24bit) {
    Fill(Color == 0 ? 0 : ColorGrayLevel(Color));
    return;
  }
  if (!Allocated()) return;
  uint8_t* first = bits_.get();
  for (int32_t x = 0; x < width_; ++x) {
    first[3 * x] = static_cast<uint8_t>(Color >> 16);
    first[3 * x + 1] = static_cast<uint8_t>(Color >> 8);
    first[3 * x + 2] = static_cast<uint8_t>(Color);
  }
  for (int32_t y = 1; y < height_; ++y) std::memcpy(ScanLine(y), first, size_t(width_) * 3);
}

bool TLinearBitmap::IsGrayScale() const {
  if (!Allocated()) return false;
  switch (pixelFormat_) {
    case pf8bit: return std::memcmp(palette_.get(), GrayPalette.data(), PaletteSize) == 0;
    case pf16bit: return true;
    case pf24bit:
      for (int32_t y = 0; y < height_; ++y) {
        const uint8_t* p = ScanLine(y);
        for (int32_t x = 0; x < width_; ++x, p += 3) {
          if (p[0] != p[1] || p[1] != p[2]) return false;
        }
      }
      return true;
    default: return false;
  }
}

void TLinearBitmap::PasteImage(const TLinearBitmap& Source, int32_t X, int32_t Y) {
  if (Source.pixelFormat_ != pixelFormat_) RaiseUnsupportedPixelFormat();
  if (!Allocated() || !Source.Allocated()) return;
  if (&Source == this) {
    const TLinearBitmap copy(Source);
    PasteImage(copy, X, Y);
    return;
  }
  const int64_t left = std::max<int64_t>(0, X), top = std::max<int64_t>(0, Y);
  const int64_t right = std::min<int64_t>(width_, int64_t{X} + Source.width_);
  const int64_t bottom = std::min<int64_t>(height_, int64_t{Y} + Source.height_);
  if (right <= left || bottom <= top) return;
  CopyRows(PixelAddress(int32_t(left), int32_t(top)), bytesPerLine_,
           Source.PixelAddress(int32_t(left - X), int32_t(top - Y)), Source.bytesPerLine_,
           size_t(right - left) * size_t(pixelSize_), int32_t(bottom - top));
}

void TLinearBitmap::ResizeCanvas(int32_t NewWidth, int32_t NewHeight, int32_t XOffset, int32_t YOffset,
                                 uint32_t Color) {
  if (NewWidth < 1 || NewHeight < 1) {
    Deallocate();
    return;
  }
  if (!Allocated()) {
    Allocate(NewWidth, NewHeight, pf8bit);
    std::memcpy(palette_.get(), GrayPalette.data(), PaletteSize);
    FillColor(Color);
    return;
  }
  if (NewWidth == width_ && NewHeight == height_ && XOffset == 0 && YOffset == 0) return;
  TLinearBitmap canvas(NewWidth, NewHeight, pixelFormat_);
  canvas.FillColor(Color);
  canvas.PasteImage(*this, XOffset, YOffset);
  canvas.palette_ = std::move(palette_);
  TakeOver(canvas);
}

namespace {

// The fixed 3-3-2 palette of colour images turned into 8-bit ones: red and green levels
// round(k * 255 / 7), blue levels k * 85.
constexpr TPalette MakePalette332() {
  TPalette p{};
  for (int32_t i = 0; i < PaletteEntries; ++i) {
    p[3 * i] = static_cast<uint8_t>((i & 3) * 85);
    p[3 * i + 1] = static_cast<uint8_t>((((i >> 2) & 7) * 510 + 7) / 14);
    p[3 * i + 2] = static_cast<uint8_t>((((i >> 5) & 7) * 510 + 7) / 14);
  }
  return p;
}
constexpr TPalette Palette332 = MakePalette332();

inline uint8_t Index332(const uint8_t* BGR) {
  return static_cast<uint8_t>((BGR[2] & 0xE0) | ((BGR[1] >> 5) << 2) | (BGR[0] >> 6));
}

}  // namespace

void TLinearBitmap::ChangePixelFormat(TPixelFormat NewFormat) {
  if (!Allocated() || NewFormat == pixelFormat_) return;
  if (NewFormat != pf24bit && NewFormat != pf8bit) RaiseUnsupportedPixelFormat();
  TLinearBitmap result(width_, height_, NewFormat);
  for (int32_t y = 0; y < height_; ++y) {
    const uint8_t* s = ScanLine(y);
    uint8_t* d = result.ScanLine(y);
    switch (pixelFormat_ * 16 + NewFormat) {
      case pf8bit * 16 + pf24bit:
        for (int32_t x = 0; x < width_; ++x, d += 3) std::memcpy(d, palette_.get() + 3 * s[x], 3);
        break;
      case pf16bit * 16 + pf24bit:
        for (int32_t x = 0; x < width_; ++x, d += 3) d[0] = d[1] = d[2] = s[2 * x + 1];
        break;
      case pf32bit * 16 + pf24bit:
        for (int32_t x = 0; x < width_; ++x, s += 4, d += 3) std::memcpy(d, s, 3);
        break;
      case pf16bit * 16 + pf8bit:
        for (int32_t x = 0; x < width_; ++x) d[x] = s[2 * x + 1];
        break;
      case pf24bit * 16 + pf8bit:
        for (int32_t x = 0; x < width_; ++x, s += 3) d[x] = Index332(s);
        break;
      case pf32bit * 16 + pf8bit:
        for (int32_t x = 0; x < width_; ++x, s += 4) d[x] = Index332(s);
        break;
    }
  }
  if (NewFormat == pf8bit) {
    const TPalette& palette = pixelFormat_ == pf16bit ? GrayPalette : Palette332;
    std::memcpy(result.palette_.get(), palette.data(), PaletteSize);
  }
  TakeOver(result);
}

void TLinearBitmap::InterleavePlanes(const uint8_t* Planes, int32_t Count) {
  if (pixelFormat_ != pf24bit) RaiseUnsupportedPixelFormat();
  if (!Allocated() || Count <= 0) return;
  Count = std::min(Count, 3);
  const size_t planeSize = size_t(width_) * size_t(height_);
  std::unique_ptr<uint8_t[]> copy;
  if (!Planes || Planes == bits_.get()) {
    copy = NewImageBlock(int64_t(planeSize) * Count);
    std::memcpy(copy.get(), bits_.get(), planeSize * size_t(Count));
    Planes = copy.get();
  }
  for (int32_t k = 0; k < Count; ++k) {
    const uint8_t* plane = Planes + planeSize * size_t(k);
    for (int32_t y = 0; y < height_; ++y) {
      const uint8_t* s = plane + size_t(y) * size_t(width_);
      uint8_t* d = ScanLine(y) + k;
      for (int32_t x = 0; x < width_; ++x) d[3 * x] = s[x];
    }
  }
}

TLinearBitmap::TPixelBuffer TLinearBitmap::NewPixelBuffer() const { return NewImageBlock(int64_t{size_} + 1); }

TLinearBitmap::TPixelBuffer TLinearBitmap::ExchangeBits(TPixelBuffer Buffer) {
  bits_.swap(Buffer);
  return Buffer;
}
