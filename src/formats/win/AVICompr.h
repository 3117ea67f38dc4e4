// Writes equal-sized 24-bit frames into an AVI file through the platform's AVI file library
// and a codec. The three virtual operations are also the interface of the animated-GIF
// writer, so the animation export drives both alike.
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
  // Releases what is still open; never writes or throws. The exporter calls Close itself.
  virtual ~TAVICompressor();
  TAVICompressor(const TAVICompressor&) = delete;
  TAVICompressor& operator=(const TAVICompressor&) = delete;

  // 0 on success, -1 when the user cancelled the codec dialog, else the failing call's
  // error code. May change Options (the codec dialog's choices).
  virtual int32_t Open(const std::string& FileName, TAVIOptions& Options);
  // 0 when all releases were done (or nothing was open); else the first failure.
  virtual int32_t Close();
  // A packed 24-bit DIB (header, no colour table, pixels) of Options.Width x Height.
  virtual int32_t WriteFrame(const void* DIB);

  int32_t FrameIndex = 0;
  int32_t SamplesWritten = 0, BytesWritten = 0;

protected:
  PAVIFILE AVIFile = nullptr;
  PAVISTREAM Stream = nullptr;
  PAVISTREAM CompressedStream = nullptr;
};
