#include "AnimDef.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "Rounding.h"

namespace {

int32_t Saturate(int64_t V) {
  return static_cast<int32_t>(std::clamp<int64_t>(V, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Nearest integer, halves to even, saturated; NaN (from a NaN factor) keeps 0.
int32_t RoundSaturate(double V) {
  if (std::isnan(V)) return 0;
  if (V >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (V <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(RoundHalfEven(V));
}

bool ValidImage(int32_t Image) { return Image == 1 || Image == 2; }

// The marker of Pair in Image (1 or 2).
int32_t& MarkerX(TPointPair& P, int32_t Image) { return Image == 1 ? P.X1 : P.X2; }
int32_t& MarkerY(TPointPair& P, int32_t Image) { return Image == 1 ? P.Y1 : P.Y2; }
int32_t MarkerX(const TPointPair& P, int32_t Image) { return Image == 1 ? P.X1 : P.X2; }
int32_t MarkerY(const TPointPair& P, int32_t Image) { return Image == 1 ? P.Y1 : P.Y2; }

}  // namespace

void InitAnimation(TAnimationDef& Anim) {
  Anim.Frames = 25;
  Anim.AnimationType = atMorph12;
  Anim.PointCount = 0;
  Anim.Antialiasing = false;
  Anim.AcceleratingPlay = false;
  Anim.Points = std::make_unique<TPointPair[]>(MaxPoints);
  Anim.Triangles = std::make_unique<TTriangleIndices[]>(MaxTriangles);
  Anim.TriangleCount = 0;
}

void FreeAnimation(TAnimationDef& Anim) {
  Anim.Points.reset();
  Anim.Triangles.reset();
  Anim.PointCount = 0;
  Anim.TriangleCount = 0;
}

int32_t AddPoint(TAnimationDef& Anim, int32_t X, int32_t Y) {
  if (Anim.PointCount >= MaxPoints) return 0;
  ++Anim.PointCount;
  Anim.Pair(Anim.PointCount) = {X, Y, X, Y};
  return Anim.PointCount;
}

void SetPoint(TAnimationDef& Anim, int32_t Index, int32_t Image, int32_t X, int32_t Y) {
  if (!ValidImage(Image) || Index < 1 || Index > Anim.PointCount) return;
  TPointPair& p = Anim.Pair(Index);
  MarkerX(p, Image) = X;
  MarkerY(p, Image) = Y;
}

void MovePointsTo(TAnimationDef& Anim, int32_t Index, int32_t Image, int32_t X, int32_t Y) {
  if (!ValidImage(Image) || Index < 1 || Index > Anim.PointCount) return;
  const TPointPair& anchor = Anim.Pair(Index);
  const int64_t dx = int64_t{X} - MarkerX(anchor, Image);
  const int64_t dy = int64_t{Y} - MarkerY(anchor, Image);
  for (int32_t k = 1; k <= Anim.PointCount; ++k) {
    TPointPair& p = Anim.Pair(k);
    MarkerX(p, Image) = Saturate(MarkerX(p, Image) + dx);
    MarkerY(p, Image) = Saturate(MarkerY(p, Image) + dy);
  }
}

void OffsetPoints(TAnimationDef& Anim, int32_t Image, int32_t DX, int32_t DY) {
  if (!ValidImage(Image)) return;
  for (int32_t k = 1; k <= Anim.PointCount; ++k) {
    TPointPair& p = Anim.Pair(k);
    MarkerX(p, Image) = Saturate(int64_t{MarkerX(p, Image)} + DX);
    MarkerY(p, Image) = Saturate(int64_t{MarkerY(p, Image)} + DY);
  }
}

void ScalePoints(TAnimationDef& Anim, int32_t Image, double FX, double FY) {
  if (!ValidImage(Image)) return;
  for (int32_t k = 1; k <= Anim.PointCount; ++k) {
    TPointPair& p = Anim.Pair(k);
    MarkerX(p, Image) = RoundSaturate(MarkerX(p, Image) * FX);
    MarkerY(p, Image) = RoundSaturate(MarkerY(p, Image) * FY);
  }
}

void SwapPointImages(TAnimationDef& Anim) {
  for (int32_t k = 1; k <= Anim.PointCount; ++k) {
    TPointPair& p = Anim.Pair(k);
    p = {p.X2, p.Y2, p.X1, p.Y1};
  }
}

void DeletePoint(TAnimationDef& Anim, int32_t Index) {
  if (Index < 1 || Index > Anim.PointCount) return;
  Anim.Pair(Index) = Anim.Pair(Anim.PointCount);
  --Anim.PointCount;
}

int32_t FindPoint(const TAnimationDef& Anim, int32_t Image, int32_t X, int32_t Y, int32_t Radius) {
  if (!ValidImage(Image)) return 0;
  for (int32_t k = 1; k <= Anim.PointCount; ++k) {
    const TPointPair& p = Anim.Pair(k);
    if (std::llabs(int64_t{MarkerX(p, Image)} - X) <= Radius &&
        std::llabs(int64_t{MarkerY(p, Image)} - Y) <= Radius)
      return k;
  }
  return 0;
}
