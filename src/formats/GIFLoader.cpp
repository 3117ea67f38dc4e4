#include "GIFLoader.h"

#include <algorithm>
#include <memory>

#include "GIFBitmaps.h"
#include "GIFImage.h"
#include "LoaderModule.h"
#include "MemStream.h"
#include "PictureFormats.h"
#include "ResStrings.h"
#include "VclStream.h"

namespace {

std::unique_ptr<TGIFLoader> Loader;

// Runs Work with the stream as a seekable TStream (one that cannot seek is read first).
template <typename TWork>
void WithVclStream(TBaseStream& Stream, TWork Work) {
  if (auto* seekable = dynamic_cast<TSeekableStream*>(&Stream)) {
    TSeekableVclStream vcl(*seekable);
    Work(vcl);
    return;
  }
  TMemStream copy;
  copy.CopyFrom(Stream);
  copy.SetPosition(0);
  TSeekableVclStream vcl(copy);
  Work(vcl);
}

}  // namespace

bool TGIFLoader::CanLoad(const std::string& Ext) const { return UpperCaseExt(Ext) == "GIF"; }
bool TGIFLoader::CanSave(const std::string& Ext) const { return CanLoad(Ext); }

std::string TGIFLoader::GetLoadFilter() const { return LoadResString(SGIFFormatName) + " (*.gif)|*.gif"; }

void TGIFLoader::LoadFromStream(TBaseStream& Stream, const std::string&, TLinearBitmap& Bitmap) const {
  WithVclStream(Stream, [&](TStream& s) {
    TGIFImage image;
    image.LoadFromStream(s);
    TLinearBitmap composed = ComposeImage(image);
    Bitmap.TakeOver(composed);
  });
}

int32_t UsedPaletteEntries(const TLinearBitmap& Bitmap) {
  const uint8_t* pal = Bitmap.Palette();
  int32_t highest = 1;
  for (int32_t i = 255; i > 1; --i)
    if (pal[3 * i] || pal[3 * i + 1] || pal[3 * i + 2]) {
      highest = i;
      break;
    }
  for (int32_t y = 0; y < Bitmap.Height() && highest < 255; ++y) {
    const uint8_t* row = Bitmap.ScanLine(y);
    for (int32_t x = 0; x < Bitmap.Width(); ++x) highest = std::max<int32_t>(highest, row[x]);
  }
  return highest + 1;
}

void TGIFLoader::SaveToStream(TBaseStream& Stream, const std::string&, const TLinearBitmap& Bitmap) const {
  if (Bitmap.PixelFormat() == pf24bit) {
    GIFDefaultReductionBits = 8;
    GIFDefaultReduction = rmQuantize;
    GIFDefaultDither = dmFloydSteinberg;
  }
  TGIFBitmap bitmap = ToGIFBitmap(Bitmap);
  if (bitmap.BitsPerPixel == 8) {
    // Every pixel indexes the entries kept, so the smaller table loses nothing.
    const TLinearBitmap* source = &Bitmap;
    TLinearBitmap grey;
    if (Bitmap.PixelFormat() == pf16bit) {
      grey = Bitmap;
      grey.ChangePixelFormat(pf8bit);
      source = &grey;
    }
    const int32_t used = UsedPaletteEntries(*source);
    if (used <= 16) bitmap.Palette.resize(used <= 2 ? 2 : 16);
  }
  TGIFImage image;
  AddBitmap(image, std::move(bitmap));
  if (auto* seekable = dynamic_cast<TSeekableStream*>(&Stream)) {
    TSeekableVclStream vcl(*seekable);
    image.SaveToStream(vcl);
  } else {
    TVclStream vcl(Stream);
    image.SaveToStream(vcl);
  }
}

void TGIFGraphic::LoadFromStream(TBaseStream& Stream) { Image.LoadFromStream(Stream, "GIF"); }

void TGIFGraphic::SaveToStream(TBaseStream& Stream) const { Image.SaveToStream(Stream, "GIF"); }

void InitGIFLoader() {
  if (!StartLoader(Loader)) return;
  PictureFormats().RegisterFileFormat("GIF", LoadResString(SGIFDescription), MakeGraphic<TGIFGraphic>);
  GIFDefaultDither = dmBurkes;
  GIFDefaultReduction = rmQuantize;
}

void DoneGIFLoader() {
  if (StopLoader(Loader)) PictureFormats().UnregisterGraphicClass(MakeGraphic<TGIFGraphic>);
}

const TGIFLoader* GIFLoaderInstance() { return Loader.get(); }
