#include "BitmapConversion.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ColorMapper.h"
#include "Rounding.h"
#include "SortUtils.h"

namespace {
uint8_t ClampToByte(double X) { return static_cast<uint8_t>(RoundToInt(std::clamp(X, 0.0, 255.0))); }

void AllocateGrayPlane(TLinearBitmap& Plane, int32_t Width, int32_t Height) {
  Plane.Allocate(Width, Height, pf8bit);
  std::memcpy(Plane.Palette(), GrayPalette.data(), PaletteSize);
}

int64_t PixelCount(const TLinearBitmap& Bitmap) { return int64_t{Bitmap.Width()} * Bitmap.Height(); }

// The error-diffusion quantiser over Count samples Step bytes apart (see ReduceChannelLevels).
void ReduceSamples(uint8_t* P, int64_t Count, int32_t Step, int32_t Levels) {
  if (Levels == 0) RaiseZeroDivide();
  const double n = Levels;
  const double a = 256 / n, b = n / 256;
  const double highest = std::trunc(b * 255);
  if (highest == 0) RaiseZeroDivide();
  const double c = 255 / highest, d = a / c;
  double acc = 0;
  for (int64_t i = 0; i < Count; ++i, P += Step) {
    const double v = *P * d;
    if (v * b <= n - 1) {
      const double x = acc * b;
      acc = (x - std::trunc(x)) * a + v;
    } else {
      acc = v;  // the carry is dropped at the top level
    }
    *P = ClampToByte(std::trunc(acc * b) * c);
  }
}

// Index of the nearest palette entry by squared RGB distance: the lowest index among equals,
// an exact match ending the search. Remembers recent answers, which give the same result.
class TNearestEntry {
public:
  explicit TNearestEntry(const uint8_t* Palette) : palette_(Palette), cache_(CacheSize) {}

  uint8_t operator()(uint8_t Blue, uint8_t Green, uint8_t Red) {
    const uint32_t key = Blue | uint32_t{Green} << 8 | uint32_t{Red} << 16 | 1u << 24;
    TSlot& slot = cache_[(key * 2654435761u) >> (32 - CacheBits)];
    if (slot.Key != key) slot = {key, Search(Blue, Green, Red)};
    return slot.Index;
  }

private:
  static constexpr int CacheBits = 12;
  static constexpr size_t CacheSize = size_t{1} << CacheBits;
  struct TSlot {
    uint32_t Key = 0;  // colour | 1 << 24 once filled
    uint8_t Index = 0;
  };

  uint8_t Search(int Blue, int Green, int Red) const {
    int best = 0, bestDistance = INT_MAX;
    for (int e = 0; e < 256; ++e) {
      const uint8_t* p = palette_ + 3 * e;
      const int db = p[0] - Blue, dg = p[1] - Green, dr = p[2] - Red;
      const int distance = db * db + dg * dg + dr * dr;
      if (distance < bestDistance) {
        bestDistance = distance;
        best = e;
        if (distance == 0) break;
      }
    }
    return static_cast<uint8_t>(best);
  }

  const uint8_t* palette_;
  std::vector<TSlot> cache_;
};

// The first 256 distinct colours of a 24-bit image in buffer order, black beyond them.
void FirstColors(const TLinearBitmap& Bitmap, uint8_t* Palette) {
  std::memset(Palette, 0, PaletteSize);
  std::unordered_set<uint32_t> seen;
  const uint8_t* p = Bitmap.Bits();
  int found = 0;
  for (int64_t i = 0, n = PixelCount(Bitmap); i < n && found < 256; ++i, p += 3) {
    if (seen.insert(p[0] | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16).second) {
      std::memcpy(Palette + 3 * found, p, 3);
      ++found;
    }
  }
}
}  // namespace

const TColorMatrix& InverseYCbCrMatrix() {
  // A function-local static: initialised on first use, safely from any thread.
  static const TColorMatrix inverse = [] {
    TColorMatrix r;
    InvertAffine3x4(YCbCrMatrix, r);
    return r;
  }();
  return inverse;
}

std::array<uint8_t, 3> TransformColor(uint8_t a, uint8_t b, uint8_t c, const TColorMatrix& Matrix) {
  std::array<uint8_t, 3> out;
  for (int k = 0; k < 3; ++k) {
    const auto& m = Matrix[k];
    out[k] = ClampToByte(m[0] * a + m[1] * b + m[2] * c + m[3]);
  }
  return out;
}

void GrayscaleCopy(const TLinearBitmap& Source, TLinearBitmap& Dest) {
  if (&Source == &Dest) {
    ConvertToGrayscale(Dest);
    return;
  }
  if (Source.PixelFormat() != pf24bit) {
    Dest.Assign(Source);
    ConvertToGrayscale(Dest);
    return;
  }
  AllocateGrayPlane(Dest, Source.Width(), Source.Height());
  const uint8_t* s = Source.Bits();
  uint8_t* d = Dest.Bits();
  for (int64_t i = 0, n = PixelCount(Source); i < n; ++i, s += 3) d[i] = GrayLevel(s[2], s[1], s[0]);
}

void ConvertToGrayscale(TLinearBitmap& Bitmap) {
  switch (Bitmap.PixelFormat()) {
    case pf16bit:
      Bitmap.ChangePixelFormat(pf8bit);  // the high byte over GrayPalette
      return;
    case pf32bit:
      Bitmap.ChangePixelFormat(pf24bit);
      [[fallthrough]];
    case pf24bit: {
      TLinearBitmap gray;
      GrayscaleCopy(Bitmap, gray);
      Bitmap.TakeOver(gray);
      return;
    }
    case pf8bit: {
      uint8_t table[256];
      for (int i = 0; i < 256; ++i) {
        const uint8_t* e = Bitmap.Palette() + 3 * i;
        table[i] = GrayLevel(e[2], e[1], e[0]);
      }
      for (int64_t i = 0, n = PixelCount(Bitmap); i < n; ++i) Bitmap.Bits()[i] = table[Bitmap.Bits()[i]];
      std::memcpy(Bitmap.Palette(), GrayPalette.data(), PaletteSize);
      return;
    }
    default:
      return;  // no image
  }
}

void ReduceChannelLevels(TLinearBitmap& Bitmap, int32_t Levels, int32_t Channel) {
  if (!Bitmap.Allocated()) return;
  if (Bitmap.PixelFormat() != pf24bit) {
    ReduceSamples(Bitmap.Bits(), PixelCount(Bitmap), 1, Levels);
  } else if (Channel >= 0 && Channel <= 2) {
    ReduceSamples(Bitmap.Bits() + Channel, PixelCount(Bitmap), 3, Levels);
  } else {
    for (int32_t ch = 0; ch < 3; ++ch) ReduceSamples(Bitmap.Bits() + ch, PixelCount(Bitmap), 3, Levels);
  }
}

void ReduceLevels(TLinearBitmap& Bitmap, int32_t Total) {
  const int32_t third = Total / 3, rest = Total % 3;
  ReduceChannelLevels(Bitmap, third, 0);
  ReduceChannelLevels(Bitmap, third + (rest >= 1 ? 1 : 0), 1);
  ReduceChannelLevels(Bitmap, third + (rest == 2 ? 1 : 0), 2);
}

int32_t ReduceColorCount(TLinearBitmap& Bitmap, int32_t MaxColors, TLinearBitmap* Dest) {
  const bool inPlace = Dest == nullptr || Dest == &Bitmap;
  if (Bitmap.PixelFormat() == pf8bit) {
    TLinearBitmap& work = inPlace ? Bitmap : *Dest;
    if (!inPlace) work.Assign(Bitmap);
    ReduceChannelLevels(work, MaxColors, 3);
    return CountColors(work);
  }
  TLinearBitmap temporary;
  TLinearBitmap& work = inPlace ? temporary : *Dest;
  // Binary search over the total number of levels, from 256 between 6 and 768.
  int32_t total = 256, lo = 6, hi = 768, count;
  for (;;) {
    work.Assign(Bitmap);
    ReduceLevels(work, total);
    count = CountColors(work);
    if (count > MaxColors) {
      hi = total;
      if (total <= 6) break;
    } else {
      if (count == MaxColors) break;
      lo = total;
      if (total >= 768 || hi == total + 1) break;
    }
    total = (lo + hi) / 2;
  }
  if (inPlace) Bitmap.TakeOver(temporary);
  return count;
}

void MakePaletteFromColors(const TLinearBitmap& Bitmap, uint8_t* Palette, int32_t Count) {
  // (count, colour) in order of first appearance; a hash index finds the same entry as a
  // linear search would.
  std::vector<TKeyValue> entries;
  if (Count > 0) {
    entries.reserve(static_cast<size_t>(std::min(Count, 512)));
    std::unordered_map<uint32_t, size_t> where;
    const uint8_t* p = Bitmap.Bits();
    for (int64_t i = 0, n = PixelCount(Bitmap); i < n; ++i, p += 3) {
      const uint32_t colour = p[0] | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
      auto [it, added] = where.try_emplace(colour, entries.size());
      if (!added) {
        ++entries[it->second].Key;
      } else {
        entries.push_back({1, static_cast<int32_t>(colour)});
        if (entries.size() == static_cast<size_t>(Count)) break;  // the rest is not counted
      }
    }
  }
  const int32_t found = static_cast<int32_t>(entries.size());
  SortDescending(entries.data(), found);
  if (found < 256) std::memset(Palette, 0, PaletteSize);
  for (int32_t k = 0; k < std::min(found, 256); ++k) {
    const uint32_t colour = static_cast<uint32_t>(entries[k].Value);
    Palette[3 * k] = colour & 0xFF;
    Palette[3 * k + 1] = (colour >> 8) & 0xFF;
    Palette[3 * k + 2] = colour >> 16;
  }
}

void SplitRGBPlanes(const TLinearBitmap& Bitmap, TLinearBitmap& R, TLinearBitmap& G, TLinearBitmap& B) {
  TLinearBitmap* planes[3] = {&B, &G, &R};  // by byte position
  for (TLinearBitmap* p : planes) AllocateGrayPlane(*p, Bitmap.Width(), Bitmap.Height());
  const uint8_t* s = Bitmap.Bits();
  for (int64_t i = 0, n = PixelCount(Bitmap); i < n; ++i, s += 3)
    for (int k = 0; k < 3; ++k) planes[k]->Bits()[i] = s[k];
}

void MergeRGBPlanes(const TLinearBitmap& R, const TLinearBitmap& G, const TLinearBitmap& B, TLinearBitmap& Dest) {
  Dest.Allocate(R.Width(), R.Height(), pf24bit);
  const uint8_t* planes[3] = {B.Bits(), G.Bits(), R.Bits()};
  uint8_t* d = Dest.Bits();
  for (int64_t i = 0, n = PixelCount(Dest); i < n; ++i, d += 3)
    for (int k = 0; k < 3; ++k) d[k] = planes[k][i];
}

void ConvertToPlanes(const TLinearBitmap& Bitmap, TColorPlanes& Planes, const TColorMatrix& Matrix) {
  FreePlanes(Planes);
  TColorPlanes made;  // freed on failure
  for (auto& p : made) {
    p = std::make_unique<TLinearBitmap>();
    AllocateGrayPlane(*p, Bitmap.Width(), Bitmap.Height());
  }
  const uint8_t* s = Bitmap.Bits();
  for (int64_t i = 0, n = PixelCount(Bitmap); i < n; ++i, s += 3) {
    const auto out = TransformColor(s[2], s[1], s[0], Matrix);
    for (int k = 0; k < 3; ++k) made[k]->Bits()[i] = out[k];
  }
  Planes = std::move(made);
}

void PlanesToRGB(const TLinearBitmap& P0, const TLinearBitmap& P1, const TLinearBitmap& P2, TLinearBitmap& Dest,
                 const TColorMatrix& Matrix) {
  Dest.Allocate(P0.Width(), P0.Height(), pf24bit);
  uint8_t* d = Dest.Bits();
  for (int64_t i = 0, n = PixelCount(Dest); i < n; ++i, d += 3) {
    const auto out = TransformColor(P0.Bits()[i], P1.Bits()[i], P2.Bits()[i], Matrix);
    d[0] = out[2];
    d[1] = out[1];
    d[2] = out[0];
  }
}

void FreePlanes(TColorPlanes& Planes) {
  for (auto& p : Planes) p.reset();
}

void ApplyColorMatrix(TLinearBitmap& Bitmap, const TColorMatrix& Matrix, TLinearBitmap* Dest) {
  TLinearBitmap& out = Dest ? *Dest : Bitmap;
  if (&out != &Bitmap) out.Allocate(Bitmap.Width(), Bitmap.Height(), pf24bit);
  const uint8_t* s = Bitmap.Bits();
  uint8_t* d = out.Bits();
  for (int64_t i = 0, n = PixelCount(Bitmap); i < n; ++i, s += 3, d += 3) {
    const auto rgb = TransformColor(s[2], s[1], s[0], Matrix);
    d[0] = rgb[2];
    d[1] = rgb[1];
    d[2] = rgb[0];
  }
}

void ConvertTo8Bit(TLinearBitmap& Bitmap, const uint8_t* Palette) {
  if (Bitmap.PixelFormat() == pf16bit || Bitmap.PixelFormat() == pf32bit) Bitmap.ChangePixelFormat(pf24bit);
  if (Bitmap.PixelFormat() == pf24bit) {
    uint8_t target[PaletteSize];
    if (Palette)
      std::memcpy(target, Palette, PaletteSize);
    else
      FirstColors(Bitmap, target);
    TLinearBitmap indexed;
    indexed.Allocate(Bitmap.Width(), Bitmap.Height(), pf8bit);
    std::memcpy(indexed.Palette(), target, PaletteSize);
    TNearestEntry nearest(target);
    const uint8_t* s = Bitmap.Bits();
    for (int64_t i = 0, n = PixelCount(Bitmap); i < n; ++i, s += 3) indexed.Bits()[i] = nearest(s[0], s[1], s[2]);
    Bitmap.TakeOver(indexed);
  } else if (Bitmap.PixelFormat() == pf8bit) {
    if (!Palette || std::memcmp(Palette, Bitmap.Palette(), PaletteSize) == 0) return;
    TNearestEntry nearest(Palette);
    uint8_t table[256];
    for (int i = 0; i < 256; ++i) {
      const uint8_t* e = Bitmap.Palette() + 3 * i;
      table[i] = nearest(e[0], e[1], e[2]);
    }
    for (int64_t i = 0, n = PixelCount(Bitmap); i < n; ++i) Bitmap.Bits()[i] = table[Bitmap.Bits()[i]];
    std::memcpy(Bitmap.Palette(), Palette, PaletteSize);
  } else {
    RaiseUnsupportedPixelFormat();
  }
}
