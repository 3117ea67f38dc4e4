#include "PCXLoader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "BufStream.h"
#include "ByteOrder.h"
#include "PictureFormats.h"
#include "Progress.h"
#include "LoaderModule.h"
#include "ResStrings.h"
#include "StreamReading.h"

namespace {

constexpr int32_t HeaderSize = 128;
constexpr uint8_t PaletteMarker = 12;
constexpr int32_t MaxWidth = 32767;   // bytes per line is a signed 16-bit field
constexpr int32_t MaxHeight = 32768;  // Ymax is one

struct TPCXHeader {
  int32_t Planes = 0;
  int32_t BytesPerLine = 0;
  int32_t Width = 0;
  int32_t Height = 0;
};

// Everything the reader needs from the header, checked before anything is allocated.
TPCXHeader ParseHeader(const uint8_t* h) {
  TPCXHeader r;
  r.Planes = h[65];
  r.BytesPerLine = GetLE16Signed(h + 66);
  const int32_t xMin = GetLE16Signed(h + 4), yMin = GetLE16Signed(h + 6);
  const int32_t xMax = GetLE16Signed(h + 8), yMax = GetLE16Signed(h + 10);
  r.Width = xMax - xMin + 1;
  r.Height = yMax - yMin + 1;
  const bool known = h[0] == 10 && h[1] == 5 && h[2] == 1 && h[3] == 8 && (r.Planes == 1 || r.Planes == 3);
  if (!known || r.Width < 1 || r.Height < 1 || r.BytesPerLine < 1)
    throw ELinearBitmap(LoadResString(SUnsupportedFileFormat));
  return r;
}

// Reads the run data in blocks; what is left of the last block after the pixels is where
// the palette search starts.
class TRunReader {
public:
  explicit TRunReader(TBaseStream& Stream) : stream_(Stream) {}

  // The next byte; false at the end of the stream.
  bool Next(uint8_t& Value) {
    if (pos_ == count_ && !Refill()) return false;
    Value = buffer_[pos_++];
    return true;
  }
  // The next byte of pixel data, which must be there.
  uint8_t NextData() {
    uint8_t v;
    if (!Next(v)) throw EInOutError(LoadResString(SReadLessThanExpected));
    return v;
  }

private:
  bool Refill() {
    pos_ = 0;
    count_ = std::max(stream_.Read(buffer_.get(), BlockSize), 0);
    return count_ > 0;
  }

  static constexpr int32_t BlockSize = 65536;
  TBaseStream& stream_;
  std::unique_ptr<uint8_t[]> buffer_ = std::make_unique_for_overwrite<uint8_t[]>(BlockSize);
  int32_t pos_ = 0, count_ = 0;
};

void DecodeOnePlane(TRunReader& In, TLinearBitmap& Bitmap) {
  uint8_t* d = Bitmap.Bits();
  uint8_t* const end = d + Bitmap.Size();
  while (d < end) {
    uint8_t value = In.NextData();
    int32_t count = 1;
    if (value >= 0xC0) {
      count = std::max(value & 0x3F, 1);
      value = In.NextData();
    }
    const int32_t n = static_cast<int32_t>(std::min<ptrdiff_t>(count, end - d));
    std::memset(d, value, size_t(n));
    d += n;
    if (n < count) RaiseBitmapDataError();
  }
}

// Plane lines red, green, blue per row into the blue, green, red bytes of the pixels; a run
// may cross plane lines and rows.
void DecodeThreePlanes(TRunReader& In, TLinearBitmap& Bitmap, int32_t BytesPerLine) {
  const bool progress = HasProgressCallback();
  const int32_t height = Bitmap.Height();
  int32_t y = 0, plane = 0, x = 0;
  uint8_t* line = Bitmap.ScanLine(0) + 2;  // the red byte of the row's first pixel
  while (y < height) {
    uint8_t value = In.NextData();
    int32_t count = 1;
    if (value >= 0xC0) {
      count = std::max(value & 0x3F, 1);
      value = In.NextData();
    }
    while (count > 0) {
      if (y == height) RaiseBitmapDataError();
      const int32_t n = std::min(count, BytesPerLine - x);
      uint8_t* d = line + 3 * ptrdiff_t{x};
      for (int32_t i = 0; i < n; ++i, d += 3) *d = value;
      count -= n;
      x += n;
      if (x < BytesPerLine) continue;
      x = 0;
      --line;
      if (++plane < 3) continue;
      plane = 0;
      ++y;
      if (progress) ReportProgress(static_cast<int>(int64_t{y} * 100 / height));
      if (y < height) line = Bitmap.ScanLine(y) + 2;
    }
  }
}

// The 256-entry palette after the pixel data, behind the first byte 12. A missing or short
// one, or a failing read, leaves the palette as it is.
void ReadPalette(TRunReader& In, TLinearBitmap& Bitmap) {
  try {
    uint8_t b;
    do {
      if (!In.Next(b)) return;
    } while (b != PaletteMarker);
    uint8_t rgb[PaletteSize];
    for (uint8_t& v : rgb) {
      if (!In.Next(v)) return;
    }
    ConvertRGBPalette(rgb, Bitmap.Palette());
  } catch (const Exception&) {
  }
}

// One sequence as runs of at most 63 equal bytes.
uint8_t* EncodeRuns(const uint8_t* Source, ptrdiff_t Step, int32_t Count, uint8_t* Dest) {
  int32_t i = 0;
  while (i < Count) {
    const uint8_t value = Source[i * Step];
    int32_t run = 1;
    while (run < 63 && i + run < Count && Source[(i + run) * Step] == value) ++run;
    if (run > 1 || value >= 0xC0) *Dest++ = static_cast<uint8_t>(0xC0 + run);
    *Dest++ = value;
    i += run;
  }
  return Dest;
}

void WriteHeader(TBaseStream& Out, const TLinearBitmap& Bitmap) {
  uint8_t h[HeaderSize] = {};
  h[0] = 10;
  h[1] = 5;
  h[2] = 1;
  h[3] = 8;
  PutLE16(h + 8, uint32_t(Bitmap.Width() - 1));
  PutLE16(h + 10, uint32_t(Bitmap.Height() - 1));
  PutLE16(h + 12, 96);
  PutLE16(h + 14, 96);
  h[65] = Bitmap.PixelFormat() == pf8bit ? 1 : 3;
  PutLE16(h + 66, uint32_t(Bitmap.Width()));
  Out.Write(h, HeaderSize);
}

std::unique_ptr<TPCXLoader> Loader;

}  // namespace

bool TPCXLoader::CanLoad(const std::string& Ext) const { return UpperCaseExt(Ext) == "PCX"; }

bool TPCXLoader::CanSave(const std::string& Ext) const { return UpperCaseExt(Ext) == "PCX"; }

std::string TPCXLoader::GetLoadFilter() const { return LoadResString(SPCXDescription) + " (*.pcx)|*.pcx"; }

void TPCXLoader::LoadFromStream(TBaseStream& Stream, const std::string& Ext, TLinearBitmap& Bitmap) const {
  uint8_t h[HeaderSize];
  if (Stream.Read(h, HeaderSize) < HeaderSize) throw EInOutError(LoadResString(SReadLessThanExpected));
  const TPCXHeader header = ParseHeader(h);
  Bitmap.Allocate(header.BytesPerLine, header.Height, header.Planes == 1 ? pf8bit : pf24bit);
  if (header.Planes == 1) std::memcpy(Bitmap.Palette(), GrayPalette.data(), PaletteSize);
  Bitmap.Fill(0);  // what damaged data never reach is black, not stale memory

  const TRelaxedIO relaxed(Stream);
  TRunReader in(Stream);
  if (header.Planes == 1) DecodeOnePlane(in, Bitmap);
  else DecodeThreePlanes(in, Bitmap, header.BytesPerLine);
  Bitmap.ResizeCanvas(header.Width, header.Height, 0, 0, 0);
  if (header.Planes == 1) ReadPalette(in, Bitmap);
}

void TPCXLoader::SaveToStream(TBaseStream& Stream, const std::string& Ext, const TLinearBitmap& Bitmap) const {
  const TPixelFormat format = Bitmap.PixelFormat();
  if (format != pf8bit && format != pf24bit) RaiseUnsupportedPixelFormat();
  const int32_t width = Bitmap.Width(), height = Bitmap.Height();
  if (width > MaxWidth || height > MaxHeight) throw ELinearBitmap(LoadResString(SPCXSizeLimit));

  TBufferedStream out(0, -1, &Stream);
  WriteHeader(out, Bitmap);
  // A run covers at least one byte and costs at most two.
  std::vector<uint8_t> encoded(size_t(width) * 2 * (format == pf8bit ? 1 : 3));
  const bool progress = format == pf24bit && HasProgressCallback();
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = Bitmap.ScanLine(y);
    uint8_t* end = encoded.data();
    if (format == pf8bit) {
      end = EncodeRuns(row, 1, width, end);
    } else {
      for (int plane = 2; plane >= 0; --plane) end = EncodeRuns(row + plane, 3, width, end);
    }
    out.Write(encoded.data(), static_cast<int32_t>(end - encoded.data()));
    if (progress) ReportProgress(height == 1 ? 100 : static_cast<int>(int64_t{y} * 100 / (height - 1)));
  }
  if (format == pf8bit) {
    uint8_t palette[1 + PaletteSize];
    palette[0] = PaletteMarker;
    // Swapping red and blue is its own inverse.
    ConvertRGBPalette(Bitmap.Palette(), palette + 1);
    out.Write(palette, sizeof palette);
  }
  out.Close();
}

void TPCXGraphic::LoadFromStream(TBaseStream& Stream) { Image.LoadFromStream(Stream, "PCX"); }

void TPCXGraphic::SaveToStream(TBaseStream& Stream) const { Image.SaveToStream(Stream, "PCX"); }

void InitPCXLoader() {
  if (!StartLoader(Loader)) return;
  PictureFormats().RegisterFileFormat("PCX", LoadResString(SPCXDescription), MakeGraphic<TPCXGraphic>);
}

void DonePCXLoader() {
  if (StopLoader(Loader)) PictureFormats().UnregisterGraphicClass(MakeGraphic<TPCXGraphic>);
}
