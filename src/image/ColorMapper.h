// Level statistics and 256-entry level maps: histograms of one channel or of all bytes of an
// image, the builders of every kind of level map, composition and application of maps,
// colour-map files and colour counts. Channels: 0 blue, 1 green, 2 red, 3 all bytes.
// Nothing here keeps state between calls; every routine may run on any thread.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "Geometry.h"

class TBaseStream;
class TLinearBitmap;

struct TLevelHistogram {
  uint32_t Counts[256];
  uint32_t Total;  // samples counted; set with the counts, never recomputed from them
};

// Entry i is the output level for input level i.
using TColorMap = std::array<uint8_t, 256>;

void ClearHistogram(TLevelHistogram& Hist);
// Counts one channel of a 24-bit image (Channel 0..2: every third byte from byte Channel) or
// every byte of the pixel buffer (any other channel or format).
void AddToHistogram(TLevelHistogram& Hist, const TLinearBitmap& Bitmap, int32_t Channel);
void ComputeHistogram(TLevelHistogram& Hist, const TLinearBitmap& Bitmap, int32_t Channel);
// Counts the pixels of the inclusive rectangle Rect, clipped to the bitmap: all three bytes of
// each pixel for Channel 3 on a 24-bit image, one byte per pixel on an 8-bit one, the
// channel's byte of each pixel otherwise.
void ComputeHistogramRect(TLevelHistogram& Hist, const TLinearBitmap& Bitmap, const TRect& Rect, int32_t Channel);
// The histogram the image would have after applying Map; Total unchanged.
void RemapHistogram(TLevelHistogram& Hist, const TColorMap& Map);
uint32_t HistogramMaxCount(const TLevelHistogram& Hist);
// Low and High are the lowest and highest used levels (255 and 0 when none). An empty
// histogram (Total 0) raises "Invalid floating point operation".
void HistogramStatistics(const TLevelHistogram& Hist, int32_t& Low, int32_t& High, double& Mean, double& StdDev);
int32_t CountUsedLevels(const TLevelHistogram& Hist);
// The lowest of the levels with the largest count.
int32_t MostFrequentLevel(const TLevelHistogram& Hist);

// The map builders write only entries 0..255 and only values 0..255, whatever their
// parameters; a level count of 1 and a gamma of 0 raise "Floating point division by zero".
void IdentityMap(TColorMap& Map);
// Black to 0, White to 255, linear between; Black = White gives a threshold.
void StretchMap(TColorMap& Map, int32_t Black, int32_t White);
void GammaMap(TColorMap& Map, double Gamma);
// T >= 0: 0 up to T, 255 above; T < 0: 255 up to -T, 0 above.
void ThresholdMap(TColorMap& Map, int32_t T);
// A V shape with its minimum 0 at level Z; Z outside 0..255 continues the nearer leg.
void ZeroPointMap(TColorMap& Map, int32_t Z);
// N evenly spaced output levels from 0 to 255.
void QuantizeMap(TColorMap& Map, int32_t N);
// Histogram equalisation to Levels output levels. An empty histogram raises
// "Invalid floating point operation".
void EqualizationMap(const TLevelHistogram& Hist, TColorMap& Map, int32_t Levels);
// Fills Points with the five control points of the brightness and contrast curve and draws
// them with CurveMap.
void BrightnessContrastMap(TColorMap& Map, int32_t Brightness, int32_t Contrast, std::array<TPoint, 5>& Points);
// Draws the piecewise cubic through Points into Map; entries it does not reach keep their
// values. Fewer than four points are padded by repeating the last one.
void CurveMap(TColorMap& Map, std::span<const TPoint> Points);
// Map[i] = Second[Map[i]]: Map first, then Second.
void ComposeMaps(TColorMap& Map, const TColorMap& Second);

// In place: every byte of the channel (24-bit, Channel 0..2) or of the whole pixel buffer
// becomes Map[byte].
void ApplyMap(const TColorMap& Map, TLinearBitmap& Bitmap, int32_t Channel);
// As ApplyMap, but reading each byte from the same offset of Source, a buffer laid out like
// Bitmap's pixels; the other channels of Bitmap keep their bytes.
void ApplyMapFrom(const TColorMap& Map, const uint8_t* Source, TLinearBitmap& Bitmap, int32_t Channel);

// Colour-map files (".col"): exactly the 256 bytes of the map, entry 0 first. A short read
// raises the stream's strict-I/O error and leaves Map unchanged.
void SaveMapToStream(const TColorMap& Map, TBaseStream& Stream);
void LoadMapFromStream(TColorMap& Map, TBaseStream& Stream);
void SaveMapToFile(const TColorMap& Map, const std::string& FileName);
void LoadMapFromFile(TColorMap& Map, const std::string& FileName);

// 24-bit: the number of distinct colours; any other format: the number of byte values used
// (for an 8-bit image, the palette indices in use).
int32_t CountColors(const TLinearBitmap& Bitmap);
// A colour value (red in the low byte): the most frequent grey level or palette entry of an
// 8-bit image; for 24-bit the most frequent level of each channel on its own, which may be a
// colour no pixel has. Other formats raise ELinearBitmap "Unsupported pixel format".
uint32_t MostFrequentColor(const TLinearBitmap& Bitmap);

// Automatic colour correction: levels stretched so that a tiny fraction of the samples is
// clipped at each end, then the gamma whose curve best matches the histogram's equalisation,
// and for colour images a saturation raise that makes up for the brightening.

// Black: the first level from 0 up to 254 at which the running count exceeds ClipCount (0
// when none does); White: the same from 255 down to Black + 1 (255 when none does).
void FindClipLevels(const TLevelHistogram& Hist, int32_t ClipCount, int32_t& Black, int32_t& White);
// The gamma of 512 even steps from Low to High whose GammaMap is nearest (sum of squared
// differences) to the equalisation map of Hist; the smaller gamma on equal errors.
double EstimateGamma(const TLevelHistogram& Hist, double Low, double High);
// 24-bit: each channel through its gamma (GammaG or GammaB 0: GammaR's), then moved away
// from the pixel's grey by Saturation. Other formats: GammaMap(GammaR) on every byte.
void ApplyGammaAndSaturation(TLinearBitmap& Bitmap, double Saturation, double GammaR, double GammaG, double GammaB);
// Modes: 0 intensity (the channels together), 1 per channel, 2 luminance. The levels are
// measured in Rect (inclusive; the whole image when it is less than three pixels wide or
// high or starts outside). 8-bit images get one combined map whatever the mode; formats
// other than 8- and 24-bit raise "Unsupported pixel format".
void AutoColorCorrection(TLinearBitmap& Bitmap, TRect Rect, uint8_t Mode);
