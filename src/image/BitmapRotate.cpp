#include "BitmapRotate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "PixelMath.h"
#include "ResStrings.h"
#include "Rounding.h"

namespace {

// Dest of exchanged size in Bitmap's format (palette copied); Place(x, y) gives the target
// position of source pixel (x, y). The turned image then replaces Bitmap's contents.
template <typename TPlace>
void Turn(TLinearBitmap& Bitmap, TPlace Place) {
  if (!Bitmap.Allocated()) return;
  TLinearBitmap turned(Bitmap.Height(), Bitmap.Width(), Bitmap.PixelFormat());
  if (Bitmap.PixelFormat() == pf8bit) std::memcpy(turned.Palette(), Bitmap.Palette(), PaletteSize);
  const size_t ps = size_t(Bitmap.PixelSize());
  for (int32_t y = 0; y < Bitmap.Height(); ++y) {
    const uint8_t* s = Bitmap.ScanLine(y);
    for (int32_t x = 0; x < Bitmap.Width(); ++x, s += ps) {
      const TPoint p = Place(x, y);
      std::memcpy(turned.PixelAddress(p.X, p.Y), s, ps);
    }
  }
  Bitmap.TakeOver(turned);
}

[[noreturn]] void RaiseInvalidTransformation() { throw Exception(LoadResString(SInvalidTransformation)); }

}  // namespace

void TransformBitmap(TLinearBitmap& Source, TLinearBitmap* Dest, TTransform3x3 Matrix, bool Crop, uint32_t Background,
                     TPoint& Offset) {
  const bool grey = Source.PixelFormat() == pf8bit && Source.IsGrayScale();
  if (Source.PixelFormat() != pf24bit && !grey) RaiseUnsupportedPixelFormat();
  const int32_t w = Source.Width(), h = Source.Height();
  const TFloatPoint corners[4] = {TransformPoint(Matrix, 0, 0), TransformPoint(Matrix, 0, h - 1),
                                  TransformPoint(Matrix, w - 1, h - 1), TransformPoint(Matrix, w - 1, 0)};
  double xs[4], ys[4];
  for (int k = 0; k < 4; ++k) {
    xs[k] = corners[k].X;
    ys[k] = corners[k].Y;
    // NaN would pass every size comparison below.
    if (!std::isfinite(xs[k]) || !std::isfinite(ys[k])) RaiseInvalidTransformation();
  }
  std::sort(xs, xs + 4);
  std::sort(ys, ys + 4);
  const int inner = Crop ? 1 : 0;
  const double minX = xs[inner], maxX = xs[3 - inner], minY = ys[inner], maxY = ys[3 - inner];
  if (std::max(std::ceil(maxX - minX), std::ceil(maxY - minY)) >= 6001) RaiseInvalidTransformation();
  Invert3x3(Matrix);

  TLinearBitmap out(RoundToInt(maxX - minX + 1), RoundToInt(maxY - minY + 1), Source.PixelFormat());
  out.FillColor(Background);
  if (grey) std::memcpy(out.Palette(), Source.Palette(), PaletteSize);
  const int32_t ps = Source.PixelSize();
  for (int32_t y = 0; y < out.Height(); ++y) {
    uint8_t* o = out.ScanLine(y);
    for (int32_t x = 0; x < out.Width(); ++x, o += ps) {
      const TFloatPoint p = TransformPoint(Matrix, x + minX, y + minY);
      if (!(p.X >= 0 && p.Y >= 0 && p.X < w && p.Y < h)) continue;  // NaN fails too
      const int32_t ix = int32_t(p.X), iy = int32_t(p.Y);
      const uint8_t* s = Source.PixelAddress(ix, iy);
      if (ix < w - 1 && iy < h - 1) {
        const double fx = p.X - ix, fy = p.Y - iy;
        const uint8_t* below = s + Source.BytesPerLine();
        for (int32_t c = 0; c < ps; ++c)
          o[c] = uint8_t(RoundSmall(BilinearMix(fx, fy, s[c], s[c + ps], below[c], below[c + ps])));
      } else {
        std::memcpy(o, s, size_t(ps));
      }
    }
  }
  Offset = {RoundToInt(minX), RoundToInt(minY)};
  (Dest ? *Dest : Source).TakeOver(out);
}

namespace {
// The nearest-pixel rotation of RotateInto, one destination row at a time, for a
// destination of DestWidth x DestHeight.
template <int PS>
class TRotator {
public:
  TRotator(const TLinearBitmap& Source, int32_t DestWidth, int32_t DestHeight, int32_t Factor, double Angle)
      : source_(Source), dw_(DestWidth), dh_(DestHeight), factor_(Factor), s_(std::sin(Angle) / Factor),
        c_(std::cos(Angle) / Factor), xc_(static_cast<size_t>(DestWidth)), xs_(static_cast<size_t>(DestWidth)) {
    // The products of the two coordinates, per column and per row: the same bits as
    // forming them per pixel.
    for (int32_t x = 0; x < dw_; ++x) {
      const double xx = 2 * (x - dw_ / 2) + factor_;
      xc_[x] = xx * c_;
      xs_[x] = xx * s_;
    }
  }

  // Copies into Row the source pixels of destination row Y; the others keep their bytes.
  void Row(int32_t Y, uint8_t* Row) const {
    const int32_t sw = source_.Width(), sh = source_.Height();
    const int32_t ps = PS > 0 ? PS : source_.PixelSize();
    const uint8_t* bits = source_.Bits();
    const ptrdiff_t line = source_.BytesPerLine();
    const double yy = 2 * (Y - dh_ / 2) + factor_;
    const double ys = yy * s_, yc = yy * c_;
    for (int32_t x = 0; x < dw_; ++x, Row += ps) {
      const int32_t u = RoundSmall(xc_[x] - ys), v = RoundSmall(xs_[x] + yc);
      const int32_t sx = (u - 1) / 2 + sw / 2, sy = (v - 1) / 2 + sh / 2;
      if (unsigned(sx) >= unsigned(sw) || unsigned(sy) >= unsigned(sh)) continue;
      const uint8_t* p = bits + sy * line + ptrdiff_t{sx} * ps;
      if constexpr (PS == 3) {
        Row[0] = p[0];
        Row[1] = p[1];
        Row[2] = p[2];
      } else if constexpr (PS == 1) {
        Row[0] = p[0];
      } else {
        std::memcpy(Row, p, size_t(ps));
      }
    }
  }

private:
  const TLinearBitmap& source_;
  int32_t dw_, dh_, factor_;
  double s_, c_;
  std::vector<double> xc_, xs_;
};

template <int PS>
void RotateRows(const TLinearBitmap& Source, TLinearBitmap& Dest, int32_t Factor, double Angle) {
  const TRotator<PS> rotator(Source, Dest.Width(), Dest.Height(), Factor, Angle);
  for (int32_t y = 0; y < Dest.Height(); ++y) rotator.Row(y, Dest.ScanLine(y));
}

// RotateInto at factor 2 into a work image of WorkWidth x WorkHeight filled with Background,
// then HalveSize, two work rows at a time: the same pixels without the work image.
template <int PS>
void RotateAndHalve(const TLinearBitmap& Source, TLinearBitmap& Dest, int32_t WorkWidth, int32_t WorkHeight,
                    double Angle, uint32_t Background) {
  const TRotator<PS> rotator(Source, WorkWidth, WorkHeight, 2, Angle);
  TLinearBitmap fill(WorkWidth, 1, Source.PixelFormat());
  fill.FillColor(Background);
  const size_t line = size_t(fill.BytesPerLine());
  std::vector<uint8_t> rows(2 * line);
  for (int32_t y = 0; y < Dest.Height(); ++y) {
    for (int32_t k = 0; k < 2; ++k) {
      std::memcpy(&rows[k * line], fill.Bits(), line);
      rotator.Row(2 * y + k, &rows[k * line]);
    }
    HalveRowPair<PS>(&rows[0], &rows[line], Dest.ScanLine(y), Dest.Width());
  }
}
}  // namespace

void RotateInto(const TLinearBitmap& Source, TLinearBitmap& Dest, int32_t Factor, double Angle) {
  if (Source.Width() < 1 || Dest.Width() < 1 || Source.PixelFormat() != Dest.PixelFormat()) return;
  switch (Source.PixelSize()) {
    case 1: return RotateRows<1>(Source, Dest, Factor, Angle);
    case 3: return RotateRows<3>(Source, Dest, Factor, Angle);
    default: return RotateRows<0>(Source, Dest, Factor, Angle);
  }
}

void RotateBitmap(TLinearBitmap& Bitmap, uint32_t Background, double Angle) {
  constexpr double Pi = std::numbers::pi;
  Angle -= 2 * std::trunc(Angle / (2 * Pi)) * Pi;
  if (Angle < 0) Angle += 2 * Pi;
  constexpr double Tolerance = 1e-4;
  if (std::fabs(Angle - Pi) < Tolerance) return Rotate180(Bitmap);
  if (std::fabs(Angle - 3 * Pi / 2) < Tolerance) return Rotate270(Bitmap);
  if (std::fabs(Angle - Pi / 2) < Tolerance) return Rotate90(Bitmap);
  if (std::fabs(Angle) <= Tolerance || std::fabs(Angle - 2 * Pi) <= Tolerance) return;
  if (!Bitmap.Allocated()) return;

  const int32_t factor = Bitmap.PixelFormat() == pf24bit || Bitmap.IsGrayScale() ? 2 : 1;
  const double cx = (Bitmap.Width() - 1) / 2.0, cy = (Bitmap.Height() - 1) / 2.0;
  const double c = std::cos(Angle), s = std::sin(Angle);
  int32_t maxX = 0, maxY = 0;
  for (int32_t x : {0, Bitmap.Width() - 1})
    for (int32_t y : {0, Bitmap.Height() - 1}) {
      maxX = std::max(maxX, std::abs(RoundToInt(((x - cx) * c - (y - cy) * s) * factor * 2)));
      maxY = std::max(maxY, std::abs(RoundToInt(((x - cx) * s + (y - cy) * c) * factor * 2)));
    }
  if (maxX < 1 || maxY < 1) RaiseInvalidBitmapSize();
  if (factor == 2) {
    // Twice the size, then 2 x 2 averages (HalveSize), row pair by row pair.
    if (Bitmap.PixelFormat() != pf8bit && Bitmap.PixelFormat() != pf24bit) RaiseUnsupportedPixelFormat();
    TLinearBitmap result(maxX / 2, maxY / 2, Bitmap.PixelFormat());
    if (Bitmap.PixelFormat() == pf8bit) {
      std::memcpy(result.Palette(), Bitmap.Palette(), PaletteSize);
      RotateAndHalve<1>(Bitmap, result, maxX, maxY, Angle, Background);
    } else {
      RotateAndHalve<3>(Bitmap, result, maxX, maxY, Angle, Background);
    }
    Bitmap.TakeOver(result);
  } else {
    TLinearBitmap work(maxX, maxY, Bitmap.PixelFormat());
    work.FillColor(Background);
    RotateInto(Bitmap, work, factor, Angle);
    // The image keeps its own palette.
    TLinearBitmap resized(work.Width(), work.Height(), Bitmap.PixelFormat());
    std::memcpy(resized.Bits(), work.Bits(), size_t(work.Size()));
    if (Bitmap.PixelFormat() == pf8bit) std::memcpy(resized.Palette(), Bitmap.Palette(), PaletteSize);
    Bitmap.TakeOver(resized);
  }
}

void MirrorHorizontal(TLinearBitmap& Bitmap) {
  if (!Bitmap.Allocated()) return;
  const int32_t w = Bitmap.Width(), ps = Bitmap.PixelSize();
  uint8_t t[4];
  for (int32_t y = 0; y < Bitmap.Height(); ++y) {
    uint8_t* row = Bitmap.ScanLine(y);
    for (int32_t i = 0; i < w / 2; ++i) {
      uint8_t* a = row + i * ps;
      uint8_t* b = row + (w - 1 - i) * ps;
      std::memcpy(t, a, size_t(ps));
      std::memcpy(a, b, size_t(ps));
      std::memcpy(b, t, size_t(ps));
    }
  }
}

void FlipVertical(TLinearBitmap& Bitmap) {
  if (!Bitmap.Allocated()) return;
  const int32_t h = Bitmap.Height();
  const size_t line = size_t(Bitmap.BytesPerLine());
  std::vector<uint8_t> buffer(line);
  for (int32_t i = 0; i < h / 2; ++i) {
    std::memcpy(buffer.data(), Bitmap.ScanLine(i), line);
    std::memcpy(Bitmap.ScanLine(i), Bitmap.ScanLine(h - 1 - i), line);
    std::memcpy(Bitmap.ScanLine(h - 1 - i), buffer.data(), line);
  }
}

void Rotate180(TLinearBitmap& Bitmap) {
  FlipVertical(Bitmap);
  MirrorHorizontal(Bitmap);
}

void Rotate90(TLinearBitmap& Bitmap) {
  const int32_t w = Bitmap.Width();
  Turn(Bitmap, [w](int32_t x, int32_t y) { return TPoint{y, w - 1 - x}; });
}

void Rotate270(TLinearBitmap& Bitmap) {
  const int32_t h = Bitmap.Height();
  Turn(Bitmap, [h](int32_t x, int32_t y) { return TPoint{h - 1 - y, x}; });
}
