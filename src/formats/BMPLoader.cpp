#include "BMPLoader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "BitmapMemory.h"
#include "BufStream.h"
#include "ByteOrder.h"
#include "DIBCodec.h"
#include "LoaderModule.h"
#include "ResStrings.h"
#include "StreamReading.h"

namespace {

constexpr int32_t FileHeaderSize = 14;
// Header, masks and colour table of any BMP variant fit in far less (V5: 124 + 1024 bytes).
constexpr int64_t MaxHeaderBlock = 4096;
// Rows at least this long are read and written without a buffer in between.
constexpr size_t DirectRowBytes = 8192;

// Rows of uncompressed 8- and 24-bit files go straight from the stream into the image.
void ReadRows(TBaseStream& In, const TDIBLayout& l, TLinearBitmap& Bitmap) {
  const auto rowBytes = static_cast<int32_t>(DIBRowBytes(l.Width, l.Header.biBitCount));
  const auto padding = static_cast<int32_t>(l.RowStride - size_t(rowBytes));
  uint8_t pad[4];
  for (int32_t i = 0; i < l.Height; ++i) {
    ReadExact(In, Bitmap.ScanLine(l.TopDown ? i : l.Height - 1 - i), rowBytes);
    // The last row may come without its padding.
    if (padding > 0 && i + 1 < l.Height) ReadExact(In, pad, padding);
  }
}

// The headers are read straight from Source; long uncompressed rows too, the rest through
// a read buffer.
void Load(TBaseStream& Source, TLinearBitmap& Bitmap) {
  uint8_t fileHeader[FileHeaderSize];
  ReadExact(Source, fileHeader, FileHeaderSize);
  if (fileHeader[0] != 'B' || fileHeader[1] != 'M') throw ELinearBitmap(LoadResString(SBMPInvalid));
  const int64_t pixelOffset = int64_t{GetLE32(fileHeader + 10)} - FileHeaderSize;
  if (pixelOffset < int64_t{DIBCoreHeaderSize}) RaiseBitmapDataError();

  // The headers end at the pixel offset at the latest; a gap up to it is passed over.
  const int64_t blockSize = std::min(pixelOffset, MaxHeaderBlock);
  std::vector<uint8_t> block(static_cast<size_t>(blockSize));
  ReadExact(Source, block.data(), static_cast<int32_t>(blockSize));
  TDIBLayout l = ParseDIBHeader(block.data(), block.size());
  SkipExact(Source, pixelOffset - blockSize);

  const uint32_t bits = l.Header.biBitCount;
  const bool indexed = bits <= 8;
  // Uncompressed rows are checked against the data there before the image is allocated:
  // those of a stream that knows its size go straight into the image, the others are read
  // first, so that memory grows with the data and not with the header alone.
  auto* file = dynamic_cast<TSeekableStream*>(&Source);
  const bool rows = file && l.Header.biCompression == dibRGB && (bits == 8 || bits == 24);
  std::optional<TBufferedStream> buffer;
  if (!rows || DIBRowBytes(l.Width, bits) < DirectRowBytes) buffer.emplace(-1, 0, &Source);
  TBaseStream& in = buffer ? *buffer : Source;
  std::vector<uint8_t> pixels;
  if (rows) {
    CheckDIBPixels(l, size_t(std::max(file->GetSize() - file->GetPosition(), 0)));
  } else {
    int64_t limit = MaxImageBytes;
    if (l.RowStride) limit = int64_t(l.RowStride) * (l.Height - 1) + int64_t(DIBRowBytes(l.Width, bits));
    else if (l.Header.biSizeImage) limit = std::min<int64_t>(l.Header.biSizeImage, MaxImageBytes);
    pixels = ReadUpTo(in, limit);
    CheckDIBPixels(l, pixels.size());
  }
  TLinearBitmap image(l.Width, l.Height, indexed ? pf8bit : pf24bit);
  if (indexed) ReadDIBPalette(block.data(), l, image.Palette());
  if (rows) ReadRows(in, l, image);
  else DecodeDIBPixels(pixels.data(), l, image);
  Bitmap.TakeOver(image);
}

std::unique_ptr<TBMPLoader> Loader;

}  // namespace

bool TBMPLoader::CanLoad(const std::string& Ext) const { return UpperCaseExt(Ext) == "BMP"; }

bool TBMPLoader::CanSave(const std::string& Ext) const { return UpperCaseExt(Ext) == "BMP"; }

std::string TBMPLoader::GetLoadFilter() const { return LoadResString(SBMPDescription) + " (*.bmp)|*.bmp"; }

void TBMPLoader::LoadFromStream(TBaseStream& Stream, const std::string& Ext, TLinearBitmap& Bitmap) const {
  Load(Stream, Bitmap);
}

void TBMPLoader::SaveToStream(TBaseStream& Stream, const std::string& Ext, const TLinearBitmap& Bitmap) const {
  const TPixelFormat format = Bitmap.PixelFormat();
  if (format != pf8bit && format != pf16bit && format != pf24bit && format != pf32bit)
    RaiseUnsupportedPixelFormat();
  // 16-bit grey goes out as its high bytes with the grey palette.
  const bool grey16 = format == pf16bit;
  const int32_t bits = grey16 ? 8 : Bitmap.PixelSize() * 8;
  const int32_t width = Bitmap.Width(), height = Bitmap.Height();
  const size_t rowBytes = size_t(DIBRowBytes(width, uint32_t(bits)));
  const size_t stride = DIBRowStride(width, uint32_t(bits));
  const size_t headerBytes = DIBHeaderBytes(uint32_t(bits));
  const uint64_t fileSize = FileHeaderSize + headerBytes + uint64_t{stride} * uint64_t(height);
  if (fileSize > UINT32_MAX) RaiseInvalidBitmapSize();

  std::vector<uint8_t> header(FileHeaderSize + headerBytes);
  header[0] = 'B';
  header[1] = 'M';
  PutLE32(header.data() + 2, uint32_t(fileSize));
  PutLE32(header.data() + 10, uint32_t(header.size()));
  WriteDIBHeader(header.data() + FileHeaderSize, width, height, bits,
                 grey16 ? GrayPalette.data() : Bitmap.Palette());

  // Long rows go to the stream as they are, short ones through a write buffer.
  const bool direct = rowBytes >= DirectRowBytes;
  std::optional<TBufferedStream> buffer;
  if (!direct) buffer.emplace(0, -1, &Stream);
  TBaseStream& out = direct ? Stream : *buffer;
  out.Write(header.data(), static_cast<int32_t>(header.size()));
  // Rows that need converting or padding first, when they go out in one piece.
  const bool assemble = grey16 || (direct && stride > rowBytes);
  std::vector<uint8_t> row(assemble ? stride : 0);
  const uint8_t zeros[4] = {};
  for (int32_t y = height - 1; y >= 0; --y) {
    const uint8_t* source = Bitmap.ScanLine(y);
    if (assemble) {
      if (grey16) {
        for (size_t x = 0; x < rowBytes; ++x) row[x] = source[2 * x + 1];
      } else {
        std::memcpy(row.data(), source, rowBytes);
      }
      std::memset(row.data() + rowBytes, 0, stride - rowBytes);
      out.Write(row.data(), static_cast<int32_t>(stride));
    } else {
      out.Write(source, static_cast<int32_t>(rowBytes));
      if (stride > rowBytes) out.Write(zeros, static_cast<int32_t>(stride - rowBytes));
    }
  }
  if (buffer) buffer->Close();
}

void InitBMPLoader() { StartLoader(Loader); }

void DoneBMPLoader() { StopLoader(Loader); }
