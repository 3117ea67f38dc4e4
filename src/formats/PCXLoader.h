// PCX images: 8-bit with a 256-colour palette (one plane) and 24-bit (three planes of 8
// bits), run-length encoded. Reading and writing 24-bit images reports progress.
#pragma once
#include <string>

#include "BitmapLoaders.h"
#include "LinarGraphic.h"

class TPCXLoader : public TBitmapLoader {
public:
  bool CanLoad(const std::string& Ext) const override;
  bool CanSave(const std::string& Ext) const override;
  // "Zsoft Paintbrush (*.pcx)|*.pcx"
  std::string GetLoadFilter() const override;
  // Refuses an impossible header with ELinearBitmap "Unsupported file format" before
  // anything is allocated; run data beyond the image raise "Error in bitmap data". A file
  // without its palette (or with a short one) keeps the grey palette.
  void LoadFromStream(TBaseStream& Stream, const std::string& Ext, TLinearBitmap& Bitmap) const override;
  // 8-bit and 24-bit images of at most 32767 x 32768 pixels; others raise before anything
  // is written.
  void SaveToStream(TBaseStream& Stream, const std::string& Ext, const TLinearBitmap& Bitmap) const override;
};

// A picture whose streams carry PCX data.
class TPCXGraphic : public TLinearGraphic {
public:
  void LoadFromStream(TBaseStream& Stream) override;
  void SaveToStream(TBaseStream& Stream) const override;
};

// Start-up work: creates the loader, registers it and the picture class for "PCX". Calling
// it again does nothing. Shut-down work: unregisters both and frees the loader.
void InitPCXLoader();
void DonePCXLoader();
