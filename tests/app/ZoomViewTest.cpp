#include "ZoomView.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

#include "LinarBitmap.h"

namespace {

TEST(ZoomView, ClampAndSteps) {
  struct {
    int32_t In, Clamped;
  } clamps[] = {{0, 1}, {-1, 1}, {20, 16}, {17, 16}, {-20, -16}, {-2, -2}, {5, 5}};
  for (auto c : clamps) EXPECT_EQ(ClampZoom(c.In), c.Clamped) << c.In;
  EXPECT_EQ(ZoomStep(1, true), -2);
  EXPECT_EQ(ZoomStep(-2, false), 1);
  EXPECT_EQ(ZoomStep(16, false), 16);
  EXPECT_EQ(ZoomStep(-16, true), -16);
  EXPECT_EQ(ZoomStep(-3, false), -2);
}

TEST(ZoomView, ExtentAndRanges) {
  TViewExtent z3 = ViewExtent(100, 50, 3);
  EXPECT_EQ(z3.MaxX, 299);
  EXPECT_EQ(z3.RangeX, 302);
  EXPECT_EQ(z3.RangeY, 152);
  TViewExtent r3 = ViewExtent(100, 50, -3);
  EXPECT_EQ(r3.MaxX, 32);
  EXPECT_EQ(r3.RangeX, 33);
  EXPECT_EQ(ViewExtent(100, 50, 1).RangeX, 100);
}

TEST(ZoomView, MouseMapping) {
  EXPECT_EQ(ClientToImage(10, 5, 3), 5);
  EXPECT_EQ(ClientToImage(10, 5, -3), 45);
  EXPECT_EQ(ImageToClient(5, 3, 3), 13);  // the centre of the magnified pixel
  EXPECT_EQ(ImageToClient(45, 5, -3), 10);
  // Markers far outside the image: no overflow, a position drawing can still offset.
  EXPECT_EQ(ImageToClient(INT32_MAX, 0, 16), MaxClientCoord);
  EXPECT_EQ(ImageToClient(INT32_MIN, 100, 16), -MaxClientCoord);
  EXPECT_EQ(ImageToClient(INT32_MIN, INT32_MAX, -2), -MaxClientCoord);
  EXPECT_EQ(CenteredScroll(50, 100, 3), 99);  // a multiple of the zoom
  EXPECT_EQ(CenteredScroll(60, 100, -3), -30);
}

// Five screen pixels in image pixels: an exact hit from zoom 6 on.
TEST(ZoomView, PickRadius) {
  const std::pair<int32_t, int32_t> cases[] = {{1, 5}, {2, 2},  {3, 1},   {5, 1},   {6, 0},
                                               {8, 0}, {16, 0}, {-2, 10}, {-4, 20}, {-16, 80}};
  for (auto [zoom, radius] : cases) EXPECT_EQ(PickRadius(zoom), radius) << zoom;
}

TEST(ZoomView, FitZoom) {
  EXPECT_EQ(FitZoom(1000, 800, 10, 30, 900, 700), -2);
  EXPECT_EQ(ViewExtent(1000, 800, -2).MaxX + 1, 500);
  EXPECT_EQ(FitZoom(100, 80, 10, 30, 900, 700), 1);
  EXPECT_EQ(FitZoom(4000, 100, 10, 30, 900, 700), -5);
  // A minimised main window has no free area: no division by zero, the smallest view.
  EXPECT_EQ(FitZoom(100, 80, 10, 30, 0, -20), -16);
}

TEST(ZoomView, Caption) {
  EXPECT_EQ(ImageWindowCaption(0, "C:\\img\\a.png", 1, "24 bit"), "C:\\img\\a.png");
  EXPECT_EQ(ImageWindowCaption(2, "C:\\img\\50%s.png", 3, "24 bit"), "(2) 50%s.png [3:1] 24 bit");
  EXPECT_EQ(ImageWindowCaption(1, "b.pcx", -4, "Grayscale"), "(1) b.pcx [1:4] Grayscale");
}

TEST(ZoomView, SaveFilterIndex) {
  const std::string filter = "Bitmap (*.bmp)|*.bmp|JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|PNG (*.png)|*.png";
  struct {
    const char* Ext;
    int32_t Index;
  } cases[] = {{"bmp", 1}, {"jpeg", 2}, {"PNG", 3}, {"tif", 1}, {"", 1}};
  for (auto c : cases) EXPECT_EQ(SaveFilterIndex(filter, c.Ext), c.Index) << c.Ext;
}

// The view of a 2 x 2 image in a 6 x 5 client area, as blue bytes.
std::vector<int> BlueBytes(const TLinearBitmap& Image, int32_t Zoom, int32_t H, int32_t V) {
  const int32_t w = 6, h = 5;
  std::vector<uint8_t> view(w * h * 3, 0xEE);
  RenderZoomedView(Image, Zoom, H, V, w, h, view.data(), w * 3);
  std::vector<int> blue;
  for (int32_t i = 0; i < w * h; ++i) blue.push_back(view[i * 3]);
  return blue;
}

TEST(ZoomView, RenderMagnifiedReducedAndBackground) {
  TLinearBitmap image(2, 2, pf8bit);
  image.Palette()[3 * 7] = 70;  // entry 7 is blue 70
  image.Palette()[3 * 9] = 90;
  image.Bits()[0] = 7, image.Bits()[1] = 9, image.Bits()[2] = 9, image.Bits()[3] = 7;
  std::vector<int> zoom2 = {70, 70, 90, 90, 0, 0,      //
                            70, 70, 90, 90, 0, 128,    //
                            90, 90, 70, 70, 0, 0,      //
                            90, 90, 70, 70, 0, 128,    //
                            0,  0,  0,  0,  0, 0};
  EXPECT_EQ(BlueBytes(image, 2, 0, 0), zoom2);
  // Scrolled by one view pixel: the first column still fills one image pixel's width.
  std::vector<int> one = BlueBytes(image, 2, 1, 1);
  EXPECT_EQ(one[0], 70);
  EXPECT_EQ(one[1], 70);
  EXPECT_EQ(one[2], 90);
  EXPECT_EQ(one[3], 0);  // view column 4 is beyond the last one (3)
  std::vector<int> reduced = BlueBytes(image, -2, 0, 0);  // one pixel: every second one
  EXPECT_EQ(reduced[0], 70);
  EXPECT_EQ(reduced[1], 0);
  EXPECT_EQ(reduced[7], 128);
  TLinearBitmap none;
  std::vector<int> empty = BlueBytes(none, 1, 0, 0);
  EXPECT_EQ(empty[0], 0);
  EXPECT_EQ(empty[7], 128);
}

}  // namespace
