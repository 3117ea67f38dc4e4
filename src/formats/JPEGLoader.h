// JPEG files over libjpeg: baseline and progressive decoding with the accurate settings
// (integer transform, smooth upsampling, block smoothing) to 24-bit colour, or to 8-bit grey
// for one-component files; baseline encoding at quality 90, one component for grey images.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "BitmapLoaders.h"

// A failure reported by libjpeg, with its message.
GLIM_EXCEPTION(EJPEGError, Exception);

class TJPEGLoader : public TBitmapLoader {
public:
  static constexpr int Quality = 90;

  // "JPG", "JPEG" and "JPE" load; "JPG" and "JPEG" save.
  bool CanLoad(const std::string& Ext) const override;
  bool CanSave(const std::string& Ext) const override;
  std::string GetLoadFilter() const override;
  std::string GetSaveFilter() const override;
  // libjpeg's errors raise EJPEGError (a failing stream its own error), after the codec has
  // been released; the bitmap is unchanged then.
  void LoadFromStream(TBaseStream& Stream, const std::string& Ext, TLinearBitmap& Bitmap) const override;
  // 8-bit and 24-bit images; IsGrayScale ones as one-component JPEGs.
  void SaveToStream(TBaseStream& Stream, const std::string& Ext, const TLinearBitmap& Bitmap) const override;
};

// Encodes one baseline JPEG with its Huffman tables, Width x Height at libjpeg's Quality
// (1..100): Row(Y) gives row Y from the top, blue-green-red triples, or levels when Grey.
// Errors as SaveToStream's; without libjpeg in the build it raises EJPEGError.
void EncodeJPEG(TBaseStream& Stream, int32_t Width, int32_t Height, bool Grey, int32_t Quality,
                const std::function<const uint8_t*(int32_t Y)>& Row);

// Start-up work: creates and registers the loader (again: nothing); without libjpeg in the
// build it does nothing. Shut-down work: unregisters and frees it.
void InitJPEGLoader();
void DoneJPEGLoader();
