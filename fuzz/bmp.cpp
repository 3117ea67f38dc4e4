// BMP files: what loads saves and loads again to the same pixels and palette.
#include "BMPLoader.h"
#include "FuzzImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
#ifdef GLIM_FUZZING
  // The DIB follows the 14-byte file header.
  if (Size > 14 && DeclaresHugeDIB(Data + 14, Size - 14)) return 0;
#endif
  TBMPLoader loader;
  TLinearBitmap image;
  if (!FuzzLoad(loader, "BMP", Data, Size, image)) return 0;
  CheckLosslessReload(loader, "BMP", image);
  return 0;
}
