#include "win/AVICompr.h"

#include <algorithm>
#include <cstring>

#include "CommonDialogs.h"

int32_t AVIInstanceCount = 0;

namespace {

// The library's AVI file handler, named so that the temporary file's extension does not
// choose another one (nor does the target's: the export writes AVI whatever the name).
CLSID AVIFileHandler = {0x00020000, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// The compression record the codec dialog fills. Freeing it frees what the dialog allocated
// (the codec's state), never our frame format, which the record only borrows.
struct TCompressOptions {
  AVICOMPRESSOPTIONS Record{};
  TCompressOptions() = default;
  TCompressOptions(const TCompressOptions&) = delete;
  TCompressOptions& operator=(const TCompressOptions&) = delete;
  ~TCompressOptions() {
    Record.lpFormat = nullptr;
    Record.cbFormat = 0;
    LPAVICOMPRESSOPTIONS list[1] = {&Record};
    AVISaveOptionsFree(1, list);
  }
};

// The characters of a four-character code up to its first zero byte.
std::string FourCCToString(DWORD Code) {
  std::string s;
  for (int i = 0; i < 4 && ((Code >> (8 * i)) & 0xFF) != 0; ++i) s += static_cast<char>(Code >> (8 * i));
  return s;
}

// The folder part of a file name: "." for a bare name, a drive or root folder as it stands.
std::string FolderOf(const std::string& FileName) {
  const size_t end = FileName.find_last_of("\\/:");
  if (end == std::string::npos) return ".";
  const bool keepSeparator = end == 0 || FileName[end] == ':' || FileName[end - 1] == ':';
  return FileName.substr(0, keepSeparator ? end + 1 : end);
}

}  // namespace

void ResetAVIOptions(TAVIOptions& Options) { Options = TAVIOptions(); }

uint32_t FourCCFromString(const std::string& S) {
  uint32_t code = 0;
  for (size_t i = 0; i < 4; ++i) code |= uint32_t{static_cast<uint8_t>(i < S.size() ? S[i] : ' ')} << (8 * i);
  return code;
}

TAVICompressor::TAVICompressor() {
  if (AVIInstanceCount == 0) AVIFileInit();
  ++AVIInstanceCount;
}

TAVICompressor::~TAVICompressor() {
  Discard();
  if (--AVIInstanceCount == 0) AVIFileExit();
}

int32_t TAVICompressor::Open(const std::string& FileName, TAVIOptions& Options) {
  Discard();
  if (Options.FrameRate <= 0 || Options.Width <= 0 || Options.Height <= 0) return AVIERR_BADPARAM;
  // Rows padded to 4 bytes; a frame must fit the library's 32-bit sizes.
  const uint64_t imageSize = ((uint64_t(Options.Width) * 3 + 3) & ~uint64_t{3}) * uint64_t(Options.Height);
  if (imageSize > INT32_MAX) return AVIERR_BADPARAM;

  char temp[MAX_PATH];
  if (!GetTempFileNameA(FolderOf(FileName).c_str(), "avi", 0, temp)) return AVIERR_FILEOPEN;
  tempName_ = temp;
  targetName_ = FileName;
  if (HRESULT r = AVIFileOpenA(&AVIFile, temp, OF_WRITE | OF_CREATE, &AVIFileHandler)) return Fail(r);

  format_ = BITMAPINFOHEADER{};
  format_.biSize = sizeof(BITMAPINFOHEADER);
  format_.biWidth = Options.Width;
  format_.biHeight = Options.Height;
  format_.biPlanes = 1;
  format_.biBitCount = 24;
  format_.biCompression = BI_RGB;
  format_.biSizeImage = DWORD(imageSize);

  AVISTREAMINFOA info{};
  info.fccType = streamtypeVIDEO;
  info.fccHandler = FourCCFromString(Options.FourCC);
  info.dwScale = 1;
  info.dwRate = DWORD(Options.FrameRate);
  info.dwLength = 1;
  info.dwSuggestedBufferSize = format_.biSizeImage;
  info.dwQuality = DWORD(Options.Quality);
  SetRect(&info.rcFrame, 0, 0, Options.Width - 1, Options.Height - 1);
  const size_t nameLength = std::min(Options.StreamName.size(), sizeof info.szName - 1);
  std::memcpy(info.szName, Options.StreamName.data(), nameLength);
  if (HRESULT r = AVIFileCreateStreamA(AVIFile, &Stream, &info)) return Fail(r);

  TCompressOptions options;  // outlives the compressed stream's creation, which reads it
  if (Options.Compress) {
    AVICOMPRESSOPTIONS& o = options.Record;
    o.fccType = streamtypeVIDEO;
    o.fccHandler = info.fccHandler;
    o.dwKeyFrameEvery = DWORD(Options.KeyFrameEvery);
    o.dwQuality = DWORD(Options.Quality);
    o.dwBytesPerSecond = DWORD(Options.BytesPerSecond);
    o.dwFlags = DWORD(Options.Flags);
    o.lpFormat = &format_;
    o.cbFormat = sizeof format_;
    if (Options.ShowDialog) {
      o.dwFlags |= AVICOMPRESSF_VALID;
      LPAVICOMPRESSOPTIONS list[1] = {&o};
      if (!AVISaveOptions(DialogOwner(), ICMF_CHOOSE_KEYFRAME | ICMF_CHOOSE_DATARATE, 1, &Stream, list)) {
        Discard();
        return -1;
      }
      Options.FourCC = FourCCToString(o.fccHandler);
      Options.Quality = int32_t(o.dwQuality);
      Options.KeyFrameEvery = int32_t(o.dwKeyFrameEvery);
      Options.BytesPerSecond = int32_t(o.dwBytesPerSecond);
    }
    if (HRESULT r = AVIMakeCompressedStream(&CompressedStream, Stream, &o, nullptr)) return Fail(r);
  } else {
    CompressedStream = Stream;  // released once, as the stream written to
    Stream = nullptr;
  }
  if (HRESULT r = AVIStreamSetFormat(CompressedStream, 0, &format_, sizeof format_)) return Fail(r);
  FrameIndex = SamplesWritten = BytesWritten = 0;
  return 0;
}

int32_t TAVICompressor::WriteFrame(const void* DIB) {
  if (!CompressedStream) return AVIERR_BADHANDLE;
  if (!DIB) return AVIERR_BADPARAM;
  BITMAPINFOHEADER h;
  std::memcpy(&h, DIB, sizeof h);
  // The library reads the frame's size from our format: the frame must have that format.
  if (h.biSize != sizeof h || h.biWidth != format_.biWidth || h.biHeight != format_.biHeight || h.biBitCount != 24 ||
      h.biCompression != BI_RGB)
    return AVIERR_BADFORMAT;
  LONG samples = 0, bytes = 0;
  // The library only reads the pixels; its declaration lacks the const.
  void* pixels = const_cast<BYTE*>(static_cast<const BYTE*>(DIB) + sizeof h);
  const HRESULT r =
      AVIStreamWrite(CompressedStream, FrameIndex, 1, pixels, LONG(format_.biSizeImage), 0, &samples, &bytes);
  SamplesWritten = samples;
  BytesWritten = bytes;
  ++FrameIndex;
  return r;
}

int32_t TAVICompressor::Close() {
  Release();  // releasing the file completes it
  if (tempName_.empty()) return 0;
  int32_t result = 0;
  if (!MoveFileExA(tempName_.c_str(), targetName_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileA(tempName_.c_str());
    result = AVIERR_FILEWRITE;
  }
  tempName_.clear();
  targetName_.clear();
  return result;
}

void TAVICompressor::Release() {
  if (CompressedStream) AVIStreamRelease(CompressedStream);
  if (Stream) AVIStreamRelease(Stream);
  if (AVIFile) AVIFileRelease(AVIFile);
  CompressedStream = Stream = nullptr;
  AVIFile = nullptr;
}

void TAVICompressor::Discard() {
  Release();
  if (!tempName_.empty()) DeleteFileA(tempName_.c_str());
  tempName_.clear();
  targetName_.clear();
}

int32_t TAVICompressor::Fail(HRESULT Result) {
  Discard();
  return Result;
}
