// Windows BMP files on the DIB codec: core, info, V4 and V5 headers; 1, 4, 8, 16, 24 and
// 32 bits; bit fields, RLE4 and RLE8; bottom-up and top-down rows. Images of up to 8 bits
// load as 8-bit palette images, the others as 24-bit. Written: the 40-byte header, 8-bit
// images with their 256 colours, 24-bit and 32-bit ones as they are (16-bit grey as 8-bit),
// rows bottom-up, uncompressed.
#pragma once
#include <string>

#include "BitmapLoaders.h"

class TBMPLoader : public TBitmapLoader {
public:
  bool CanLoad(const std::string& Ext) const override;
  bool CanSave(const std::string& Ext) const override;
  // "Windows bitmap (*.bmp)|*.bmp"
  std::string GetLoadFilter() const override;
  // Every header field, and uncompressed rows, are checked against the file before pixels
  // are allocated: a file without the signature raises ELinearBitmap "Bitmap image is not
  // valid", a pixel offset inside the headers or rows that the file does not hold "Error in
  // bitmap data" (the DIB codec's errors otherwise); a pixel offset past the end of the
  // stream raises its short-read error.
  void LoadFromStream(TBaseStream& Stream, const std::string& Ext, TLinearBitmap& Bitmap) const override;
  void SaveToStream(TBaseStream& Stream, const std::string& Ext, const TLinearBitmap& Bitmap) const override;
};

// Start-up work: creates and registers the loader (again: nothing). Shut-down work:
// unregisters and frees it.
void InitBMPLoader();
void DoneBMPLoader();
