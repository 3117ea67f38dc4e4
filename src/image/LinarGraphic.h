// TLinearGraphic: a TLinearBitmap presented as a picture object, the base of the picture
// classes of format handlers. Files go through the loader registry. Kept to what the
// program uses so far. Drawing and the clipboard are at the Windows edge (LinarGraphicWin.h).
#pragma once
#include <cstdint>
#include <string>

#include "LinarBitmap.h"

class TBaseStream;

class TLinearGraphic : public TAssignObject {
public:
  // Image takes the source: another picture's image, or whatever TLinearBitmap takes.
  void Assign(const TAssignObject& Source) override;
  // Into another TLinearGraphic: its Image receives a copy of Image; anything else gets Image.
  void AssignTo(TAssignObject& Dest) const override;

  bool Empty() const { return !Image.Allocated(); }
  int32_t Width() const { return Image.Width(); }
  int32_t Height() const { return Image.Height(); }
  // Resize the canvas, keeping the other side: an empty picture stays empty, a wider or
  // taller one gets zero bytes on the right or at the bottom.
  void SetWidth(int32_t Value);
  void SetHeight(int32_t Value);

  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName) const;
  // A stream carries the picture as a Windows bitmap ("BMP" through the registry); the
  // picture classes of format handlers carry their own format.
  virtual void LoadFromStream(TBaseStream& Stream);
  virtual void SaveToStream(TBaseStream& Stream) const;

  TLinearBitmap Image;
};
