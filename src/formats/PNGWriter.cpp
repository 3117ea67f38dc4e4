// The PNG writer: one IDAT chunk of rows filtered by the cheapest filter per row, in the
// same bytes for the same image and state.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Adler32.h"
#include "CRC32Stream.h"
#include "Deflate.h"
#include "PNGCodec.h"
#include "Rounding.h"

namespace png {
namespace {

// Short matches cost more than the literals they replace in filtered rows.
constexpr int32_t FilteredMinMatch = 6;

void PutBE32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}

// The writer's IDAT data collects here before the chunk is written with its length.
class TByteSink : public TBaseStream {
public:
  TByteSink() { CanWrite = true; }
  int32_t Write(const void* Buffer, int32_t Count) override {
    const auto* p = static_cast<const uint8_t*>(Buffer);
    Data.insert(Data.end(), p, p + Count);
    return Count;
  }
  int32_t Read(void*, int32_t) override { return 0; }
  int32_t Available() override { return 0; }
  std::vector<uint8_t> Data;
};

void WriteChunk(TBaseStream& Stream, uint32_t Type, const uint8_t* Data, size_t Count) {
  uint8_t head[8];
  PutBE32(head, uint32_t(Count));
  PutBE32(head + 4, Type);
  uint8_t tail[4];
  PutBE32(tail, ~UpdateCRC32(UpdateCRC32(0xFFFFFFFFu, head + 4, 4), Data, Count));
  Stream.Write(head, 8);
  if (Count) Stream.Write(Data, int32_t(Count));
  Stream.Write(tail, 4);
}

int32_t SignedCost(const uint8_t* Row, size_t N) {
  int32_t cost = 0;
  for (size_t i = 0; i < N; ++i) cost += std::abs(int(int8_t(Row[i])));
  return cost;
}

// The zlib stream of all rows, each with the filter of lowest cost (ties to the lower number).
std::vector<uint8_t> CompressRows(const TLinearBitmap& Bitmap, bool SubtractGreen) {
  const size_t n = size_t(Bitmap.BytesPerLine());
  const size_t bpp = size_t(Bitmap.PixelSize());
  std::vector<uint8_t> raw(n), prior(n, 0), cand[5];
  for (auto& c : cand) c.resize(n + 1);
  TByteSink sink;
  sink.Data = {0x78, 0xDA};
  TAdler32 adler;
  Adler32Init(adler);
  TDeflateStream deflater(&sink, 1, FilteredMinMatch);
  for (int32_t y = 0; y < Bitmap.Height(); ++y) {
    const uint8_t* src = Bitmap.ScanLine(y);
    uint8_t* r = raw.data();
    const uint8_t* p = prior.data();
    switch (Bitmap.PixelFormat()) {
      case pf24bit:
        for (size_t i = 0; i < n; i += 3) {
          const uint8_t g = src[i + 1];
          r[i] = SubtractGreen ? uint8_t(src[i + 2] - g) : src[i + 2];
          r[i + 1] = g;
          r[i + 2] = SubtractGreen ? uint8_t(src[i] - g) : src[i];
        }
        break;
      case pf16bit:
        for (size_t i = 0; i < n; i += 2) {
          r[i] = src[i + 1];
          r[i + 1] = src[i];
        }
        break;
      default: std::memcpy(r, src, n);
    }
    for (int f = 0; f < 5; ++f) cand[f][0] = uint8_t(f);
    uint8_t *c0 = cand[0].data() + 1, *c1 = cand[1].data() + 1, *c2 = cand[2].data() + 1, *c3 = cand[3].data() + 1,
            *c4 = cand[4].data() + 1;
    std::memcpy(c0, r, n);
    for (size_t i = 0; i < bpp && i < n; ++i) {
      c1[i] = r[i];
      c2[i] = uint8_t(r[i] - p[i]);
      c3[i] = uint8_t(r[i] - (p[i] >> 1));
      c4[i] = uint8_t(r[i] - p[i]);
    }
    for (size_t i = bpp; i < n; ++i) {
      c1[i] = uint8_t(r[i] - r[i - bpp]);
      c2[i] = uint8_t(r[i] - p[i]);
      c3[i] = uint8_t(r[i] - ((r[i - bpp] + p[i]) >> 1));
      c4[i] = uint8_t(r[i] - PaethPredictor(r[i - bpp], p[i], p[i - bpp]));
    }
    int best = 0;
    int32_t bestCost = INT32_MAX;
    for (int f = 0; f < 5; ++f) {
      const int32_t cost = SignedCost(cand[f].data() + 1, n);
      if (cost < bestCost) {
        bestCost = cost;
        best = f;
      }
    }
    Adler32Update(adler, cand[best].data(), int32_t(n + 1));
    deflater.Write(cand[best].data(), int32_t(n + 1));
    std::swap(raw, prior);
  }
  deflater.Close();
  const uint32_t value = Adler32Value(adler);
  const auto* v = reinterpret_cast<const uint8_t*>(&value);
  sink.Data.insert(sink.Data.end(), v, v + 4);
  return std::move(sink.Data);
}
}  // namespace

void WritePNG(TBaseStream& Stream, const TLinearBitmap& Bitmap, bool MNG, const TPNGState& State) {
  const TPixelFormat format = Bitmap.PixelFormat();
  if (!Bitmap.Allocated() || (format != pf8bit && format != pf16bit && format != pf24bit))
    RaiseUnsupportedPixelFormat();

  int depth = 8, colorType = 0, filter = 0;
  int32_t lastEntry = 0;  // highest palette index written
  if (format == pf16bit) {
    depth = 16;
  } else if (format == pf24bit) {
    colorType = 2;
    if (MNG) filter = MNGFilterMethod;
  } else if (!Bitmap.IsGrayScale()) {
    colorType = 3;
    const uint8_t* pal = Bitmap.Palette();
    for (int32_t i = PaletteEntries - 1; i >= 1 && lastEntry == 0; --i)
      if (pal[3 * i] | pal[3 * i + 1] | pal[3 * i + 2]) lastEntry = i;
    // Entries the pixels use stay, black or not, or the file would be invalid.
    const uint8_t* px = Bitmap.Bits();
    for (int32_t i = 0; i < Bitmap.Size(); ++i) lastEntry = std::max<int32_t>(lastEntry, px[i]);
  }

  Stream.Write(MNG ? MNGSignature : PNGSignature, 8);
  uint8_t ihdr[13];
  PutBE32(ihdr, uint32_t(Bitmap.Width()));
  PutBE32(ihdr + 4, uint32_t(Bitmap.Height()));
  ihdr[8] = uint8_t(depth);
  ihdr[9] = uint8_t(colorType);
  ihdr[10] = 0;
  ihdr[11] = uint8_t(filter);
  ihdr[12] = 0;
  WriteChunk(Stream, cIHDR, ihdr, 13);

  if (colorType == 3) {
    uint8_t plte[PaletteSize];
    const uint8_t* pal = Bitmap.Palette();
    for (int32_t i = 0; i <= lastEntry; ++i) {
      plte[3 * i] = pal[3 * i + 2];
      plte[3 * i + 1] = pal[3 * i + 1];
      plte[3 * i + 2] = pal[3 * i];
    }
    WriteChunk(Stream, cPLTE, plte, size_t(lastEntry + 1) * 3);
  }

  if (State.Gamma != 0) {
    const double g = RoundHalfEven(State.Gamma * 100000.0);
    if (g >= 0 && g <= 4294967295.0) {
      uint8_t b[4];
      PutBE32(b, uint32_t(g));
      WriteChunk(Stream, cgAMA, b, 4);
    }
  }

  // The colour carried over from the last file read is written only when this image can
  // hold it.
  const int32_t t = State.TransparentColor;
  if (t >= 0) {
    if (colorType == 0 && t < (1 << depth)) {
      const uint8_t b[2] = {uint8_t(t >> 8), uint8_t(t)};
      WriteChunk(Stream, ctRNS, b, 2);
    } else if (colorType == 2 && t <= 0xFFFFFF) {
      const uint8_t b[6] = {0, uint8_t(t), 0, uint8_t(t >> 8), 0, uint8_t(t >> 16)};
      WriteChunk(Stream, ctRNS, b, 6);
    } else if (colorType == 3 && t <= lastEntry) {
      uint8_t b[PaletteEntries];
      std::memset(b, 255, size_t(t));
      b[t] = 0;
      WriteChunk(Stream, ctRNS, b, size_t(t) + 1);
    }
  }

  const std::vector<uint8_t> idat = CompressRows(Bitmap, filter == MNGFilterMethod);
  WriteChunk(Stream, cIDAT, idat.data(), idat.size());
  WriteChunk(Stream, cIEND, nullptr, 0);
}

}  // namespace png
