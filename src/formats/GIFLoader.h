// GIF files in the loader registry: the first frame as the image composes it is read, an
// image is written as a one-frame GIF. Start-up also sets the GIF module's reduction
// defaults (quantise, Burkes dithering, 8 bits); saving a 24-bit image switches them to
// Floyd-Steinberg for the rest of the run.
#pragma once
#include <string>

#include "BitmapLoaders.h"
#include "LinarGraphic.h"

class TGIFLoader : public TBitmapLoader {
public:
  bool CanLoad(const std::string& Ext) const override;
  bool CanSave(const std::string& Ext) const override;
  // "Graphics Interchange Format (*.gif)|*.gif"
  std::string GetLoadFilter() const override;
  // 8-bit when the first frame covers the screen, else 24-bit. A stream that cannot seek
  // is read into memory first.
  void LoadFromStream(TBaseStream& Stream, const std::string& Ext, TLinearBitmap& Bitmap) const override;
  // 8-bit images keep their palette (as 1 or 4 bits when the entries in use fit), 16-bit
  // grey is saved as 8-bit grey, 24 and 32 bits are reduced to 256 colours.
  void SaveToStream(TBaseStream& Stream, const std::string& Ext, const TLinearBitmap& Bitmap) const override;
};

// A picture whose streams carry GIF data: the first frame on its screen in, a one-frame
// GIF out. Registered with the picture formats for "GIF" while the loader exists.
class TGIFGraphic : public TLinearGraphic {
public:
  void LoadFromStream(TBaseStream& Stream) override;
  void SaveToStream(TBaseStream& Stream) const override;
};

// Entries an 8-bit image needs: one more than the highest of the last entry from 1 up that
// is not black and the highest index its pixels use; 2 at least.
int32_t UsedPaletteEntries(const TLinearBitmap& Bitmap);

// Start-up work: creates and registers the loader and the picture class, and sets the
// reduction defaults (again: nothing). Shut-down work: unregisters both, frees the loader.
void InitGIFLoader();
void DoneGIFLoader();
// The registered loader; nullptr before InitGIFLoader.
const TGIFLoader* GIFLoaderInstance();
