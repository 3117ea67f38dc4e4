#include "ColorMapper.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "BitmapConversion.h"
#include "Exceptions.h"
#include "LinarBitmap.h"
#include "ResStrings.h"
#include "Rounding.h"
#include "Streams.h"

namespace {
// A / B with the errors the floating-point unit reports when its traps are on.
double Divide(double A, double B) {
  if (B == 0) {
    if (A == 0 || std::isnan(A)) RaiseInvalidOp();
    RaiseZeroDivide();
  }
  return A / B;
}

uint8_t ClampToByte(double X) {
  // Clamped before rounding, so that large values saturate instead of overflowing.
  return static_cast<uint8_t>(RoundToInt(std::clamp(X, 0.0, 255.0)));
}

// (Trunc(Levels * E / 256) * 256) div (Levels - 1), in 0..255: the level step shared by
// quantisation and equalisation.
uint8_t QuantizedLevel(double E, int32_t Levels) {
  if (Levels == 1) RaiseZeroDivide();
  const double q = std::trunc(Levels * E / 256);
  if (std::isnan(q)) RaiseInvalidOp();
  const int64_t divisor = int64_t{Levels} - 1;
  if (std::fabs(q) > 1e15) return (q > 0) == (divisor > 0) ? 255 : 0;
  return static_cast<uint8_t>(std::clamp<int64_t>(static_cast<int64_t>(q) * 256 / divisor, 0, 255));
}

int32_t Saturate(int64_t X) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(X, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Weights of the four Lagrange basis polynomials for nodes -1, 0, 1, 2 at x = s / 384 + Offset,
// s = 1..384: one segment of a curve window, its start excluded.
constexpr int32_t CurveSamples = 384;
using TCurveWeights = std::array<std::array<double, 4>, CurveSamples>;

constexpr TCurveWeights MakeCurveWeights(double Offset) {
  TCurveWeights w{};
  for (int32_t s = 1; s <= CurveSamples; ++s) {
    const double x = static_cast<double>(s) / CurveSamples + Offset;
    w[s - 1] = {-x * (x - 1) * (x - 2) / 6, (x + 1) * (x - 1) * (x - 2) / 2, -(x + 1) * x * (x - 2) / 2,
                (x + 1) * x * (x - 1) / 6};
  }
  return w;
}

constexpr TCurveWeights FirstSegment = MakeCurveWeights(-1);
constexpr TCurveWeights MiddleSegment = MakeCurveWeights(0);
constexpr TCurveWeights LastSegment = MakeCurveWeights(1);

void DrawSegment(TColorMap& Map, const TCurveWeights& Weights, const TPoint (&P)[4]) {
  for (const auto& w : Weights) {
    double x = 0, y = 0;
    for (int k = 0; k < 4; ++k) {
      x += w[k] * P[k].X;
      y += w[k] * P[k].Y;
    }
    const double rx = RoundHalfEven(x);
    if (rx >= 0 && rx <= 255) Map[static_cast<size_t>(rx)] = ClampToByte(y);
  }
}

void SetPoint(TColorMap& Map, const TPoint& P) {
  if (P.X >= 0 && P.X <= 255) Map[static_cast<size_t>(P.X)] = static_cast<uint8_t>(std::clamp(P.Y, 0, 255));
}
}  // namespace

void ClearHistogram(TLevelHistogram& Hist) { Hist = {}; }

void RemapHistogram(TLevelHistogram& Hist, const TColorMap& Map) {
  uint32_t counts[256] = {};
  for (int i = 0; i < 256; ++i) counts[Map[i]] += Hist.Counts[i];
  std::copy(std::begin(counts), std::end(counts), Hist.Counts);
}

uint32_t HistogramMaxCount(const TLevelHistogram& Hist) {
  return *std::max_element(std::begin(Hist.Counts), std::end(Hist.Counts));
}

void HistogramStatistics(const TLevelHistogram& Hist, int32_t& Low, int32_t& High, double& Mean, double& StdDev) {
  Low = 255;
  High = 0;
  uint64_t s1 = 0, s2 = 0;
  for (int32_t i = 0; i < 256; ++i) {
    const uint64_t c = Hist.Counts[i];
    if (c == 0) continue;
    Low = std::min(Low, i);
    High = std::max(High, i);
    s1 += c * i;
    s2 += c * i * i;
  }
  Mean = Divide(static_cast<double>(s1), Hist.Total);
  // Rounding may take a zero variance a hair below 0.
  StdDev = std::sqrt(std::max(0.0, static_cast<double>(s2) / Hist.Total - Mean * Mean));
}

int32_t CountUsedLevels(const TLevelHistogram& Hist) {
  return static_cast<int32_t>(std::count_if(std::begin(Hist.Counts), std::end(Hist.Counts), [](uint32_t c) { return c != 0; }));
}

int32_t MostFrequentLevel(const TLevelHistogram& Hist) {
  return static_cast<int32_t>(std::max_element(std::begin(Hist.Counts), std::end(Hist.Counts)) - std::begin(Hist.Counts));
}

void IdentityMap(TColorMap& Map) {
  for (int i = 0; i < 256; ++i) Map[i] = static_cast<uint8_t>(i);
}

void StretchMap(TColorMap& Map, int32_t Black, int32_t White) {
  if (Black >= 1) std::fill(Map.begin(), Map.begin() + std::min(Black, 256), 0);
  if (White < 255) std::fill(Map.begin() + std::max(White, 0), Map.end(), 255);
  const int64_t d = int64_t{White} - Black;
  if (d <= 0) return;
  for (int32_t i = std::max(Black, 0); i <= std::min(White, 255); ++i)
    Map[i] = static_cast<uint8_t>(RoundToInt(static_cast<double>((i - int64_t{Black}) * 255) / d));
}

void GammaMap(TColorMap& Map, double Gamma) {
  const double exponent = Divide(1, Gamma);
  Map[0] = 0;
  for (int i = 1; i < 256; ++i) Map[i] = ClampToByte(255 * std::pow(i / 255.0, exponent));
}

void ThresholdMap(TColorMap& Map, int32_t T) {
  const bool inverted = T < 0;
  const int64_t limit = inverted ? -int64_t{T} : T;
  for (int i = 0; i < 256; ++i) Map[i] = (i <= limit) != inverted ? 0 : 255;
}

void ZeroPointMap(TColorMap& Map, int32_t Z) {
  for (int32_t i = 0; i < 256; ++i) {
    double v = 0;
    if (i <= Z && Z > 0) v = 255 - static_cast<double>(i) / Z * 255;
    if (i >= Z && Z < 255) v = (i - static_cast<double>(Z)) / (255 - static_cast<double>(Z)) * 255;
    Map[i] = ClampToByte(v);
  }
}

void QuantizeMap(TColorMap& Map, int32_t N) {
  for (int i = 0; i < 256; ++i) Map[i] = QuantizedLevel(i, N);
}

void EqualizationMap(const TLevelHistogram& Hist, TColorMap& Map, int32_t Levels) {
  const double total = Hist.Total;
  int32_t c0 = RoundToInt(Divide(Hist.Counts[0], total) * 255);
  if (c0 == 255) c0 = 127;  // keeps the divisor below non-zero
  double cumulative = Hist.Counts[0];
  for (int i = 1; i < 255; ++i) {
    cumulative += Hist.Counts[i];
    const double e = (cumulative * 255 / total - c0) / (255 - c0) * 255;
    Map[i] = QuantizedLevel(e, Levels);
  }
  Map[0] = 0;
  Map[255] = 255;
}

void BrightnessContrastMap(TColorMap& Map, int32_t Brightness, int32_t Contrast, std::array<TPoint, 5>& Points) {
  const int64_t b = Brightness, c = Contrast;
  int64_t x[5], y[5] = {0, 40, 127, 215, 255};
  if (c < 0) {
    x[0] = -std::max<int64_t>(1, b - c);
    x[4] = 256 - std::min<int64_t>(0, b + c);
  } else {
    x[0] = -std::max<int64_t>(0, b);
    x[4] = 255 - std::min<int64_t>(0, b);
  }
  if (c > 74) {
    x[1] = 114 - b;
    x[3] = 141 - b;
    y[1] = 40 - 2 * (c - 74);
    y[3] = 215 + 2 * (c - 74);
  } else {
    x[1] = 40 + c - b;
    x[3] = 215 - c - b;
  }
  x[2] = 127 - b;
  for (int k = 0; k < 5; ++k) Points[k] = {Saturate(x[k]), Saturate(y[k])};
  CurveMap(Map, Points);
}

void CurveMap(TColorMap& Map, std::span<const TPoint> Points) {
  if (Points.empty()) return;
  const size_t n = std::max<size_t>(Points.size(), 4);
  auto point = [&](size_t k) { return Points[std::min(k, Points.size() - 1)]; };
  TPoint window[4] = {point(0), point(1), point(2), point(3)};
  auto moveOn = [&] { std::copy(window + 1, window + 4, window); };
  DrawSegment(Map, FirstSegment, window);
  DrawSegment(Map, MiddleSegment, window);
  moveOn();
  for (size_t k = 4; k + 2 <= n; ++k) {
    window[3] = point(k);
    DrawSegment(Map, MiddleSegment, window);
    moveOn();
  }
  window[3] = point(n - 1);
  DrawSegment(Map, MiddleSegment, window);
  DrawSegment(Map, LastSegment, window);
  SetPoint(Map, Points.front());
  SetPoint(Map, Points.back());
}

void ComposeMaps(TColorMap& Map, const TColorMap& Second) {
  for (uint8_t& v : Map) v = Second[v];
}

// ---- Images ---------------------------------------------------------------------------

namespace {
// Counts Count samples Step bytes apart.
void AddSamples(TLevelHistogram& Hist, const uint8_t* P, int64_t Count, int32_t Step) {
  for (int64_t i = 0; i < Count; ++i, P += Step) ++Hist.Counts[*P];
  Hist.Total += static_cast<uint32_t>(Count);
}

bool IsSingleChannel(const TLinearBitmap& Bitmap, int32_t Channel) {
  return Bitmap.PixelFormat() == pf24bit && Channel >= 0 && Channel <= 2;
}

template <typename F>
void ForEachChannelByte(TLinearBitmap& Bitmap, int32_t Channel, F Body) {
  if (!Bitmap.Allocated()) return;
  if (IsSingleChannel(Bitmap, Channel)) {
    for (int64_t o = Channel; o < Bitmap.Size(); o += 3) Body(o);
  } else {
    for (int64_t o = 0; o < Bitmap.Size(); ++o) Body(o);
  }
}
}  // namespace

void AddToHistogram(TLevelHistogram& Hist, const TLinearBitmap& Bitmap, int32_t Channel) {
  if (!Bitmap.Allocated()) return;
  if (IsSingleChannel(Bitmap, Channel))
    AddSamples(Hist, Bitmap.Bits() + Channel, Bitmap.Size() / 3, 3);
  else
    AddSamples(Hist, Bitmap.Bits(), Bitmap.Size(), 1);
}

void ComputeHistogram(TLevelHistogram& Hist, const TLinearBitmap& Bitmap, int32_t Channel) {
  ClearHistogram(Hist);
  AddToHistogram(Hist, Bitmap, Channel);
}

void ComputeHistogramRect(TLevelHistogram& Hist, const TLinearBitmap& Bitmap, const TRect& Rect, int32_t Channel) {
  ClearHistogram(Hist);
  if (!Bitmap.Allocated()) return;
  // Clipped, so that a rectangle reaching outside never reads outside the pixels.
  const int32_t left = std::max(Rect.Left, 0), right = std::min(Rect.Right, Bitmap.Width() - 1);
  const int32_t top = std::max(Rect.Top, 0), bottom = std::min(Rect.Bottom, Bitmap.Height() - 1);
  if (left > right || top > bottom) return;
  const int32_t ps = Bitmap.PixelSize();
  const bool wholePixels = ps == 1 || (Bitmap.PixelFormat() == pf24bit && Channel == 3);
  const int32_t offset = wholePixels ? 0 : std::clamp(Channel, 0, ps - 1);
  const int64_t columns = int64_t{right} - left + 1;
  for (int32_t y = top; y <= bottom; ++y) {
    const uint8_t* row = Bitmap.ScanLine(y) + int64_t{left} * ps;
    if (wholePixels)
      AddSamples(Hist, row, columns * ps, 1);
    else
      AddSamples(Hist, row + offset, columns, ps);
  }
}

void ApplyMap(const TColorMap& Map, TLinearBitmap& Bitmap, int32_t Channel) {
  uint8_t* bits = Bitmap.Bits();
  ForEachChannelByte(Bitmap, Channel, [&](int64_t o) { bits[o] = Map[bits[o]]; });
}

void ApplyMapFrom(const TColorMap& Map, const uint8_t* Source, TLinearBitmap& Bitmap, int32_t Channel) {
  uint8_t* bits = Bitmap.Bits();
  ForEachChannelByte(Bitmap, Channel, [&](int64_t o) { bits[o] = Map[Source[o]]; });
}

// A short transfer raises even on a stream whose strict I/O is off: a map is all 256 bytes.
void SaveMapToStream(const TColorMap& Map, TBaseStream& Stream) {
  if (Stream.Write(Map.data(), 256) != 256) throw EInOutError(LoadResString(SReadLessThanExpected));
}

void LoadMapFromStream(TColorMap& Map, TBaseStream& Stream) {
  TColorMap read;
  if (Stream.Read(read.data(), 256) != 256) throw EInOutError(LoadResString(SReadLessThanExpected));
  Map = read;
}

void SaveMapToFile(const TColorMap& Map, const std::string& FileName) {
  TFileStream file(FileName, fmRead | fmWrite | fmCreate | fmShareRead);
  SaveMapToStream(Map, file);
  file.Close();
}

void LoadMapFromFile(TColorMap& Map, const std::string& FileName) {
  TFileStream file(FileName, fmRead | fmShareRead);
  LoadMapFromStream(Map, file);
}

int32_t CountColors(const TLinearBitmap& Bitmap) {
  if (Bitmap.PixelFormat() != pf24bit) {
    TLevelHistogram h;
    ComputeHistogram(h, Bitmap, 3);
    return CountUsedLevels(h);
  }
  // One bit per possible colour, so that counting stays one pass.
  std::vector<uint64_t> seen((1u << 24) / 64);
  int32_t count = 0;
  const uint8_t* p = Bitmap.Bits();
  for (int64_t i = 0; i < Bitmap.Size(); i += 3) {
    const uint32_t c = p[i] | uint32_t{p[i + 1]} << 8 | uint32_t{p[i + 2]} << 16;
    uint64_t& word = seen[c >> 6];
    const uint64_t bit = uint64_t{1} << (c & 63);
    if (!(word & bit)) {
      word |= bit;
      ++count;
    }
  }
  return count;
}

uint32_t MostFrequentColor(const TLinearBitmap& Bitmap) {
  TLevelHistogram h;
  if (Bitmap.PixelFormat() == pf8bit) {
    ComputeHistogram(h, Bitmap, 3);
    const uint32_t level = static_cast<uint32_t>(MostFrequentLevel(h));
    if (Bitmap.IsGrayScale()) return level | level << 8 | level << 16;
    const uint8_t* entry = Bitmap.Palette() + 3 * level;  // blue, green, red
    return entry[2] | uint32_t{entry[1]} << 8 | uint32_t{entry[0]} << 16;
  }
  if (Bitmap.PixelFormat() != pf24bit) RaiseUnsupportedPixelFormat();
  uint32_t color = 0;
  for (int32_t channel = 0; channel < 3; ++channel) {
    ComputeHistogram(h, Bitmap, channel);
    color |= static_cast<uint32_t>(MostFrequentLevel(h)) << (8 * (2 - channel));
  }
  return color;
}

void FindClipLevels(const TLevelHistogram& Hist, int32_t ClipCount, int32_t& Black, int32_t& White) {
  Black = 0;
  int64_t sum = 0;
  for (int32_t level = 0; level <= 254; ++level) {
    sum += Hist.Counts[level];
    if (sum > ClipCount) {
      Black = level;
      break;
    }
  }
  White = 255;
  sum = 0;
  for (int32_t level = 255; level > Black; --level) {
    sum += Hist.Counts[level];
    if (sum > ClipCount) {
      White = level;
      break;
    }
  }
}

double EstimateGamma(const TLevelHistogram& Hist, double Low, double High) {
  TColorMap equalized, gamma;
  EqualizationMap(Hist, equalized, 256);
  const double step = (High - Low) / 511;
  double g = Low, best = Low;
  int64_t bestError = std::numeric_limits<int64_t>::max();
  for (int32_t k = 0; k < 512; ++k, g += step) {
    GammaMap(gamma, g);
    int64_t error = 0;
    for (int32_t i = 0; i < 256; ++i) {
      const int64_t d = int64_t{equalized[i]} - gamma[i];
      error += d * d;
    }
    if (error < bestError) {
      bestError = error;
      best = g;
    }
  }
  return best;
}

void ApplyGammaAndSaturation(TLinearBitmap& Bitmap, double Saturation, double GammaR, double GammaG, double GammaB) {
  if (Bitmap.PixelFormat() != pf24bit) {
    if (GammaR != 0 && GammaR != 1) {
      TColorMap map;
      GammaMap(map, GammaR);
      ApplyMap(map, Bitmap, 3);
    }
    return;
  }
  const double eR = Divide(1, GammaR);
  const double eG = GammaG == 0 ? eR : 1 / GammaG, eB = GammaB == 0 ? eR : 1 / GammaB;
  double tables[3][256];  // blue, green, red
  const double exponents[3] = {eB, eG, eR};
  for (int c = 0; c < 3; ++c) {
    tables[c][0] = 0;
    for (int i = 1; i < 256; ++i) tables[c][i] = 255 * std::pow(i / 255.0, exponents[c]);
  }
  uint8_t* p = Bitmap.Bits();
  for (int32_t i = 0; i < Bitmap.Size(); i += 3) {
    const double b = tables[0][p[i]], g = tables[1][p[i + 1]], r = tables[2][p[i + 2]];
    const double grey = (2 * r + 3 * g + b) / 6;
    p[i] = ClampToByte((b - grey) * Saturation + grey);
    p[i + 1] = ClampToByte((g - grey) * Saturation + grey);
    p[i + 2] = ClampToByte((r - grey) * Saturation + grey);
  }
}

namespace {
// Stretch to the clip levels, then the estimated gamma, as one map on one channel.
void CorrectLevels(TLinearBitmap& Bitmap, const TRect& Rect) {
  TLevelHistogram hist;
  ComputeHistogramRect(hist, Bitmap, Rect, 3);
  int32_t black, white;
  FindClipLevels(hist, int32_t(hist.Total / 10000), black, white);
  TColorMap map, gamma;
  StretchMap(map, black, white);
  RemapHistogram(hist, map);
  GammaMap(gamma, EstimateGamma(hist, 0.6, 2.5));
  ComposeMaps(map, gamma);
  ApplyMap(map, Bitmap, 3);
}
}  // namespace

void AutoColorCorrection(TLinearBitmap& Bitmap, TRect Rect, uint8_t Mode) {
  if (!Bitmap.Allocated()) return;
  if (Bitmap.PixelFormat() != pf8bit && Bitmap.PixelFormat() != pf24bit) RaiseUnsupportedPixelFormat();
  const int32_t w = Bitmap.Width(), h = Bitmap.Height();
  if (Rect.Right >= w) Rect.Right = w - 1;
  if (Rect.Bottom >= h) Rect.Bottom = h - 1;
  if (Rect.Left < 0 || Rect.Top < 0 || int64_t{Rect.Right} - Rect.Left < 2 || int64_t{Rect.Bottom} - Rect.Top < 2)
    Rect = {0, 0, w - 1, h - 1};
  TLevelHistogram hist;
  int32_t black, white;
  TColorMap map;
  if (Bitmap.PixelFormat() == pf8bit) {
    CorrectLevels(Bitmap, Rect);
  } else if (Mode == 1) {
    for (int32_t channel = 0; channel < 3; ++channel) {
      ComputeHistogramRect(hist, Bitmap, Rect, channel);
      FindClipLevels(hist, int32_t(hist.Total / 10000), black, white);
      StretchMap(map, black, white);
      ApplyMap(map, Bitmap, channel);
    }
    double gammas[3];  // blue, green, red
    for (int32_t channel = 0; channel < 3; ++channel) {
      ComputeHistogramRect(hist, Bitmap, Rect, channel);
      gammas[channel] = EstimateGamma(hist, 0.6, 2.5);
    }
    const double g = (gammas[2] + gammas[1] + gammas[0]) / 3;
    ApplyGammaAndSaturation(Bitmap, g >= 1 ? std::pow(g, 1 / g) : 1, gammas[2], gammas[1], gammas[0]);
  } else if (Mode == 2) {
    TColorPlanes planes;
    ConvertToPlanes(Bitmap, planes, YCbCrMatrix);
    CorrectLevels(*planes[0], Rect);
    PlanesToRGB(*planes[0], *planes[1], *planes[2], Bitmap, InverseYCbCrMatrix());
  } else {
    ComputeHistogramRect(hist, Bitmap, Rect, 3);
    FindClipLevels(hist, int32_t(hist.Total / 10000), black, white);
    if (black != 0 || white != 255) {
      StretchMap(map, black, white);
      ApplyMap(map, Bitmap, 3);
      RemapHistogram(hist, map);
    }
    const double g = EstimateGamma(hist, 0.6, 2.5);
    ApplyGammaAndSaturation(Bitmap, g >= 1 ? std::pow(g, 0.5 / g) : 1, g, 0, 0);
  }
}
