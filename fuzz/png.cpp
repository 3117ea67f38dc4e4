// PNG and MNG files (the reader tells them apart by the signature): what loads saves as PNG
// and as MNG and loads again to the same pixels.
#include "FuzzImage.h"
#include "PNGLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TPNGLoader loader;
  TLinearBitmap image;
  if (!FuzzLoad(loader, "PNG", Data, Size, image)) return 0;
  CheckLosslessReload(loader, "PNG", image);
  CheckLosslessReload(loader, "MNG", image);
  return 0;
}
