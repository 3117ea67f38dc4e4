// The colour mapper's rules that need no window: what each preset shows and computes, the
// maps of the planes, freehand drawing and the curve editor on the map view, and the
// image's committed and previewed pixel buffers (also in luminance mode). The window is
// win/ColorMapperWin.h.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ColorMapper.h"
#include "Geometry.h"
#include "LinarBitmap.h"

class TSymbolTable;

enum TMapperPreset : int32_t {
  mpBlackWhitePoint,
  mpGamma,
  mpBrightnessContrast,
  mpThreshold,
  mpEqualization,
  mpQuantizer,
  mpZeroPoint,
  mpDefineCurve,
  mpExpression,
  MapperPresetCount
};

// Plane numbers: 0 blue, 1 green, 2 red (also the luminance), 3 all bytes.
inline constexpr int32_t PlaneAll = 3;

inline constexpr char DefaultMapExpression[] = ":s=s*(x>0)+hx; s/count";

// What a preset's fields start with. Edit2 false hides the second field.
struct TPresetLayout {
  long double Min1, Max1, Start1;
  bool Edit2;
  long double Min2, Max2, Start2;
  std::vector<int32_t> Ticks;  // slider ticks in parameter units; 0 is always added
  int32_t Scale1;              // slider steps per unit of the first parameter
  bool Auto, Smooth, Normalize, Slider1;
};
// Preset outside 0..MapperPresetCount - 1: false.
bool PresetLayout(int32_t Preset, TPresetLayout& Layout);

// A vertical slider's set-up: its top is the minimum, so moving up raises the parameter.
struct TSliderSetup {
  int32_t Min, Max, Position;
  std::vector<int32_t> Ticks;
};
// round(-Param * Scale), kept within the int32 range (a formula field may hold 1e100).
int32_t SliderPosition(long double Param, int32_t Scale);
TSliderSetup SliderSetup(long double Min, long double Max, long double Param, int32_t Scale,
                         const std::vector<int32_t>& Ticks);
inline long double SliderParam(int32_t Position, int32_t Scale) { return -static_cast<long double>(Position) / Scale; }

// Map[i] for each level i in ascending order: Expression evaluated in Table with x = i / S
// (S = 255 when Normalize, else 1), hx = the count of level i and count = the total, times
// S, clamped to 0..255 and rounded; a failing level gives 0. x, hx and count are written by
// name each time (a formula may replace them) and return to 0.5, 1 and 2 afterwards.
void ExpressionMap(TColorMap& Map, const std::string& Expression, TSymbolTable& Table, const TLevelHistogram& Hist,
                   bool Normalize);
// x = 0.5, hx = 1 and count = 2, the values under which the field checks its text.
void DefineMapperSymbols(TSymbolTable& Table);
// Removes x, hx and count when they are there.
void RemoveMapperSymbols(TSymbolTable& Table);

// Each inner level becomes (left + 2 * itself + right) div 4, left already smoothed.
void SmoothMap(TColorMap& Map);

class TColorMapperModel {
public:
  TColorMapperModel();
  // 0: all bytes; 1: red (luminance); 2: green; 3: blue.
  std::array<TColorMap, 4> Maps;
  int32_t Plane = PlaneAll;
  int32_t Preset = mpBlackWhitePoint;
  long double Param1 = 0, Param2 = 0;
  std::vector<TPoint> Points;  // curve control points, ordered by level
  int32_t SelectedPoint = 0;
  int32_t LastX = 0, LastY = 0;
  bool Dragging = false;

  TColorMap& CurrentMap() { return Maps[MapIndex(Plane)]; }
  static int32_t MapIndex(int32_t Plane) { return Plane >= 0 && Plane <= 2 ? 3 - Plane : 0; }
  // Plane change; Split true when the previous plane was All or Luminance, which the three
  // channel maps then copy. Luminance gives plane 2 with the green and blue maps identity.
  void SelectPlane(int32_t NewPlane, bool FromCombined, bool Luminance);
  // Clears the control points; Define curve starts with five on the diagonal, the middle one
  // selected, and the identity map. Starts the parameters from the layout.
  void ResetPreset(int32_t NewPreset);
  // Fills CurrentMap from the preset and parameters (Define curve: unchanged). Hist is the
  // histogram of the committed pixels of the plane.
  void ComputeMap(const TLevelHistogram& Hist, const std::string& Expression, TSymbolTable& Table, bool Normalize);

  // Mouse on the map view at panel position (X, Y): V = 255 - Y. Both clamp to 0..255.
  void MouseDown(int32_t X, int32_t Y);
  void MouseDrag(int32_t X, int32_t Y);
  // True when the map was edited since the last preview (which clears it).
  bool MouseUp() const { return Dragging; }
  // Moves the selected point, keeping the points ordered; first and last keep levels 0 and
  // 255. CurrentMap becomes the curve. True when the fields show the point (Define curve).
  bool MoveCurvePoint(int32_t X, int32_t V);
  // The Delete key: removes the selected inner point when more than five remain.
  bool DeleteSelected();
  void Smooth() { SmoothMap(CurrentMap()); }
  void CurveToMap() { CurveMap(CurrentMap(), Points); }
};

// The image's pixels while the mapper works. The committed pixels stay aside while a
// preview shows its own buffer; commit keeps the preview, restore gives the committed
// buffer back. In luminance mode the mapped image is a YCbCr copy of the real one.
class TMapperImage {
public:
  TMapperImage() = default;
  ~TMapperImage() { Detach(); }
  TMapperImage(const TMapperImage&) = delete;
  TMapperImage& operator=(const TMapperImage&) = delete;

  // 16-bit grey raises ELinearBitmap "Unsupported pixel format": its two bytes are one
  // level and mapping them apart would scramble it.
  void Attach(TLinearBitmap& Image);
  // Restores and leaves luminance mode.
  void Detach();
  bool Attached() const { return real_ != nullptr; }
  bool Luminance() const { return luma_ != nullptr; }
  bool Previewing() const { return committed_ != nullptr || realCommitted_ != nullptr; }
  // The bitmap being mapped (the YCbCr copy in luminance mode).
  TLinearBitmap& Mapped() { return luma_ ? *luma_ : *real_; }
  TLinearBitmap& Real() { return *real_; }

  void EnterLuminance();
  void LeaveLuminance();
  // Maps the committed pixels into a preview buffer: plane 3 Maps[0] on every byte, else
  // Maps[3], [2], [1] on blue, green, red; luminance back to RGB in the real image.
  void Apply(const std::array<TColorMap, 4>& Maps, int32_t Plane);
  // The shown buffers become the committed ones.
  void Commit();
  // The committed buffers are shown again; true when something changed.
  bool Restore();
  // Histogram of the committed pixels (Channel 3: all bytes).
  void CommittedHistogram(TLevelHistogram& Hist, int32_t Channel);

private:
  TLinearBitmap* real_ = nullptr;
  std::unique_ptr<TLinearBitmap> luma_;
  TLinearBitmap::TPixelBuffer committed_;      // of Mapped(), while it shows a preview
  TLinearBitmap::TPixelBuffer realCommitted_;  // of the real image in luminance mode
};
