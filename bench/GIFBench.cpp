// GIF decode and encode beside giflib: one large 8-bit frame (a photograph reduced to the
// 3-3-2 palette, 2000 x 1500) and a 60-frame animation of 320 x 240. Decode: both read the
// same file, written by giflib; giflib through DGifSlurp. Encode: giflib's EGifPutLine from
// the same indexes. The counters give both rates and the ratio (giflib / ours time).
#include <benchmark/benchmark.h>
#if GLIM_HAVE_GIF
#include <cstring>

#include "../tests/TestData.h"
#include "../tests/formats/GIFTestUtil.h"
#include "../tests/formats/LibGIFOracle.h"
#include "BenchCompare.h"
#include "LinarBitmap.h"

namespace {

namespace lg = libgif_oracle;
using giftest::TBytes;

constexpr int32_t PhotoWidth = 2000, PhotoHeight = 1500;

// The photograph as 8-bit indexes with its palette.
const TLinearBitmap& Photo() {
  static const TLinearBitmap photo = [] {
    const TBytes px = PhotoBytes(PhotoWidth, PhotoHeight, 7);
    TLinearBitmap b(PhotoWidth, PhotoHeight, pf24bit);
    std::memcpy(b.Bits(), px.data(), px.size());
    b.ChangePixelFormat(pf8bit);
    return b;
  }();
  return photo;
}

// Frames cut from the photograph along a diagonal: many frames of real image content.
lg::TFile Scene(bool Animation) {
  const TLinearBitmap& p = Photo();
  lg::TFile f;
  for (int i = 0; i < PaletteSize; i += 3) f.GlobalMap.push_back({p.Palette()[i + 2], p.Palette()[i + 1], p.Palette()[i]});
  const int w = Animation ? 320 : PhotoWidth, h = Animation ? 240 : PhotoHeight;
  f.Width = w;
  f.Height = h;
  for (int k = 0; k < (Animation ? 60 : 1); ++k) {
    lg::TFrame fr;
    fr.Width = w;
    fr.Height = h;
    fr.LocalMap = f.GlobalMap;
    for (int y = 0; y < h; ++y) {
      const uint8_t* row = p.Bits() + size_t(y + 10 * k) * size_t(p.BytesPerLine()) + 20 * k;
      fr.Pixels.insert(fr.Pixels.end(), row, row + w);
    }
    f.Frames.push_back(std::move(fr));
  }
  f.GlobalMap.clear();  // every frame has its own table, as the animated export writes
  return f;
}

size_t PixelCount(const lg::TFile& F) {
  size_t n = 0;
  for (const auto& fr : F.Frames) n += fr.Pixels.size();
  return n;
}

void BM_GIFDecode(benchmark::State& State) {
  const bool animation = State.range(0) != 0;
  State.SetLabel(animation ? "60 frames 320 x 240" : "8-bit photo 2000 x 1500");
  const lg::TFile scene = Scene(animation);
  const TBytes file = lg::Encode(scene);
  Compare(
      State, PixelCount(scene),
      [&] {
        TGIFImage image;
        giftest::LoadGIF(file, image);
        benchmark::DoNotOptimize(image.Images.Count());
      },
      [&] {
        lg::TFile out;
        lg::Decode(file, out);
        benchmark::DoNotOptimize(out.Frames.size());
      },
      "giflib");
}

void BM_GIFEncode(benchmark::State& State) {
  const bool animation = State.range(0) != 0;
  State.SetLabel(animation ? "60 frames 320 x 240" : "8-bit photo 2000 x 1500");
  const lg::TFile scene = Scene(animation);
  TGIFImage image;
  for (const lg::TFrame& fr : scene.Frames) {
    TGIFSubImage& f = giftest::AddFrame(image, fr.Width, fr.Height, 0, fr.Pixels);
    std::vector<TGIFColor> map;
    for (const auto& c : fr.LocalMap) map.push_back({c.R, c.G, c.B});
    f.ColorMap.ImportColorTable(map.data(), int32_t(map.size()));
  }
  size_t ours = 0, ref = 0;
  Compare(
      State, PixelCount(scene), [&] { ours = giftest::SaveGIF(image).size(); },
      [&] { ref = lg::Encode(scene).size(); }, "giflib");
  State.counters["size_ratio"] = double(ours) / double(ref);
}

BENCHMARK(BM_GIFDecode)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GIFEncode)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
#endif
