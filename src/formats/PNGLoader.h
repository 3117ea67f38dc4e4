// PNG images, and the first image of an MNG file: reader and writer, registered with the
// loader registry for "PNG" and "MNG" by InitPNGLoader.
//
// The loader keeps the gamma and the transparent colour of the last file read and writes
// them into the next file saved. Only loads on the thread that called InitPNGLoader (the
// user-interface thread) change that state or report progress, so a preview load on another
// thread never changes what the next saved file carries.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "BitmapLoaders.h"
#include "Exceptions.h"
#include "LinarGraphic.h"
#include "Streams.h"

GLIM_EXCEPTION(EPNGError, Exception);

// The carried-over state: Gamma is the gAMA value / 100000 (0 for none); TransparentColor
// is -1 for none, else a grey sample, a colour value (red | green << 8 | blue << 16) or a
// palette index, by the colour type of the file it came from.
struct TPNGState {
  double Gamma = 0;
  int32_t TransparentColor = -1;
};

class TPNGLoader : public TBitmapLoader {
public:
  bool CanLoad(const std::string& Ext) const override;
  bool CanSave(const std::string& Ext) const override;
  std::string GetLoadFilter() const override;
  // Reads one PNG or MNG file (told apart by the signature; Ext is not used) from the
  // stream's position into Bitmap, which is emptied first.
  void LoadFromStream(TBaseStream& Stream, const std::string& Ext, TLinearBitmap& Bitmap) const override;
  // Writes a PNG file, or an MNG one when Ext is "MNG", of an 8-bit, 16-bit grey or 24-bit
  // image; the same image and state always give the same bytes. Any stream will do.
  void SaveToStream(TBaseStream& Stream, const std::string& Ext, const TLinearBitmap& Bitmap) const override;

  // A consistent copy of the carried-over state, and its replacement.
  TPNGState State() const;
  void SetState(const TPNGState& Value) const;
  double Gamma() const { return State().Gamma; }
  int32_t TransparentColor() const { return State().TransparentColor; }

  // Whether loads on the calling thread update the state and report progress: only on the
  // thread that created the loader.
  bool OnOwnerThread() const { return std::this_thread::get_id() == owner_; }

private:
  mutable std::mutex lock_;
  mutable TPNGState state_;
  std::thread::id owner_ = std::this_thread::get_id();
};

// Pictures whose streams carry PNG or MNG data through the registered loader.
class TPNGGraphic : public TLinearGraphic {
public:
  void LoadFromStream(TBaseStream& Stream) override;
  void SaveToStream(TBaseStream& Stream) const override;
};

class TMNGGraphic : public TLinearGraphic {
public:
  void LoadFromStream(TBaseStream& Stream) override;
  void SaveToStream(TBaseStream& Stream) const override;
};

// Creates the loader and registers it and the picture classes for "PNG" and "MNG" (once;
// later calls do nothing). The calling thread
// becomes the one whose loads update the shared state and report progress.
void InitPNGLoader();
// Unregisters the picture classes and the loader, and frees it.
void DonePNGLoader();
// The registered loader; InitPNGLoader must have run.
TPNGLoader& PNGLoader();

// The Paeth predictor of the PNG filters.
inline uint8_t PaethPredictor(uint8_t A, uint8_t B, uint8_t C) {
  const int p = int(A) + int(B) - int(C);
  const int pa = p > A ? p - A : A - p;
  const int pb = p > B ? p - B : B - p;
  const int pc = p > C ? p - C : C - p;
  if (pa <= pb && pa <= pc) return A;
  return pb <= pc ? B : C;
}

// Whether PNG allows the (colour type, bit depth) pair.
bool ValidPNGFormat(int ColorType, int BitDepth);
