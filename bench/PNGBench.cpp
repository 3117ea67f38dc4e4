// PNG decode and encode beside libpng on a 24-bit photograph and an 8-bit palette image.
// Decode: both read the same file (written by libpng at its defaults); libpng through
// png_read_image. Encode: libpng at zlib's default level with its default filters. The
// counters give both times, their ratio (libpng / ours, above 1 is faster) and for encoding
// our file size against libpng's (size_ratio).
#include <benchmark/benchmark.h>
#if GLIM_HAVE_PNG
#include "../tests/TestData.h"
#include "../tests/TestStreams.h"
#include "../tests/formats/LibPNGOracle.h"
#include "BenchCompare.h"
#include "LinarBitmap.h"
#include "PNGLoader.h"

namespace {

using TBytes = std::vector<uint8_t>;
namespace lp = libpng_oracle;

constexpr int32_t PhotoWidth = 2000, PhotoHeight = 1500;

const TLinearBitmap& Image(bool Palette) {
  static const TLinearBitmap photo = [] {
    const TBytes px = PhotoBytes(PhotoWidth, PhotoHeight, 7);
    TLinearBitmap b(PhotoWidth, PhotoHeight, pf24bit);
    std::memcpy(b.Bits(), px.data(), px.size());
    return b;
  }();
  static const TLinearBitmap palette = [] {
    TLinearBitmap b(photo);
    b.ChangePixelFormat(pf8bit);  // the fixed 3-3-2 palette
    return b;
  }();
  return Palette ? palette : photo;
}

// The image as PNG rows (red, green, blue, or indices) and its PLTE entries.
TBytes Rows(const TLinearBitmap& B, TBytes& Palette) {
  TBytes rows(size_t(B.Size()));
  if (B.PixelFormat() == pf8bit) {
    std::memcpy(rows.data(), B.Bits(), rows.size());
    Palette.resize(PaletteSize);
    for (int i = 0; i < PaletteSize; i += 3) {
      Palette[size_t(i)] = B.Palette()[i + 2];
      Palette[size_t(i) + 1] = B.Palette()[i + 1];
      Palette[size_t(i) + 2] = B.Palette()[i];
    }
  } else {
    for (int32_t i = 0; i < B.Size(); i += 3) {
      rows[size_t(i)] = B.Bits()[i + 2];
      rows[size_t(i) + 1] = B.Bits()[i + 1];
      rows[size_t(i) + 2] = B.Bits()[i];
    }
  }
  return rows;
}

TBytes LibPNGEncode(const TLinearBitmap& B, const TBytes& RowData, const TBytes& Palette) {
  lp::TEncodeOptions o;
  o.Level = -1;
  const bool pal = B.PixelFormat() == pf8bit;
  return lp::Encode(RowData.data(), uint32_t(B.Width()), uint32_t(B.Height()), 8, pal ? 3 : 2, o, Palette);
}

void Report(benchmark::State& State, const TCompareTimes& T) {
  State.counters["ours_ms"] = T.Ours * 1e3;
  State.counters["libpng_ms"] = T.Reference * 1e3;
}

void BM_PNGDecode(benchmark::State& State) {
  const TLinearBitmap& image = Image(State.range(0) != 0);
  State.SetLabel(State.range(0) ? "8-bit palette 2000 x 1500" : "24-bit photo 2000 x 1500");
  TBytes palette;
  const TBytes file = LibPNGEncode(image, Rows(image, palette), palette);
  InitPNGLoader();
  TTestMemStream source(file);
  source.CanWrite = false;
  TLinearBitmap out;
  const TCompareTimes t = Compare(
      State, size_t(image.Size()),
      [&] {
        source.Position = 0;
        PNGLoader().LoadFromStream(source, "PNG", out);
      },
      [&] {
        uint32_t w, h;
        TBytes px;
        lp::Decode(file, false, w, h, px);
        benchmark::DoNotOptimize(px.data());
      },
      "libpng");
  Report(State, t);
}

void BM_PNGEncode(benchmark::State& State) {
  const TLinearBitmap& image = Image(State.range(0) != 0);
  State.SetLabel(State.range(0) ? "8-bit palette 2000 x 1500" : "24-bit photo 2000 x 1500");
  InitPNGLoader();
  PNGLoader().SetState({});
  size_t ours = 0, ref = 0;
  const TCompareTimes t = Compare(
      State, size_t(image.Size()),
      [&] {
        TTestMemStream sink;
        PNGLoader().SaveToStream(sink, "PNG", image);
        ours = sink.Data.size();
      },
      [&] {
        // The rows are laid out for libpng inside its timing, as our writer does for itself.
        TBytes palette;
        ref = LibPNGEncode(image, Rows(image, palette), palette).size();
      },
      "libpng");
  Report(State, t);
  State.counters["size_ratio"] = double(ours) / double(ref);
}

BENCHMARK(BM_PNGDecode)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PNGEncode)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
#endif
