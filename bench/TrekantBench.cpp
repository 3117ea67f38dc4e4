// Triangulation of 800 pairs: ours beside the step-by-step method (the tests' oracle), on
// the same pairs, with the same mesh checked once before timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "TrekantG.h"
#include "app/TrekantOracle.h"

namespace {

using TPairs = std::vector<TPointPair>;

// Adds a pair unless one of its markers is taken already (the mesh refuses duplicates).
struct TPairSet {
  TPairs Pairs;
  std::set<std::pair<int32_t, int32_t>> Used1, Used2;
  void Add(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    if (Used1.count({X1, Y1}) || Used2.count({X2, Y2})) return;
    Used1.insert({X1, Y1});
    Used2.insert({X2, Y2});
    Pairs.push_back({X1, Y1, X2, Y2});
  }
};

// Random markers on a 2000 x 2000 image; in image 2 each moved by up to 60 pixels, as a
// user drags them onto the second face.
TPairs RandomPairs() {
  std::mt19937 rng(1);
  std::uniform_int_distribution<int32_t> at(0, 1999), moved(-60, 60);
  TPairSet s;
  while (s.Pairs.size() < 800) {
    const int32_t x = at(rng), y = at(rng);
    s.Add(x, y, x + moved(rng), y + moved(rng));
  }
  return s.Pairs;
}

// Unrelated random markers in the two images: a mesh valid in both hardly exists.
TPairs IndependentPairs() {
  std::mt19937 rng(2);
  std::uniform_int_distribution<int32_t> at(0, 1999);
  TPairSet s;
  while (s.Pairs.size() < 800) s.Add(at(rng), at(rng), at(rng), at(rng));
  return s.Pairs;
}

TPairs GridPairs() {
  TPairSet s;
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 40; ++x) s.Add(x * 25, y * 25, x * 25 + (y % 3), y * 26);
  return s.Pairs;
}

// A face: an outline, dense clusters at the eyes, nose and mouth, a sparse fill and the
// image corners; image 2 is a larger face a little to the right, each marker slightly off.
TPairs FacePairs() {
  std::mt19937 rng(3);
  std::normal_distribution<double> spread(0, 1);
  std::uniform_int_distribution<int32_t> jitter(-4, 4);
  TPairSet s;
  auto add = [&](double X, double Y) {
    const int32_t x = int32_t(std::lround(X)), y = int32_t(std::lround(Y));
    s.Add(x, y, int32_t(std::lround(1.1 * X + 40)) + jitter(rng), int32_t(std::lround(1.05 * Y - 20)) + jitter(rng));
  };
  for (double c : {0.0, 1279.0})
    for (double r : {0.0, 1599.0}) add(c, r);
  for (int k = 0; k < 160; ++k) {
    const double a = 2 * M_PI * k / 160;
    add(640 + 420 * std::cos(a), 800 + 560 * std::sin(a));
  }
  struct TFeature { double X, Y, SX, SY; int Count; };
  const TFeature features[] = {{480, 650, 45, 20, 120}, {800, 650, 45, 20, 120}, {640, 840, 25, 60, 90},
                               {640, 1060, 90, 22, 140}};
  for (const TFeature& f : features)
    for (int k = 0; k < f.Count; ++k) add(f.X + f.SX * spread(rng), f.Y + f.SY * spread(rng));
  std::uniform_real_distribution<double> fillX(260, 1020), fillY(280, 1320);
  while (s.Pairs.size() < 800) add(fillX(rng), fillY(rng));
  return s.Pairs;
}

struct TCase {
  const char* Name;
  TPairs (*Make)();
};
const TCase Cases[] = {{"random", RandomPairs}, {"grid", GridPairs}, {"face", FacePairs},
                       {"independent", IndependentPairs}};

double Seconds(std::chrono::steady_clock::duration D) { return std::chrono::duration<double>(D).count(); }

// One row per pair set: our time per mesh, the reference's time for the same mesh (run once,
// it takes seconds) and the ratio.
void BM_Triangulate(benchmark::State& State, const TCase& Case) {
  const TPairs pairs = Case.Make();
  const int32_t n = int32_t(pairs.size());
  std::vector<TTriangleIndices> ours(MaxTriangles), reference(MaxTriangles);
  int32_t ourCount = 0, referenceCount = 0;
  const auto start = std::chrono::steady_clock::now();
  const int32_t referenceResult = OracleTriangulate(pairs.data(), n, reference.data(), referenceCount);
  const double referenceSeconds = Seconds(std::chrono::steady_clock::now() - start);
  const int32_t ourResult = Triangulate(pairs.data(), n, ours.data(), ourCount);
  if (ourResult != referenceResult || ourCount != referenceCount ||
      !std::equal(ours.begin(), ours.begin() + ourCount, reference.begin())) {
    State.SkipWithError("the mesh differs from the reference");
    return;
  }
  const auto loop = std::chrono::steady_clock::now();
  for (auto _ : State) benchmark::DoNotOptimize(Triangulate(pairs.data(), n, ours.data(), ourCount));
  const double ourSeconds = Seconds(std::chrono::steady_clock::now() - loop) / double(State.iterations());
  State.counters["triangles"] = ourCount;
  State.counters["ref_ms"] = referenceSeconds * 1e3;
  State.counters["ours_ms"] = ourSeconds * 1e3;
  State.counters["x_faster"] = referenceSeconds / ourSeconds;
}

const bool Registered = [] {
  for (const TCase& c : Cases)
    benchmark::RegisterBenchmark((std::string("Triangulate800/") + c.Name).c_str(), BM_Triangulate, c)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5);
  return true;
}();

}  // namespace
