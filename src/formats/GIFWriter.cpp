// The GIF writer: signature with the lowest version the content needs, logical screen,
// tables padded to a power of two, frames with their extensions, the trailer.
#include "ByteOrder.h"
#include "GIFEncoder.h"
#include "GIFExtensions.h"
#include "GIFImage.h"
#include "ResStrings.h"
#include "StreamUtils.h"
#include "BufStream.h"

void TGIFHeader::SaveToStream(TStream& Stream) {
  const TGIFVersion version = Image->Version();
  if (version == gvUnknown) RaiseGIFError(SGIFUnsupportedVersion);
  uint8_t head[13] = {'G', 'I', 'F'};
  std::copy_n(GIFVersionText[version], 3, head + 3);
  PrepareFlags();
  PutLE16(head + 6, ScreenWidth);
  PutLE16(head + 8, ScreenHeight);
  head[10] = PackedFields;
  head[11] = BackgroundColorIndex;
  head[12] = AspectRatio;
  Stream.Write(head, 13);
  if (PackedFields & 0x80) ColorMap.SaveToStream(Stream);
}

void TGIFSubImage::PrepareDescriptor() {
  uint8_t& packed = ImageDescriptor.PackedFields;
  if (ColorMap.Count() >= 1) {
    packed = uint8_t(0x80 | (ColorMap.Optimized ? 0x20 : 0) | ((BitsPerPixel() - 1) & 7));
  } else {
    // Pixels are written in buffer order, so the interlace bit goes too.
    packed &= 0x18;
  }
}

void TGIFSubImage::SaveToStream(TStream& Stream) {
  Extensions.SaveToStream(Stream);
  if (Empty()) return;  // a frame without pixels carries its extensions only
  PrepareDescriptor();
  uint8_t d[10];
  d[0] = bsImageDescriptor;
  PutLE16(d + 1, ImageDescriptor.Left);
  PutLE16(d + 3, ImageDescriptor.Top);
  PutLE16(d + 5, ImageDescriptor.Width);
  PutLE16(d + 7, ImageDescriptor.Height);
  d[9] = ImageDescriptor.PackedFields;
  Stream.Write(d, 10);
  ColorMap.SaveToStream(Stream);
  Compress(Stream);
}

void TGIFSubImage::Compress(TStream& Stream) {
  int32_t bits, maxColor;
  if (ColorMap.Count() >= 1) {
    bits = BitsPerPixel();
    maxColor = ColorMap.Count();
  } else {
    bits = Image->BitsPerPixel();
    maxColor = 1 << bits;
  }
  TLZWEncoder encoder;
  encoder.OnWarning = [this](const TAssignObject* Sender, uint8_t Severity, const std::string& Message) {
    Image->Warning(Sender, Severity, Message);
  };
  encoder.Encode(Stream, bits, Width(), Height(), Interlaced(), Data(), maxColor);
}

void TGIFTrailer::SaveToStream(TStream& Stream) { WriteByteTo(Stream, bsTrailer); }

void TGIFImage::SaveToStream(TStream& Stream) {
  Header.SaveToStream(Stream);
  Images.SaveToStream(Stream);
  TGIFTrailer trailer(*this);
  trailer.SaveToStream(Stream);
}

void TGIFImage::SaveToFile(const std::string& FileName) {
  TStreamChain<TBufferedStream> file = OpenBufferedFile(FileName, true);
  {
    TVclStream s(*file);
    SaveToStream(s);
  }
  FreeStreamChain(file);  // raises what the last writes and the close raise
}
