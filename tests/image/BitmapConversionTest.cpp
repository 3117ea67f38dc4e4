#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "BitmapConversion.h"
#include "TestUtil.h"

TEST(ColorMatrix, InverseYCbCrMatchesItsKnownRowsAndOneInstance) {
  const TColorMatrix expected = {{{1, -0.000007, 1.401998, -178.75378},
                                  {0.999997, -0.344133, -0.714143, 134.93019},
                                  {1.000018, 1.772003, 0.00004, -225.935451},
                                  {0, 0, 0, 1}}};
  const TColorMatrix* seen[2] = {};
  std::thread other([&] { seen[1] = &InverseYCbCrMatrix(); });
  seen[0] = &InverseYCbCrMatrix();
  other.join();
  EXPECT_EQ(seen[0], seen[1]);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR((*seen[0])[r][c], expected[r][c], 2e-5) << r << "," << c;
}

TEST(ColorMatrix, YCbCrRoundTripWithinOneStep) {
  int worst = 0;
  for (int r = 0; r < 256; r += 3)
    for (int g = 0; g < 256; g += 5)
      for (int b = 0; b < 256; b += 7) {
        auto ycc = TransformColor(r, g, b, YCbCrMatrix);
        auto rgb = TransformColor(ycc[0], ycc[1], ycc[2], InverseYCbCrMatrix());
        worst = std::max({worst, std::abs(rgb[0] - r), std::abs(rgb[1] - g), std::abs(rgb[2] - b)});
      }
  EXPECT_LE(worst, 1);
  const auto white = TransformColor(255, 255, 255, YCbCrMatrix);
  EXPECT_EQ(white[0], 255);
  EXPECT_EQ(white[1], 127);  // the Cb row sums to -0.00001
  EXPECT_EQ(white[2], 128);  // the Cr row sums to 0
  const auto clamped = TransformColor(255, 0, 0, {{{2, 0, 0, 0}, {-1, 0, 0, 0}, {0, 0, 0, 0.5}, {0, 0, 0, 1}}});
  EXPECT_EQ(clamped[0], 255);
  EXPECT_EQ(clamped[1], 0);
  EXPECT_EQ(clamped[2], 0);  // 0.5 to even
}
