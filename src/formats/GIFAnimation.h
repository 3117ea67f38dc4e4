// The animated-GIF writer behind the animation export: frames are reduced to at most 256
// colours each (to one fixed palette when one is set), collected in memory with their delay
// and looping block, and the whole file is written by Close under a temporary name that
// takes the target's name only when complete. Nothing reaches the disk before Close, and an
// export without frames writes nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "GIFImage.h"
#include "LinarBitmap.h"

class TGIFAnimationWriter {
public:
  // Frame delay in hundredths: 100 div FrameRate, at most 1000. Flags: the loop count in
  // the low 16 bits (0: no looping block), 1 in the bits above for one global table. A
  // frame rate below 1 raises GIFException before anything is made. An animation still
  // held from an earlier Open is dropped.
  void Open(const std::string& FileName, int32_t FrameRate, int32_t Flags);
  // 256 entries, blue, green, red: every frame is reduced to them with Burkes dithering.
  // Sets GlobalPalette: Close merges the frames' tables into one global table.
  void SetPalette(const uint8_t* Palette);
  // Adds a 24-bit (or 8-bit) frame. When the frames held would pass MemoryLimit, or memory
  // runs out, everything held is freed and EOutOfMemory raised: Close then writes nothing.
  void WriteFrame(const TLinearBitmap& Frame);
  // Writes the file and frees the animation; nothing without frames or after Open. Errors
  // pass on; the temporary file is removed and an existing target stays as it was.
  void Close();
  // Frees the animation without writing.
  void Discard() { gif_.reset(); }

  bool Opened() const { return gif_ != nullptr; }
  TGIFImage* Image() { return gif_.get(); }

  int32_t LoopCount = 0;
  bool GlobalPalette = false;
  int32_t Delay = 0;
  // The pixel bytes held at once; beyond it the export ends as out of memory.
  int64_t MemoryLimit = int64_t(768) << 20;

private:
  std::unique_ptr<TGIFImage> gif_;
  std::string fileName_;
  std::shared_ptr<TGIFPalette> palette_;
  int64_t held_ = 0;
};
