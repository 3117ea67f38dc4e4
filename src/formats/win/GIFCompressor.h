// The animated-GIF writer behind the AVI writer's three operations, so the animation export
// drives both alike. It never touches the AVI library.
#pragma once
#include <string>

#include "GIFAnimation.h"
#include "win/AVICompr.h"

// Holds AVIInstanceCount up while the AVI writer's constructor and destructor run, so
// that they neither start nor end the AVI library.
struct TAVILibraryBypass {
  TAVILibraryBypass() { ++AVIInstanceCount; }
  ~TAVILibraryBypass() { --AVIInstanceCount; }
};

class TGIFCompressor : private TAVILibraryBypass, public TAVICompressor {
public:
  TGIFCompressor() { --AVIInstanceCount; }
  ~TGIFCompressor() override { ++AVIInstanceCount; }

  // AVIERR_BADPARAM for a frame rate below 1, before anything is made; else 0.
  int32_t Open(const std::string& FileName, TAVIOptions& Options) override;
  // 256 entries, blue, green, red: after Open, before the first frame.
  void SetPalette(const uint8_t* Palette) { Writer.SetPalette(Palette); }
  // A packed 24-bit DIB. AVIERR_MEMORY when memory ran out (everything held is freed and
  // Close writes nothing), AVIERR_BADFORMAT for a DIB that cannot be read.
  int32_t WriteFrame(const void* DIB) override;
  // Writes the file: 0 when done or nothing was held, AVIERR_MEMORY after a frame ran out
  // of memory, AVIERR_FILEWRITE when writing failed (the target is left as it was).
  int32_t Close() override;

  TGIFAnimationWriter Writer;

private:
  bool outOfMemory_ = false;
};
