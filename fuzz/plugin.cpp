// Images handed back by plug-in libraries: any record of size, format code and pixels (as
// many bytes as its format holds) converts or raises, and an 8- or 24-bit result goes back
// into a record and converts again to the same image.
#include <cstring>
#include <vector>

#include "FuzzImage.h"
#include "PluginLinearBitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 6) return 0;
  TImageContainer c{};
  // Small sizes, negative ones included: the record's own arithmetic is what is tried.
  c.Width = int16_t(Data[0] | Data[1] << 8) % 300;
  c.Height = int16_t(Data[2] | Data[3] << 8) % 300;
  c.PixelFormat = Data[4] | (Data[5] & 0x80 ? 0x100 : 0);
  const bool palette = Data[5] & 1;
  Data += 6, Size -= 6;
  // The pixels a plug-in provides: at most 15 planes of one byte or two bytes per pixel.
  const size_t pixels = size_t(c.Width > 0 ? c.Width : 0) * size_t(c.Height > 0 ? c.Height : 0);
  std::vector<uint8_t> bits(pixels * 16 + 1), colors(PaletteSize);
  for (size_t i = 0; i < bits.size() && Size; ++i) bits[i] = Data[i % Size];
  for (size_t i = 0; i < colors.size() && Size; ++i) colors[i] = Data[(i * 7) % Size];
  c.Pixels = bits.data();
  c.Palette = palette ? colors.data() : nullptr;
  TLinearBitmap image;
  if (!Accepted([&] { ImageContainerToLinearBitmap(image, c); })) return 0;
  FUZZ_CHECK(image.Width() == c.Width && image.Height() == c.Height);
  if (image.PixelFormat() != pf8bit && image.PixelFormat() != pf24bit) return 0;
  TImageContainer back;
  LinearBitmapToImageContainer(image, back);
  TLinearBitmap again;
  ImageContainerToLinearBitmap(again, back);
  FUZZ_CHECK(again.PixelFormat() == image.PixelFormat() && again.Size() == image.Size());
  FUZZ_CHECK(std::memcmp(again.Bits(), image.Bits(), size_t(image.Size())) == 0);
  return 0;
}
