// Fuzz target of the GIF reader: any input loads or fails with an exception; what loads
// renders (plain and dithered) and composes as the GIF loader does, to the screen's size; a
// file that loads and saves reloads to the same frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "GIFBitmaps.h"
#include "GIFImage.h"
#include "MemStream.h"
#include "VclStream.h"

namespace {

struct TFrameCopy {
  int32_t Left, Top, Width, Height;
  std::vector<uint8_t> Pixels;
  bool operator==(const TFrameCopy&) const = default;
};

// The frames with pixels: frames of extensions only merge into the next frame on a resave.
std::vector<TFrameCopy> Frames(const TGIFImage& Image) {
  std::vector<TFrameCopy> out;
  for (int32_t i = 0; i < Image.Images.Count(); ++i) {
    const TGIFSubImage& f = *Image.Images.Images(i);
    if (f.Empty()) continue;
    out.push_back({f.Left(), f.Top(), f.Width(), f.Height(), {f.Data(), f.Data() + f.DataSize()}});
  }
  return out;
}

bool Load(TMemStream& Mem, TGIFImage& Image) {
  Mem.SetPosition(0);
  TSeekableVclStream s(Mem);
  try {
    Image.LoadFromStream(s);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// Every frame's renderings, and the image as the loader composes it.
void Render(TGIFImage& Image) {
  for (int32_t i = 0; i < Image.Images.Count(); ++i) {
    TGIFSubImage& f = *Image.Images.Images(i);
    try {
      const TGIFBitmap plain = CreateBitmap(f), dithered = CreateDitheredBitmap(f);
      if (plain.Width != f.Width() || dithered.Height != f.Height()) std::abort();
    } catch (const GIFException&) {
      // no colour table anywhere
    }
  }
  if (int64_t(Image.Width()) * Image.Height() > (1 << 20)) return;
  try {
    const TLinearBitmap b = ComposeImage(Image);
    if (!Image.Empty() && (b.Width() != Image.Width() || b.Height() != Image.Height())) std::abort();
  } catch (const GIFException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size > (1 << 20)) return 0;
  // Every frame's pixels are allocated whole: small frames keep many frames cheap.
  GIFMaxFrameBytes = 1 << 20;
  TMemStream in;
  in.Write(Data, int32_t(Size));
  TGIFImage image;
  if (!Load(in, image)) return 0;
  Render(image);
  TMemStream out;
  try {
    TSeekableVclStream s(out);
    image.SaveToStream(s);
  } catch (const GIFException&) {
    return 0;  // pixels outside their table, or no frames: not writable as they are
  }
  TGIFImage again;
  if (!Load(out, again) || Frames(again) != Frames(image)) std::abort();
  return 0;
}
