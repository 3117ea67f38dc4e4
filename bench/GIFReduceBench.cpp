// Colour reduction of a 24-bit 2000 x 1500 photograph to 256 colours, on one thread: the
// octree palette, the Floyd-Steinberg mapping onto it, and the whole reduction beside
// ImageMagick's "convert -colors 256 -dither FloydSteinberg" (one thread) in the same run.
// ImageMagick runs as a program, so its time is that command's minus a plain conversion of
// the same files (its start, reading and writing); medians over the iterations. Both
// outputs' mean error (per channel, against the original) is printed beside the times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../tests/TestData.h"
#include "GIFReduce.h"

namespace {

constexpr int32_t W = 2000, H = 1500;
using TClock = std::chrono::steady_clock;

TGIFBitmap Photo() {
  static const std::vector<uint8_t> px = PhotoBytes(W, H, 7);
  TGIFBitmap b;
  b.Allocate(W, H, 24);
  for (int32_t y = 0; y < H; ++y) std::copy_n(px.data() + size_t(y) * W * 3, W * 3, b.Row(y));
  return b;
}

double Seconds(TClock::time_point From) { return std::chrono::duration<double>(TClock::now() - From).count(); }

double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  return V.empty() ? 0 : V[V.size() / 2];
}

// Mean absolute difference per channel between the original (blue, green, red rows) and
// Red, green, blue triples.
double MeanError(const TGIFBitmap& Original, const std::vector<uint8_t>& RGB) {
  double sum = 0;
  for (int32_t y = 0; y < H; ++y) {
    const uint8_t* o = Original.Row(y);
    const uint8_t* r = RGB.data() + size_t(y) * W * 3;
    for (int32_t x = 0; x < W; ++x, o += 3, r += 3) sum += std::abs(o[2] - r[0]) + std::abs(o[1] - r[1]) + std::abs(o[0] - r[2]);
  }
  return sum / (3.0 * W * H);
}

std::vector<uint8_t> ReducedRGB(const TGIFBitmap& R) {
  std::vector<uint8_t> out;
  out.reserve(size_t(W) * H * 3);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      const TGIFColor c = R.Palette[R.Row(y)[x]];
      out.insert(out.end(), {c.Red, c.Green, c.Blue});
    }
  return out;
}

void WritePPM(const std::string& Name, const TGIFBitmap& B) {
  std::ofstream f(Name, std::ios::binary);
  f << "P6\n" << W << " " << H << "\n255\n";
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      const uint8_t* p = B.Row(y) + 3 * x;
      const char rgb[3] = {char(p[2]), char(p[1]), char(p[0])};
      f.write(rgb, 3);
    }
}

// The pixels of a binary PPM of W x H written by ImageMagick; empty when it is not that.
std::vector<uint8_t> ReadPPM(const std::string& Name) {
  std::ifstream f(Name, std::ios::binary);
  std::string magic;
  int w = 0, h = 0, max = 0;
  f >> magic >> w >> h >> max;
  f.get();
  if (magic != "P6" || w != W || h != H || max != 255) return {};
  std::vector<uint8_t> px(size_t(W) * H * 3);
  f.read(reinterpret_cast<char*>(px.data()), std::streamsize(px.size()));
  return f ? px : std::vector<uint8_t>{};
}

void BM_OctreePalette(benchmark::State& State) {
  const TGIFBitmap photo = Photo();
  for (auto _ : State) benchmark::DoNotOptimize(BuildOctreePalette(photo, 256, 8));
}

void BM_FloydSteinbergMapping(benchmark::State& State) {
  TGIFBitmap photo = Photo();
  const TGIFPalette palette = BuildOctreePalette(photo, 256, 8);
  for (auto _ : State) benchmark::DoNotOptimize(ReduceColors(photo, rmPalette, dmFloydSteinberg, 8, &palette));
}

void BM_ReduceColorsBesideImageMagick(benchmark::State& State) {
  TGIFBitmap photo = Photo();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "glim_reduce_bench";
  std::filesystem::create_directories(dir);
  const std::string in = (dir / "in.ppm").string(), plain = (dir / "plain.ppm").string(),
                    out = (dir / "out.ppm").string();
  WritePPM(in, photo);
  const std::string magick = "MAGICK_THREAD_LIMIT=1 convert " + in;
  std::vector<double> ours, theirs;
  TGIFBitmap result;
  for (auto _ : State) {
    const auto t0 = TClock::now();
    result = ReduceColors(photo, rmQuantize, dmFloydSteinberg, 8, nullptr);
    const double o = Seconds(t0);
    State.SetIterationTime(o);
    ours.push_back(o);
    auto t1 = TClock::now();
    const int rc1 = std::system((magick + " " + plain).c_str());
    const double base = Seconds(t1);
    t1 = TClock::now();
    const int rc2 = std::system((magick + " -dither FloydSteinberg -colors 256 " + out).c_str());
    const double full = Seconds(t1);
    if (rc1 != 0 || rc2 != 0) {
      State.SkipWithError("ImageMagick's convert did not run");
      break;
    }
    theirs.push_back(std::max(0.0, full - base));
  }
  const std::vector<uint8_t> magickPixels = ReadPPM(out);
  State.counters["ours_ms"] = 1000 * Median(ours);
  State.counters["magick_ms"] = 1000 * Median(theirs);
  State.counters["speed_ratio"] = Median(theirs) / std::max(1e-9, Median(ours));
  State.counters["ours_error"] = MeanError(photo, ReducedRGB(result));
  if (!magickPixels.empty()) State.counters["magick_error"] = MeanError(photo, magickPixels);
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_OctreePalette)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloydSteinbergMapping)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReduceColorsBesideImageMagick)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
