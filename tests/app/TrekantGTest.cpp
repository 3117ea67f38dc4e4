#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "TrekantG.h"
#include "TrekantOracle.h"

namespace {

using TPairs = std::vector<TPointPair>;
using TTriangles = std::vector<TTriangleIndices>;

struct TMesh {
  int32_t Result;
  int32_t Count;
  TTriangles Triangles;  // the first Count entries
};

const int32_t Untouched = -77;

template <typename F>
TMesh Run(F Triangulator, const TPairs& Pairs) {
  std::vector<TTriangleIndices> tri(MaxTriangles, TTriangleIndices{{-1, -1, -1}});
  int32_t count = Untouched;
  const int32_t result = Triangulator(Pairs.data(), int32_t(Pairs.size()), tri.data(), count);
  tri.resize(std::max(count, 0));
  return {result, count, tri};
}

TMesh Fast(const TPairs& Pairs) { return Run(Triangulate, Pairs); }
TMesh Oracle(const TPairs& Pairs, int32_t* EdgeCount = nullptr) {
  return Run([EdgeCount](const TPointPair* P, int32_t N, TTriangleIndices* T, int32_t& C) {
    return OracleTriangulate(P, N, T, C, EdgeCount);
  }, Pairs);
}

// Pairs at the same place in both images.
TPairs Same(std::initializer_list<std::pair<int32_t, int32_t>> Points) {
  TPairs pairs;
  for (auto [x, y] : Points) pairs.push_back({x, y, x, y});
  return pairs;
}

TPairs Shifted(TPairs Pairs, int32_t DX, int32_t DY) {
  for (TPointPair& p : Pairs) p = {p.X1 + DX, p.Y1 + DY, p.X2 + DX, p.Y2 + DY};
  return Pairs;
}

void ExpectSame(const TMesh& Got, const TMesh& Want, const std::string& What) {
  EXPECT_EQ(Got.Result, Want.Result) << What;
  EXPECT_EQ(Got.Count, Want.Count) << What;
  EXPECT_TRUE(Got.Triangles == Want.Triangles) << What;
}

TEST(Triangulate, CasesOfTheMethod) {
  struct Case {
    const char* what;
    TPairs pairs;
    int32_t result;
    int32_t count;
    TTriangles triangles;
  };
  const Case cases[] = {
      {"one triangle", Same({{0, 0}, {10, 0}, {0, 20}}), 0, 1, {{{1, 2, 3}}}},
      {"inner point rejects the outer triangle", Same({{0, 0}, {100, 0}, {0, 100}, {30, 30}}), 0, 3,
       {{{1, 4, 2}}, {{1, 4, 3}}, {{2, 4, 3}}}},
      {"corners listed in another order", Same({{0, 100}, {0, 0}, {100, 0}, {30, 30}}), 0, 3,
       {{{2, 4, 1}}, {{2, 4, 3}}, {{1, 4, 3}}}},
      {"square around its centre", Same({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {50, 50}}), 0, 4,
       {{{1, 5, 2}}, {{1, 5, 4}}, {{2, 5, 3}}, {{3, 5, 4}}}},
      {"the same square far out",
       Same({{10000, 10000}, {13000, 10000}, {13000, 13000}, {10000, 13000}, {11500, 11500}}), 0, 4,
       {{{1, 5, 2}}, {{1, 5, 4}}, {{2, 5, 3}}, {{3, 5, 4}}}},
      {"three on one line", Same({{0, 0}, {10, 0}, {20, 0}}), 0, 1, {{{1, 2, 3}}}},
      {"four on one line", Same({{0, 0}, {10, 0}, {20, 0}, {30, 0}}), 1, 0, {}},
      {"every edge too long", Same({{0, 0}, {40000, 0}, {0, 40000}}), 1, 0, {}},
      // The long side costs 4 * 23167^2 and 4 * 23168^2, just below and above the limit.
      {"just short enough", Same({{0, 0}, {23167, 0}, {0, 23167}}), 0, 1, {{{1, 2, 3}}}},
      {"just too long", Same({{0, 0}, {23168, 0}, {0, 23168}}), 1, 0, {}},
      {"two pairs", Same({{0, 0}, {10, 0}}), 1, Untouched, {}},
      {"same place in image 2 only", {{0, 0, 5, 5}, {10, 0, 9, 9}, {20, 5, 9, 9}, {5, 5, 0, 0}}, 2, Untouched, {}},
      {"same place in image 1 first met", {{0, 0, 5, 5}, {10, 0, 1, 1}, {0, 0, 9, 9}, {3, 3, 1, 1}}, 1, Untouched, {}},
      // Pair 3 lies in triangle (1, 4, 2) in image 2, so that one is refused, and the edge from
      // pair 4 to pair 3 crosses (1, 2) in image 1: pair 4 is left out.
      {"a pair the mesh cannot take", {{100, 0, 100, 0}, {0, 100, 0, 100}, {300, 300, 20, 20}, {0, 0, 0, 0}},
       4, 1, {{{1, 2, 3}}}},
  };
  for (const Case& c : cases) {
    const TMesh got = Fast(c.pairs);
    EXPECT_EQ(got.Result, c.result) << c.what;
    EXPECT_EQ(got.Count, c.count) << c.what;
    if (c.count != Untouched) {
      EXPECT_TRUE(got.Triangles == c.triangles) << c.what;
    }
    ExpectSame(got, Oracle(c.pairs), c.what);
  }
  TPairs tooMany(MaxPoints + 1);
  for (int32_t k = 0; k <= MaxPoints; ++k) tooMany[k] = {k, k * k % 997, k, k};
  EXPECT_EQ(Fast(tooMany).Result, 1);
  EXPECT_EQ(Fast(tooMany).Count, Untouched);
}

TEST(Triangulate, BlockedPairKeepsTheTrianglesFound) {
  TPairs pairs = Same({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {50, 50}});
  // Far out in image 2: every edge to it crosses the mesh there.
  pairs.insert(pairs.begin() + 2, {60, -50, 50, 5000});
  const TMesh got = Fast(pairs);
  EXPECT_EQ(got.Result, 3);
  EXPECT_GT(got.Count, 0);
  ExpectSame(got, Oracle(pairs), "blocked");
}

TEST(Triangulate, FullGridOf800PairsMeshesCompletely) {
  // 40 x 20 pairs need 2281 edges: more than a fixed list of 2000 would take.
  TPairs pairs;
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 40; ++x) pairs.push_back({x * 25, y * 25, x * 25 + (y % 3), y * 26});
  const TMesh got = Fast(pairs);
  EXPECT_EQ(got.Result, 0);
  EXPECT_EQ(got.Count, 39 * 19 * 2);
}

TEST(Triangulate, ExtremeCoordinatesNeitherOverflowNorChangeTheMesh) {
  constexpr int32_t Max = 2147483647, Min = -2147483647 - 1;
  const TPairs square = Same({{0, 0}, {3000, 0}, {3000, 3000}, {0, 3000}, {1500, 1500}, {700, 2100}});
  const TMesh want = Fast(square);
  ASSERT_EQ(want.Result, 0);
  // Translation keeps the truncated crossings while the signs of the coordinates stay.
  ExpectSame(Fast(Shifted(square, Max - 3000, Max - 3000)), want, "top right corner");
  ExpectSame(Fast(Shifted(Shifted(square, -3000, -3000), Min + 3000, Min + 3000)),
             Fast(Shifted(square, -3000, -3000)), "bottom left corner");
  // A pair at the far end of the range in both images joins nothing (its squared distances
  // do not fit in 64 bits) and is the one left out; the rest is meshed as before.
  TPairs withFar = square;
  withFar.push_back({Max, Min, Min, Max});
  const TMesh far = Fast(withFar);
  EXPECT_EQ(far.Result, 7);
  EXPECT_EQ(far.Count, want.Count);
  EXPECT_TRUE(far.Triangles == want.Triangles);
}

// Pair sets of many shapes, compared with the step-by-step oracle.
class TRandomSets {
public:
  explicit TRandomSets(uint32_t Seed) : rng_(Seed) {}

  int32_t Uniform(int32_t Lo, int32_t Hi) { return std::uniform_int_distribution<int32_t>(Lo, Hi)(rng_); }

  // Independent markers in both images within [0, Range).
  TPairs Random(int32_t N, int32_t Range) {
    TPairs p(N);
    for (TPointPair& q : p) q = {Uniform(0, Range - 1), Uniform(0, Range - 1), Uniform(0, Range - 1), Uniform(0, Range - 1)};
    return p;
  }
  // Image 2 a slightly moved copy of image 1, as real marker sets are.
  TPairs Jittered(int32_t N, int32_t Range, int32_t Jitter) {
    TPairs p(N);
    for (TPointPair& q : p) {
      q.X1 = Uniform(0, Range - 1), q.Y1 = Uniform(0, Range - 1);
      q.X2 = q.X1 + Uniform(-Jitter, Jitter), q.Y2 = q.Y1 + Uniform(-Jitter, Jitter);
    }
    return p;
  }
  // Markers along the four borders of a W x H image, each moved along its border in image 2
  // (so the border markers are collinear in both images), and Inner markers inside.
  TPairs Borders(int32_t W, int32_t H, int32_t Step, int32_t Inner) {
    TUniquePairs p;
    for (int32_t t = 0; t <= W; t += Step) {
      p.Add({t, 0, std::clamp(t + Uniform(-2, 2), 0, W), 0});
      p.Add({t, H, std::clamp(t + Uniform(-2, 2), 0, W), H});
    }
    for (int32_t t = Step; t < H; t += Step) {
      p.Add({0, t, 0, std::clamp(t + Uniform(-2, 2), 0, H)});
      p.Add({W, t, W, std::clamp(t + Uniform(-2, 2), 0, H)});
    }
    for (int32_t k = 0; k < Inner; ++k) {
      const int32_t x = Uniform(1, W - 1), y = Uniform(1, H - 1);
      p.Add({x, y, x + Uniform(-3, 3), y + Uniform(-3, 3)});
    }
    return Shuffled(p.Pairs);
  }
  // Runs of markers on lines in both images (a run's line in image 2 is another one), and
  // Loose random markers.
  TPairs CollinearRuns(int32_t Runs, int32_t Loose, int32_t Range) {
    TUniquePairs p;
    for (int32_t r = 0; r < Runs; ++r) {
      const int32_t x1 = Uniform(0, Range), y1 = Uniform(0, Range), x2 = Uniform(0, Range), y2 = Uniform(0, Range);
      const int32_t dx1 = Uniform(-9, 9), dy1 = Uniform(-9, 9), dx2 = Uniform(-9, 9), dy2 = Uniform(-9, 9);
      const int32_t k = Uniform(3, 15);
      for (int32_t t = 0; t < k; ++t) p.Add({x1 + t * dx1, y1 + t * dy1, x2 + t * dx2, y2 + t * dy2});
    }
    for (int32_t k = 0; k < Loose; ++k)
      p.Add({Uniform(0, Range), Uniform(0, Range), Uniform(0, Range), Uniform(0, Range)});
    return Shuffled(p.Pairs);
  }
  // A grid with missing and shuffled pairs and collinear runs.
  TPairs Grid(int32_t W, int32_t H, int32_t Step) {
    TPairs p;
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x)
        if (Uniform(0, 5) > 0) p.push_back({x * Step, y * Step, x * Step + Uniform(-1, 1), y * Step});
    std::shuffle(p.begin(), p.end(), rng_);
    return p;
  }

private:
  // Leaves out a pair whose marker in either image is taken (the mesh refuses duplicates).
  struct TUniquePairs {
    TPairs Pairs;
    std::set<std::pair<int32_t, int32_t>> Used1, Used2;
    void Add(const TPointPair& P) {
      if (Used1.count({P.X1, P.Y1}) || Used2.count({P.X2, P.Y2})) return;
      Used1.insert({P.X1, P.Y1});
      Used2.insert({P.X2, P.Y2});
      Pairs.push_back(P);
    }
  };
  TPairs Shuffled(TPairs P) {
    std::shuffle(P.begin(), P.end(), rng_);
    return P;
  }

  std::mt19937 rng_;
};

TEST(Triangulate, SameMeshAsTheMethodOnManyPairSets) {
  TRandomSets sets(20240607);
  for (int round = 0; round < 60; ++round) {
    std::vector<std::pair<std::string, TPairs>> all = {
        {"random", sets.Random(sets.Uniform(3, 90), 1000)},
        {"random in a tiny range", sets.Random(sets.Uniform(3, 25), 12)},
        {"jittered", sets.Jittered(sets.Uniform(3, 120), 2000, 40)},
        {"negative", Shifted(sets.Jittered(sets.Uniform(3, 60), 3000, 100), -2000, -2500)},
        {"grid", sets.Grid(sets.Uniform(2, 11), sets.Uniform(2, 9), sets.Uniform(3, 30))},
        {"long edges", sets.Random(sets.Uniform(3, 30), 100000)},
    };
    // Collinear runs and points shared by both images.
    TPairs line;
    const int32_t n = sets.Uniform(3, 12);
    for (int32_t k = 0; k < n; ++k) line.push_back({k * 7, 3 * k, sets.Uniform(0, 50), sets.Uniform(0, 50)});
    all.push_back({"line in image 1", line});
    TPairs shared = sets.Jittered(30, 500, 0);
    all.push_back({"same place in both images", shared});
    // Everything on one line in image 1 but a few pairs: collinear edges overlap there.
    TPairs mostlyLine = sets.Random(sets.Uniform(4, 40), 300);
    for (size_t k = 0; k < mostlyLine.size(); ++k)
      if (k % 7 != 3 || round % 2 == 0) mostlyLine[k].X1 = 2 * mostlyLine[k].Y1 + 5;
    all.push_back({"one line in image 1", mostlyLine});
    for (const auto& [what, pairs] : all) {
      ExpectSame(Fast(pairs), Oracle(pairs), what + " #" + std::to_string(round));
    }
  }
}

TEST(Triangulate, SameMeshAsTheMethodOnLargeSets) {
  TRandomSets sets(7);
  TPairs mostlyLine = sets.Random(300, 2000);
  for (size_t k = 0; k < 290; ++k) mostlyLine[k].X1 = 3 * int32_t(k), mostlyLine[k].Y1 = 7;
  const TPairs cases[] = {sets.Random(400, 4000), sets.Jittered(500, 3000, 60), sets.Grid(24, 20, 10), mostlyLine};
  for (const TPairs& pairs : cases) ExpectSame(Fast(pairs), Oracle(pairs), std::to_string(pairs.size()));
}

// Where markers lie on one line in both images, parallel edges never cross and the method
// takes more edges than a planar mesh has (3N - 6); the list must grow with them.
TEST(Triangulate, SameMeshAsTheMethodWhereMarkersAreCollinearInBothImages) {
  TRandomSets sets(31337);
  int32_t beyondPlanar = 0, beyond2000 = 0;
  for (int round = 0; round < 40; ++round) {
    const std::pair<std::string, TPairs> all[] = {
        {"borders",
         sets.Borders(sets.Uniform(20, 400), sets.Uniform(20, 300), sets.Uniform(4, 40), sets.Uniform(0, 30))},
        {"collinear runs", sets.CollinearRuns(sets.Uniform(1, 6), sets.Uniform(0, 25), 300)},
    };
    for (const auto& [what, pairs] : all) {
      int32_t edges = 0;
      const TMesh want = Oracle(pairs, &edges);
      ExpectSame(Fast(pairs), want, what + " #" + std::to_string(round));
      const int32_t n = int32_t(pairs.size());
      if (n >= 3 && edges > 3 * n - 6) ++beyondPlanar;
      if (edges > 2000) ++beyond2000;
    }
  }
  // The sets reach past a planar mesh's edge count, and some past a fixed list of 2000.
  EXPECT_GT(beyondPlanar, 10);
  EXPECT_GT(beyond2000, 0);
}

}  // namespace
