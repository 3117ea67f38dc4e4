// The arithmetic of the print window: the printed size and position of an image on the
// printer's page in printer dots, the size text, the fitted size and the preview's
// rectangles. Portable; the window is TPrintForm (win/PrintWin.h).
#pragma once
#include <cstdint>
#include <string>

class TLinearBitmap;

// The size field's range, in percent of one printer dot per image pixel.
constexpr int32_t MinPrintPercent = 1;
constexpr int32_t MaxPrintPercent = 100000;

struct TPreviewRects {
  int32_t PageWidth = 0, PageHeight = 0;  // the page panel
  int32_t ImageLeft = 0, ImageTop = 0, ImageWidth = 0, ImageHeight = 0;  // within it
};

class TPrintLayout {
public:
  // The printer's page in dots and its resolution; all 0 when there is no printer.
  void SetPage(int32_t Width, int32_t Height, int32_t DotsPerInchX, int32_t DotsPerInchY);
  void SetBitmapSize(int32_t Width, int32_t Height);
  // A page and an image to put on it: what the layout, Fit and printing need.
  bool CanPrint() const;

  // The printed size for Percent (rounded, halves to even), centred when Center is set.
  // Computed in 64 bits and held within the printable range, so any image at any percent
  // of the field's range gives a size that later arithmetic cannot overflow.
  void SetPercent(int32_t Percent, bool Center);
  void CenterImage();
  // "%.1f cm x %.1f cm"; empty while a resolution is unknown.
  std::string SizeText() const;
  // The largest whole percent at which the image fits the page, within the field's range;
  // 0 without a page or an image.
  int32_t FitPercent() const;
  // The page panel fitted into a preview area with margin Margin on each side, and the
  // image rectangle on it. Empty without a page.
  TPreviewRects Preview(int32_t AreaWidth, int32_t AreaHeight, int32_t Margin) const;
  // The image moved to where its preview rectangle now lies (left, top) on a page panel of
  // the given size.
  void MoveFromPreview(int32_t RectLeft, int32_t RectTop, int32_t PanelWidth, int32_t PanelHeight);

  int32_t PageWidth = 0, PageHeight = 0;
  int32_t DotsPerInchX = 0, DotsPerInchY = 0;
  int32_t BitmapWidth = 0, BitmapHeight = 0;
  int32_t ImageLeft = 0, ImageTop = 0;
  int32_t ImageWidth = 0, ImageHeight = 0;
};

// The pixel data of an image with rows padded to 4 bytes, in 64 bits.
int64_t PaddedImageBytes(int32_t Width, int32_t Height, int32_t BitsPerPixel);
// Without the printer's large-bitmap capability only images up to this size print.
constexpr int64_t MaxSmallBitmapBytes = 65535;

// The image a high-quality print sends: Source resampled to Width x Height, an 8-bit colour
// image in 24 bits first so that its colours blend (grey ones stay 8-bit).
void ResamplePrintedImage(const TLinearBitmap& Source, int32_t Width, int32_t Height, TLinearBitmap& Printed);
