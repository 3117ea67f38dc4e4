#include "PrintLayout.h"

#include <algorithm>

#include "BitmapResize.h"
#include "Format.h"
#include "LinarBitmap.h"
#include "Rounding.h"

namespace {

// Far beyond any page, yet small enough for every product and sum of the layout and for
// the device coordinates of the print.
constexpr int64_t MaxPrintedDots = int64_t(1) << 24;

int32_t ScaledSide(int32_t Side, int32_t Percent) {
  // round(Percent * Side / 100), halves to even, in integers.
  const int64_t n = int64_t(Percent) * Side;
  int64_t q = n / 100;
  const int64_t r = n % 100;
  if (r > 50 || (r == 50 && q % 2 != 0)) ++q;
  return int32_t(std::clamp<int64_t>(q, 0, MaxPrintedDots));
}

// round(A * B / C) for C > 0; the product is exact in a double within the layout's range.
int32_t RoundedRatio(int64_t A, int64_t B, int64_t C) { return RoundToInt(double(A * B) / double(C)); }

}  // namespace

void TPrintLayout::SetPage(int32_t Width, int32_t Height, int32_t DotsPerInchX_, int32_t DotsPerInchY_) {
  PageWidth = std::max(Width, 0);
  PageHeight = std::max(Height, 0);
  DotsPerInchX = std::max(DotsPerInchX_, 0);
  DotsPerInchY = std::max(DotsPerInchY_, 0);
}

void TPrintLayout::SetBitmapSize(int32_t Width, int32_t Height) {
  BitmapWidth = std::max(Width, 0);
  BitmapHeight = std::max(Height, 0);
}

bool TPrintLayout::CanPrint() const { return PageWidth > 0 && PageHeight > 0 && BitmapWidth > 0 && BitmapHeight > 0; }

void TPrintLayout::SetPercent(int32_t Percent, bool Center) {
  ImageWidth = ScaledSide(BitmapWidth, Percent);
  ImageHeight = ScaledSide(BitmapHeight, Percent);
  if (Center) CenterImage();
}

void TPrintLayout::CenterImage() {
  ImageLeft = (PageWidth - ImageWidth) / 2;
  ImageTop = (PageHeight - ImageHeight) / 2;
}

std::string TPrintLayout::SizeText() const {
  if (DotsPerInchX == 0 || DotsPerInchY == 0) return std::string();
  return Format("%.1f cm x %.1f cm", double(ImageWidth) / DotsPerInchX * 2.54, double(ImageHeight) / DotsPerInchY * 2.54);
}

int32_t TPrintLayout::FitPercent() const {
  if (!CanPrint()) return 0;
  const int64_t byWidth = int64_t(PageWidth) * 100 / BitmapWidth;
  const int64_t byHeight = int64_t(PageHeight) * 100 / BitmapHeight;
  return int32_t(std::clamp<int64_t>(std::min(byWidth, byHeight), MinPrintPercent, MaxPrintPercent));
}

TPreviewRects TPrintLayout::Preview(int32_t AreaWidth, int32_t AreaHeight, int32_t Margin) const {
  TPreviewRects r;
  if (PageWidth <= 0 || PageHeight <= 0) return r;
  const double aspect = double(PageWidth) / PageHeight;
  const int32_t w = std::max(AreaWidth - 2 * Margin, 0), h = std::max(AreaHeight - 2 * Margin, 0);
  r.PageWidth = w;
  if (h < w / aspect) r.PageWidth = RoundToInt(h * aspect);
  r.PageHeight = RoundToInt(r.PageWidth / aspect);
  r.ImageWidth = RoundedRatio(r.PageWidth, ImageWidth, PageWidth);
  r.ImageHeight = RoundedRatio(r.PageHeight, ImageHeight, PageHeight);
  r.ImageLeft = RoundedRatio(r.PageWidth, ImageLeft, PageWidth);
  r.ImageTop = RoundedRatio(r.PageHeight, ImageTop, PageHeight);
  return r;
}

void TPrintLayout::MoveFromPreview(int32_t RectLeft, int32_t RectTop, int32_t PanelWidth, int32_t PanelHeight) {
  if (PanelWidth <= 0 || PanelHeight <= 0) return;
  ImageLeft = int32_t(std::clamp(int64_t(PageWidth) * RectLeft / PanelWidth, -MaxPrintedDots, MaxPrintedDots));
  ImageTop = int32_t(std::clamp(int64_t(PageHeight) * RectTop / PanelHeight, -MaxPrintedDots, MaxPrintedDots));
}

int64_t PaddedImageBytes(int32_t Width, int32_t Height, int32_t BitsPerPixel) {
  if (Width <= 0 || Height <= 0) return 0;
  const int64_t rowBytes = (int64_t(Width) * BitsPerPixel + 31) / 32 * 4;
  return rowBytes * Height;
}

void ResamplePrintedImage(const TLinearBitmap& Source, int32_t Width, int32_t Height, TLinearBitmap& Printed) {
  if (Source.PixelFormat() != pf8bit || Source.IsGrayScale()) {
    ResizeBitmapTo(Source, Printed, Width, Height);
    return;
  }
  TLinearBitmap colour;
  ResizeBitmapTo(Source, colour, Source.Width(), Source.Height());
  colour.ChangePixelFormat(pf24bit);
  ResizeBitmapTo(colour, Printed, Width, Height);
}
