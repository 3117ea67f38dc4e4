#include "TrekantOracle.h"

#include <algorithm>
#include <vector>

namespace {

struct TOracle {
  struct TEdge { int32_t i, j; };

  const TPointPair* P;
  int32_t N;
  std::vector<uint8_t> Flags;  // (i, j) at (i - 1) * N + (j - 1)
  std::vector<TEdge> Edges;

  int64_t X(int32_t k, int image) const { return image == 1 ? P[k - 1].X1 : P[k - 1].X2; }
  int64_t Y(int32_t k, int image) const { return image == 1 ? P[k - 1].Y1 : P[k - 1].Y2; }
  uint8_t& Flag(int32_t i, int32_t j) { return Flags[size_t(i - 1) * N + (j - 1)]; }
  void SetFlags(int32_t i, int32_t j) { Flag(i, j) = Flag(j, i) = 1; }

  static bool OutsideRange(int64_t v, int64_t p, int64_t q) { return v < std::min(p, q) || v > std::max(p, q); }

  bool EdgeIsFree(int32_t a, int32_t b) {
    for (int image = 1; image <= 2; ++image) {
      for (const TEdge& e : Edges) {
        const int32_t c = e.i, d = e.j;
        if (a == c || b == d || a == d || b == c) continue;
        const int64_t a1 = Y(a, image) - Y(b, image), b1 = X(b, image) - X(a, image);
        const int64_t c1 = X(a, image) * a1 + Y(a, image) * b1;
        const int64_t a2 = Y(c, image) - Y(d, image), b2 = X(d, image) - X(c, image);
        const int64_t c2 = X(c, image) * a2 + Y(c, image) * b2;
        const int64_t den = a1 * b2 - a2 * b1;
        if (den == 0) continue;
        const int64_t x = (c1 * b2 - c2 * b1) / den;
        if (OutsideRange(x, X(a, image), X(b, image)) || OutsideRange(x, X(c, image), X(d, image))) continue;
        const int64_t y = (a1 * c2 - a2 * c1) / den;
        if (OutsideRange(y, Y(a, image), Y(b, image)) || OutsideRange(y, Y(c, image), Y(d, image))) continue;
        SetFlags(a, b);
        return false;
      }
    }
    return true;
  }

  bool FindShortestFreeEdge(TEdge& Found) {
    int64_t best = 2147000000;
    bool any = false;
    for (int32_t i = 1; i <= N; ++i)
      for (int32_t j = i + 1; j <= N; ++j) {
        if (Flag(i, j)) continue;
        int64_t cost = 0;
        for (int image = 1; image <= 2; ++image) {
          const int64_t dx = X(i, image) - X(j, image), dy = Y(i, image) - Y(j, image);
          cost += dx * dx + dy * dy;
        }
        if (cost < best && EdgeIsFree(i, j)) {
          Found = {i, j};
          best = cost;
          any = true;
        }
      }
    return any;
  }

  bool TriangleIsEmpty(int32_t A, int32_t B, int32_t C) const {
    for (int32_t p = 1; p <= N; ++p) {
      if (p == A || p == B || p == C) continue;
      for (int image = 1; image <= 2; ++image) {
        const int64_t xp = X(p, image), yp = Y(p, image);
        const int64_t xa = X(A, image), ya = Y(A, image), xb = X(B, image), yb = Y(B, image);
        const int64_t xc = X(C, image), yc = Y(C, image);
        const int64_t s1 = (xa - xp) * (ya - yb) + (ya - yp) * (xb - xa);
        const int64_t s2 = (xb - xp) * (yb - yc) + (yb - yp) * (xc - xb);
        const int64_t s3 = (xc - xp) * (yc - ya) + (yc - yp) * (xa - xc);
        if ((s1 <= 0 && s2 <= 0 && s3 <= 0) || (s1 >= 0 && s2 >= 0 && s3 >= 0)) return false;
      }
    }
    return true;
  }
};

}  // namespace

int32_t OracleTriangulate(const TPointPair* Pairs, int32_t N, TTriangleIndices* Triangles, int32_t& Count,
                          int32_t* EdgeCount) {
  if (N < 3 || N > MaxPoints) return 1;
  for (int32_t i = 1; i < N; ++i)
    for (int32_t j = i + 1; j <= N; ++j) {
      const TPointPair &p = Pairs[i - 1], &q = Pairs[j - 1];
      if ((p.X1 == q.X1 && p.Y1 == q.Y1) || (p.X2 == q.X2 && p.Y2 == q.Y2)) return i;
    }
  TOracle o{Pairs, N, std::vector<uint8_t>(size_t(N) * N), {}};
  TOracle::TEdge e;
  while (o.FindShortestFreeEdge(e)) {
    o.Edges.push_back(e);
    o.SetFlags(e.i, e.j);
  }
  if (EdgeCount) *EdgeCount = int32_t(o.Edges.size());

  int32_t stored = 0;
  const int32_t E = int32_t(o.Edges.size());
  for (int32_t a = 0; a < E; ++a) {
    const int32_t i = o.Edges[a].i, j = o.Edges[a].j;
    for (int32_t b = a + 1; b < E; ++b) {
      int32_t k;
      if (o.Edges[b].i == i) k = o.Edges[b].j;
      else if (o.Edges[b].j == i) k = o.Edges[b].i;
      else continue;
      bool joined = false;
      for (int32_t c = a + 1; c < E && !joined; ++c) {
        if (c == b) continue;
        const TOracle::TEdge& ec = o.Edges[c];
        joined = (ec.i == j && (ec.j == i || ec.j == k)) || (ec.j == j && (ec.i == i || ec.i == k));
      }
      if (joined && o.TriangleIsEmpty(i, j, k)) {
        if (stored < MaxTriangles) ++stored;
        Triangles[stored - 1] = {{i, j, k}};
      }
    }
  }

  std::vector<bool> used(N + 1);
  for (int32_t t = 0; t < stored; ++t)
    for (int32_t k : Triangles[t].Corner) used[k] = true;
  int32_t result = 0;
  for (int32_t k = N; k >= 1; --k)
    if (!used[k]) result = k;
  Count = stored;
  return result;
}
