#include "ImagePreview.h"

void TImagePreview::Preview(const std::function<void(TLinearBitmap&)>& Filter) {
  if (!saved_)
    saved_ = image_;
  else
    image_ = *saved_;
  Filter(image_);
}

void TImagePreview::Restore() {
  if (!saved_) return;
  image_ = std::move(*saved_);
  saved_.reset();
}
