// Packed DIBs as the clipboard hands them over: what loads packs again (where the padded rows
// fit) and loads to the same image.
#include "DIBCodec.h"
#include "FuzzTarget.h"
#include "image/ImageTestUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TLinearBitmap image;
  if (!Accepted([&] { image.LoadFromDIB(Data, Size); })) return 0;
  FUZZ_CHECK(image.PixelFormat() == pf8bit || image.PixelFormat() == pf24bit);
  // Rows padded to 4 bytes may not fit a packed DIB that the image itself fits.
  const uint32_t bits = image.PixelFormat() == pf8bit ? 8 : 24;
  const uint64_t packedSize = DIBHeaderBytes(bits) + uint64_t(DIBRowStride(image.Width(), bits)) * uint64_t(image.Height());
  if (packedSize > INT32_MAX) return 0;
  const std::vector<uint8_t> packed = image.SaveToDIB();
  FUZZ_CHECK(packed.size() == PackedDIBSize(image));
  TLinearBitmap again;
  again.LoadFromDIB(packed.data(), packed.size());
  FUZZ_CHECK(SameImage(again, image));
  return 0;
}
