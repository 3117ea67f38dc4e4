#include "ZoomView.h"

#include <algorithm>
#include <cstring>

#include "Format.h"
#include "LinarBitmap.h"
#include "BitmapLoaders.h"
#include "FileUtils.h"

int32_t ClampZoom(int32_t Zoom) {
  if (Zoom == 0 || Zoom == -1) return 1;
  return std::clamp(Zoom, -MaxZoom, MaxZoom);
}

int32_t ZoomStep(int32_t Zoom, bool Out) {
  if (Out) return ClampZoom(Zoom == 1 ? -2 : Zoom - 1);
  return ClampZoom(Zoom + 1);
}

TViewExtent ViewExtent(int32_t Width, int32_t Height, int32_t Zoom) {
  TViewExtent e{};
  if (Zoom <= -2) {
    e.MaxX = Width / -Zoom - 1;
    e.MaxY = Height / -Zoom - 1;
  } else {
    e.MaxX = Zoom * Width - 1;
    e.MaxY = Zoom * Height - 1;
  }
  // A magnified view scrolls one pixel further, so that its last pixel can sit in the corner.
  int32_t extra = Zoom >= 2 ? Zoom : 1;
  e.RangeX = e.MaxX + extra;
  e.RangeY = e.MaxY + extra;
  return e;
}

int32_t ClientToImage(int32_t Client, int32_t Scroll, int32_t Zoom) {
  return Zoom >= 1 ? (Scroll + Client) / Zoom : (Scroll + Client) * -Zoom;
}

int32_t ImageToClient(int32_t Image, int32_t Scroll, int32_t Zoom) {
  const int64_t c = Zoom >= 1 ? int64_t{Zoom} * Image - Scroll + Zoom / 2 : int64_t{Image} / -Zoom - Scroll;
  return static_cast<int32_t>(std::clamp<int64_t>(c, -MaxClientCoord, MaxClientCoord));
}

int32_t CenteredScroll(int32_t Image, int32_t ClientSize, int32_t Zoom) {
  if (Zoom <= -2) return Image / -Zoom - ClientSize / 2;
  return ((Image * Zoom - ClientSize / 2) / Zoom) * Zoom;
}

int32_t PickRadius(int32_t Zoom) { return Zoom >= 1 ? 5 / Zoom : 5 * -Zoom; }

int32_t FitZoom(int32_t Width, int32_t Height, int32_t FrameW, int32_t FrameH, int32_t MaxW, int32_t MaxH) {
  MaxW = std::max(MaxW, 1);
  MaxH = std::max(MaxH, 1);
  int64_t w = int64_t{Width} + FrameW, h = int64_t{Height} + FrameH;
  if (w < MaxW && h < MaxH) return 1;
  int64_t r = std::max(w / MaxW, h / MaxH);
  return ClampZoom(static_cast<int32_t>(-std::min<int64_t>(r + 1, MaxZoom)));
}

std::string ImageWindowCaption(int32_t Role, const std::string& FileName, int32_t Zoom, const std::string& KindText) {
  if (Role == 0) return FileName;
  std::string zoom = Zoom >= 1 ? Format(" [%d:1] ", Zoom) : Format(" [1:%d] ", -Zoom);
  return Format("(%d) ", Role) + ExtractFileName(FileName) + zoom + KindText;
}

int32_t SaveFilterIndex(const std::string& Filter, const std::string& Ext) {
  if (Ext.empty()) return 1;
  const size_t at = UpperCaseExt(Filter).find("*." + UpperCaseExt(Ext));
  if (at == std::string::npos) return 1;
  return static_cast<int32_t>(std::count(Filter.begin(), Filter.begin() + static_cast<ptrdiff_t>(at), '|') / 2 + 1);
}

namespace {
// Dark blue dots on black: blue where both the column and the row are odd.
void FillBackground(uint8_t* Row, int32_t From, int32_t To, int32_t Y) {
  for (int32_t x = From; x < To; ++x) {
    uint8_t* p = Row + ptrdiff_t{x} * 3;
    p[0] = (x & 1) && (Y & 1) ? 128 : 0;
    p[1] = p[2] = 0;
  }
}
}  // namespace

void RenderZoomedView(const TLinearBitmap& Image, int32_t Zoom, int32_t H, int32_t V, int32_t ClientW,
                      int32_t ClientH, uint8_t* Dest, ptrdiff_t Stride) {
  if (ClientH < 1 || ClientW < 1) return;
  TPixelFormat format = Image.PixelFormat();
  bool drawn = (format == pf8bit || format == pf24bit) && Image.Width() > 0 && Image.Height() > 0;
  TViewExtent e = ViewExtent(Image.Width(), Image.Height(), Zoom);
  int32_t columns = drawn ? std::clamp(std::min(H + ClientW - 1, e.MaxX) - H + 1, 0, ClientW) : 0;
  int32_t rows = drawn ? std::clamp(std::min(V + ClientH - 1, e.MaxY) - V + 1, 0, ClientH) : 0;
  uint8_t palette[PaletteSize];
  if (format == pf8bit) std::memcpy(palette, Image.Palette(), PaletteSize);
  int32_t s = Zoom >= 1 ? 1 : -Zoom;
  int32_t lastX = Image.Width() - 1, lastY = Image.Height() - 1;
  // Image column of view column H + k.
  auto column = [&](int32_t k) {
    int64_t c = Zoom >= 2 ? H / Zoom + k / Zoom : (int64_t{H} + k) * s;
    return static_cast<int32_t>(std::clamp<int64_t>(c, 0, lastX));
  };
  for (int32_t y = 0; y < ClientH; ++y) {
    uint8_t* out = Dest + y * Stride;
    if (y >= rows) {
      FillBackground(out, 0, ClientW, y);
      continue;
    }
    int64_t r = Zoom >= 2 ? V / Zoom + y / Zoom : (int64_t{V} + y) * s;
    const uint8_t* src = Image.ScanLine(static_cast<int32_t>(std::clamp<int64_t>(r, 0, lastY)));
    for (int32_t k = 0; k < columns; ++k) {
      uint8_t* p = out + ptrdiff_t{k} * 3;
      int32_t c = column(k);
      const uint8_t* q = format == pf8bit ? palette + src[c] * 3 : src + ptrdiff_t{c} * 3;
      p[0] = q[0];
      p[1] = q[1];
      p[2] = q[2];
    }
    FillBackground(out, columns, ClientW, y);
  }
}
