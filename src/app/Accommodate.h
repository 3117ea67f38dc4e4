// The two ways of aligning the images: by hand (shift, scale and crop chosen in the
// accommodate window) and automatically (a fit of the markers of the active image onto
// those of the other). Both change the two images and the markers together and all at
// once: on any error nothing has changed.
#pragma once
#include <cstdint>
#include <string_view>

#include "AnimDef.h"
#include "LinarBitmap.h"
#include "MatrixUtils.h"

// The scale entry: a number (its first "," read as ".") above 0 that leaves the image at
// least 1 x 1 pixel (round(side x value / 100), halves to even) and within what an image
// can hold at PixelSize bytes a pixel.
enum class TScaleEntry { Valid, Invalid, TooLarge };
struct TScaleCheck {
  TScaleEntry Result = TScaleEntry::Invalid;
  double Percent = 0;
  int32_t Width = 0, Height = 0;  // the scaled size when the number could be read
};
TScaleCheck CheckScaleEntry(std::string_view Text, int32_t Width, int32_t Height, int32_t PixelSize);
// The scaled size of one side, round(Side x Percent / 100); 0 when it does not fit int32.
int64_t ScaledSide(int32_t Side, double Percent);

// What OK in the accommodate window does, in numbers: the crop rectangle (inclusive
// corners in any order, in base-image pixels) becomes the canvas of both images; the base
// image and its markers move by BaseDX, BaseDY; the other image (already scaled) and its
// markers, first multiplied by Scale, move by MovedDX, MovedDY.
struct TAccommodatePlan {
  int32_t Width, Height;
  int32_t BaseDX, BaseDY;
  int32_t MovedDX, MovedDY;
  double Scale;
};
TAccommodatePlan PlanAccommodate(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t OffsetX, int32_t OffsetY,
                                 double ScalePercent);
// Applies the plan to both images and the markers of images BaseNumber and MovedNumber.
// The new canvases are made before anything changes.
void ApplyAccommodate(const TAccommodatePlan& Plan, TAnimationDef& Anim, TLinearBitmap& Base, int32_t BaseNumber,
                      TLinearBitmap& Moved, int32_t MovedNumber);

// The accommodate window's view: Base with every pixel that Moved covers (Moved pixel
// (x + OffsetX, y + OffsetY) over Base pixel (x, y)) the mean of the two, (a + b) >> 1 per
// byte; both 24-bit or both 8-bit (then Base's palette).
void MakeOverlay(const TLinearBitmap& Base, const TLinearBitmap& Moved, int32_t OffsetX, int32_t OffsetY,
                 TLinearBitmap& Dest);
// A shift that keeps at least one column (row) of the two images over each other.
int32_t ClampShift(int32_t Offset, int32_t BaseSize, int32_t MovedSize);

// The automatic alignment. During it, (X1, Y1) of every pair lies in the active image and
// (X2, Y2) in the other.
struct TAutoWarpOptions {
  bool Resize = true;  // fit a common scale factor
  bool Rotate = false;  // fit a rotation
  bool Crop = true;  // keep only the overlap of the two images, else their union
};
// Least-squares distance of the active markers mapped by the parameter vector (TX, TY,
// then Scale when resizing, then Angle when rotating) from the other markers; +infinity
// when it cannot be computed or is not finite.
long double AutoWarpCost(const TAnimationDef& Anim, const TAutoWarpOptions& Options, const double* X);
// The fitted transform from the active image to the other.
struct TAutoWarpFit {
  double TX = 0, TY = 0, Scale = 1, Angle = 0;
};
TAutoWarpFit FitAutoWarp(const TAnimationDef& Anim, const TAutoWarpOptions& Options);
// Transforms Active by Fit onto a background of its most frequent colour, puts both images
// on the common canvas and moves the markers with them (the active ones rounded, halves to
// even). Images neither 24-bit nor grey become 24-bit. Refuses a scale that is not finite
// or near 0 and a canvas below 1 pixel; on any error both images and the markers stay.
void ApplyAutoWarp(const TAutoWarpFit& Fit, const TAutoWarpOptions& Options, TAnimationDef& Anim, TLinearBitmap& Active,
                   TLinearBitmap& Other);
