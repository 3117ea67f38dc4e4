// Windows metafiles over the system's metafile functions: enhanced metafiles and placeable
// Windows metafiles are played onto a 24-bit bitmap filled with BackgroundColor; an image
// is recorded as a metafile that draws it. Windows only.
//
// The size in pixels of a metafile, from its frame and the reference device:
// - enhanced: the frame (rclFrame, 0.01 mm) times the pixels per 0.01 mm of the device it
//   was recorded for, width = (right - left) * szlDevice.cx / (szlMillimeters.cx * 100), the
//   height likewise, rounded half to even;
// - placeable Windows metafile: the bounding box in metafile units over its units per inch,
//   times the screen's pixels per inch (LOGPIXELSX, LOGPIXELSY), rounded half to even.
// Writing uses the same rules the other way with the screen as reference device, so that an
// image comes back at its own size.
#pragma once
#include <cstdint>
#include <string>

#include "BitmapLoaders.h"

class TWMFLoader : public TBitmapLoader {
public:
  // Fills the bitmap before the metafile is drawn on it.
  uint32_t BackgroundColor = RGBColor(255, 255, 255);

  // "WMF" and "EMF", both ways.
  bool CanLoad(const std::string& Ext) const override;
  bool CanSave(const std::string& Ext) const override;
  std::string GetLoadFilter() const override;
  std::string GetSaveFilter() const override;
  // Raises ELinearBitmap "Metafile is not valid" for other data, "Invalid metafile size"
  // for a placeable header with no units per inch or a frame that gives no image or one
  // beyond the image limits, before anything is allocated. Images of at most 256 colours
  // become 8-bit: grey ones with the grey palette, others with their own colours.
  void LoadFromStream(TBaseStream& Stream, const std::string& Ext, TLinearBitmap& Bitmap) const override;
  // An extension starting with "E" (any case) gives an enhanced metafile, others a
  // placeable Windows metafile.
  void SaveToStream(TBaseStream& Stream, const std::string& Ext, const TLinearBitmap& Bitmap) const override;
};

// Start-up work: creates and registers the loader (again: nothing). Shut-down work:
// unregisters and frees it.
void InitWMFLoader();
void DoneWMFLoader();
