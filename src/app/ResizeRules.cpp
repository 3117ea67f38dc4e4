#include "ResizeRules.h"

#include <algorithm>
#include <cmath>

#include "BitmapResize.h"
#include "Interpolation.h"

int32_t ClampPixels(double Value) {
  if (std::isnan(Value)) return MinResizePixels;
  const double v = std::clamp(Value, double(MinResizePixels), double(MaxResizePixels));
  return static_cast<int32_t>(std::nearbyint(v));
}

double PercentOf(int32_t Pixels, int32_t Orig) {
  return std::clamp(double(Pixels) / std::max(Orig, 1) * 100, 0.0, MaxResizePercent);
}

TResizeCoupling::TResizeCoupling(int32_t W, int32_t H)
    : OrigWidth(std::max(W, 1)), OrigHeight(std::max(H, 1)),
      AspectRatio(double(OrigWidth) / OrigHeight), Width(ClampPixels(W)), Height(ClampPixels(H)) {}

void TResizeCoupling::FollowWidth() {
  if (!KeepAspect) return;
  Height = ClampPixels(Width / AspectRatio);
  HeightPercent = PercentOf(Height, OrigHeight);
}

void TResizeCoupling::FollowHeight() {
  if (!KeepAspect) return;
  Width = ClampPixels(Height * AspectRatio);
  WidthPercent = PercentOf(Width, OrigWidth);
}

void TResizeCoupling::WidthChanged(int32_t Value) {
  Width = ClampPixels(Value);
  WidthPercent = PercentOf(Width, OrigWidth);
  FollowWidth();
}

void TResizeCoupling::HeightChanged(int32_t Value) {
  Height = ClampPixels(Value);
  HeightPercent = PercentOf(Height, OrigHeight);
  FollowHeight();
}

void TResizeCoupling::WidthPercentChanged(double Value) {
  WidthPercent = std::clamp(Value, 0.0, MaxResizePercent);
  Width = ClampPixels(OrigWidth * WidthPercent / 100);
  FollowWidth();
}

void TResizeCoupling::HeightPercentChanged(double Value) {
  HeightPercent = std::clamp(Value, 0.0, MaxResizePercent);
  Height = ClampPixels(OrigHeight * HeightPercent / 100);
  FollowHeight();
}

bool ResizeWithMethod(TLinearBitmap& Image, int32_t Method, int32_t Width, int32_t Height) {
  if (Method < 0 || Method >= ResizeMethodCount) return false;
  if (Image.Width() == 1 && Image.Height() == 1) Method = rmPixel;
  switch (Method) {
    case rmBilinear: ResizeBitmap(Image, Width, Height); break;
    case rmPixel: PixelResize(Image, Width, Height); break;
    case rmWiener4: WienerResize(Image, Width, Height, nullptr, 4); break;
    case rmWiener6: WienerResize(Image, Width, Height, nullptr, 6); break;
    case rmSpline: ResampleResize(Image, Width, Height, nullptr, SplineResample); break;
    default: ResampleResize(Image, Width, Height, nullptr, SincResample); break;
  }
  return true;
}
