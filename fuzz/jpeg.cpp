// JPEG files: decoding is repeatable, and what loads saves and loads again with the same
// size and format (the pixels change: the format is lossy).
#include "FuzzImage.h"
#include "JPEGLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TJPEGLoader loader;
  TLinearBitmap image;
  if (!FuzzLoad(loader, "JPG", Data, Size, image)) return 0;
  TLinearBitmap second;
  FUZZ_CHECK(FuzzLoad(loader, "JPG", Data, Size, second) && SameImage(second, image));
  if (image.Size() > FuzzRoundTripLimit) return 0;
  const TLinearBitmap again = FuzzReload(loader, "JPG", image);
  FUZZ_CHECK(again.Width() == image.Width() && again.Height() == image.Height());
  FUZZ_CHECK(again.PixelFormat() == (image.IsGrayScale() ? pf8bit : pf24bit));
  return 0;
}
