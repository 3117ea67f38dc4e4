#include "win/GIFCompressor.h"

int32_t TGIFCompressor::Open(const std::string& FileName, TAVIOptions& Options) {
  outOfMemory_ = false;
  if (Options.FrameRate < 1) return AVIERR_BADPARAM;
  Writer.Open(FileName, Options.FrameRate, Options.Flags);
  return 0;
}

int32_t TGIFCompressor::WriteFrame(const void* DIB) {
  if (!Writer.Opened()) return outOfMemory_ ? AVIERR_MEMORY : AVIERR_BADHANDLE;
  const auto* header = static_cast<const BITMAPINFOHEADER*>(DIB);
  if (header->biSize != sizeof(BITMAPINFOHEADER) || header->biBitCount != 24 || header->biWidth <= 0 ||
      header->biHeight <= 0)
    return AVIERR_BADFORMAT;
  const size_t size = sizeof(BITMAPINFOHEADER) + ((size_t(header->biWidth) * 3 + 3) & ~size_t{3}) * header->biHeight;
  try {
    TLinearBitmap frame;
    frame.LoadFromDIB(DIB, size);
    Writer.WriteFrame(frame);
  } catch (const EOutOfMemory&) {
    Writer.Discard();
    outOfMemory_ = true;
    return AVIERR_MEMORY;
  } catch (const ELinearBitmap&) {
    return AVIERR_BADFORMAT;
  }
  ++FrameIndex;
  return 0;
}

int32_t TGIFCompressor::Close() {
  if (outOfMemory_) {
    outOfMemory_ = false;
    return AVIERR_MEMORY;
  }
  try {
    Writer.Close();
  } catch (const std::exception&) {
    return AVIERR_FILEWRITE;
  }
  return 0;
}
