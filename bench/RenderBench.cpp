// Morph frames of 1920 x 1080 and 3840 x 2160 over a mesh of 800 pairs: ours on 1, 4 and 15
// threads, interleaved frame by frame with a literal single-threaded renderer of the same
// steps (floating-point blend rounded per channel), after checking our pixels against the
// tests' oracle. Figures: medians in ns per output pixel, their ratio, and the machine's
// copy bandwidth on as many threads, measured in the same run, with the floor it implies
// for reading two 24-bit images and writing one frame.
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
#include "JPEGLoader.h"
#include "MemStream.h"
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

  TScene(int32_t W, int32_t H, bool Antialiasing, int32_t Frames = 25)
      : Width(W), Height(H), Image1(Photo(W, H, 1)), Image2(Photo(W, H, 2)) {
    InitAnimation(Anim);
    Anim.Antialiasing = Antialiasing;
    Anim.Frames = Frames;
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

double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  return V.empty() ? 0 : V.size() % 2 ? V[V.size() / 2] : (V[V.size() / 2 - 1] + V[V.size() / 2]) / 2;
}

// The frame renderer's steps taken literally on one thread: every triangle row by row
// between its edges, the sampling coordinates interpolated along each span, the nearest
// source pixels read and every channel mixed in floating point and rounded; with
// antialiasing the render bitmap is then averaged down.
class TLiteralRenderer {
public:
  explicit TLiteralRenderer(const TScene& Scene)
      : s_(Scene), render_(size_t(Scene.Geometry.RenderWidth) * Scene.Geometry.RenderHeight * 3),
        frame_(size_t(Scene.Width) * Scene.Height * 3) {}

  void Paint(int32_t Frame) {
    const TFrameGeometry& g = s_.Geometry;
    const TFrameMarker* m = g.Markers(Frame);
    const double l = g.LastFrame, f = Frame;
    for (int32_t t = 0; t < s_.Anim.TriangleCount; ++t) {
      const int32_t* k = s_.Anim.Triangles[t].Corner;
      TFrameMarker c[3] = {m[k[0] - 1], m[k[1] - 1], m[k[2] - 1]};
      std::sort(c, c + 3, [](const TFrameMarker& A, const TFrameMarker& B) { return A.Y < B.Y; });
      const TPointPair p[3] = {g.SourcePairs[c[0].Source], g.SourcePairs[c[1].Source], g.SourcePairs[c[2].Source]};
      for (int32_t y = std::max(c[0].Y, 0); y <= c[2].Y && y < g.RenderHeight; ++y) {
        // The long edge 0-2 and the short one, 0-1 down to corner 1's row, then 1-2.
        const double tl = c[2].Y == c[0].Y ? 0 : double(y - c[0].Y) / (c[2].Y - c[0].Y);
        const bool upper = y <= c[1].Y;
        const int32_t s0 = upper ? 0 : 1, s1 = upper ? 1 : 2;
        const double ts = c[s1].Y == c[s0].Y ? 1 : double(y - c[s0].Y) / (c[s1].Y - c[s0].Y);
        double xa = c[0].X + tl * (c[2].X - c[0].X), xb = c[s0].X + ts * (c[s1].X - c[s0].X);
        double a[4], b[4];
        Lerp(p[0], p[2], tl, a);
        Lerp(p[s0], p[s1], ts, b);
        if (xa > xb) {
          std::swap(xa, xb);
          std::swap(a, b);
        }
        const int32_t x0 = int32_t(std::nearbyint(xa)), x1 = int32_t(std::nearbyint(xb));
        for (int32_t x = std::max(x0, 0); x <= x1 && x < g.RenderWidth; ++x) {
          const double u = x1 > x0 ? double(x - x0) / (x1 - x0) : 0;
          const uint8_t* q1 = Pixel(s_.Image1, a[0] + u * (b[0] - a[0]), a[1] + u * (b[1] - a[1]));
          const uint8_t* q2 = Pixel(s_.Image2, a[2] + u * (b[2] - a[2]), a[3] + u * (b[3] - a[3]));
          uint8_t* out = &render_[(size_t(y) * g.RenderWidth + x) * 3];
          for (int ch = 0; ch < 3; ++ch) out[ch] = uint8_t(std::nearbyint((q2[ch] * (l - f) + q1[ch] * f) / l));
        }
      }
    }
    if (!g.Antialiasing) return;
    const int32_t rw = g.RenderWidth;
    for (int32_t y = 0; y < s_.Height; ++y)
      for (int32_t x = 0; x < s_.Width; ++x)
        for (int ch = 0; ch < 3; ++ch) {
          const uint8_t* r0 = &render_[(size_t(2 * y) * rw + 2 * x) * 3 + ch];
          const uint8_t* r1 = r0 + size_t(rw) * 3;
          frame_[(size_t(y) * s_.Width + x) * 3 + ch] = uint8_t((r0[0] + r0[3] + r1[0] + r1[3] + 2) >> 2);
        }
  }

private:
  static void Lerp(const TPointPair& P, const TPointPair& Q, double T, double* Out) {
    Out[0] = P.X1 + T * (Q.X1 - P.X1);
    Out[1] = P.Y1 + T * (Q.Y1 - P.Y1);
    Out[2] = P.X2 + T * (Q.X2 - P.X2);
    Out[3] = P.Y2 + T * (Q.Y2 - P.Y2);
  }
  static const uint8_t* Pixel(const TOracleImage& I, double X, double Y) {
    const int32_t x = std::clamp(int32_t(std::nearbyint(X)), 0, I.Width - 1);
    const int32_t y = std::clamp(int32_t(std::nearbyint(Y)), 0, I.Height - 1);
    return &I.Pixels[(size_t(y) * I.Width + x) * 3];
  }

  const TScene& s_;
  std::vector<uint8_t> render_, frame_;
};

// Copy bandwidth on Threads threads (bytes read plus bytes written per second): the median
// of five copies of 64 MB, well beyond the caches, split among the threads.
double CopyBandwidth(int32_t Threads) {
  const size_t size = size_t(64) << 20;
  std::vector<uint8_t> from(size, 1), to(size, 0);
  std::vector<double> times;
  for (int run = 0; run < 5; ++run) {
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int32_t k = 1; k < Threads; ++k)
      threads.emplace_back([&, k] {
        const size_t a = size * k / Threads, b = size * (k + 1) / Threads;
        std::memcpy(to.data() + a, from.data() + a, b - a);
      });
    std::memcpy(to.data(), from.data(), size / Threads);
    for (std::thread& t : threads) t.join();
    times.push_back(Seconds(std::chrono::steady_clock::now() - t0));
  }
  benchmark::DoNotOptimize(to.data());
  return 2.0 * double(size) / Median(times);
}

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
  const double bandwidth = CopyBandwidth(Threads);
  TLiteralRenderer literal(scene);
  std::vector<double> ours, reference;
  int32_t f = probe;
  for (auto _ : State) {
    f = f % (scene.Geometry.LastFrame - 1) + 1;  // 1 .. LastFrame - 1: rendered, not copied
    const auto t0 = std::chrono::steady_clock::now();
    renderer.Update(f);
    const auto t1 = std::chrono::steady_clock::now();
    literal.Paint(f);
    const auto t2 = std::chrono::steady_clock::now();
    ours.push_back(Seconds(t1 - t0));
    reference.push_back(Seconds(t2 - t1));
    State.SetIterationTime(ours.back());
  }
  const double pixels = double(W) * H, our = Median(ours), ref = Median(reference);
  State.counters["triangles"] = scene.Anim.TriangleCount;
  State.counters["ns_per_px"] = our * 1e9 / pixels;
  State.counters["literal_ns_per_px"] = ref * 1e9 / pixels;
  State.counters["x_faster"] = ref / our;
  State.counters["oracle_ns_per_px"] = referenceSeconds * 1e9 / pixels;
  State.counters["copy_GB/s"] = bandwidth / 1e9;
  State.counters["floor_ns_per_px"] = 9.0 / bandwidth * 1e9;  // two 24-bit images read, one frame written
}

// A Motion-JPEG export of 100 frames at 1080p as the program makes it: each frame rendered,
// then encoded as one baseline JPEG at the compressor's default quality (75). Beside it,
// measured in the same run: rendering the 100 frames alone, and encoding 100 frames alone.
// Figures: frames per second.
void BM_ExportMJPEG(benchmark::State& State, int32_t Threads) {
#ifdef GLIM_HAVE_JPEG
  constexpr int32_t Frames = 100, Quality = 75;
  TScene scene(1920, 1080, false, Frames);
  const TSourceImage i1 = scene.Source(scene.Image1), i2 = scene.Source(scene.Image2);
  TFrameRenderer renderer(scene.Geometry, scene.Anim.Triangles.get(), scene.Anim.TriangleCount, i1, i2, scene.Render,
                          scene.Frame, 0xF0F0F0, Threads);
  TMemStream out;
  auto encode = [&] {
    out.SetPosition(0);
    EncodeJPEG(out, scene.Width, scene.Height, false, Quality, [&](int32_t Y) { return scene.Frame.Row(Y); });
  };
  std::vector<double> exports, renders, encodes;
  for (auto _ : State) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int32_t f = 0; f < Frames; ++f) {
      renderer.Update(f);
      encode();
    }
    const auto t1 = std::chrono::steady_clock::now();
    for (int32_t f = Frames - 1; f >= 0; --f) renderer.Update(f);  // every frame drawn again
    const auto t2 = std::chrono::steady_clock::now();
    for (int32_t f = 0; f < Frames; ++f) encode();
    const auto t3 = std::chrono::steady_clock::now();
    exports.push_back(Seconds(t1 - t0));
    renders.push_back(Seconds(t2 - t1));
    encodes.push_back(Seconds(t3 - t2));
    State.SetIterationTime(exports.back());
  }
  State.counters["export_fps"] = Frames / Median(exports);
  State.counters["render_fps"] = Frames / Median(renders);
  State.counters["encode_fps"] = Frames / Median(encodes);
#else
  State.SkipWithError("built without libjpeg");
  (void)Threads;
#endif
}

const bool Registered = [] {
  struct TSize { int32_t W, H; const char* Name; };
  for (const TSize& s : {TSize{1920, 1080, "1080p"}, TSize{3840, 2160, "2160p"}})
    for (bool aa : {false, true})
      for (int32_t threads : {1, 4, 15}) {
        const std::string name = std::string("RenderFrame/") + s.Name + (aa ? "/antialiased" : "/plain") + "/threads:" +
                                 std::to_string(threads);
        benchmark::RegisterBenchmark(name.c_str(), BM_RenderFrame, s.W, s.H, aa, threads)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(20);  // 20 frames of each, interleaved: the literal one sets the pace
      }
  for (int32_t threads : {1, 15})
    benchmark::RegisterBenchmark(("ExportMJPEG/1080p/100 frames/threads:" + std::to_string(threads)).c_str(),
                                 BM_ExportMJPEG, threads)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(3);
  return true;
}();

}  // namespace
