#include "ImagePreview.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "BitmapResize.h"
#include "../image/ImageTestUtil.h"

namespace {

void Brighten(TLinearBitmap& b) {
  for (int32_t i = 0; i < b.Size(); ++i) b.Bits()[i] = uint8_t(b.Bits()[i] + 10);
}

// Each preview starts from the committed image; Restore brings it back byte for byte,
// also after a filter that doubled the size and then raised.
TEST(ImagePreview, PreviewsStartFromTheCommittedImage) {
  const TLinearBitmap original = Pattern(7, 5, pf24bit, 3);
  TLinearBitmap image = original;
  TImagePreview preview(image);
  preview.Preview(Brighten);
  preview.Preview(Brighten);
  TLinearBitmap once = original;
  Brighten(once);
  EXPECT_TRUE(SameImage(image, once));
  EXPECT_THROW(preview.Preview([](TLinearBitmap& b) {
    DoubleSize(b);
    throw std::runtime_error("filter failed");
  }),
               std::runtime_error);
  EXPECT_EQ(image.Width(), 14);
  preview.Restore();
  EXPECT_TRUE(SameImage(image, original));
  EXPECT_FALSE(preview.Previewed());

  preview.Preview(Brighten);
  preview.Commit();
  preview.Restore();  // nothing kept aside any more
  EXPECT_TRUE(SameImage(image, once));
}

}  // namespace
