// The PNG and MNG reader: chunks through a CRC stream, the image data of consecutive IDAT
// chunks collected in memory (so the inflater reads ahead fast), rows unfiltered in place
// and unpacked into the bitmap's format, Adam7 passes placed as they are decoded.
#include <algorithm>
#include <cstring>
#include <memory>

#include "Adler32.h"
#include "BitmapMemory.h"
#include "BufStream.h"
#include "CRC32Stream.h"
#include "Deflate.h"
#include "MemStream.h"
#include "PNGCodec.h"
#include "Progress.h"
#include "ResStrings.h"
#include "StreamUtils.h"

namespace png {
namespace {

uint32_t GetBE32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

[[noreturn]] void Fail(int32_t Id) { throw EPNGError(LoadResString(Id)); }

int ChannelsOf(int ColorType) {
  switch (ColorType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
  }
}

// Adam7: first column, first row, column step, row step of each pass.
struct TPass {
  int X0, Y0, DX, DY;
};
constexpr TPass Adam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

int32_t PassExtent(int32_t Size, int First, int Step) {
  return (Size - Size % 8) / Step + (Size % 8 - First + Step - 1) / Step;
}

// Undoes one row's filter in place; Prior is the previous unfiltered row (zeros at first).
void Unfilter(int Filter, uint8_t* Row, const uint8_t* Prior, size_t N, size_t Bpp) {
  switch (Filter) {
    case 0: break;
    case 1:
      for (size_t i = Bpp; i < N; ++i) Row[i] = uint8_t(Row[i] + Row[i - Bpp]);
      break;
    case 2:
      for (size_t i = 0; i < N; ++i) Row[i] = uint8_t(Row[i] + Prior[i]);
      break;
    case 3:
      for (size_t i = 0; i < Bpp && i < N; ++i) Row[i] = uint8_t(Row[i] + (Prior[i] >> 1));
      for (size_t i = Bpp; i < N; ++i) Row[i] = uint8_t(Row[i] + ((Row[i - Bpp] + Prior[i]) >> 1));
      break;
    case 4:
      for (size_t i = 0; i < Bpp && i < N; ++i) Row[i] = uint8_t(Row[i] + Prior[i]);
      for (size_t i = Bpp; i < N; ++i) Row[i] = uint8_t(Row[i] + PaethPredictor(Row[i - Bpp], Prior[i], Prior[i - Bpp]));
      break;
    default: Fail(SInvalidPNGData);
  }
}

struct THeader {
  int32_t Width = 0, Height = 0;
  int Depth = 0, ColorType = 0, Filter = 0, Interlace = 0, Channels = 0;
};

// Turns one unfiltered row of Count pixels into pixels of the bitmap's format.
void UnpackRow(const THeader& H, const uint8_t* Src, uint8_t* Dest, int32_t Count) {
  const int c = H.Channels;
  if (H.Depth < 8) {
    const int d = H.Depth, mask = (1 << d) - 1, perByte = 8 / d;
    for (int32_t x = 0; x < Count; ++x) {
      const int shift = 8 - d * (x % perByte + 1);
      Dest[x] = uint8_t((Src[x / perByte] >> shift) & mask);
    }
  } else if (H.Depth == 8) {
    if (c == 1) {
      std::memcpy(Dest, Src, size_t(Count));
    } else if (c == 2) {
      for (int32_t x = 0; x < Count; ++x) Dest[x] = Src[2 * x];
    } else {
      for (int32_t x = 0; x < Count; ++x, Src += c, Dest += 3) {
        Dest[0] = Src[2];
        Dest[1] = Src[1];
        Dest[2] = Src[0];
      }
    }
  } else if (c <= 2) {
    for (int32_t x = 0; x < Count; ++x, Src += 2 * c, Dest += 2) {
      Dest[0] = Src[1];
      Dest[1] = Src[0];
    }
  } else {
    for (int32_t x = 0; x < Count; ++x, Src += 2 * c, Dest += 3) {
      Dest[0] = Src[4];
      Dest[1] = Src[2];
      Dest[2] = Src[0];
    }
  }
}

// Places one decoded row of an Adam7 pass into the image.
void AssembleAdam7(TLinearBitmap& Bitmap, const TPass& P, int32_t PassRow, const uint8_t* Pixels, int32_t Count) {
  const int32_t ps = Bitmap.PixelSize();
  uint8_t* dest = Bitmap.PixelAddress(P.X0, P.Y0 + PassRow * P.DY);
  const ptrdiff_t step = ptrdiff_t{P.DX} * ps;
  for (int32_t i = 0; i < Count; ++i, dest += step, Pixels += ps) std::memcpy(dest, Pixels, size_t(ps));
}

// red += green, blue += green on every 24-bit pixel: undoes MNG intrapixel differencing.
void AddGreen(TLinearBitmap& Bitmap) {
  if (Bitmap.PixelFormat() != pf24bit) RaiseUnsupportedPixelFormat();
  uint8_t* p = Bitmap.Bits();
  for (int32_t i = 0; i < Bitmap.Size(); i += 3) {
    p[i] = uint8_t(p[i] + p[i + 1]);
    p[i + 2] = uint8_t(p[i + 2] + p[i + 1]);
  }
}

class TPNGReader {
public:
  TPNGReader(TBaseStream& Stream, TLinearBitmap& Bitmap, bool Progress)
      : buffer_(-1, 0, &Stream), crc_(&buffer_), bitmap_(Bitmap), progress_(Progress) {}

  void Run();
  TPNGState State;

private:
  void ReadChunks();
  bool ReadChunkHeader(uint32_t& Length, uint32_t& Type);
  // Reads Count bytes of chunk data through the CRC; false when the file ended first.
  bool ReadData(void* Buffer, int32_t Count) { return crc_.Read(Buffer, Count) == Count; }
  void SkipData(uint32_t Count) { CopyStream(crc_, nullptr, int32_t(Count)); }
  // false at the end of the file (only possible once strict reading is off).
  bool CheckCRC(uint32_t Expected);
  void ReadIHDR(uint32_t Length);
  void ReadPLTE(uint32_t Length);
  void ReadGAMA(uint32_t Length);
  void ReadTRNS(uint32_t Length);
  // Collects the data of consecutive IDAT chunks, decodes it, and leaves the header of the
  // chunk that follows in Length and Type; false when the file ends there.
  bool ReadIDAT(uint32_t& Length, uint32_t& Type);
  void Decode(TMemStream& Data);
  void DecodeRows(TDeflateStream& Inflater, TAdler32& Adler);
  // Rows never decoded read as black rather than as stale memory, whatever stopped the read.
  void ClearUndecodedRows();

  TBufferedStream buffer_;
  TCRC32Stream crc_;
  TLinearBitmap& bitmap_;
  bool progress_;
  bool mng_ = false;
  bool decoded_ = false;  // the image data was read
  bool ended_ = false;
  int32_t rowsDone_ = 0;  // rows of the bitmap that hold decoded pixels
  THeader header_;
};

bool TPNGReader::ReadChunkHeader(uint32_t& Length, uint32_t& Type) {
  uint8_t b[4];
  if (buffer_.Read(b, 4) < 4) return false;
  Length = GetBE32(b);
  crc_.ResetCRC();
  if (crc_.Read(b, 4) < 4) return false;
  Type = GetBE32(b);
  if (Length > MaxChunkLength) Fail(SInvalidPNGData);
  return true;
}

bool TPNGReader::CheckCRC(uint32_t Expected) {
  uint8_t b[4];
  const int32_t n = buffer_.Read(b, 4);
  if (n == 0) return false;
  if (n < 4 || GetBE32(b) != Expected) Fail(SPNGCRCError);
  return true;
}

void TPNGReader::Run() {
  try {
    ReadChunks();
  } catch (...) {
    ClearUndecodedRows();
    throw;
  }
  ClearUndecodedRows();
}

void TPNGReader::ClearUndecodedRows() {
  if (!bitmap_.Allocated() || rowsDone_ >= bitmap_.Height()) return;
  std::memset(bitmap_.ScanLine(rowsDone_), 0, size_t(bitmap_.Height() - rowsDone_) * size_t(bitmap_.BytesPerLine()));
  rowsDone_ = bitmap_.Height();
}

void TPNGReader::ReadChunks() {
  uint8_t sig[8];
  buffer_.Read(sig, 8);
  if (std::memcmp(sig, MNGSignature, 8) == 0) mng_ = true;
  else if (std::memcmp(sig, PNGSignature, 8) != 0) Fail(SInvalidPNGHeader);

  uint32_t length = 0, type = 0;
  bool pending = false;
  while (!ended_) {
    if (!pending && !ReadChunkHeader(length, type)) break;
    pending = false;
    switch (type) {
      case cIHDR:
        // A file holds one image; an MNG's first one ends at the next header at the latest.
        if (bitmap_.Allocated()) {
          if (!mng_ || !decoded_) Fail(SInvalidPNGData);
          ended_ = true;
          continue;
        }
        ReadIHDR(length);
        break;
      case cPLTE:
        if (!bitmap_.Palette()) {
          SkipData(length);
          CopyStream(buffer_, nullptr, 4);
          continue;
        }
        ReadPLTE(length);
        break;
      case cIDAT:
        pending = ReadIDAT(length, type);
        ended_ = !pending;
        continue;
      case cgAMA: ReadGAMA(length); break;
      case ctRNS: ReadTRNS(length); break;
      case cIEND: break;
      default:
        if ((type & 0x20000000u) || type == cMHDR || type == cMEND || type == cDEFI) {
          CopyStream(buffer_, nullptr, int32_t(length));
          CopyStream(buffer_, nullptr, 4);
          continue;
        }
        Fail(SUnsupportedPNGData);
    }
    if (!CheckCRC(crc_.CRC()) || type == cIEND) break;
  }
  if (!bitmap_.Allocated()) Fail(SUnsupportedPNGData);
}

void TPNGReader::ReadIHDR(uint32_t Length) {
  if (Length != 13) Fail(SInvalidPNGData);
  uint8_t d[13];
  ReadData(d, 13);  // strict until the image data: a short read raises
  THeader h;
  const uint32_t w = GetBE32(d), ht = GetBE32(d + 4);
  h.Depth = d[8];
  h.ColorType = d[9];
  h.Filter = d[11];
  h.Interlace = d[12];
  if (w == 0 || ht == 0 || w > MaxChunkLength || ht > MaxChunkLength || !ValidPNGFormat(h.ColorType, h.Depth))
    Fail(SInvalidPNGData);
  h.Width = int32_t(w);
  h.Height = int32_t(ht);
  h.Channels = ChannelsOf(h.ColorType);
  // The filter row (with its filter byte) must fit the int32 reads of the inflater.
  if ((uint64_t{w} * uint64_t(h.Channels * h.Depth) + 7) / 8 + 1 > uint64_t{MaxChunkLength}) Fail(SInvalidPNGData);

  TPixelFormat format = pf8bit;
  if (h.ColorType == 2 || h.ColorType == 6) format = pf24bit;
  else if (h.Depth == 16) format = pf16bit;
  bitmap_.Allocate(h.Width, h.Height, format);
  header_ = h;
  if (format == pf8bit) {
    uint8_t* pal = bitmap_.Palette();
    std::memcpy(pal, GrayPalette.data(), PaletteSize);
    if (h.ColorType == 0 && h.Depth < 8) {
      std::memset(pal, 0, PaletteSize);
      MakeGrayPalette(pal, 1 << h.Depth);
    }
  }
}

void TPNGReader::ReadPLTE(uint32_t Length) {
  const uint32_t entries = std::min<uint32_t>(Length / 3, PaletteEntries);
  uint8_t rgb[PaletteSize] = {};
  ReadData(rgb, int32_t(entries * 3));
  SkipData(Length - entries * 3);
  uint8_t* pal = bitmap_.Palette();
  std::memset(pal, 0, PaletteSize);
  for (uint32_t i = 0; i < entries; ++i) {
    pal[3 * i] = rgb[3 * i + 2];
    pal[3 * i + 1] = rgb[3 * i + 1];
    pal[3 * i + 2] = rgb[3 * i];
  }
}

void TPNGReader::ReadGAMA(uint32_t Length) {
  uint8_t b[4];
  if (Length >= 4 && ReadData(b, 4)) {
    State.Gamma = GetBE32(b) / 100000.0;
    Length -= 4;
  }
  SkipData(Length);
}

void TPNGReader::ReadTRNS(uint32_t Length) {
  uint8_t b[PaletteEntries];
  const bool known = bitmap_.Allocated();
  if (known && header_.ColorType == 0 && Length >= 2 && ReadData(b, 2)) {
    State.TransparentColor = int32_t(b[0]) << 8 | b[1];
    Length -= 2;
  } else if (known && header_.ColorType == 2 && header_.Depth == 8 && Length >= 6 && ReadData(b, 6)) {
    State.TransparentColor = int32_t(RGBColor(b[1], b[3], b[5]));
    Length -= 6;
  } else if (known && header_.ColorType == 3) {
    for (uint32_t index = 0; Length > 0 && State.TransparentColor < 0;) {
      const int32_t n = int32_t(std::min<uint32_t>(Length, sizeof b));
      const int32_t got = crc_.Read(b, n);
      Length -= uint32_t(got);
      const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(b, 0, size_t(got)));
      if (zero) State.TransparentColor = int32_t(index + uint32_t(zero - b));
      index += uint32_t(got);
      if (got < n) break;
    }
  }
  SkipData(Length);
}

bool TPNGReader::ReadIDAT(uint32_t& Length, uint32_t& Type) {
  if (!bitmap_.Allocated()) Fail(SInvalidPNGData);
  // The file may end after its image data; from here on short reads are the end.
  crc_.SetStrictIO(false);
  TMemStream data;
  bool more;
  for (;;) {
    // More image data than an int32 stream holds belongs to no image a bitmap can take.
    if (int64_t{data.GetSize()} + Length > int64_t{MaxChunkLength}) Fail(SInvalidPNGData);
    CopyStream(crc_, &data, int32_t(Length));
    const uint32_t crc = crc_.CRC();
    uint8_t b[4];
    const int32_t n = buffer_.Read(b, 4);
    more = n == 4 && ReadChunkHeader(Length, Type);
    // Only the last chunk's CRC is checked, as the chunks' data are one stream.
    if (more && Type == cIDAT) continue;
    if (n > 0 && (n < 4 || GetBE32(b) != crc)) Fail(SPNGCRCError);
    break;
  }
  decoded_ = true;
  Decode(data);
  return more;
}

void TPNGReader::Decode(TMemStream& Data) {
  const THeader& h = header_;
  Data.SetPosition(0);
  Data.StrictIO = false;
  uint8_t z[4];
  if (Data.Read(z, 2) < 2 || (z[0] & 15) != 8 || (z[0] >> 4) > 7) Fail(SInvalidPNGData);
  if (h.Interlace > 1 || !(h.Filter == 0 || (mng_ && h.Filter == MNGFilterMethod))) Fail(SInvalidPNGData);
  if (h.Filter == MNGFilterMethod && bitmap_.PixelFormat() != pf24bit) RaiseUnsupportedPixelFormat();

  TAdler32 adler;
  Adler32Init(adler);
  {
    TDeflateStream inflater(&Data, 0);
    DecodeRows(inflater, adler);
    // The checksum follows the end of the final block, which may lie beyond the last row.
    inflater.SetStrictIO(false);
    uint8_t rest[4096];
    for (int32_t n; (n = inflater.Read(rest, sizeof rest)) > 0;) Adler32Update(adler, rest, n);
    inflater.Close();
  }
  const uint32_t value = Adler32Value(adler);
  if (Data.Read(z, 4) < 4 || std::memcmp(z, &value, 4) != 0) Fail(SPNGAdler32Error);
  if (h.Filter == MNGFilterMethod) AddGreen(bitmap_);
}

void TPNGReader::DecodeRows(TDeflateStream& Inflater, TAdler32& Adler) {
  const THeader& h = header_;
  const size_t bitsPerPixel = size_t(h.Channels) * size_t(h.Depth);
  const size_t bpp = (bitsPerPixel + 7) / 8;
  // Row sizes in 64 bits: IHDR checked that the widest row fits an int32 read.
  auto rowSize = [&](int32_t Pixels) { return size_t((uint64_t(Pixels) * bitsPerPixel + 7) / 8); };
  const size_t maxRow = rowSize(h.Width);
  // A wide image's two filter rows may not fit beside it: "Out of memory".
  const std::unique_ptr<uint8_t[]> rows = NewImageBlock(2 * (int64_t(maxRow) + 1));
  std::unique_ptr<uint8_t[]> pixels;
  if (h.Interlace) {
    ClearUndecodedRows();  // passes fill the rows in turn
    pixels = NewImageBlock(int64_t{h.Width} * bitmap_.PixelSize());
  }
  const int passes = h.Interlace ? 7 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const TPass p = h.Interlace ? Adam7[pass] : TPass{0, 0, 1, 1};
    const int32_t pw = h.Interlace ? PassExtent(h.Width, p.X0, p.DX) : h.Width;
    const int32_t ph = h.Interlace ? PassExtent(h.Height, p.Y0, p.DY) : h.Height;
    const size_t rowBytes = rowSize(pw);
    if (pw <= 0 || ph <= 0 || rowBytes == 0) continue;
    uint8_t* cur = rows.get();
    uint8_t* prior = cur + maxRow + 1;
    std::memset(prior, 0, rowBytes + 1);
    int lastPercent = -1;
    for (int32_t y = 0; y < ph; ++y) {
      Inflater.Read(cur, int32_t(rowBytes + 1));
      Adler32Update(Adler, cur, int32_t(rowBytes + 1));
      Unfilter(cur[0], cur + 1, prior + 1, rowBytes, bpp);
      if (h.Interlace) {
        UnpackRow(h, cur + 1, pixels.get(), pw);
        AssembleAdam7(bitmap_, p, y, pixels.get(), pw);
      } else {
        UnpackRow(h, cur + 1, bitmap_.ScanLine(y), pw);
        rowsDone_ = y + 1;
      }
      std::swap(cur, prior);
      if (progress_ && ph > 1) {
        const int percent = int(int64_t{y} * 100 / (ph - 1));
        if (percent != lastPercent && HasProgressCallback()) ReportProgress(percent);
        lastPercent = percent;
      }
    }
  }
}
}  // namespace

void ReadPNG(TBaseStream& Stream, TLinearBitmap& Bitmap, bool Progress, TPNGState& State) {
  TPNGReader reader(Stream, Bitmap, Progress);
  try {
    reader.Run();
  } catch (...) {
    State = reader.State;
    throw;
  }
  State = reader.State;
}

}  // namespace png
