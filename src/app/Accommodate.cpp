#include "Accommodate.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "BitmapRotate.h"
#include "ColorMapper.h"
#include "Optimization.h"
#include "ResStrings.h"
#include "Rounding.h"

namespace {

constexpr int64_t MaxPixelBytes = 2147483646;  // what TLinearBitmap::Allocate accepts
constexpr int64_t TooBig = int64_t{1} << 40;

bool FitsInt(int64_t V) { return V >= std::numeric_limits<int32_t>::min() && V <= std::numeric_limits<int32_t>::max(); }

}  // namespace

int64_t ScaledSide(int32_t Side, double Percent) {
  const double R = RoundHalfEven(double(Side) * Percent / 100);
  if (!(R < double(TooBig))) return TooBig;
  return int64_t(R);
}

TScaleCheck CheckScaleEntry(std::string_view Text, int32_t Width, int32_t Height, int32_t PixelSize) {
  TScaleCheck Check;
  std::string S(Text);
  if (size_t Comma = S.find(','); Comma != std::string::npos) S[Comma] = '.';
  const char* First = S.data();
  const char* Last = S.data() + S.size();
  while (First < Last && *First == ' ') ++First;
  while (Last > First && Last[-1] == ' ') --Last;
  double Value = 0;
  auto [End, Error] = std::from_chars(First, Last, Value);
  if (Error != std::errc() || End != Last || First == Last || !std::isfinite(Value) || !(Value > 0)) return Check;
  Check.Percent = Value;
  const int64_t W = ScaledSide(Width, Value), H = ScaledSide(Height, Value);
  if (W < 1 || H < 1) return Check;
  if (W > MaxPixelBytes / std::max(PixelSize, 1) / H) {
    Check.Result = TScaleEntry::TooLarge;
    Check.Width = int32_t(std::min<int64_t>(W, std::numeric_limits<int32_t>::max()));
    Check.Height = int32_t(std::min<int64_t>(H, std::numeric_limits<int32_t>::max()));
    return Check;
  }
  Check.Result = TScaleEntry::Valid;
  Check.Width = int32_t(W);
  Check.Height = int32_t(H);
  return Check;
}

TAccommodatePlan PlanAccommodate(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t OffsetX, int32_t OffsetY,
                                 double ScalePercent) {
  const int32_t Left = std::min(X1, X2), Top = std::min(Y1, Y2);
  return {std::max(X1, X2) - Left + 1, std::max(Y1, Y2) - Top + 1, -Left, -Top, -Left - OffsetX, -Top - OffsetY,
          ScalePercent / 100};
}

void ApplyAccommodate(const TAccommodatePlan& Plan, TAnimationDef& Anim, TLinearBitmap& Base, int32_t BaseNumber,
                      TLinearBitmap& Moved, int32_t MovedNumber) {
  // Both canvases first: an allocation failure leaves images and markers as they were.
  TLinearBitmap NewBase, NewMoved;
  NewBase.Assign(Base);
  NewBase.ResizeCanvas(Plan.Width, Plan.Height, Plan.BaseDX, Plan.BaseDY, 0);
  NewMoved.Assign(Moved);
  NewMoved.ResizeCanvas(Plan.Width, Plan.Height, Plan.MovedDX, Plan.MovedDY, 0);
  Base.TakeOver(NewBase);
  Moved.TakeOver(NewMoved);
  OffsetPoints(Anim, BaseNumber, Plan.BaseDX, Plan.BaseDY);
  if (Plan.Scale != 1) ScalePoints(Anim, MovedNumber, Plan.Scale, Plan.Scale);
  OffsetPoints(Anim, MovedNumber, Plan.MovedDX, Plan.MovedDY);
}

void MakeOverlay(const TLinearBitmap& Base, const TLinearBitmap& Moved, int32_t OffsetX, int32_t OffsetY,
                 TLinearBitmap& Dest) {
  Dest.Assign(Base);
  if (!Dest.Allocated() || !Moved.Allocated() || Moved.PixelSize() != Dest.PixelSize()) return;
  const int32_t ps = Dest.PixelSize();
  const int64_t x0 = std::max<int64_t>(0, -int64_t{OffsetX}), x1 = std::min<int64_t>(Dest.Width(), int64_t{Moved.Width()} - OffsetX);
  const int64_t y0 = std::max<int64_t>(0, -int64_t{OffsetY}), y1 = std::min<int64_t>(Dest.Height(), int64_t{Moved.Height()} - OffsetY);
  for (int64_t y = y0; y < y1; ++y) {
    uint8_t* d = Dest.PixelAddress(int32_t(x0), int32_t(y));
    const uint8_t* m = Moved.PixelAddress(int32_t(x0 + OffsetX), int32_t(y + OffsetY));
    for (int64_t i = 0; i < (x1 - x0) * ps; ++i) d[i] = uint8_t((d[i] + m[i]) >> 1);
  }
}

int32_t ClampShift(int32_t Offset, int32_t BaseSize, int32_t MovedSize) {
  return std::clamp(Offset, 1 - BaseSize, std::max(1 - BaseSize, MovedSize - 1));
}

long double AutoWarpCost(const TAnimationDef& Anim, const TAutoWarpOptions& Options, const double* X) {
  const long double Infinite = std::numeric_limits<long double>::infinity();
  try {
    int32_t K = 2;
    const double Scale = Options.Resize ? X[K++] : 1;
    const double Angle = Options.Rotate ? X[K] : 0;
    const TTransform3x3 M = MakeTransform(Angle, Scale, Scale, X[0], X[1]);
    double Sum = 0;
    for (int32_t i = 1; i <= Anim.PointCount; ++i) {
      const TPointPair& P = Anim.Pair(i);
      const TFloatPoint Q = TransformPoint(M, P.X1, P.Y1);
      Sum += (Q.X - P.X2) * (Q.X - P.X2) + (Q.Y - P.Y2) * (Q.Y - P.Y2);
    }
    return std::isfinite(Sum) ? Sum : Infinite;
  } catch (const Exception&) {
    return Infinite;
  }
}

TAutoWarpFit FitAutoWarp(const TAnimationDef& Anim, const TAutoWarpOptions& Options) {
  double X[4] = {0, 0, 0, 0};
  int32_t N = 2;
  if (Options.Resize) X[N++] = 1;
  if (Options.Rotate) X[N++] = 0;
  PatternSearchMinimize(
      X, N, [&](const double* V) { return AutoWarpCost(Anim, Options, V); }, 1.0, 100000, 1e-30, 0.1);
  TAutoWarpFit Fit{X[0], X[1], 1, 0};
  int32_t K = 2;
  if (Options.Resize) Fit.Scale = X[K++];
  if (Options.Rotate) Fit.Angle = X[K];
  return Fit;
}

namespace {

// One axis of the common canvas: where each image goes and how wide the canvas is.
struct TAxis {
  int64_t PosActive = 0, PosOther = 0, Size = 0;
};

TAxis LayOut(int32_t Offset, int32_t ActiveSize, int32_t OtherSize, bool Crop, double& Translation) {
  TAxis A;
  int64_t EndActive = ActiveSize, EndOther = OtherSize;
  if (Offset >= 0) {
    A.PosActive = Offset;
    EndActive += Offset;
  } else {
    A.PosOther = -int64_t{Offset};
    EndOther -= Offset;
    Translation -= Offset;
  }
  if (Crop) {
    const int64_t D = std::max(A.PosActive, A.PosOther);
    if (D > 0) {
      A.PosActive -= D;
      A.PosOther -= D;
      EndActive -= D;
      EndOther -= D;
      Translation -= double(D);
    }
    A.Size = std::min(EndActive, EndOther);
  } else {
    A.Size = std::max(EndActive, EndOther);
  }
  return A;
}

// 24-bit and grey images are transformed as they are; any other becomes 24-bit.
void MakeTransformable(TLinearBitmap& Bitmap) {
  if (Bitmap.PixelFormat() != pf24bit && !(Bitmap.PixelFormat() == pf8bit && Bitmap.IsGrayScale()))
    Bitmap.ChangePixelFormat(pf24bit);
}

}  // namespace

void ApplyAutoWarp(const TAutoWarpFit& Fit, const TAutoWarpOptions& Options, TAnimationDef& Anim, TLinearBitmap& Active,
                   TLinearBitmap& Other) {
  if (!std::isfinite(Fit.Scale) || std::fabs(Fit.Scale) < 1e-6 || !std::isfinite(Fit.Angle) || !std::isfinite(Fit.TX) ||
      !std::isfinite(Fit.TY))
    throw EAnimationError(FormatRes(SInvalidAlignment, Fit.Scale));
  const uint32_t BackActive = MostFrequentColor(Active), BackOther = MostFrequentColor(Other);
  // Everything is built aside and handed over at the end, so a refusal or an error changes
  // neither image nor a marker.
  TLinearBitmap Work, NewActive, NewOther;
  Work.Assign(Active);
  MakeTransformable(Work);
  NewOther.Assign(Other);
  MakeTransformable(NewOther);
  TTransform3x3 M = MakeTransform(Fit.Angle, Fit.Scale, Fit.Scale, Fit.TX, Fit.TY);
  TPoint Offset;
  TransformBitmap(Work, &NewActive, M, false, BackActive, Offset);
  Work.Deallocate();
  const TAxis AX = LayOut(Offset.X, NewActive.Width(), NewOther.Width(), Options.Crop, M[2]);
  const TAxis AY = LayOut(Offset.Y, NewActive.Height(), NewOther.Height(), Options.Crop, M[5]);
  if (AX.Size < 1 || AY.Size < 1) throw EAnimationError(LoadResString(SNoOverlap));
  if (!FitsInt(AX.Size) || !FitsInt(AY.Size)) RaiseInvalidBitmapSize();
  std::vector<TPointPair> Pairs(Anim.Points.get(), Anim.Points.get() + Anim.PointCount);
  for (TPointPair& P : Pairs) {
    const TFloatPoint Q = TransformPoint(M, P.X1, P.Y1);
    const int64_t X2 = P.X2 + AX.PosOther, Y2 = P.Y2 + AY.PosOther;
    if (!FitsInt(X2) || !FitsInt(Y2)) RaiseInvalidOp();
    P = {RoundToInt(Q.X), RoundToInt(Q.Y), int32_t(X2), int32_t(Y2)};
  }
  NewActive.ResizeCanvas(int32_t(AX.Size), int32_t(AY.Size), int32_t(AX.PosActive), int32_t(AY.PosActive), BackActive);
  NewOther.ResizeCanvas(int32_t(AX.Size), int32_t(AY.Size), int32_t(AX.PosOther), int32_t(AY.PosOther), BackOther);
  Active.TakeOver(NewActive);
  Other.TakeOver(NewOther);
  std::copy(Pairs.begin(), Pairs.end(), Anim.Points.get());
}
