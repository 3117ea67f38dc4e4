// Hand-built PNG files for the reader tests: chunks with their CRC, image data as stored
// deflate blocks (independent of our compressor), rows filtered by a chosen filter, Adam7
// passes cut from a plain image.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../TestStreams.h"
#include "Adler32.h"
#include "CRC32Stream.h"
#include "LinarBitmap.h"
#include "PNGLoader.h"

using TBytes = std::vector<uint8_t>;

inline void AppendBE32(TBytes& B, uint32_t V) {
  for (int s = 24; s >= 0; s -= 8) B.push_back(uint8_t(V >> s));
}

// A zlib stream of Raw in stored blocks of at most Block bytes.
inline TBytes ZlibStored(const TBytes& Raw, size_t Block = 65535) {
  TBytes z = {0x78, 0x01};
  size_t pos = 0;
  do {
    const size_t n = std::min(Block, Raw.size() - pos);
    z.push_back(pos + n == Raw.size() ? 1 : 0);
    z.push_back(uint8_t(n));
    z.push_back(uint8_t(n >> 8));
    z.push_back(uint8_t(~n));
    z.push_back(uint8_t(~n >> 8));
    z.insert(z.end(), Raw.begin() + ptrdiff_t(pos), Raw.begin() + ptrdiff_t(pos + n));
    pos += n;
  } while (pos < Raw.size());
  TAdler32 a;
  Adler32Init(a);
  Adler32Update(a, Raw.data(), int32_t(Raw.size()));
  const uint32_t v = Adler32Value(a);
  const auto* p = reinterpret_cast<const uint8_t*>(&v);
  z.insert(z.end(), p, p + 4);
  return z;
}

struct TPNGFile {
  TBytes Bytes;
  explicit TPNGFile(bool MNG = false) {
    const uint8_t png[8] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10}, mng[8] = {0x8A, 'M', 'N', 'G', 13, 10, 26, 10};
    Bytes.assign(MNG ? mng : png, (MNG ? mng : png) + 8);
  }
  TPNGFile& Chunk(const char* Type, const TBytes& Data) {
    AppendBE32(Bytes, uint32_t(Data.size()));
    const size_t start = Bytes.size();
    Bytes.insert(Bytes.end(), Type, Type + 4);
    Bytes.insert(Bytes.end(), Data.begin(), Data.end());
    AppendBE32(Bytes, ~UpdateCRC32(0xFFFFFFFFu, Bytes.data() + start, Bytes.size() - start));
    return *this;
  }
  TPNGFile& IHDR(uint32_t W, uint32_t H, int Depth, int ColorType, int Interlace = 0, int Filter = 0) {
    TBytes d;
    AppendBE32(d, W);
    AppendBE32(d, H);
    d.insert(d.end(), {uint8_t(Depth), uint8_t(ColorType), 0, uint8_t(Filter), uint8_t(Interlace)});
    return Chunk("IHDR", d);
  }
  // The zlib data split into IDAT chunks of at most Split bytes (0: one chunk).
  TPNGFile& IDAT(const TBytes& Zlib, size_t Split = 0) {
    if (Split == 0) Split = Zlib.size();
    for (size_t pos = 0; pos < Zlib.size(); pos += Split)
      Chunk("IDAT", TBytes(Zlib.begin() + ptrdiff_t(pos), Zlib.begin() + ptrdiff_t(std::min(Zlib.size(), pos + Split))));
    return *this;
  }
  TPNGFile& IEND() { return Chunk("IEND", {}); }
};

// Filters one row (Raw after Prior, both N bytes) with filter F; the result starts with F.
inline TBytes FilterRow(int F, const uint8_t* Raw, const uint8_t* Prior, size_t N, size_t Bpp) {
  TBytes out(N + 1);
  out[0] = uint8_t(F);
  for (size_t i = 0; i < N; ++i) {
    const int a = i >= Bpp ? Raw[i - Bpp] : 0, b = Prior[i], c = i >= Bpp ? Prior[i - Bpp] : 0;
    int pred = 0;
    if (F == 1) pred = a;
    if (F == 2) pred = b;
    if (F == 3) pred = (a + b) >> 1;
    if (F == 4) pred = PaethPredictor(uint8_t(a), uint8_t(b), uint8_t(c));
    out[i + 1] = uint8_t(Raw[i] - pred);
  }
  return out;
}

// Rows of RowBytes bytes each, filtered with filter F (F 5 cycles through 0 to 4).
inline TBytes FilterRows(const TBytes& Raw, size_t RowBytes, size_t Bpp, int F) {
  TBytes out, prior(RowBytes, 0);
  for (size_t y = 0; y * RowBytes < Raw.size(); ++y) {
    const uint8_t* row = Raw.data() + y * RowBytes;
    const TBytes f = FilterRow(F == 5 ? int(y % 5) : F, row, prior.data(), RowBytes, Bpp);
    out.insert(out.end(), f.begin(), f.end());
    prior.assign(row, row + RowBytes);
  }
  return out;
}

// Raw 8-bit-or-wider samples (PixelBytes per pixel, W x H) cut into Adam7 passes, each pass
// filtered with F, concatenated.
inline TBytes Adam7Rows(const TBytes& Raw, int W, int H, size_t PixelBytes, int F) {
  static const int x0[7] = {0, 4, 0, 2, 0, 1, 0}, y0[7] = {0, 0, 4, 0, 2, 0, 1};
  static const int dx[7] = {8, 8, 4, 4, 2, 2, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
  TBytes out;
  for (int p = 0; p < 7; ++p) {
    TBytes pass;
    size_t pw = 0;
    for (int y = y0[p]; y < H; y += dy[p]) {
      pw = 0;
      for (int x = x0[p]; x < W; x += dx[p], ++pw) {
        const uint8_t* px = Raw.data() + (size_t(y) * size_t(W) + size_t(x)) * PixelBytes;
        pass.insert(pass.end(), px, px + PixelBytes);
      }
    }
    if (pw == 0 || pass.empty()) continue;
    const TBytes f = FilterRows(pass, pw * PixelBytes, PixelBytes, F);
    out.insert(out.end(), f.begin(), f.end());
  }
  return out;
}

inline TLinearBitmap LoadPNG(const TBytes& File) {
  InitPNGLoader();
  TTestMemStream s(File);
  TLinearBitmap b;
  PNGLoader().LoadFromStream(s, "PNG", b);
  return b;
}

inline TBytes SavePNG(const TLinearBitmap& B, const std::string& Ext = "PNG") {
  InitPNGLoader();
  TTestMemStream s;
  PNGLoader().SaveToStream(s, Ext, B);
  return s.Data;
}

// Loads File and returns the error message, or "" when it loads.
inline std::string LoadError(const TBytes& File) {
  try {
    LoadPNG(File);
  } catch (const Exception& e) {
    return e.Message;
  }
  return "";
}
