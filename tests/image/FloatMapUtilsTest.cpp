#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "FloatMapUtils.h"
#include "Progress.h"

namespace {
TFloatMap MapOf(int32_t W, int32_t H, const std::vector<double>& Values) {
  TFloatMap m;
  m.Allocate(W, H);
  std::copy(Values.begin(), Values.end(), m.Map.get());
  return m;
}

double At(const TFloatMap& M, int32_t X, int32_t Y) { return M.Map[X + intptr_t{Y} * M.Width]; }
}  // namespace

TEST(EdgeDirected, FlatAndTwoByTwoMaps) {
  TFloatMap flat = MapOf(5, 4, std::vector<double>(20, 17.5));
  EnlargeEdgeDirected(flat, 4);
  ASSERT_EQ(flat.Width, 10);
  ASSERT_EQ(flat.Height, 8);
  for (int32_t i = 0; i < flat.Count; ++i) ASSERT_EQ(flat.Map[i], 17.5);

  // 2 x 2: the sources at even positions, the centre their mean, the borders by halves
  // and copies.
  TFloatMap small = MapOf(2, 2, {0, 100, 200, 40});
  TFloatMap big;
  EnlargeEdgeDirected(small, 6, &big);
  EXPECT_EQ(small.Width, 2);
  const std::vector<double> want = {0,   50, 100, 100,  //
                                    100, 85, 70,  70,   //
                                    200, 120, 40, 40,   //
                                    200, 120, 40, 40};
  EXPECT_EQ(std::vector<double>(big.Map.get(), big.Map.get() + big.Count), want);
}

TEST(EdgeDirected, NearTheBorderTheFourNeighboursAreAveraged) {
  std::mt19937 rng(3);
  std::vector<double> v(12 * 10);
  for (double& x : v) x = rng() % 256;
  const TFloatMap source = MapOf(12, 10, v);
  for (int32_t m : {4, 6}) {
    TFloatMap map(source);
    EnlargeEdgeDirected(map, m);
    // Pass-1 targets (2j - 1, 2i - 1) with i or j within M div 2 of an edge.
    for (int32_t i = 1; i < 10; ++i)
      for (int32_t j = 1; j < 12; ++j) {
        if (m / 2 < i && i < 10 - m / 2 && m / 2 < j && j < 12 - m / 2) continue;
        const double mean = (At(source, j - 1, i - 1) + At(source, j, i - 1) + At(source, j - 1, i) + At(source, j, i)) / 4;
        EXPECT_DOUBLE_EQ(At(map, 2 * j - 1, 2 * i - 1), mean) << i << " " << j;
      }
  }
}

TEST(EdgeDirected, EveryNewSampleStaysWithinTheSourceRange) {
  // Clamped, normalised weights make every value a mean of its neighbours: no black dots
  // where all four weights are clamped away, on noise, stripes and a checkerboard.
  std::mt19937 rng(5);
  auto make = [&](int kind, int32_t x, int32_t y) -> double {
    switch (kind) {
      case 0: return 40 + rng() % 180;
      case 1: return (x / 2 + y) % 3 ? 60 : 220;
      default: return (x + y) % 2 ? 90 : 200;
    }
  };
  for (int kind = 0; kind < 3; ++kind)
    for (int32_t m : {4, 6}) {
      std::vector<double> v;
      for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 18; ++x) v.push_back(make(kind, x, y));
      TFloatMap map = MapOf(18, 16, v);
      std::vector<int> seen;
      SetProgressCallback([&](int p) { seen.push_back(p); });
      EnlargeEdgeDirected(map, m);
      SetProgressCallback(nullptr);
      const double lo = *std::min_element(v.begin(), v.end()), hi = *std::max_element(v.begin(), v.end());
      for (int32_t i = 0; i < map.Count; ++i) {
        ASSERT_GE(map.Map[i], lo - 1e-9) << kind << " at " << i;
        ASSERT_LE(map.Map[i], hi + 1e-9) << kind << " at " << i;
      }
      for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 18; ++x) ASSERT_EQ(At(map, 2 * x, 2 * y), v[size_t(y * 18 + x)]);
      ASSERT_FALSE(seen.empty());
      EXPECT_LT(*std::max_element(seen.begin(), seen.end()), 100);
    }
  // One row, one column, one sample, nothing.
  for (auto [w, h] : {std::pair{1, 1}, {1, 6}, {6, 1}, {0, 0}}) {
    std::vector<double> v(size_t(w * h));
    for (size_t i = 0; i < v.size(); ++i) v[i] = double(i * 37 % 11);
    TFloatMap map = MapOf(w, h, v);
    EnlargeEdgeDirected(map, 4);
    EXPECT_EQ(map.Width, 2 * w);
    EXPECT_EQ(map.Height, 2 * h);
  }
}

TEST(EdgeDirected, AnEdgeStaysSharperThanPlainInterpolation) {
  // A diagonal step: the fitted weights follow the edge where the plain means (the passes'
  // fallbacks everywhere) blur across it.
  std::vector<double> v;
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) v.push_back(x + y < 16 ? 30 : 230);
  TFloatMap map = MapOf(16, 16, v), plain = MapOf(16, 16, v);
  EnlargeEdgeDirected(map, 4);
  TFloatMap& p = plain;
  EnlargeEdgeDirected(p, 4);
  auto set = [&](int32_t X, int32_t Y, double V) { p.Map[X + intptr_t{Y} * p.Width] = V; };
  for (int32_t i = 1; i < 16; ++i)
    for (int32_t j = 1; j < 16; ++j) {
      const int32_t x = 2 * j - 1, y = 2 * i - 1;
      set(x, y, (At(p, x - 1, y - 1) + At(p, x + 1, y - 1) + At(p, x - 1, y + 1) + At(p, x + 1, y + 1)) / 4);
    }
  for (int32_t i = 1; i < 16; ++i)
    for (int32_t j = 2; j < 16; ++j) set(2 * j - 2, 2 * i - 1, (At(p, 2 * j - 2, 2 * i - 2) + At(p, 2 * j - 2, 2 * i)) / 2);
  for (int32_t i = 2; i < 16; ++i)
    for (int32_t j = 1; j < 16; ++j) set(2 * j - 1, 2 * i - 2, (At(p, 2 * j - 2, 2 * i - 2) + At(p, 2 * j, 2 * i - 2)) / 2);
  auto blurred = [](const TFloatMap& M) {
    int n = 0;
    for (int32_t y = 6; y < 26; ++y)
      for (int32_t x = 6; x < 26; ++x) n += At(M, x, y) > 60 && At(M, x, y) < 200;
    return n;
  };
  EXPECT_LT(blurred(map), blurred(plain) * 3 / 4);
}
