// PCX files: what loads saves (within the writer's limits) and loads again to the same pixels
// and palette.
#include "FuzzImage.h"
#include "PCXLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TPCXLoader loader;
  TLinearBitmap image;
  if (!FuzzLoad(loader, "PCX", Data, Size, image)) return 0;
  // The header's signed fields give wider images than its bytes-per-line field lets a
  // writer describe; those load but do not save as PCX.
  if (image.Width() > 32767 || image.Height() > 32768) return 0;
  CheckLosslessReload(loader, "PCX", image);
  return 0;
}
