// Packed DIBs as the clipboard hands them over: what loads packs again and loads to the same
// image.
#include "DIBCodec.h"
#include "FuzzImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
#ifdef GLIM_FUZZING
  if (DeclaresHugeDIB(Data, Size)) return 0;
#endif
  TLinearBitmap image;
  if (!Accepted([&] { image.LoadFromDIB(Data, Size); })) return 0;
  FUZZ_CHECK(image.PixelFormat() == pf8bit || image.PixelFormat() == pf24bit);
  // (Beyond the limit, rows padded to 4 bytes may not even fit a packed DIB.)
  if (image.Size() > FuzzRoundTripLimit) return 0;
  const std::vector<uint8_t> packed = image.SaveToDIB();
  FUZZ_CHECK(packed.size() == PackedDIBSize(image));
  TLinearBitmap again;
  again.LoadFromDIB(packed.data(), packed.size());
  FUZZ_CHECK(SameImage(again, image));
  return 0;
}
