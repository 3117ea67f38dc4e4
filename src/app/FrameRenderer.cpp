#include "FrameRenderer.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "LinarBitmap.h"
#include "ResStrings.h"
#include "Rounding.h"

#include "SpanRuns.h"

#if defined(__SSE2__)
#define GLIM_RENDER_SSE2 1
#define GLIM_SPAN_NAMESPACE SpanSse2
#include "SpanKernels.h"
#endif

void TBlendTable::Build(int32_t Frame, int32_t LastFrame) {
  this->Frame = Frame;
  this->LastFrame = LastFrame;
  // n = P2 * (L - f) + P1 * f, kept as n = q * L + r while P2 counts up.
  const int64_t l = LastFrame, w1 = Frame, w2 = LastFrame - Frame;
  for (int32_t p1 = 0; p1 < 256; ++p1) {
    int64_t q = p1 * w1 / l, r = p1 * w1 % l;
    uint8_t* row = Table + (p1 << 8);
    for (int32_t p2 = 0; p2 < 256; ++p2) {
      row[p2] = uint8_t(q + (2 * r > l || (2 * r == l && (q & 1))));
      r += w2;
      if (r >= l) r -= l, ++q;
    }
  }
}

namespace {

// Nearest integer, halves to even, for values well inside the int32 range.
inline int32_t Round(double V) {
#if GLIM_RENDER_SSE2
  return _mm_cvtsd_si32(_mm_set_sd(V));  // the default rounding mode is to nearest even
#else
  return int32_t(RoundHalfEven(V));
#endif
}

inline TSampling operator+(const TSampling& A, const TSampling& B) {
  return {A.X1 + B.X1, A.Y1 + B.Y1, A.X2 + B.X2, A.Y2 + B.Y2};
}
inline TSampling operator-(const TSampling& A, const TSampling& B) {
  return {A.X1 - B.X1, A.Y1 - B.Y1, A.X2 - B.X2, A.Y2 - B.Y2};
}
inline TSampling operator/(const TSampling& A, double D) { return {A.X1 / D, A.Y1 / D, A.X2 / D, A.Y2 / D}; }

// A source coordinate as the pixel index it samples; clamped into 0 .. Last when asked.
inline int32_t SamplePixel(double V, int32_t Last, bool Clamp) {
  return Round(Clamp ? std::clamp(V, 0.0, double(Last)) : V);
}

// The span loop, plainly: any image size, any platform.
void SpanPortable(const TRenderContext& C, uint8_t* Out, int32_t N, TSampling S, const TSampling& D,
                  int32_t PixelSize) {
  const TSourceImage &i1 = *C.Image1, &i2 = *C.Image2;
  const uint8_t* blend = C.Blend->Table;
  for (int32_t k = 0; k <= N; ++k, Out += 3, S = S + D) {
    const uint8_t* p1 = i1.Row(SamplePixel(S.Y1, i1.Height - 1, C.Clamp)) +
                        intptr_t(SamplePixel(S.X1, i1.Width - 1, C.Clamp)) * PixelSize;
    const uint8_t* p2 = i2.Row(SamplePixel(S.Y2, i2.Height - 1, C.Clamp)) +
                        intptr_t(SamplePixel(S.X2, i2.Width - 1, C.Clamp)) * PixelSize;
    if (PixelSize == 3) {
      for (int c = 0; c < 3; ++c) Out[c] = blend[p1[c] << 8 | p2[c]];
    } else {
      Out[0] = Out[1] = Out[2] = blend[p1[0] << 8 | p2[0]];
    }
  }
}

#if GLIM_RENDER_SSE2
// Both images are small enough for 16-bit pixel indices and row lengths.
bool FitsSse2Span(const TSourceImage& I) {
  return I.Width <= 32767 && I.Height <= 32767 && I.BytesPerLine <= 32767 && I.BytesPerLine >= 0;
}

// The blend in single precision is exact up to this many frames: the mix stays below 2^24,
// a tie is represented exactly, and any other quotient lies at least 1 / (2 L) from a half,
// more than the rounding error of the division.
constexpr int32_t MaxFloatBlendFrames = 16384;
#endif

std::atomic<bool> WideLoops{true};

// The vector loops for the triangle's kind, or nullptr for the portable one.
TDrawRuns RunDrawer(const TRenderContext& C, int32_t PixelSize) {
#if GLIM_RENDER_SSE2
  if (!FitsSse2Span(*C.Image1) || !FitsSse2Span(*C.Image2)) return nullptr;
  static const TDrawRuns* const avx2 = Avx2RunDrawers();
  const TDrawRuns* loops = avx2 && WideLoops.load(std::memory_order_relaxed) ? avx2 : SpanSse2::RunDrawers;
  return loops[C.Clamp * 4 + (PixelSize == 3) * 2 + (PixelSize == 3 && C.Blend->LastFrame <= MaxFloatBlendFrames)];
#else
  (void)C, (void)PixelSize;
  return nullptr;
#endif
}

// Two sampling coordinates in one vector: x and y of one image. Added lane by lane, they
// step exactly as two doubles do.
typedef double TPair __attribute__((vector_size(16)));

// One edge of a triangle stepped row by row: its column and sampling coordinates, kept in
// vectors so that both edges fit the registers.
struct TEdgeWalk {
  double X, DX;
  TPair S1, S2, D1, D2;  // image 1 (x, y), image 2 (x, y), and their steps
  TEdgeWalk() = default;
  TEdgeWalk(double X, const TSampling& S, double DX, const TSampling& DS)
      : X(X), DX(DX), S1{S.X1, S.Y1}, S2{S.X2, S.Y2}, D1{DS.X1, DS.Y1}, D2{DS.X2, DS.Y2} {}
  void Step() {
    X += DX;
    S1 += D1;
    S2 += D2;
  }
};

// The span between two edges from XA to XB on row Y as a run from left to right; false for
// a row outside the band.
[[gnu::always_inline]] inline bool MakeRun(const TRenderContext& C, int32_t XA, int32_t XB, int32_t Y,
                                           const TEdgeWalk& A, const TEdgeWalk& B, TSpanRun& Run) {
  if (Y < C.RowBegin || Y >= C.RowEnd) return false;
  const bool swap = XA > XB;
  const TPair from1 = swap ? B.S1 : A.S1, from2 = swap ? B.S2 : A.S2, to1 = swap ? A.S1 : B.S1, to2 = swap ? A.S2 : B.S2;
  if (swap) std::swap(XA, XB);
  const int32_t n = XB - XA;
  const TPair zero = {0, 0}, steps = {double(n), double(n)};
  const TPair d1 = n > 0 ? (to1 - from1) / steps : zero, d2 = n > 0 ? (to2 - from2) / steps : zero;
  Run.Out = C.Render.Row(Y) + intptr_t(XA) * 3;
  Run.Count = n + 1;
  Run.S = {from1[0], from1[1], from2[0], from2[1]};
  Run.D = {d1[0], d1[1], d2[0], d2[1]};
  return true;
}

// Runs of one triangle, handed to the vector loops in batches: the loops set up once for
// many rows.
class TRunBatch {
public:
  TRunBatch(const TRenderContext& C, int32_t PixelSize) : c_(C), pixelSize_(PixelSize), draw_(RunDrawer(C, PixelSize)) {}
  ~TRunBatch() { Flush(); }
  // Where the next run is made, in place: a run copied whole just after its fields were
  // written one by one would wait for those stores.
  TSpanRun& Next() { return runs_[count_]; }
  // Takes the run made at Next.
  void Add() {
    if (!draw_) {
      const TSpanRun& run = runs_[count_];
      SpanPortable(c_, run.Out, run.Count - 1, run.S, run.D, pixelSize_);
      return;
    }
    if (++count_ == MaxRuns) Flush();
  }
  void Flush() {
    if (count_ > 0) draw_(c_, runs_, count_);
    count_ = 0;
  }

private:
  static constexpr int32_t MaxRuns = 32;
  const TRenderContext& c_;
  int32_t pixelSize_;
  TDrawRuns draw_;
  TSpanRun runs_[MaxRuns];
  int32_t count_ = 0;
};

void Span(const TRenderContext& C, int32_t XA, int32_t XB, int32_t Y, const TSampling& A, const TSampling& B,
          int32_t PixelSize) {
  TRunBatch batch(C, PixelSize);
  if (MakeRun(C, XA, XB, Y, TEdgeWalk(XA, A, 0, {}), TEdgeWalk(XB, B, 0, {}), batch.Next())) batch.Add();
}

bool Inside(const TPointPair& P, const TSourceImage& I1, const TSourceImage& I2) {
  return P.X1 >= 0 && P.X1 < I1.Width && P.Y1 >= 0 && P.Y1 < I1.Height && P.X2 >= 0 && P.X2 < I2.Width &&
         P.Y2 >= 0 && P.Y2 < I2.Height;
}

void Triangle(const TRenderContext& Context, TFrameMarker A, TFrameMarker B, TFrameMarker C, int32_t PixelSize) {
  if (B.Y < A.Y) std::swap(A, B);
  if (C.Y < B.Y) {
    std::swap(B, C);
    if (B.Y < A.Y) std::swap(A, B);
  }
  if (C.Y < Context.RowBegin || A.Y >= Context.RowEnd) return;
  const TPointPair &pa = Context.SourcePairs[A.Source], &pb = Context.SourcePairs[B.Source],
                   &pc = Context.SourcePairs[C.Source];
  TRenderContext c = Context;
  c.Clamp = Context.Clamp || !Inside(pa, *c.Image1, *c.Image2) || !Inside(pb, *c.Image1, *c.Image2) ||
            !Inside(pc, *c.Image1, *c.Image2);
  auto sampling = [](const TPointPair& P) { return TSampling{double(P.X1), double(P.Y1), double(P.X2), double(P.Y2)}; };
  const TSampling sa = sampling(pa), sb = sampling(pb), sc = sampling(pc);

  if (C.Y == A.Y) {  // flat: the two spans A-B and B-C, not A-C
    Span(c, Round(A.X), Round(B.X), A.Y, sa, sb, PixelSize);
    Span(c, Round(B.X), Round(C.X), A.Y, sb, sc, PixelSize);
    return;
  }
  const double dy = C.Y - A.Y;
  TEdgeWalk longEdge{A.X, sa, (C.X - A.X) / dy, (sc - sa) / dy};
  TEdgeWalk shortEdge{B.X, sb, 0, {0, 0, 0, 0}};  // a single point when A and B share the row
  if (B.Y > A.Y) {
    const double h = B.Y - A.Y;
    shortEdge = {A.X, sa, (B.X - A.X) / h, (sb - sa) / h};
  }
  // Rows First .. Last: a span between the edges on each, then both edges step. Rows above
  // the band are stepped over without drawing, so the edges reach the band as in one pass.
  // Rows of one triangle are pixels of their own: they may be drawn in any order.
  TRunBatch batch(c, PixelSize);
  auto rows = [&](int32_t First, int32_t Last) {
    // The edges in locals, which stay in registers.
    TEdgeWalk l = longEdge, s = shortEdge;
    int32_t y = First;
    for (; y <= Last && y < c.RowBegin; ++y) l.Step(), s.Step();
    for (; y <= Last && y < c.RowEnd; ++y) {
      const int32_t xl = Round(l.X), xr = Round(s.X);
      if (MakeRun(c, xl, xr, y, l, s, batch.Next())) batch.Add();
      l.Step();
      s.Step();
    }
    longEdge = l;
    shortEdge = s;
  };
  rows(A.Y, B.Y);
  if (C.Y == B.Y || B.Y >= c.RowEnd - 1) return;
  // Row B.Y belongs to the upper half: the lower short edge starts one step below B.
  const double h = C.Y - B.Y;
  const double dx = (C.X - B.X) / h;
  const TSampling ds = (sc - sb) / h;
  shortEdge = {B.X + dx, sb + ds, dx, ds};
  rows(B.Y + 1, C.Y);
}

#if GLIM_RENDER_SSE2
// Frame pixels X and X + 1 of two render rows: 16 bytes read from each at pixel 2X (four
// render pixels and four spare bytes), 8 bytes written, of which the last two are spare.
inline void Shrink2(const uint8_t* R0, const uint8_t* R1, uint8_t* Out, bool Gray) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(R0));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(R1));
  // Column sums V0 .. V15 of the bytes, in 16-bit lanes.
  const __m128i lo = _mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
  const __m128i hi = _mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
  // Lanes 0 .. 2: V[c] + V[c + 3] for pixel X and V[6 + c] + V[9 + c] for X + 1.
  const __m128i first = _mm_add_epi16(lo, _mm_srli_si128(lo, 6));
  const __m128i upper = _mm_or_si128(_mm_srli_si128(lo, 12), _mm_slli_si128(hi, 4));
  __m128i second = _mm_add_epi16(upper, _mm_srli_si128(upper, 6));
  __m128i sums;
  const __m128i low3 = _mm_set_epi16(0, 0, 0, 0, 0, -1, -1, -1);
  if (Gray) {
    sums = _mm_or_si128(_mm_and_si128(_mm_shufflelo_epi16(first, 0), low3),
                        _mm_slli_si128(_mm_shufflelo_epi16(second, 0), 6));
  } else {
    sums = _mm_or_si128(_mm_and_si128(first, low3), _mm_slli_si128(second, 6));
  }
  const __m128i mean = _mm_srli_epi16(_mm_add_epi16(sums, _mm_set1_epi16(2)), 2);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(Out), _mm_packus_epi16(mean, mean));
}
#endif

void Shrink(const TPixelView& Render, const TPixelView& Frame, int32_t RowBegin, int32_t RowEnd, bool Gray) {
  const int32_t end = std::min(RowEnd, Frame.Height);
  for (int32_t y = std::max(RowBegin, 0); y < end; ++y) {
    const uint8_t *r0 = Render.Row(2 * y), *r1 = Render.Row(2 * y + 1);
    uint8_t* out = Frame.Row(y);
    int32_t x = 0;
#if GLIM_RENDER_SSE2
    // Two frame pixels a step while the wide reads and writes stay inside the rows.
    for (; x + 3 <= Frame.Width; x += 2) Shrink2(r0 + 6 * x, r1 + 6 * x, out + 3 * x, Gray);
#endif
    for (r0 += 6 * x, r1 += 6 * x, out += 3 * x; x < Frame.Width; ++x, r0 += 6, r1 += 6, out += 3) {
      if (Gray) {
        out[0] = out[1] = out[2] = uint8_t((r0[0] + r0[3] + r1[0] + r1[3] + 2) >> 2);
      } else {
        for (int c = 0; c < 3; ++c) out[c] = uint8_t((r0[c] + r0[c + 3] + r1[c] + r1[c + 3] + 2) >> 2);
      }
    }
  }
}

// An image copied unchanged into a frame bitmap of its size; 8-bit through its palette.
void CopyImage(const TSourceImage& Image, const TPixelView& Frame) {
  for (int32_t y = 0; y < Frame.Height; ++y) {
    const uint8_t* in = Image.Row(y);
    uint8_t* out = Frame.Row(y);
    if (Image.PixelSize == 3) {
      std::memcpy(out, in, size_t(Frame.Width) * 3);
      continue;
    }
    for (int32_t x = 0; x < Frame.Width; ++x, out += 3) {
      const uint8_t v = in[x];
      if (Image.Palette) {
        std::memcpy(out, Image.Palette + 3 * v, 3);
      } else {
        out[0] = out[1] = out[2] = v;
      }
    }
  }
}

void Fill(const TPixelView& View, int32_t RowBegin, int32_t RowEnd, uint32_t Rgb) {
  const uint8_t bgr[3] = {uint8_t(Rgb), uint8_t(Rgb >> 8), uint8_t(Rgb >> 16)};
  for (int32_t y = RowBegin; y < RowEnd; ++y) {
    uint8_t* out = View.Row(y);
    for (int32_t x = 0; x < View.Width; ++x, out += 3) std::memcpy(out, bgr, 3);
  }
}

}  // namespace

void UseWideSpanLoops(bool On) { WideLoops.store(On, std::memory_order_relaxed); }

TSourceImage SourceImageOf(const TLinearBitmap& Bitmap) {
  return {Bitmap.Bits(), Bitmap.Width(), Bitmap.Height(), Bitmap.BytesPerLine(), Bitmap.PixelSize(), Bitmap.Palette()};
}

void DrawSpan24(const TRenderContext& Context, int32_t XA, int32_t XB, int32_t Y, const TSampling& A,
                const TSampling& B) {
  Span(Context, XA, XB, Y, A, B, 3);
}
void DrawSpan8(const TRenderContext& Context, int32_t XA, int32_t XB, int32_t Y, const TSampling& A,
               const TSampling& B) {
  Span(Context, XA, XB, Y, A, B, 1);
}
void DrawTriangle24(const TRenderContext& Context, const TFrameMarker& A, const TFrameMarker& B,
                    const TFrameMarker& C) {
  Triangle(Context, A, B, C, 3);
}
void DrawTriangle8(const TRenderContext& Context, const TFrameMarker& A, const TFrameMarker& B,
                   const TFrameMarker& C) {
  Triangle(Context, A, B, C, 1);
}
void ShrinkHalf24(const TPixelView& Render, const TPixelView& Frame, int32_t RowBegin, int32_t RowEnd) {
  Shrink(Render, Frame, RowBegin, RowEnd, false);
}
void ShrinkHalfGray(const TPixelView& Render, const TPixelView& Frame, int32_t RowBegin, int32_t RowEnd) {
  Shrink(Render, Frame, RowBegin, RowEnd, true);
}

// Worker threads: Run has Work done by Count threads at once, the caller among them, and
// returns when every one is done.
class TFrameRenderer::TBands {
public:
  TBands(int32_t Count, std::function<void()> Work) : count_(Count), work_(std::move(Work)) {
    for (int32_t b = 1; b < Count; ++b) threads_.emplace_back([this] { Serve(); });
  }
  ~TBands() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    start_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  void Run() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++generation_;
      pending_ = count_ - 1;
    }
    start_.notify_all();
    work_();
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
  }

private:
  void Serve() {
    uint64_t seen = 0;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        start_.wait(lock, [&] { return stop_ || generation_ != seen; });
        if (stop_) return;
        seen = generation_;
      }
      work_();
      std::lock_guard<std::mutex> lock(mutex_);
      if (--pending_ == 0) done_.notify_one();
    }
  }

  int32_t count_;
  std::function<void()> work_;
  std::mutex mutex_;
  std::condition_variable start_, done_;
  uint64_t generation_ = 0;
  int32_t pending_ = 0;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

TFrameRenderer::TFrameRenderer(const TFrameGeometry& Geometry, const TTriangleIndices* Triangles,
                               int32_t TriangleCount, const TSourceImage& Image1, const TSourceImage& Image2,
                               const TPixelView& Render, const TPixelView& Frame, uint32_t Background,
                               int32_t Threads)
    : geometry_(Geometry), image1_(Image1), image2_(Image2), render_(Render), frame_(Frame),
      background_(Background), blend_(std::make_unique<TBlendTable>()) {
  if ((Image1.PixelSize != 1 && Image1.PixelSize != 3) || Image2.PixelSize != Image1.PixelSize)
    throw ELinearBitmap(LoadResString(SUnsupportedPixelFormat));
  if (Render.Width != Geometry.RenderWidth || Render.Height != Geometry.RenderHeight ||
      Frame.Width != Geometry.FrameWidth || Frame.Height != Geometry.FrameHeight ||
      (!Geometry.Antialiasing && Render.Bits != Frame.Bits))
    throw EAnimationError(LoadResString(SRenderTargetMismatch));
  // A mesh left over from other pairs would index markers that this run has not computed.
  for (int32_t t = 0; t < TriangleCount; ++t) {
    const TTriangleIndices& tri = Triangles[t];
    if (std::all_of(std::begin(tri.Corner), std::end(tri.Corner),
                    [&](int32_t k) { return k >= 1 && k <= Geometry.PointCount; }))
      triangles_.push_back(tri);
  }
  rows_.resize(triangles_.size());
  strips_ = (Geometry.FrameHeight + StripFrameRows() - 1) / StripFrameRows();
  workers_ = std::clamp(Threads, 1, std::max(1, strips_));
  // Fetching a strip's rows early pays while the threads leave memory bandwidth spare;
  // with more than half the processors drawing it measured slower.
  const int32_t processors = int32_t(std::thread::hardware_concurrency());
  earlyFetch_ = workers_ == 1 || workers_ * 2 <= processors;
  if (earlyFetch_) stripInfo_.resize(size_t(strips_));
  if (workers_ > 1) bands_ = std::make_unique<TBands>(workers_, [this] { DrawStrips(); });
}

TFrameRenderer::~TFrameRenderer() = default;

bool TFrameRenderer::Update(int32_t Frame) {
  if (Frame == lastRendered_ || Frame < 0 || Frame > geometry_.LastFrame) return false;
  lastRendered_ = Frame;
  const TFrameGeometry& g = geometry_;
  if (g.SameSize && Frame == g.Image2Frame) {
    CopyImage(image2_, frame_);
  } else if (g.SameSize && Frame == g.Image1Frame) {
    CopyImage(image1_, frame_);
  } else {
    blend_->Build(Frame, g.LastFrame);
    frameIndex_ = Frame;
    const TFrameMarker* markers = g.Markers(Frame);
    for (size_t t = 0; t < triangles_.size(); ++t) {
      const int32_t* k = triangles_[t].Corner;
      const int32_t a = markers[k[0] - 1].Y, b = markers[k[1] - 1].Y, c = markers[k[2] - 1].Y;
      rows_[t] = {std::min({a, b, c}), std::max({a, b, c})};
    }
    if (earlyFetch_) GatherStrips(markers);
    nextStrip_.store(0, std::memory_order_relaxed);
    if (bands_) {
      bands_->Run();  // the lock that starts the workers publishes the frame's state
    } else {
      DrawStrips();
    }
  }
  return true;
}

// A sampling coordinate is affine over the triangle, so over the part between the rows it
// keeps between its values at that part's corners: the triangle's corners in the rows and
// the points where the rows' ends cut its edges. Y: the corners' render rows; V: their rows
// in the image, of which Last is the last.
TFrameRenderer::TRows TFrameRenderer::SlabRows(const int32_t (&Y)[3], const int32_t (&V)[3], int32_t R0, int32_t R1,
                                               int32_t Last) {
  double low = INFINITY, high = -INFINITY;
  auto take = [&](double Value) { low = std::min(low, Value), high = std::max(high, Value); };
  for (int32_t i = 0; i < 3; ++i) {
    if (Y[i] >= R0 && Y[i] <= R1) take(V[i]);
    const int32_t j = (i + 1) % 3;
    for (int32_t r : {R0, R1})
      if ((Y[i] < r && r < Y[j]) || (Y[j] < r && r < Y[i]))
        take(V[i] + double(r - Y[i]) * (V[j] - V[i]) / (Y[j] - Y[i]));
  }
  if (low > high) return {0, -1};
  return {std::clamp(int32_t(std::floor(low)), 0, Last), std::clamp(int32_t(std::ceil(high)), 0, Last)};
}

void TFrameRenderer::GatherStrips(const TFrameMarker* Markers) {
  const TFrameGeometry& g = geometry_;
  std::fill(stripInfo_.begin(), stripInfo_.end(), TStrip{{{INT32_MAX, -1}, {INT32_MAX, -1}}, 0});
  const int32_t stripRows = StripFrameRows() * (g.Antialiasing ? 2 : 1);
  for (size_t t = 0; t < triangles_.size(); ++t) {
    const int32_t* k = triangles_[t].Corner;
    const TFrameMarker* m[3] = {&Markers[k[0] - 1], &Markers[k[1] - 1], &Markers[k[2] - 1]};
    const int32_t y[3] = {m[0]->Y, m[1]->Y, m[2]->Y};
    const TPointPair* p[3] = {&g.SourcePairs[m[0]->Source], &g.SourcePairs[m[1]->Source], &g.SourcePairs[m[2]->Source]};
    const int32_t v1[3] = {p[0]->Y1, p[1]->Y1, p[2]->Y1}, v2[3] = {p[0]->Y2, p[1]->Y2, p[2]->Y2};
    const int32_t first = std::max(rows_[t].First, 0) / stripRows;
    const int32_t last = std::min(rows_[t].Last / stripRows, strips_ - 1);
    for (int32_t strip = first; strip <= last; ++strip) {
      const int32_t r0 = std::max(rows_[t].First, strip * stripRows);
      const int32_t r1 = std::min(rows_[t].Last, (strip + 1) * stripRows - 1);
      const TRows source[2] = {SlabRows(y, v1, r0, r1, image1_.Height - 1), SlabRows(y, v2, r0, r1, image2_.Height - 1)};
      TStrip& s = stripInfo_[size_t(strip)];
      ++s.Triangles;
      for (int32_t i = 0; i < 2; ++i)
        if (source[i].First <= source[i].Last)
          s.Source[i] = {std::min(s.Source[i].First, source[i].First), std::max(s.Source[i].Last, source[i].Last)};
    }
  }
}

void TFrameRenderer::DrawStrips() {
  // Threads take strips as they come free. With early fetching each takes its next strip
  // when it starts one, so that it can ask for that strip's rows while drawing, except near
  // the end, where a strip should go to whichever thread comes free first.
  int32_t strip = nextStrip_.fetch_add(1, std::memory_order_relaxed);
  while (strip < strips_) {
    int32_t next = -1;
    if (earlyFetch_ && strip + workers_ < strips_) next = nextStrip_.fetch_add(1, std::memory_order_relaxed);
    DrawStrip(strip, next < strips_ ? next : -1);
    strip = next >= 0 ? next : nextStrip_.fetch_add(1, std::memory_order_relaxed);
  }
}

namespace {

// Asks the caches for rows of an image a few lines at a time.
class TRowPrefetch {
public:
  TRowPrefetch() = default;
  TRowPrefetch(const TSourceImage& Image, int32_t First, int32_t Last)
      : image_(&Image), row_(First), last_(Last), rowBytes_(Image.Width * Image.PixelSize) {}
  int64_t Lines() const { return row_ > last_ ? 0 : int64_t(last_ - row_ + 1) * ((rowBytes_ + 63) / 64); }
  // Up to Count lines; false when the rows are done.
  bool Fetch(int32_t Count) {
    for (; Count > 0 && row_ <= last_; --Count) {
      __builtin_prefetch(image_->Row(row_) + offset_, 0, 2);
      if ((offset_ += 64) >= rowBytes_) offset_ = 0, ++row_;
    }
    return row_ <= last_;
  }

private:
  const TSourceImage* image_ = nullptr;
  int32_t row_ = 0, last_ = -1, rowBytes_ = 0, offset_ = 0;
};

}  // namespace

// One strip of frame rows, and the render rows above them. Every strip draws every
// triangle that reaches it in order, so the pixels are those of one pass over the whole
// frame, whichever thread draws it. The source rows that one strip samples stay in the
// cache while all its triangles are drawn; those of the next strip are asked for a few
// lines after each triangle, since the triangles' short row pieces leave the processor
// no stream to follow.
void TFrameRenderer::DrawStrip(int32_t Strip, int32_t Next) {
  const TFrameGeometry& g = geometry_;
  const int32_t scale = g.Antialiasing ? 2 : 1;
  const int32_t strip = Strip * StripFrameRows();
  const int32_t stripEnd = std::min(g.FrameHeight, strip + StripFrameRows());
  const int32_t pixelSize = image1_.PixelSize;
  const TFrameMarker* markers = g.Markers(frameIndex_);
  TRenderContext c;
  c.Image1 = &image1_;
  c.Image2 = &image2_;
  c.Render = render_;
  c.SourcePairs = g.SourcePairs.data();
  c.Blend = blend_.get();
  c.RowBegin = strip * scale;
  c.RowEnd = stripEnd * scale;
  if (!g.SameSize) Fill(render_, c.RowBegin, c.RowEnd, background_);
  // The next strip's source rows, spread over this strip's triangles.
  TRowPrefetch ahead[2];
  int32_t perTriangle = 0;
  if (Next >= 0) {
    const TStrip& next = stripInfo_[size_t(Next)];
    ahead[0] = TRowPrefetch(image1_, next.Source[0].First, next.Source[0].Last);
    ahead[1] = TRowPrefetch(image2_, next.Source[1].First, next.Source[1].Last);
    const int64_t lines = ahead[0].Lines() + ahead[1].Lines();
    perTriangle = int32_t(std::min<int64_t>(4096, lines / std::max(stripInfo_[size_t(Strip)].Triangles, 1) + 1));
  }
  for (size_t t = 0; t < triangles_.size(); ++t) {
    if (rows_[t].Last < c.RowBegin || rows_[t].First >= c.RowEnd) continue;
    const TTriangleIndices& tri = triangles_[t];
    Triangle(c, markers[tri.Corner[0] - 1], markers[tri.Corner[1] - 1], markers[tri.Corner[2] - 1], pixelSize);
    if (perTriangle > 0 && !ahead[0].Fetch(perTriangle)) ahead[1].Fetch(perTriangle);
  }
  while (ahead[0].Fetch(4096) || ahead[1].Fetch(4096)) {
  }
  if (g.Antialiasing) Shrink(render_, frame_, strip, stripEnd, pixelSize == 1);
}
