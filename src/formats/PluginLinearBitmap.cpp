#include "PluginLinearBitmap.h"

#include <cstring>

#include "BitmapMemory.h"
#include "ResStrings.h"

namespace {

enum TLayout { lyInterleaved = 0, lyPlanar = 1, lyGrey16 = 2 };

}  // namespace

void ImageContainerToLinearBitmap(TLinearBitmap& Bitmap, const TImageContainer& Container) {
  const int32_t code = Container.PixelFormat;
  const int32_t planes = PluginPlaneCount(code);
  const int32_t layout = (code >> 4) & 15;
  if (planes == 0) throw ELinearBitmap(LoadResString(SPluginUnsupportedBitmapFormat));

  // What the plug-in's pixels hold, per pixel, and what they become.
  int32_t sourceBytes = 0;
  TPixelFormat format = pf24bit;
  if (code & ~0xFF) RaiseUnsupportedPixelFormat();
  if (planes == 1 && layout != lyGrey16) {
    sourceBytes = 1, format = pf8bit;
  } else if (code == (lyGrey16 << 4 | 1)) {
    sourceBytes = 2, format = pf16bit;
  } else if (code == 3 || code == 4) {
    sourceBytes = code, format = code == 4 ? pf32bit : pf24bit;
  } else if (layout == lyPlanar) {
    sourceBytes = planes;
  } else {
    RaiseUnsupportedPixelFormat();
  }
  if (!Container.Pixels) RaiseBitmapDataError();
  const int64_t pixels = int64_t{Container.Width} * Container.Height;
  if (Container.Width >= 1 && Container.Height >= 1 && pixels > MaxImageBytes / sourceBytes) RaiseBitmapDataError();

  TLinearBitmap image(Container.Width, Container.Height, format);
  if (layout == lyPlanar && planes > 1) {
    if (planes == 2) image.Fill(0);
    image.InterleavePlanes(Container.Pixels, planes < 3 ? planes : 3);
  } else {
    std::memcpy(image.Bits(), Container.Pixels, size_t(image.Size()));
    if (format == pf32bit) image.ChangePixelFormat(pf24bit);
  }
  if (format == pf8bit)
    std::memcpy(image.Palette(), Container.Palette ? Container.Palette : GrayPalette.data(), PaletteSize);
  Bitmap.TakeOver(image);
}

void LinearBitmapToImageContainer(const TLinearBitmap& Bitmap, TImageContainer& Container) {
  Container = {};
  if (Bitmap.PixelFormat() == pf8bit) Container.PixelFormat = 1;
  else if (Bitmap.PixelFormat() == pf24bit) Container.PixelFormat = 3;
  else RaiseUnsupportedPixelFormat();
  Container.Width = Bitmap.Width();
  Container.Height = Bitmap.Height();
  Container.BytesPerLine = Bitmap.BytesPerLine();
  // The plug-ins take non-const pointers; they only read what they are asked to save.
  Container.Pixels = const_cast<uint8_t*>(Bitmap.Bits());
  Container.Palette = const_cast<uint8_t*>(Bitmap.Palette());
}
