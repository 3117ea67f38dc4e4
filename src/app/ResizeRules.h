// The resize window's rules that need no platform: how its four size fields follow one
// another, and which routine each resampling method runs.
#pragma once
#include <cstdint>

#include "LinarBitmap.h"

// The ranges of the fields.
constexpr int32_t MinResizePixels = 1, MaxResizePixels = 32767;
constexpr double MaxResizePercent = 1000000000.0;

// Width and height in pixels and in percent of the original size. Each change sets the
// field typed into and the fields that follow from it, clamped to their ranges.
class TResizeCoupling {
public:
  // An empty size counts as 1 so that no ratio or percentage divides by zero.
  TResizeCoupling(int32_t OrigWidth, int32_t OrigHeight);

  int32_t OrigWidth, OrigHeight;
  double AspectRatio;
  bool KeepAspect = true;
  int32_t Width, Height;
  double WidthPercent = 100, HeightPercent = 100;

  void WidthChanged(int32_t Value);
  void HeightChanged(int32_t Value);
  void WidthPercentChanged(double Value);
  void HeightPercentChanged(double Value);

private:
  void FollowWidth();
  void FollowHeight();
};

// Nearest integer, halves to even, clamped in floating point to the pixel range first (a
// percentage up to 1e9 would overflow 32 bits otherwise).
int32_t ClampPixels(double Value);
// Pixels as a percentage of Orig, clamped to the percent range.
double PercentOf(int32_t Pixels, int32_t Orig);

// The methods in the order the window lists them.
enum : int32_t {
  rmBilinear = 0,
  rmPixel = 1,
  rmWiener4 = 2,
  rmWiener6 = 3,
  rmSpline = 4,
  rmSinc = 5,
  ResizeMethodCount = 6,
};
// The edge-directed methods only enlarge.
inline bool EnlargeOnlyMethod(int32_t Method) { return Method == rmWiener4 || Method == rmWiener6; }
// Resizes Image in place with Method; a 1 x 1 image always gets the pixel resize. False
// for a method outside the table (nothing is done).
bool ResizeWithMethod(TLinearBitmap& Image, int32_t Method, int32_t Width, int32_t Height);
