#include "ColorMapperModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "BitmapConversion.h"
#include "ExpressionEval.h"
#include "ResStrings.h"
#include "Rounding.h"
#include "SymbolTable.h"

namespace {
int32_t Clamp255(int32_t V) { return std::clamp(V, 0, 255); }
}  // namespace

bool PresetLayout(int32_t Preset, TPresetLayout& L) {
  // Min1, Max1, Start1, Edit2, Min2, Max2, Start2, Ticks, Scale1, Auto, Smooth, Normalize, Slider1
  switch (Preset) {
    case mpBlackWhitePoint: L = {-127, 255, 0, true, 0, 382, 255, {255}, 1, true, false, false, true}; break;
    case mpGamma: L = {0.1L, 5, 1, false, 0, 0, 0, {1}, 1000, true, false, false, true}; break;
    case mpBrightnessContrast: L = {-127, 127, 0, true, -127, 127, 0, {}, 1, false, false, false, true}; break;
    case mpThreshold: L = {-255, 255, 127, false, 0, 0, 0, {127, -127}, 1, false, false, false, true}; break;
    case mpEqualization: L = {2, 256, 256, false, 0, 0, 0, {}, 1, false, false, false, true}; break;
    case mpQuantizer: L = {2, 256, 256, false, 0, 0, 0, {16, 32, 64, 128}, 1, false, false, false, true}; break;
    case mpZeroPoint: L = {0, 255, 127, false, 0, 0, 0, {127}, 1, false, false, false, true}; break;
    case mpDefineCurve: L = {0, 255, 127, true, 0, 255, 127, {}, 1, false, true, false, false}; break;
    case mpExpression: L = {-1e100L, 1e100L, 0, false, 0, 0, 0, {}, 1, false, true, true, false}; break;
    default: return false;
  }
  return true;
}

int32_t SliderPosition(long double Param, int32_t Scale) {
  const long double p = -Param * Scale;
  if (std::isnan(p)) return 0;
  return static_cast<int32_t>(RoundHalfEvenExtended(std::clamp(p, -2147483648.0L, 2147483647.0L)));
}

TSliderSetup SliderSetup(long double Min, long double Max, long double Param, int32_t Scale,
                         const std::vector<int32_t>& Ticks) {
  TSliderSetup s{SliderPosition(Max, Scale), SliderPosition(Min, Scale), SliderPosition(Param, Scale), {}};
  for (int32_t t : Ticks) s.Ticks.push_back(SliderPosition(t, Scale));
  s.Ticks.push_back(0);
  return s;
}

void DefineMapperSymbols(TSymbolTable& Table) {
  Table.DefineValue("x", 0.5L);
  Table.DefineValue("hx", 1);
  Table.DefineValue("count", 2);
}

void RemoveMapperSymbols(TSymbolTable& Table) {
  for (const char* name : {"x", "hx", "count"})
    if (Table.Find(std::string_view(name))) Table.Remove(name);
}

void ExpressionMap(TColorMap& Map, const std::string& Expression, TSymbolTable& Table, const TLevelHistogram& Hist,
                   bool Normalize) {
  const long double s = Normalize ? 255 : 1;
  Table.DefineValue("count", Hist.Total);
  for (int32_t i = 0; i < 256; ++i) {
    // By name every time: the formula itself may have replaced the symbols.
    Table.DefineValue("hx", Hist.Counts[i]);
    Table.DefineValue("x", i / s);
    try {
      const long double v = Evaluate(Expression, &Table, true) * s;
      Map[i] = v < 0 ? 0 : v > 255 ? 255 : static_cast<uint8_t>(RoundToInt(static_cast<double>(v)));
    } catch (const Exception&) {
      Map[i] = 0;
    }
  }
  DefineMapperSymbols(Table);
}

void SmoothMap(TColorMap& Map) {
  for (int32_t i = 1; i < 255; ++i) Map[i] = static_cast<uint8_t>((Map[i - 1] + 2 * Map[i] + Map[i + 1]) / 4);
}

TColorMapperModel::TColorMapperModel() {
  IdentityMap(Maps[0]);
  Maps[1] = Maps[2] = Maps[3] = Maps[0];
}

void TColorMapperModel::SelectPlane(int32_t NewPlane, bool FromCombined, bool Luminance) {
  if (!Luminance && NewPlane >= 0 && NewPlane <= 2 && FromCombined) Maps[1] = Maps[2] = Maps[3] = Maps[0];
  if (Luminance) {
    Plane = 2;
    IdentityMap(Maps[2]);
    IdentityMap(Maps[3]);
  } else {
    Plane = NewPlane;
  }
  if (!Points.empty()) CurveToMap();
}

void TColorMapperModel::ResetPreset(int32_t NewPreset) {
  Preset = NewPreset;
  Points.clear();
  TPresetLayout l;
  if (PresetLayout(Preset, l)) {
    Param1 = l.Start1;
    Param2 = l.Start2;
  }
  if (Preset == mpDefineCurve) {
    Points = {{0, 0}, {63, 63}, {127, 127}, {192, 192}, {255, 255}};
    SelectedPoint = 2;
    IdentityMap(CurrentMap());
  }
}

void TColorMapperModel::ComputeMap(const TLevelHistogram& Hist, const std::string& Expression, TSymbolTable& Table,
                                   bool Normalize) {
  TColorMap& map = CurrentMap();
  const auto r1 = [&] { return RoundToInt(static_cast<double>(Param1)); };
  switch (Preset) {
    case mpBlackWhitePoint: StretchMap(map, r1(), RoundToInt(static_cast<double>(Param2))); break;
    case mpGamma: GammaMap(map, static_cast<double>(Param1)); break;
    case mpBrightnessContrast: {
      std::array<TPoint, 5> points;
      BrightnessContrastMap(map, r1(), RoundToInt(static_cast<double>(Param2)), points);
      Points.assign(points.begin(), points.end());
      break;
    }
    case mpThreshold: ThresholdMap(map, r1()); break;
    case mpEqualization: EqualizationMap(Hist, map, r1()); break;
    case mpQuantizer: QuantizeMap(map, r1()); break;
    case mpZeroPoint: ZeroPointMap(map, r1()); break;
    case mpExpression: ExpressionMap(map, Expression, Table, Hist, Normalize); break;
    default: break;  // the curve editor keeps the map
  }
}

void TColorMapperModel::MouseDown(int32_t X, int32_t Y) {
  X = Clamp255(X);
  const int32_t v = Clamp255(255 - Y);
  if (Points.empty()) {
    CurrentMap()[X] = static_cast<uint8_t>(v);
    LastX = X;
    LastY = v;
  } else {
    int32_t best = -1, bestDistance = 16;
    for (size_t i = 0; i < Points.size(); ++i) {
      const int32_t d = std::abs(Points[i].X - X) + std::abs(Points[i].Y - v);
      if (d < bestDistance) {
        best = static_cast<int32_t>(i);
        bestDistance = d;
      }
    }
    if (best < 0) {
      Points.push_back(Points.back());
      best = static_cast<int32_t>(Points.size()) - 2;
    }
    SelectedPoint = best;
    MoveCurvePoint(X, v);
  }
  Dragging = true;
}

void TColorMapperModel::MouseDrag(int32_t X, int32_t Y) {
  X = Clamp255(X);
  const int32_t v = 255 - Clamp255(Y);
  if (Points.empty()) {
    TColorMap& map = CurrentMap();
    if (X == LastX) {
      map[X] = static_cast<uint8_t>(v);
    } else {
      const int32_t left = std::min(X, LastX), right = std::max(X, LastX);
      const double leftValue = X < LastX ? v : LastY, rightValue = X < LastX ? LastY : v;
      const double slope = (rightValue - leftValue) / (right - left);
      double value = leftValue;
      for (int32_t l = left; l <= right; ++l, value += slope)
        map[l] = static_cast<uint8_t>(Clamp255(RoundToInt(value)));
    }
    LastX = X;
    LastY = v;
  } else {
    MoveCurvePoint(X, v);
  }
  Dragging = true;
}

bool TColorMapperModel::MoveCurvePoint(int32_t X, int32_t V) {
  X = Clamp255(X);
  V = Clamp255(V);
  const int32_t last = static_cast<int32_t>(Points.size()) - 1;
  int32_t i = std::clamp(SelectedPoint, 0, last);
  if (i == 0) {
    X = 0;
  } else if (i == last) {
    X = 255;
  } else {
    while (X < Points[i - 1].X) {
      Points[i] = Points[i - 1];
      --i;
    }
    while (X > Points[i + 1].X) {
      Points[i] = Points[i + 1];
      ++i;
    }
  }
  Points[i] = {X, V};
  SelectedPoint = i;
  CurveToMap();
  // In Brightness & contrast the fields hold the two parameters, not a point.
  return Preset == mpDefineCurve;
}

bool TColorMapperModel::DeleteSelected() {
  const int32_t n = static_cast<int32_t>(Points.size());
  if (n <= 5 || SelectedPoint <= 0 || SelectedPoint >= n - 1) return false;
  Points.erase(Points.begin() + SelectedPoint);
  CurveToMap();
  return true;
}

// Pixel buffers ------------------------------------------------------------------------------

void TMapperImage::Attach(TLinearBitmap& Image) {
  Detach();
  if (Image.PixelFormat() == pf16bit) throw ELinearBitmap(LoadResString(SUnsupportedPixelFormat));
  real_ = &Image;
}

void TMapperImage::Detach() {
  if (!real_) return;
  LeaveLuminance();
  Restore();
  real_ = nullptr;
}

void TMapperImage::EnterLuminance() {
  Restore();
  if (real_->PixelFormat() != pf24bit) throw ELinearBitmap(LoadResString(SUnsupportedPixelFormat));
  auto luma = std::make_unique<TLinearBitmap>();
  ApplyColorMatrix(*real_, YCbCrMatrix, luma.get());
  luma_ = std::move(luma);
}

void TMapperImage::LeaveLuminance() {
  Restore();
  luma_.reset();
}

void TMapperImage::Apply(const std::array<TColorMap, 4>& Maps, int32_t Plane) {
  TLinearBitmap& m = Mapped();
  if (!committed_) committed_ = m.ExchangeBits(m.NewPixelBuffer());
  if (Plane == PlaneAll || m.PixelFormat() != pf24bit) {
    ApplyMapFrom(Maps[0], committed_.get(), m, PlaneAll);
  } else {
    ApplyMapFrom(Maps[3], committed_.get(), m, 0);
    ApplyMapFrom(Maps[2], committed_.get(), m, 1);
    ApplyMapFrom(Maps[1], committed_.get(), m, 2);
  }
  if (luma_) {
    if (!realCommitted_) realCommitted_ = real_->ExchangeBits(real_->NewPixelBuffer());
    ApplyColorMatrix(*luma_, InverseYCbCrMatrix(), real_);
  }
}

void TMapperImage::Commit() {
  committed_.reset();
  realCommitted_.reset();
}

bool TMapperImage::Restore() {
  const bool changed = Previewing();
  if (committed_) Mapped().ExchangeBits(std::move(committed_));
  if (realCommitted_) real_->ExchangeBits(std::move(realCommitted_));
  return changed;
}

void TMapperImage::CommittedHistogram(TLevelHistogram& Hist, int32_t Channel) {
  TLinearBitmap& m = Mapped();
  if (!committed_) {
    ComputeHistogram(Hist, m, Channel);
    return;
  }
  TLinearBitmap::TPixelBuffer shown = m.ExchangeBits(std::move(committed_));
  ComputeHistogram(Hist, m, Channel);
  committed_ = m.ExchangeBits(std::move(shown));
}
