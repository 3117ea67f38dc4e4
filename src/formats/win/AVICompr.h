// Writes equal-sized 24-bit frames into an AVI file through the platform's AVI file library
// and a codec. The three virtual operations are also the interface of the animated-GIF
// writer, so the animation export drives both alike.
//
// The file is written under a temporary name in the target's folder and takes the target's
// name only when Close completes it: a cancelled dialog or a failed Open leaves an existing
// file untouched.
#pragma once
#include <cstdint>
#include <string>

#include <windows.h>
#include <vfw.h>

struct TAVIOptions {
  int32_t Width = 0;
  int32_t Height = 0;
  std::string FourCC = "CVID";  // at most 4 characters
  int32_t Quality = 5000;
  int32_t FrameRate = 18;
  std::string StreamName;  // at most 63 characters
  int32_t KeyFrameEvery = 18;
  int32_t BytesPerSecond = 153600;
  int32_t Flags = 6;  // key frames + data rate; the GIF writer reads it differently
  bool Compress = true;
  bool ShowDialog = true;
};

void ResetAVIOptions(TAVIOptions& Options);
// The first four characters, the first in the lowest byte (blank-padded when shorter).
uint32_t FourCCFromString(const std::string& S);

// Living writers for which the AVI library is initialised.
extern int32_t AVIInstanceCount;

class TAVICompressor {
public:
  TAVICompressor();
  // Releases what is still open and deletes a file never closed; never throws. The exporter
  // calls Close itself.
  virtual ~TAVICompressor();
  TAVICompressor(const TAVICompressor&) = delete;
  TAVICompressor& operator=(const TAVICompressor&) = delete;

  // 0 on success, -1 when the user cancelled the codec dialog, else the failing call's
  // error code (AVIERR_BADPARAM for a frame rate, width or height below 1 or a frame too
  // large, before anything is made). May change Options (the codec dialog's choices).
  virtual int32_t Open(const std::string& FileName, TAVIOptions& Options);
  // Releases what is open and completes the file: 0 when that was done (or nothing was
  // open), AVIERR_FILEWRITE when the file could not take the target's name (it is gone then).
  virtual int32_t Close();
  // A packed 24-bit DIB (header, no colour table, pixels) of Options.Width x Height;
  // AVIERR_BADHANDLE when nothing is open, AVIERR_BADFORMAT for another header.
  virtual int32_t WriteFrame(const void* DIB);

  int32_t FrameIndex = 0;
  int32_t SamplesWritten = 0, BytesWritten = 0;

protected:
  PAVIFILE AVIFile = nullptr;
  PAVISTREAM Stream = nullptr;
  PAVISTREAM CompressedStream = nullptr;

private:
  // Releases the library objects.
  void Release();
  // Releases and deletes the temporary file (a failed or cancelled Open).
  void Discard();
  int32_t Fail(HRESULT Result);
  BITMAPINFOHEADER format_{};
  std::string tempName_, targetName_;
};
