// Morph frames of 1920 x 1080 and 3840 x 2160 over a mesh of 800 pairs: ours (one thread
// and row bands on several) beside the step-by-step renderer (the tests' oracle), on the
// same frames, with the same pixels checked before timing. Figures: ns per output pixel.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "FrameRenderer.h"
#include "TrekantG.h"
#include "app/RenderOracle.h"

namespace {

// A photo-like image: smooth shading, edges and a little noise.
TOracleImage Photo(int32_t W, int32_t H, uint32_t Seed) {
  std::mt19937 rng(Seed);
  TOracleImage image{W, H, 3, std::vector<uint8_t>(size_t(W) * H * 3 + 1), {}};
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      uint8_t* p = &image.Pixels[(size_t(y) * W + x) * 3];
      const double u = double(x) / W, v = double(y) / H;
      const double shade = 0.5 + 0.5 * std::sin(9 * u + 5 * v + Seed);
      p[0] = uint8_t(std::clamp(200 * shade + 30 * u + rng() % 9, 0.0, 255.0));
      p[1] = uint8_t(std::clamp(160 * v + 60 * shade + rng() % 9, 0.0, 255.0));
      p[2] = uint8_t(((x / 97 + y / 61) % 2 ? 180 : 90) + rng() % 9);
    }
  return image;
}

struct TScene {
  int32_t Width, Height;
  TOracleImage Image1, Image2;
  TAnimationDef Anim;
  TFrameGeometry Geometry;
  std::vector<uint8_t> RenderBits, FrameBits;
  TPixelView Render, Frame;

  TScene(int32_t W, int32_t H, bool Antialiasing) : Width(W), Height(H), Image1(Photo(W, H, 1)), Image2(Photo(W, H, 2)) {
    InitAnimation(Anim);
    Anim.Antialiasing = Antialiasing;
    const int32_t corners[4][2] = {{0, 0}, {W - 1, 0}, {0, H - 1}, {W - 1, H - 1}};
    for (auto& c : corners) AddPoint(Anim, c[0], c[1]);
    // A jittered grid of markers, moved by a few percent in image 2.
    std::mt19937 rng(7);
    const int32_t cols = 34, rows = 23;
    for (int32_t r = 0; r < rows && Anim.PointCount < MaxPoints; ++r)
      for (int32_t c = 0; c < cols && Anim.PointCount < MaxPoints; ++c) {
        const int32_t x = (2 * c + 1) * W / (2 * cols) + int32_t(rng() % 9) - 4;
        const int32_t y = (2 * r + 1) * H / (2 * rows) + int32_t(rng() % 9) - 4;
        const int32_t k = AddPoint(Anim, x, y);
        SetPoint(Anim, k, 2, std::clamp(x + W / 60 * (int32_t(rng() % 3) - 1), 1, W - 2),
                 std::clamp(y + H / 60 * (int32_t(rng() % 3) - 1), 1, H - 2));
      }
    Triangulate(Anim.Points.get(), Anim.PointCount, Anim.Triangles.get(), Anim.TriangleCount);
    Geometry = ComputeFrameGeometry(Anim, {W, H}, {W, H}, false);
    const int32_t renderStride = (Geometry.RenderWidth * 3 + 3) & ~3, frameStride = (W * 3 + 3) & ~3;
    RenderBits.assign(size_t(renderStride) * Geometry.RenderHeight, 0);
    Render = {RenderBits.data(), Geometry.RenderWidth, Geometry.RenderHeight, renderStride};
    if (Antialiasing) {
      FrameBits.assign(size_t(frameStride) * H, 0);
      Frame = {FrameBits.data(), W, H, frameStride};
    } else {
      Frame = Render;
    }
  }
  ~TScene() { FreeAnimation(Anim); }
  TSourceImage Source(const TOracleImage& I) const { return {I.Pixels.data(), I.Width, I.Height, I.Width * 3, 3, nullptr}; }
  std::vector<TTriangleIndices> Triangles() const {
    return {Anim.Triangles.get(), Anim.Triangles.get() + Anim.TriangleCount};
  }
};

double Seconds(std::chrono::steady_clock::duration D) { return std::chrono::duration<double>(D).count(); }

void BM_RenderFrame(benchmark::State& State, int32_t W, int32_t H, bool Antialiasing, int32_t Threads) {
  TScene scene(W, H, Antialiasing);
  const TSourceImage i1 = scene.Source(scene.Image1), i2 = scene.Source(scene.Image2);
  TFrameRenderer renderer(scene.Geometry, scene.Anim.Triangles.get(), scene.Anim.TriangleCount, i1, i2, scene.Render,
                          scene.Frame, 0xF0F0F0, Threads);
  const int32_t probe = 9;  // a frame between the end copies
  // The reference draws the same frame once; the pixels must agree.
  TOracleRenderer oracle(scene.Geometry, scene.Triangles(), scene.Image1, scene.Image2, 0xF0F0F0);
  auto start = std::chrono::steady_clock::now();
  oracle.Paint(probe);
  const double referenceSeconds = Seconds(std::chrono::steady_clock::now() - start);
  renderer.Update(probe);
  const TOracleBitmap& want = oracle.Frame();
  for (int32_t y = 0; y < H; ++y)
    if (std::memcmp(scene.Frame.Row(y), &want.Bgr[size_t(y) * W * 3], size_t(W) * 3) != 0) {
      State.SkipWithError("the frame differs from the reference");
      return;
    }
  int32_t f = probe;
  start = std::chrono::steady_clock::now();
  for (auto _ : State) {
    f = f % (scene.Geometry.LastFrame - 1) + 1;  // 1 .. LastFrame - 1: rendered, not copied
    renderer.Update(f);
  }
  const double ourSeconds = Seconds(std::chrono::steady_clock::now() - start) / double(State.iterations());
  const double pixels = double(W) * H;
  State.counters["triangles"] = scene.Anim.TriangleCount;
  State.counters["ns_per_px"] = ourSeconds * 1e9 / pixels;
  State.counters["ref_ns_per_px"] = referenceSeconds * 1e9 / pixels;
  State.counters["x_faster"] = referenceSeconds / ourSeconds;
}

const bool Registered = [] {
  const int32_t cores = int32_t(std::max(1u, std::thread::hardware_concurrency()));
  struct TSize { int32_t W, H; const char* Name; };
  for (const TSize& s : {TSize{1920, 1080, "1080p"}, TSize{3840, 2160, "2160p"}})
    for (bool aa : {false, true})
      for (int32_t threads : {1, cores}) {
        const std::string name = std::string("RenderFrame/") + s.Name + (aa ? "/antialiased" : "/plain") + "/threads:" +
                                 std::to_string(threads);
        benchmark::RegisterBenchmark(name.c_str(), BM_RenderFrame, s.W, s.H, aa, threads)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
      }
  return true;
}();

}  // namespace
