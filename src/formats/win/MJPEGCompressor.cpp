#include "win/MJPEGCompressor.h"

#include <windows.h>
#include <vfw.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "JPEGLoader.h"
#include "ResStrings.h"
#include "Rounding.h"
#include "Streams.h"

namespace {

bool Installed = false;

// The largest JPEG of a frame: 6 bytes per pixel of the image padded to whole 16 x 16 blocks
// (libjpeg-turbo's bound for full-resolution colour, above what its subsampled frames need)
// and the headers. The caller's output buffer has this size.
uint64_t MaxFrameBytes(const BITMAPINFOHEADER& In) {
  const auto pad = [](int32_t v) { return (uint64_t(v) + 15) & ~uint64_t{15}; };
  return pad(In.biWidth) * pad(In.biHeight) * 6 + 2048;
}

// Frames this compressor takes: uncompressed 24-bit, bottom-up, whose JPEG fits 32 bits.
bool Accepts(const BITMAPINFO* In) {
  if (!In) return false;
  const BITMAPINFOHEADER& h = In->bmiHeader;
  return h.biSize >= sizeof h && h.biCompression == BI_RGB && h.biBitCount == 24 && h.biPlanes == 1 &&
         h.biWidth > 0 && h.biHeight > 0 && MaxFrameBytes(h) <= INT32_MAX;
}

// The format of the compressed frames of In (an accepted one).
void OutputFormat(const BITMAPINFOHEADER& In, BITMAPINFOHEADER& Out) {
  Out = BITMAPINFOHEADER{};
  Out.biSize = sizeof Out;
  Out.biWidth = In.biWidth;
  Out.biHeight = In.biHeight;
  Out.biPlanes = 1;
  Out.biBitCount = 24;
  Out.biCompression = MJPEGFourCC;
  Out.biSizeImage = DWORD(MaxFrameBytes(In));
}

bool IsOutputOf(const BITMAPINFO* In, const BITMAPINFO* Out) {
  if (!Out) return true;  // any output
  const BITMAPINFOHEADER& o = Out->bmiHeader;
  return o.biCompression == MJPEGFourCC && o.biWidth == In->bmiHeader.biWidth &&
         o.biHeight == In->bmiHeader.biHeight;
}

LRESULT Query(LPARAM In, LPARAM Out) {
  const auto* in = reinterpret_cast<const BITMAPINFO*>(In);
  return Accepts(in) && IsOutputOf(in, reinterpret_cast<const BITMAPINFO*>(Out)) ? ICERR_OK : ICERR_BADFORMAT;
}

// The caller's frame buffer, as large as ICM_COMPRESS_GET_SIZE said; a write beyond its end
// moves only what fits (the encoder then fails).
class TFrameBufferStream : public TBaseStream {
public:
  TFrameBufferStream(void* Buffer, uint32_t Capacity) : buffer_(static_cast<uint8_t*>(Buffer)), capacity_(Capacity) {
    CanWrite = true;
  }
  int32_t Write(const void* Buffer, int32_t Count) override {
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(Count, int64_t{capacity_} - size_));
    std::memcpy(buffer_ + size_, Buffer, size_t(n));
    size_ += uint32_t(n);
    return n;
  }
  int32_t Read(void*, int32_t) override { return 0; }
  int32_t Available() override { return 0; }
  uint32_t Size() const { return size_; }

private:
  uint8_t* buffer_;
  uint32_t capacity_;
  uint32_t size_ = 0;
};

LRESULT Compress(ICCOMPRESS& C) {
  if (!Accepts(reinterpret_cast<const BITMAPINFO*>(C.lpbiInput)) || !C.lpInput || !C.lpbiOutput || !C.lpOutput)
    return ICERR_BADPARAM;
  const BITMAPINFOHEADER& in = *C.lpbiInput;
  const int32_t width = in.biWidth, height = in.biHeight;
  const size_t stride = (size_t(width) * 3 + 3) & ~size_t{3};
  const auto* bits = static_cast<const uint8_t*>(C.lpInput);
  TFrameBufferStream out(C.lpOutput, uint32_t(MaxFrameBytes(in)));
  // Rows are stored bottom-up; libjpeg takes them from the top.
  EncodeJPEG(out, width, height, false, JPEGQualityOf(C.dwQuality),
             [&](int32_t Y) { return bits + size_t(height - 1 - Y) * stride; });
  OutputFormat(in, *C.lpbiOutput);
  C.lpbiOutput->biSizeImage = out.Size();
  if (C.lpdwFlags) *C.lpdwFlags = AVIIF_KEYFRAME;  // every frame stands alone
  return ICERR_OK;
}

LRESULT GetInfo(ICINFO* Info, LPARAM Size) {
  if (!Info || Size < LPARAM(sizeof(ICINFO))) return 0;
  *Info = ICINFO{};
  Info->dwSize = sizeof(ICINFO);
  Info->fccType = ICTYPE_VIDEO;
  Info->fccHandler = MJPEGFourCC;
  // VIDCF_QUALITY: the library then leaves the data rate to the quality the user chose.
  Info->dwFlags = VIDCF_QUALITY;
  Info->dwVersion = 1;
  Info->dwVersionICM = ICVERSION;
  MultiByteToWideChar(CP_ACP, 0, "MJPG", -1, Info->szName, int(std::size(Info->szName)));
  MultiByteToWideChar(CP_ACP, 0, LoadResString(SMJPEGDescription).c_str(), -1, Info->szDescription,
                      int(std::size(Info->szDescription)));
  Info->szDescription[std::size(Info->szDescription) - 1] = 0;
  return sizeof(ICINFO);
}

LRESULT Dispatch(DWORD_PTR Id, HDRVR Driver, UINT Msg, LPARAM P1, LPARAM P2) {
  switch (Msg) {
    case DRV_LOAD:
    case DRV_FREE:
    case DRV_ENABLE:
    case DRV_DISABLE:
    case DRV_INSTALL:
    case DRV_REMOVE:
    case DRV_CLOSE:
      return 1;
    case DRV_OPEN: {
      auto* open = reinterpret_cast<ICOPEN*>(P2);
      if (!open) return 1;  // opened for configuration
      if (open->fccType != ICTYPE_VIDEO) return 0;
      open->dwError = ICERR_OK;
      return 1;
    }
    case DRV_QUERYCONFIGURE:
      return 0;
    case ICM_GETINFO:
      return GetInfo(reinterpret_cast<ICINFO*>(P1), P2);
    case ICM_GETSTATE:
    case ICM_SETSTATE:
      return 0;  // no settings beyond the quality
    case ICM_GETDEFAULTQUALITY:
      if (!P1) return ICERR_BADPARAM;
      *reinterpret_cast<DWORD*>(P1) = MJPEGDefaultQuality;
      return ICERR_OK;
    case ICM_COMPRESS_QUERY:
    case ICM_COMPRESS_BEGIN:
      return Query(P1, P2);
    case ICM_COMPRESS_GET_FORMAT: {
      const auto* in = reinterpret_cast<const BITMAPINFO*>(P1);
      if (!Accepts(in)) return ICERR_BADFORMAT;
      if (!P2) return sizeof(BITMAPINFOHEADER);
      OutputFormat(in->bmiHeader, reinterpret_cast<BITMAPINFO*>(P2)->bmiHeader);
      return ICERR_OK;
    }
    case ICM_COMPRESS_GET_SIZE: {
      const auto* in = reinterpret_cast<const BITMAPINFO*>(P1);
      return Accepts(in) ? LRESULT(MaxFrameBytes(in->bmiHeader)) : 0;
    }
    case ICM_COMPRESS:
      return P1 ? Compress(*reinterpret_cast<ICCOMPRESS*>(P1)) : ICERR_BADPARAM;
    case ICM_COMPRESS_END:
    case ICM_COMPRESS_FRAMES_INFO:
      return ICERR_OK;
    case ICM_DECOMPRESS_QUERY:
      return ICERR_BADFORMAT;  // a compressor only
    default:
      return Msg < DRV_USER ? DefDriverProc(Id, Driver, Msg, P1, P2) : LRESULT(ICERR_UNSUPPORTED);
  }
}

// Nothing may leave a callback of the platform: a failure is the codec's error code.
LRESULT CALLBACK DriverProc(DWORD_PTR Id, HDRVR Driver, UINT Msg, LPARAM P1, LPARAM P2) {
  try {
    return Dispatch(Id, Driver, Msg, P1, P2);
  } catch (...) {
    return ICERR_INTERNAL;
  }
}

}  // namespace

int32_t JPEGQualityOf(uint32_t CodecQuality) {
  const uint32_t q = CodecQuality == uint32_t(ICQUALITY_DEFAULT) ? MJPEGDefaultQuality
                                                                 : std::min<uint32_t>(CodecQuality, ICQUALITY_HIGH);
  return 1 + static_cast<int32_t>(RoundHalfEven(q * 99.0 / ICQUALITY_HIGH));
}

void InitMJPEGCompressor() {
#ifdef GLIM_HAVE_JPEG
  if (Installed) return;
  Installed = ICInstall(ICTYPE_VIDEO, MJPEGFourCC, reinterpret_cast<LPARAM>(DriverProc), nullptr, ICINSTALL_FUNCTION);
#endif
}

void DoneMJPEGCompressor() {
  if (!Installed) return;
  ICRemove(ICTYPE_VIDEO, MJPEGFourCC, 0);
  Installed = false;
}
