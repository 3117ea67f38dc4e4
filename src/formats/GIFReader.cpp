// The GIF reader: header, the tolerant block and extension loops, frames and the trailer.
// Most defects are warnings; the stream ending between blocks ends the load quietly.
#include <cstring>

#include "ByteOrder.h"
#include "GIFExtensions.h"
#include "GIFImage.h"
#include "MemStream.h"
#include "ResStrings.h"

namespace {

void StepBack(TStream& Stream) { Stream.Seek(-1, soFromCurrent); }

// The next byte that is not 0; false at the end of the stream.
bool ReadBlockStart(TStream& Stream, uint8_t& Value) {
  while (ReadByte(Stream, Value))
    if (Value != 0) return true;
  return false;
}

int32_t TableCount(uint8_t Packed, int32_t ErrorId) {
  const int32_t count = 2 << (Packed & 7);
  if (count < 2 || count > GIFMaxColors) RaiseGIFError(ErrorId);
  return count;
}

}  // namespace

void TGIFHeader::LoadFromStream(TStream& Stream) {
  const auto isGIF = [](const uint8_t* s) {
    return (s[0] & 0xDF) == 'G' && (s[1] & 0xDF) == 'I' && (s[2] & 0xDF) == 'F';
  };
  const int32_t start = Stream.GetPosition();
  uint8_t sig[6];
  ReadExact(Stream, sig, 6);
  if (!isGIF(sig)) {
    // Some files carry a 4-byte prefix.
    Stream.SetPosition(start);
    Stream.Seek(4, soFromCurrent);
    ReadExact(Stream, sig, 6);
    if (!isGIF(sig)) RaiseGIFError(SGIFInvalidSignature);
  }
  uint8_t lsd[7];
  ReadExact(Stream, lsd, 7);
  ScreenWidth = GetLE16(lsd);
  ScreenHeight = GetLE16(lsd + 2);
  PackedFields = lsd[4];
  BackgroundColorIndex = lsd[5];
  AspectRatio = lsd[6];
  if (PackedFields & 0x80)
    ColorMap.LoadFromStream(Stream, TableCount(PackedFields, SGIFBadScreenColors));
  else
    ColorMap.Clear();
}

void TGIFImageList::LoadFromStream(TStream& Stream, TGIFImage& Image) {
  uint8_t b;
  if (!ReadBlockStart(Stream, b)) return;
  while (b != bsTrailer) {
    StepBack(Stream);
    if (b != bsExtensionIntroducer && b != bsImageDescriptor) {
      Warning(1, LoadResString(SGIFUnknownBlock));
      break;
    }
    auto frame = std::make_unique<TGIFSubImage>(Image);
    frame->LoadFromStream(Stream);  // a failure frees the frame on the way out
    Add(std::move(frame));
    if (!ReadBlockStart(Stream, b)) return;
  }
  StepBack(Stream);
}

void TGIFExtensionList::LoadFromStream(TStream& Stream, TGIFSubImage& Frame) {
  uint8_t b;
  if (!ReadByte(Stream, b)) return;
  while (b != bsImageDescriptor && b != bsTrailer) {
    if (b != bsExtensionIntroducer) {
      Warning(1, LoadResString(SGIFBadIntroducer));
      break;
    }
    const TGIFExtensionClass cls = TGIFExtension::FindExtension(Stream);
    if (!cls) RaiseGIFError(SGIFUnknownExtension);
    StepBack(Stream);
    std::unique_ptr<TGIFExtension> ext = cls->Create(Frame);
    ext->LoadFromStream(Stream);
    Add(std::move(ext));
    if (!ReadByte(Stream, b)) return;
  }
  StepBack(Stream);
}

void TGIFSubImage::LoadFromStream(TStream& Stream) {
  Clear();
  Extensions.LoadFromStream(Stream, *this);
  uint8_t b;
  if (!ReadByte(Stream, b)) return;
  StepBack(Stream);
  if (b == bsTrailer || b == 0) return;  // extensions without an image
  uint8_t d[10];
  ReadExact(Stream, d, 10);
  ImageDescriptor.Separator = d[0];
  ImageDescriptor.Left = GetLE16(d + 1);
  ImageDescriptor.Top = GetLE16(d + 3);
  ImageDescriptor.Width = GetLE16(d + 5);
  ImageDescriptor.Height = GetLE16(d + 7);
  ImageDescriptor.PackedFields = d[9];
  if (ImageDescriptor.Width == 0 || ImageDescriptor.Height == 0) {
    ImageDescriptor.Height = Image->Header.ScreenHeight;
    ImageDescriptor.Width = Image->Header.ScreenWidth;
    Warning(1, LoadResString(SGIFImageExceedsScreen));
  }
  if (ImageDescriptor.PackedFields & 0x80)
    ColorMap.LoadFromStream(Stream, TableCount(ImageDescriptor.PackedFields, SGIFBadImageColors));
  Decompress(Stream);
}

void TGIFTrailer::LoadFromStream(TStream& Stream) {
  uint8_t b;
  if (ReadByte(Stream, b) && b != bsTrailer) Warning(1, LoadResString(SGIFBadTrailer));
}

void TGIFImage::LoadFromStream(TStream& Stream) {
  Clear();
  const int32_t start = Stream.GetPosition();
  // A 0 x 0 screen with real frames takes the first frame's extent, so the image shows.
  const auto fitScreen = [this] {
    for (int32_t i = 0; i < Images.Count(); ++i) {
      const TGIFSubImage& f = *Images.Images(i);
      if (f.Empty()) continue;
      if (Header.ScreenWidth == 0) Header.ScreenWidth = uint16_t(std::min(f.Left() + f.Width(), GIFMaxDimension));
      if (Header.ScreenHeight == 0) Header.ScreenHeight = uint16_t(std::min(f.Top() + f.Height(), GIFMaxDimension));
      break;
    }
  };
  try {
    Header.LoadFromStream(Stream);
    Images.LoadFromStream(Stream, *this);
    TGIFTrailer trailer(*this);
    trailer.LoadFromStream(Stream);
  } catch (...) {
    fitScreen();
    Stream.SetPosition(start);
    throw;
  }
  fitScreen();
}

void TGIFImage::LoadFromFile(const std::string& FileName) {
  // In memory, the reader's byte reads and steps back cost nothing.
  TMemStream mem;
  {
    TFileStream file(FileName, fmRead | fmShareRead);
    mem.CopyFrom(file);
  }
  mem.SetPosition(0);
  TSeekableVclStream s(mem);
  LoadFromStream(s);
}
