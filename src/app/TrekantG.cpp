// The greedy method, computed fast with the same result and order.
// - An accepted edge stays accepted and a crossing stays a crossing, so choosing the
//   cheapest free edge again and again accepts exactly the edges that, taken in order of
//   (cost, i, j), cross none of the edges accepted before them. Candidates are filed in
//   buckets of rising cost; those that cross an edge accepted before their bucket drop out,
//   and only the rest of a bucket is sorted and taken in order.
// - Finding a crossing edge: first the edge that last blocked a look from the same pair in
//   the same direction, then the grid cells along the candidate, and only for a candidate
//   that still looks free every edge whose box may meet its box (the proof).
// - Where markers lie on one line in both images, parallel edges never cross and many
//   overlapping edges are accepted (tens of thousands along borders of markers): level and
//   upright edges are filed apart, so that a level or upright look passes over those
//   parallel to it, edges of many grid cells go to one list, and a line found to hold four
//   pairs or more is remembered, as every triangle on it holds another pair.
// - Triangles are found through adjacency lists instead of scans of the edge list.
//
// Arithmetic: no edge with a coordinate difference of 46336 or more is ever accepted (its
// cost alone reaches the limit), and a crossing needs overlapping boxes, so the crossing
// test works relative to the candidate's first end in 64 bits for any int32 coordinates.
#include "TrekantG.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <vector>

namespace {

// An edge of this cost (squared length in image 1 plus in image 2) or more is never taken.
constexpr int64_t CostLimit = 2147000000;
// A coordinate difference at which an edge's cost reaches CostLimit on its own.
constexpr int64_t MaxEdgeDelta = 46336;

struct TPt {
  int64_t X, Y;
};

struct TEdge {
  int32_t I, J;  // 0-based pair indices, I < J
};

// Whether trunc(Origin + Num / Den) lies in [Origin + Lo, Origin + Hi], for Den > 0 and
// Lo <= Hi. Truncation moves a value toward zero by less than one, so a value just beyond
// an end that lies on the far side of zero is pulled into the range.
inline bool TruncatedInRange(int64_t Origin, int64_t Num, int64_t Den, int64_t Lo, int64_t Hi) {
  if (Num < Lo * Den) return Origin + Lo <= 0 && Num > (Lo - 1) * Den;
  if (Num > Hi * Den) return Origin + Hi >= 0 && Num < (Hi + 1) * Den;
  return true;
}

// The side of line a-b on which c lies, as the sign; a-b is an edge candidate, so the
// product stays within 64 bits.
inline int64_t Orient(TPt a, TPt b, TPt c) { return (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X); }

// Whether a * b = c * d for differences of int32 values (below 2^32 in size).
inline bool ProductsEqual(int64_t a, int64_t b, int64_t c, int64_t d) {
  auto magnitude = [](int64_t v) { return uint64_t(v < 0 ? -v : v); };
  const int signAB = (a != 0 && b != 0) ? ((a < 0) != (b < 0) ? -1 : 1) : 0;
  const int signCD = (c != 0 && d != 0) ? ((c < 0) != (d < 0) ? -1 : 1) : 0;
  return signAB == signCD && magnitude(a) * magnitude(b) == magnitude(c) * magnitude(d);
}

// Whether all Points lie on one line (they are distinct).
bool AllOnOneLine(const std::vector<TPt>& Points) {
  const TPt p = Points[0], q = Points[1];
  for (const TPt& r : Points)
    if (!ProductsEqual(q.X - p.X, r.Y - p.Y, q.Y - p.Y, r.X - p.X)) return false;
  return true;
}

struct TBox {
  int32_t X0, X1, Y0, Y1;

  static TBox Of(TPt A, TPt B) {
    return {int32_t(std::min(A.X, B.X)), int32_t(std::max(A.X, B.X)), int32_t(std::min(A.Y, B.Y)),
            int32_t(std::max(A.Y, B.Y))};
  }
  bool Meets(const TBox& O) const { return (X0 <= O.X1) & (O.X0 <= X1) & (Y0 <= O.Y1) & (O.Y0 <= Y1); }
  // Of a segment: 1 level, 2 upright, 0 slanted. Two level or two upright segments are
  // parallel, so they never cross.
  int Slant() const { return Y0 == Y1 ? 1 : X0 == X1 ? 2 : 0; }
};

// The crossing rule: the intersection of the two lines, each coordinate truncated toward
// zero, lies in the closed coordinate ranges of both segments; parallel lines never cross.
// Being in both x ranges is being in their overlap, so segments whose boxes miss never
// cross. Ab and Cd are the boxes of a-b and c-d, and they meet: every coordinate relative
// to a is then below 2 * MaxEdgeDelta, and the rule is decided without division.
[[gnu::always_inline]] inline bool CrossesWithin(TPt a, TPt b, TPt c, TPt d, const TBox& Ab, const TBox& Cd) {
  const int64_t x0 = std::max(Ab.X0, Cd.X0), x1 = std::min(Ab.X1, Cd.X1);
  const int64_t y0 = std::max(Ab.Y0, Cd.Y0), y1 = std::min(Ab.Y1, Cd.Y1);
  const int64_t a1 = a.Y - b.Y, b1 = b.X - a.X;  // line a-b: a1 x + b1 y = 0 (origin a)
  const int64_t a2 = c.Y - d.Y, b2 = d.X - c.X;
  const int64_t c2 = (c.X - a.X) * a2 + (c.Y - a.Y) * b2;
  int64_t den = a1 * b2 - a2 * b1;
  if (den == 0) return false;
  int64_t nx = -c2 * b1, ny = a1 * c2;  // the intersection is (nx, ny) / den
  if (den < 0) den = -den, nx = -nx, ny = -ny;
  return TruncatedInRange(a.X, nx, den, x0 - a.X, x1 - a.X) && TruncatedInRange(a.Y, ny, den, y0 - a.Y, y1 - a.Y);
}

// Accepted edges of one image, filed in every grid cell that their bounding box touches, by
// slant: the level and the upright ones apart, so that a level or upright look passes over
// those parallel to it (along a border of markers they are most of the edges).
class TEdgeGrid {
public:
  void Init(const std::vector<TPt>& Points) {
    int64_t x0 = Points[0].X, x1 = x0, y0 = Points[0].Y, y1 = y0;
    for (const TPt& p : Points) {
      x0 = std::min(x0, p.X), x1 = std::max(x1, p.X);
      y0 = std::min(y0, p.Y), y1 = std::max(y1, p.Y);
    }
    const double w = double(x1 - x0 + 1), h = double(y1 - y0 + 1), n = double(Points.size());
    nx_ = std::clamp(int32_t(std::ceil(std::sqrt(n * w / h))), 1, int32_t(Points.size()));
    ny_ = std::clamp(int32_t(std::ceil(n / nx_)), 1, int32_t(Points.size()));
    minX_ = x0, minY_ = y0;
    cellW_ = (x1 - x0 + nx_) / nx_;
    cellH_ = (y1 - y0 + ny_) / ny_;
    cells_.assign(size_t(nx_) * ny_ + 1, {});  // the last for the wide edges
    nodes_.clear();
    nodeBudget_ = NodesPerPoint * Points.size();
  }

  void Add(int32_t Edge, TPt A, TPt B) {
    const TBox box = TBox::Of(A, B);
    const int slant = box.Slant();
    const int32_t cx0 = CellX(box.X0), cx1 = CellX(box.X1), cy0 = CellY(box.Y0), cy1 = CellY(box.Y1);
    const int64_t cells = int64_t(cx1 - cx0 + 1) * (cy1 - cy0 + 1);
    if (cells > MaxCellsPerEdge || nodes_.size() + size_t(cells) > nodeBudget_) {
      File(WideCell(), slant, Edge, box);
      return;
    }
    for (int32_t cy = cy0; cy <= cy1; ++cy)
      for (int32_t cx = cx0; cx <= cx1; ++cx) File(cy * nx_ + cx, slant, Edge, box);
  }

  // Calls Test for the edges in the cells along A-B whose box meets the box of A-B, except
  // those parallel to A-B by slant, until it returns true, and returns that edge or -1.
  // Cells that the segment only grazes may be missed, and the look ends after a few hundred
  // edges (many collinear edges may pile up in a cell): this is the quick look, not the proof.
  template <typename F>
  int32_t FindAlong(TPt A, TPt B, F&& Test) const {
    int32_t budget = 256;
    const TBox box = TBox::Of(A, B);
    const int skip = box.Slant();
    // In cell units, in floating point: only which cells are looked at depends on it.
    const double x = double(A.X - minX_) / cellW_, y = double(A.Y - minY_) / cellH_;
    const double dx = double(B.X - A.X) / cellW_, dy = double(B.Y - A.Y) / cellH_;
    const int32_t steps = 2 * int32_t(std::max(std::abs(dx), std::abs(dy))) + 1;
    const double sx = dx / steps, sy = dy / steps;
    int32_t last = -1;
    for (int32_t s = 0; s <= steps; ++s) {
      const int32_t cx = std::clamp(int32_t(x + sx * s), 0, nx_ - 1), cy = std::clamp(int32_t(y + sy * s), 0, ny_ - 1);
      const int32_t cell = cy * nx_ + cx;
      if (cell == last) continue;
      last = cell;
      if (const int32_t e = FindInCell(cell, box, skip, Test); e >= 0) return e;
      if ((budget -= Entries(cell, skip)) < 0) return -1;
    }
    return FindWide(box, skip, Test);
  }

  // How many entries the cells of the box of A-B hold, of edges not parallel to it by slant.
  int64_t EntriesInBox(TPt A, TPt B) const {
    const TBox box = TBox::Of(A, B);
    const int skip = box.Slant();
    int64_t n = 0;
    for (int slant = 0; slant < 3; ++slant)
      if (slant != skip || slant == 0) n += cells_[WideCell()].Count[slant];
    for (int32_t cy = CellY(box.Y0); cy <= CellY(box.Y1); ++cy)
      for (int32_t cx = CellX(box.X0); cx <= CellX(box.X1); ++cx) n += Entries(cy * nx_ + cx, skip);
    return n;
  }

  // The same over every edge whose box may meet the box of A-B.
  template <typename F>
  int32_t FindInBox(TPt A, TPt B, F&& Test) const {
    const TBox box = TBox::Of(A, B);
    const int skip = box.Slant();
    for (int32_t cy = CellY(box.Y0); cy <= CellY(box.Y1); ++cy)
      for (int32_t cx = CellX(box.X0); cx <= CellX(box.X1); ++cx)
        if (const int32_t e = FindInCell(cy * nx_ + cx, box, skip, Test); e >= 0) return e;
    return FindWide(box, skip, Test);
  }

private:
  struct TNode {
    int32_t Edge, Next;
    TBox Box;  // of the edge
  };

  int32_t CellX(int64_t X) const { return int32_t(std::clamp<int64_t>((X - minX_) / cellW_, 0, nx_ - 1)); }
  int32_t CellY(int64_t Y) const { return int32_t(std::clamp<int64_t>((Y - minY_) / cellH_, 0, ny_ - 1)); }

  // The entries of a cell but those of slant Skip (none for 0).
  int32_t Entries(int32_t Cell, int Skip) const {
    const TCell& c = cells_[Cell];
    return c.Count[0] + (Skip == 1 ? 0 : c.Count[1]) + (Skip == 2 ? 0 : c.Count[2]);
  }

  // Edges are filed in acceptance order. The latest are looked at first (they lie nearest to
  // what is being joined now), down to Test.FirstEdge.
  template <typename F>
  int32_t FindIn(int32_t Cell, int Slant, const TBox& Box, F& Test) const {
    for (int32_t n = cells_[Cell].Head[Slant]; n >= 0 && nodes_[n].Edge >= Test.FirstEdge; n = nodes_[n].Next) {
      const TNode& node = nodes_[n];
      if (node.Box.Meets(Box) && Test(node.Edge, node.Box)) return node.Edge;
    }
    return -1;
  }
  template <typename F>
  int32_t FindInCell(int32_t Cell, const TBox& Box, int Skip, F& Test) const {
    for (int slant = 0; slant < 3; ++slant)
      if (slant != Skip || slant == 0)
        if (const int32_t e = FindIn(Cell, slant, Box, Test); e >= 0) return e;
    return -1;
  }
  template <typename F>
  int32_t FindWide(const TBox& Box, int Skip, F& Test) const {
    return FindInCell(WideCell(), Box, Skip, Test);
  }

  // An edge whose box covers more cells, or any once the cells hold so many entries per
  // pair, is kept in one list: where markers lie close to one line, long edges along it
  // would otherwise fill the cells many times over.
  static constexpr int64_t MaxCellsPerEdge = 64;
  static constexpr size_t NodesPerPoint = 256;

  int64_t minX_ = 0, minY_ = 0, cellW_ = 1, cellH_ = 1;
  int32_t nx_ = 1, ny_ = 1;
  // Per cell and slant, a list of nodes from the latest.
  struct TCell {
    int32_t Head[3] = {-1, -1, -1};
    int32_t Count[3] = {0, 0, 0};
  };
  int32_t WideCell() const { return nx_ * ny_; }
  void File(int32_t Cell, int Slant, int32_t Edge, const TBox& Box) {
    TCell& c = cells_[Cell];
    nodes_.push_back({Edge, c.Head[Slant], Box});
    c.Head[Slant] = int32_t(nodes_.size() - 1);
    ++c.Count[Slant];
  }

  std::vector<TCell> cells_;
  std::vector<TNode> nodes_;
  size_t nodeBudget_ = 0;
};

class TMesher {
public:
  TMesher(const TPointPair* Pairs, int32_t N) : n_(N) {
    for (int m = 0; m < 2; ++m) pt_[m].resize(N);
    for (int32_t k = 0; k < N; ++k) {
      pt_[0][k] = {Pairs[k].X1, Pairs[k].Y1};
      pt_[1][k] = {Pairs[k].X2, Pairs[k].Y2};
    }
  }

  bool OnOneLineInAnImage() const { return AllOnOneLine(pt_[0]) || AllOnOneLine(pt_[1]); }

  // The list grows as needed: parallel edges never cross, so where markers lie on one line
  // in both images many overlapping edges are taken, more than a planar mesh's 3N - 6.
  void AcceptEdges() {
    for (int m = 0; m < 2; ++m) {
      // On one line all edges are parallel, and parallel edges never cross.
      canCross_[m] = !AllOnOneLine(pt_[m]);
      grid_[m].Init(pt_[m]);
      seen_[m].clear();
      box_[m].clear();
      blocker_[m].assign(size_t(n_) * Sectors, -1);
    }
    edges_.reserve(size_t(3) * n_);
    // Candidates come in buckets of rising cost. Those that cross an edge accepted before
    // their bucket are out whatever happens in it; only the rest is sorted and taken in
    // order. Late buckets hold the many long edges, and nearly all of them drop out first.
    std::vector<uint32_t> ids;
    std::vector<int32_t> start;
    CandidateBuckets(ids, start);
    std::vector<uint64_t> open;  // cost << 20 | i << 10 | j: sorted, the order of taking
    for (int b = 0; b < BucketCount; ++b) {
      const int32_t before = int32_t(edges_.size());
      open.clear();
      for (int32_t k = start[b]; k < start[b + 1]; ++k) {
        const TEdge e = Edge(ids[k]);
        if (IsFree(e, 0)) open.push_back(uint64_t(Cost(e.I, e.J)) << 20 | ids[k]);
      }
      std::sort(open.begin(), open.end());
      for (uint64_t key : open) {
        const TEdge e = Edge(key);
        if (!IsFree(e, before)) continue;
        const int32_t index = int32_t(edges_.size());
        edges_.push_back(e);
        for (int m = 0; m < 2; ++m) {
          seen_[m].push_back(0);
          box_[m].push_back(TBox::Of(pt_[m][e.I], pt_[m][e.J]));
          if (canCross_[m]) grid_[m].Add(index, pt_[m][e.I], pt_[m][e.J]);
        }
      }
    }
  }

  // Every triangle of the edge graph is met once, from its earliest edge (i, j): the later
  // edges at i in acceptance order give k, and the triangle counts when {j, k} is later too.
  int32_t ExtractTriangles(TTriangleIndices* Triangles) {
    const int32_t e = int32_t(edges_.size());
    std::vector<std::vector<TLink>> adjacent(n_);  // in acceptance order
    for (int32_t p = 0; p < e; ++p) {
      adjacent[edges_[p].I].push_back({p, edges_[p].J});
      adjacent[edges_[p].J].push_back({p, edges_[p].I});
    }
    TEdgeIndex index(edges_, n_);
    SortPointsByX();
    int32_t stored = 0;
    for (int32_t a = 0; a < e; ++a) {
      const int32_t i = edges_[a].I, j = edges_[a].J;
      const std::vector<TLink>& at = adjacent[i];
      auto b = std::upper_bound(at.begin(), at.end(), a, [](int32_t p, const TLink& l) { return p < l.Position; });
      for (; b != at.end(); ++b) {
        const int32_t k = b->Other;
        if (index.Position(j, k) > a && TriangleIsEmpty(i, j, k)) {
          if (stored < MaxTriangles) ++stored;
          Triangles[stored - 1] = {{i + 1, j + 1, k + 1}};
        }
      }
    }
    return stored;
  }

private:
  struct TLink {
    int32_t Position, Other;
  };

  static TEdge Edge(uint64_t Key) { return {int32_t(Key >> 10) & 1023, int32_t(Key) & 1023}; }

  static constexpr int BucketCount = 32 * 4;

  // The cost of edge (I, J), or -1 at or above the limit.
  int64_t Cost(int32_t I, int32_t J) const {
    const TPt a = pt_[0][I], b = pt_[0][J], c = pt_[1][I], d = pt_[1][J];
    const int64_t d0 = a.X - b.X, d1 = a.Y - b.Y, d2 = c.X - d.X, d3 = c.Y - d.Y;
    // |v| < MaxEdgeDelta, tested without branches.
    auto near = [](int64_t v) { return uint64_t(v + MaxEdgeDelta - 1) < uint64_t(2 * MaxEdgeDelta - 1); };
    const bool allNear = near(d0) & near(d1) & near(d2) & near(d3);
    // Wraps harmlessly when a difference is not near; the result is then not used.
    const uint64_t cost = uint64_t(d0) * uint64_t(d0) + uint64_t(d1) * uint64_t(d1) +
                          uint64_t(d2) * uint64_t(d2) + uint64_t(d3) * uint64_t(d3);
    return allNear && cost < uint64_t(CostLimit) ? int64_t(cost) : -1;
  }
  // A quarter octave of cost.
  static int Bucket(int64_t Cost) {
    const int width = std::bit_width(uint64_t(Cost));
    return width * 4 + (width >= 3 ? int(Cost >> (width - 3)) & 3 : 0);
  }

  // Every edge below the cost limit as its ends i << 10 | j, filed by bucket: bucket b is
  // Ids[Start[b] .. Start[b + 1] - 1], in (i, j) order.
  void CandidateBuckets(std::vector<uint32_t>& Ids, std::vector<int32_t>& Start) const {
    constexpr uint8_t None = 255;
    std::vector<uint8_t> bucketOf(size_t(n_) * (n_ - 1) / 2);
    Start.assign(BucketCount + 1, 0);
    size_t k = 0;
    for (int32_t i = 0; i < n_; ++i)
      for (int32_t j = i + 1; j < n_; ++j, ++k) {
        const int64_t cost = Cost(i, j);
        bucketOf[k] = cost >= 0 ? uint8_t(Bucket(cost)) : None;
        if (cost >= 0) ++Start[bucketOf[k] + 1];
      }
    for (int b = 0; b < BucketCount; ++b) Start[b + 1] += Start[b];
    Ids.resize(Start[BucketCount]);
    std::vector<int32_t> next(Start.begin(), Start.end());
    k = 0;
    for (int32_t i = 0; i < n_; ++i)
      for (int32_t j = i + 1; j < n_; ++j, ++k)
        if (const uint8_t b = bucketOf[k]; b != None) Ids[next[b]++] = uint32_t(i) << 10 | uint32_t(j);
  }

  // Tests accepted edges from FirstEdge on against a candidate in one image, each at most
  // once per candidate.
  struct TCrossTest {
    TMesher& Mesher;
    int M;
    TEdge Candidate;
    int32_t FirstEdge;
    TBox Box;  // of the candidate
    bool operator()(int32_t Edge, const TBox& EdgeBox) const {
      uint32_t& seen = Mesher.seen_[M][Edge];
      if (seen == Mesher.visit_[M] || Edge < FirstEdge) return false;
      seen = Mesher.visit_[M];
      return Mesher.CrossesEdge(M, Candidate, Box, Edge, EdgeBox);
    }
  };

  [[gnu::always_inline]] bool CrossesEdge(int M, TEdge Candidate, const TBox& Box, int32_t Edge, const TBox& EdgeBox) const {
    const TEdge& e = edges_[Edge];
    if ((e.I == Candidate.I) | (e.I == Candidate.J) | (e.J == Candidate.I) | (e.J == Candidate.J)) return false;
    const TPt* p = pt_[M].data();
    return CrossesWithin(p[Candidate.I], p[Candidate.J], p[e.I], p[e.J], Box, EdgeBox);
  }

  static constexpr int32_t Sectors = 16;

  // Where From looks toward To: one of 16 sectors of about 22.5 degrees; the sector of the
  // opposite look is this one ^ 12 (near enough for a cache).
  static int32_t Sector(TPt From, TPt To) {
    const int64_t dx = To.X - From.X, dy = To.Y - From.Y;
    const int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    const int64_t lo = std::min(ax, ay), hi = std::max(ax, ay);
    return ((dx < 0) << 3 | (dy < 0) << 2 | (ax < ay) << 1) | (lo * 1000 > hi * 414);  // tan 22.5
  }

  // Whether Edge (accepted, or -1) blocks Candidate, which runs from a to b in image M.
  [[gnu::always_inline]] bool RememberedBlocks(int M, TEdge Candidate, TPt a, TPt b, int32_t Edge) const {
    if (Edge < 0) return false;
    const TEdge d = edges_[Edge];
    if ((d.I == Candidate.I) | (d.I == Candidate.J) | (d.J == Candidate.I) | (d.J == Candidate.J)) return false;
    const TPt* p = pt_[M].data();
    const TPt c = p[d.I], f = p[d.J];
    // Segments that meet with their lines not parallel cross under the rule too (the meeting
    // point is in both ranges, and truncation keeps it there). It is the usual case here,
    // and it needs no more than four orientations.
    if (((Orient(c, f, a) ^ Orient(c, f, b)) < 0) & ((Orient(a, b, c) ^ Orient(a, b, f)) < 0)) return true;
    const TBox box = TBox::Of(a, b), edgeBox = TBox::Of(c, f);
    return edgeBox.Meets(box) && CrossesWithin(a, b, c, f, box, edgeBox);
  }

  // Whether Candidate crosses none of the accepted edges from FirstEdge on. The edge that
  // last blocked a look from a pair in the same direction is tried first: in a dense mesh
  // it is usually the far side of the triangle the look leaves through.
  bool IsFree(TEdge Candidate, int32_t FirstEdge) {
    for (int m = 0; m < 2; ++m) {
      if (!canCross_[m]) continue;
      const TPt a = pt_[m][Candidate.I], b = pt_[m][Candidate.J];
      const int32_t sector = Sector(a, b);
      const int32_t* remembered = blocker_[m].data();
      auto usable = [FirstEdge](int32_t Edge) { return Edge >= FirstEdge ? Edge : -1; };
      if (RememberedBlocks(m, Candidate, a, b, usable(remembered[size_t(Candidate.I) * Sectors + sector])) ||
          RememberedBlocks(m, Candidate, a, b, usable(remembered[size_t(Candidate.J) * Sectors + (sector ^ 12)])))
        return false;
    }
    int32_t found = -1, image = 0;
    for (int m = 0; m < 2 && found < 0; ++m) {
      ++visit_[m];
      if (!canCross_[m]) continue;
      image = m;
      const TPt a = pt_[m][Candidate.I], b = pt_[m][Candidate.J];
      found = grid_[m].FindAlong(a, b, TCrossTest{*this, m, Candidate, FirstEdge, TBox::Of(a, b)});
    }
    // The proof: every edge whose box may meet the candidate's, from the grid or, where
    // the grid holds more entries there than there are edges, from the list.
    for (int m = 0; m < 2 && found < 0; ++m) {
      if (!canCross_[m]) continue;
      image = m;
      const TPt a = pt_[m][Candidate.I], b = pt_[m][Candidate.J];
      const TCrossTest test{*this, m, Candidate, FirstEdge, TBox::Of(a, b)};
      if (grid_[m].EntriesInBox(a, b) <= int64_t(edges_.size())) {
        found = grid_[m].FindInBox(a, b, test);
        continue;
      }
      const TBox* boxes = box_[m].data();
      const int skip = test.Box.Slant();
      for (int32_t e = FirstEdge; e < int32_t(edges_.size()) && found < 0; ++e)
        if (boxes[e].Meets(test.Box) && (skip == 0 || boxes[e].Slant() != skip) && test(e, boxes[e])) found = e;
    }
    if (found < 0) return true;
    const TPt a = pt_[image][Candidate.I], b = pt_[image][Candidate.J];
    const int32_t sector = Sector(a, b);
    blocker_[image][size_t(Candidate.I) * Sectors + sector] = found;
    blocker_[image][size_t(Candidate.J) * Sectors + (sector ^ 12)] = found;
    return false;
  }

  // Edge positions by their ends, open addressing.
  class TEdgeIndex {
  public:
    TEdgeIndex(const std::vector<TEdge>& Edges, int32_t N) : n_(N) {
      size_t size = 16;
      while (size < 2 * Edges.size()) size *= 2;
      slots_.assign(size, {-1, -1});
      mask_ = size - 1;
      for (int32_t p = 0; p < int32_t(Edges.size()); ++p) {
        const int32_t key = Edges[p].I * n_ + Edges[p].J;
        size_t s = Hash(key);
        while (slots_[s].Key >= 0) s = (s + 1) & mask_;
        slots_[s] = {key, p};
      }
    }
    // The position of edge {A, B}, or -1.
    int32_t Position(int32_t A, int32_t B) const {
      const int32_t key = std::min(A, B) * n_ + std::max(A, B);
      for (size_t s = Hash(key);; s = (s + 1) & mask_) {
        if (slots_[s].Key == key) return slots_[s].Position;
        if (slots_[s].Key < 0) return -1;
      }
    }

  private:
    size_t Hash(int32_t Key) const { return (uint32_t(Key) * 2654435761u >> 8) & mask_; }
    int32_t n_;
    size_t mask_ = 0;
    struct TSlot {
      int32_t Key, Position;
    };
    std::vector<TSlot> slots_;
  };

  void SortPointsByX() {
    for (int m = 0; m < 2; ++m) {
      byX_[m].resize(n_);
      for (int32_t k = 0; k < n_; ++k) byX_[m][k] = k;
      std::sort(byX_[m].begin(), byX_[m].end(),
                [&p = pt_[m]](int32_t a, int32_t b) { return p[a].X < p[b].X; });
    }
  }

  // Lines known to hold four pairs or more: a triangle with its corners on one of them
  // always holds another pair. Along a border of markers most triangles lie on one.
  struct TFullLines {
    std::array<std::pair<TPt, TPt>, 4> Lines;  // the latest found, round robin
    int32_t Count = 0;

    // Whether distinct A and B lie on a known one.
    bool Holds(TPt A, TPt B) const {
      for (int32_t k = 0; k < std::min<int32_t>(Count, int32_t(Lines.size())); ++k) {
        const auto [p, q] = Lines[k];
        if (ProductsEqual(q.X - p.X, A.Y - p.Y, q.Y - p.Y, A.X - p.X) &&
            ProductsEqual(q.X - p.X, B.Y - p.Y, q.Y - p.Y, B.X - p.X))
          return true;
      }
      return false;
    }
    void Add(TPt A, TPt B) { Lines[Count++ % Lines.size()] = {A, B}; }
  };

  // No other pair lies in triangle (A, B, C) in either image, its sides and corners
  // included; for three corners on one line, no other pair lies on that line.
  bool TriangleIsEmpty(int32_t A, int32_t B, int32_t C) {
    for (int m = 0; m < 2; ++m) {
      const std::vector<TPt>& p = pt_[m];
      const TPt a = p[A], b = p[B], c = p[C];
      auto inside = [&](int32_t k) {
        if (k == A || k == B || k == C) return false;
        const TPt q = p[k];
        const int64_t s1 = (a.X - q.X) * (a.Y - b.Y) + (a.Y - q.Y) * (b.X - a.X);
        const int64_t s2 = (b.X - q.X) * (b.Y - c.Y) + (b.Y - q.Y) * (c.X - b.X);
        const int64_t s3 = (c.X - q.X) * (c.Y - a.Y) + (c.Y - q.Y) * (a.X - c.X);
        return (s1 <= 0 && s2 <= 0 && s3 <= 0) || (s1 >= 0 && s2 >= 0 && s3 >= 0);
      };
      if ((b.X - a.X) * (c.Y - a.Y) == (c.X - a.X) * (b.Y - a.Y)) {
        if (fullLines_[m].Holds(a, b)) return false;
        for (int32_t k = 0; k < n_; ++k)
          if (inside(k)) {
            fullLines_[m].Add(a, b);
            return false;
          }
        continue;
      }
      // A proper triangle lies within its box.
      const int64_t x0 = std::min({a.X, b.X, c.X}), x1 = std::max({a.X, b.X, c.X});
      const int64_t y0 = std::min({a.Y, b.Y, c.Y}), y1 = std::max({a.Y, b.Y, c.Y});
      const std::vector<int32_t>& byX = byX_[m];
      auto k = std::lower_bound(byX.begin(), byX.end(), x0, [&p](int32_t i, int64_t x) { return p[i].X < x; });
      for (; k != byX.end() && p[*k].X <= x1; ++k)
        if (p[*k].Y >= y0 && p[*k].Y <= y1 && inside(*k)) return false;
    }
    return true;
  }

  int32_t n_;
  std::vector<TPt> pt_[2];
  std::vector<TEdge> edges_;
  TEdgeGrid grid_[2];
  std::vector<uint32_t> seen_[2];
  std::vector<TBox> box_[2];  // of each accepted edge
  std::vector<int32_t> blocker_[2];  // per pair and sector, or -1
  bool canCross_[2] = {true, true};
  uint32_t visit_[2] = {0, 0};
  std::vector<int32_t> byX_[2];
  TFullLines fullLines_[2];
};

}  // namespace

int32_t Triangulate(const TPointPair* Pairs, int32_t N, TTriangleIndices* Triangles, int32_t& Count) {
  if (N < 3 || N > MaxPoints) return 1;
  for (int32_t i = 0; i < N - 1; ++i)
    for (int32_t j = i + 1; j < N; ++j) {
      const TPointPair &p = Pairs[i], &q = Pairs[j];
      if ((p.X1 == q.X1 && p.Y1 == q.Y1) || (p.X2 == q.X2 && p.Y2 == q.Y2)) return i + 1;
    }

  TMesher mesher(Pairs, N);
  if (N > 3 && mesher.OnOneLineInAnImage()) {
    // Every triangle lies on that line with another pair on it: none is kept, pair 1 is out.
    Count = 0;
    return 1;
  }
  mesher.AcceptEdges();
  const int32_t stored = mesher.ExtractTriangles(Triangles);

  std::vector<bool> used(N);
  for (int32_t t = 0; t < stored; ++t)
    for (int32_t k : Triangles[t].Corner) used[k - 1] = true;
  Count = stored;
  const auto unused = std::find(used.begin(), used.end(), false);
  return unused == used.end() ? 0 : int32_t(unused - used.begin()) + 1;
}
