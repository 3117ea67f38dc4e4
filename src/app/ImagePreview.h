// What a dialog that previews on an image keeps aside: a whole copy of the committed image
// (size, format, pixels and palette), so that every preview starts from it and closing
// without OK brings it back, also after a filter that changed the size raised half-way.
#pragma once
#include <functional>
#include <optional>

#include "LinarBitmap.h"

class TImagePreview {
public:
  explicit TImagePreview(TLinearBitmap& Image) : image_(Image) {}
  // Runs Filter on the committed image, kept aside on the first preview.
  void Preview(const std::function<void(TLinearBitmap&)>& Filter);
  // The previewed image stays.
  void Commit() { saved_.reset(); }
  // The committed image back, when a preview replaced it.
  void Restore();
  bool Previewed() const { return saved_.has_value(); }

private:
  TLinearBitmap& image_;
  std::optional<TLinearBitmap> saved_;
};
