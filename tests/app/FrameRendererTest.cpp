#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AnimationTest.h"
#include "FrameRenderer.h"
#include "LinarBitmap.h"
#include "RenderOracle.h"
#include "Rounding.h"
#include "TestUtil.h"
#include "TrekantG.h"

namespace {

// A source image in memory, with the spare byte after its pixels that 24-bit reads need.
struct TTestImage {
  TOracleImage Oracle;
  std::vector<uint8_t> Bits;
  TSourceImage View() const {
    return {Bits.data(), Oracle.Width, Oracle.Height, Oracle.Width * Oracle.PixelSize, Oracle.PixelSize,
            Oracle.Palette.empty() ? nullptr : Oracle.Palette.data()};
  }
};

// Gradients with noise, so that a pixel sampled one place off shows.
TTestImage Synthetic(int32_t W, int32_t H, int32_t PixelSize, uint32_t Seed) {
  std::mt19937 rng(Seed);
  TTestImage image;
  image.Oracle = {W, H, PixelSize, std::vector<uint8_t>(size_t(W) * H * PixelSize), {}};
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x)
      for (int32_t c = 0; c < PixelSize; ++c)
        image.Oracle.Pixels[(size_t(y) * W + x) * PixelSize + c] = uint8_t(x * 7 + y * 3 * (c + 1) + rng() % 23);
  if (PixelSize == 1) {
    image.Oracle.Palette.resize(768);
    for (int v = 0; v < 256; ++v)
      image.Oracle.Palette[3 * v] = uint8_t(v), image.Oracle.Palette[3 * v + 1] = uint8_t(255 - v),
                               image.Oracle.Palette[3 * v + 2] = uint8_t(v / 2);
  }
  image.Bits = image.Oracle.Pixels;
  image.Bits.push_back(0xEE);
  return image;
}

// Pixel (x, y) = (blue x, green y, red Tag): a rendered pixel tells where it was sampled.
TTestImage Coordinates(int32_t W, int32_t H, uint8_t Tag) {
  TTestImage image;
  image.Oracle = {W, H, 3, std::vector<uint8_t>(size_t(W) * H * 3), {}};
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      uint8_t* p = &image.Oracle.Pixels[(size_t(y) * W + x) * 3];
      p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = Tag;
    }
  image.Bits = image.Oracle.Pixels;
  image.Bits.push_back(0);
  return image;
}

// A 24-bit bitmap of the caller's, padded to 4-byte rows as a DIB section is.
struct TTestBitmap {
  TTestBitmap(int32_t W, int32_t H) : Width(W), Height(H), Stride((W * 3 + 3) & ~3), Bits(size_t(Stride) * H) {}
  TPixelView View() { return {Bits.data(), Width, Height, Stride}; }
  const uint8_t* At(int32_t X, int32_t Y) const { return &Bits[size_t(Y) * Stride + size_t(X) * 3]; }
  int32_t Width, Height, Stride;
  std::vector<uint8_t> Bits;
};

constexpr uint32_t ButtonFace = 0xF0E0D0;

// A run over two images: the fast renderer and the oracle side by side.
class TRunPair {
public:
  TRunPair(TAnimationDef& Anim, const TTestImage& I1, const TTestImage& I2, bool TestMode, int32_t Threads)
      : geometry_(ComputeFrameGeometry(Anim, {I1.Oracle.Width, I1.Oracle.Height}, {I2.Oracle.Width, I2.Oracle.Height},
                                       TestMode)),
        render_(geometry_.RenderWidth, geometry_.RenderHeight),
        frame_(geometry_.FrameWidth, geometry_.FrameHeight),
        image1_(I1.View()),
        image2_(I2.View()),
        fast_(geometry_, Anim.Triangles.get(), Anim.TriangleCount, image1_, image2_, render_.View(),
              geometry_.Antialiasing ? frame_.View() : render_.View(), ButtonFace, Threads),
        oracle_(geometry_, std::vector<TTriangleIndices>(Anim.Triangles.get(), Anim.Triangles.get() + Anim.TriangleCount),
                I1.Oracle, I2.Oracle, ButtonFace) {}

  const TFrameGeometry& Geometry() const { return geometry_; }
  TFrameRenderer& Fast() { return fast_; }
  const TTestBitmap& Shown() const { return geometry_.Antialiasing ? frame_ : render_; }

  // Paints frame F with both; the first differing pixel, or "" when they agree.
  std::string Compare(int32_t F) {
    fast_.Update(F);
    oracle_.Paint(F);
    const TTestBitmap& shown = Shown();
    const TOracleBitmap& want = oracle_.Frame();
    for (int32_t y = 0; y < shown.Height; ++y)
      for (int32_t x = 0; x < shown.Width; ++x)
        if (std::memcmp(shown.At(x, y), &want.Bgr[(size_t(y) * want.Width + x) * 3], 3) != 0)
          return "frame " + std::to_string(F) + " pixel " + std::to_string(x) + "," + std::to_string(y);
    return "";
  }

private:
  TFrameGeometry geometry_;
  TTestBitmap render_, frame_;
  TSourceImage image1_, image2_;
  TFrameRenderer fast_;
  TOracleRenderer oracle_;
};

class FrameRendererTest : public TAnimationTest {
protected:
  // Corner pairs of a W x H frame and a loose cloud of pairs inside, moved a little in
  // image 2, meshed completely.
  void Mesh(int32_t W, int32_t H, uint32_t Seed, int32_t Inner = 14) {
    Add(0, 0, 0, 0);
    Add(W - 1, 0, W - 1, 0);
    Add(0, H - 1, 0, H - 1);
    Add(W - 1, H - 1, W - 1, H - 1);
    std::mt19937 rng(Seed);
    for (int32_t k = 0; k < Inner; ++k) {
      const int32_t x = 2 + int32_t(rng() % (W - 4)), y = 2 + int32_t(rng() % (H - 4));
      const int32_t x2 = x + int32_t(rng() % 5) - 2, y2 = y + int32_t(rng() % 5) - 2;
      if (FindPoint(Anim, 1, x, y, 3) || FindPoint(Anim, 2, x2, y2, 3)) continue;
      Add(x, y, x2, y2);
    }
    ASSERT_EQ(Triangulate(Anim.Points.get(), Anim.PointCount, Anim.Triangles.get(), Anim.TriangleCount), 0);
  }
};

TEST(BlendTable, RoundsTheMixHalfToEven) {
  TBlendTable t;
  t.Build(1, 2);
  EXPECT_EQ(t(1, 0), 0);  // round(0.5)
  EXPECT_EQ(t(3, 0), 2);  // round(1.5)
  EXPECT_EQ(t(0, 3), 2);
  for (auto [f, l] : {std::pair{0, 24}, {24, 24}, {7, 24}, {50, 99}, {1, 2}, {333, 499}, {2, 4}, {12345, 40000}}) {
    t.Build(f, l);
    for (int p1 = 0; p1 < 256; ++p1)
      for (int p2 = 0; p2 < 256; ++p2)
        ASSERT_EQ(t(uint8_t(p1), uint8_t(p2)), RoundHalfEven(double(p2 * (l - f) + p1 * f) / l))
            << p1 << " " << p2 << " at " << f << "/" << l;
  }
}

TEST(ShrinkHalf, AveragesFourPixelsRoundingHalfUp) {
  struct Case { uint8_t a, b, c, d, mean; };
  const Case cases[] = {{10, 11, 11, 11, 11}, {10, 10, 11, 11, 11}, {10, 10, 10, 11, 10}, {0, 0, 0, 1, 0}, {255, 255, 255, 254, 255}};
  for (const Case& c : cases) {
    TTestBitmap render(2, 2), frame(1, 1), gray(1, 1);
    const uint8_t v[4] = {c.a, c.b, c.c, c.d};
    for (int k = 0; k < 4; ++k) {
      uint8_t* p = render.Bits.data() + (k / 2) * render.Stride + (k % 2) * 3;
      p[0] = v[k], p[1] = uint8_t(v[k] + 1), p[2] = 200;  // only the first byte counts for grey
    }
    ShrinkHalf24(render.View(), frame.View());
    EXPECT_EQ(frame.At(0, 0)[0], c.mean);
    EXPECT_EQ(frame.At(0, 0)[2], 200);
    ShrinkHalfGray(render.View(), gray.View());
    EXPECT_EQ(gray.At(0, 0)[0], c.mean);
    EXPECT_EQ(gray.At(0, 0)[1], c.mean);
    EXPECT_EQ(gray.At(0, 0)[2], c.mean);
  }
}

TEST(ShrinkHalf, EveryFrameWidthAgreesWithTheMeanOfEachPixel) {
  // Frames are shrunk several pixels at a time and the rest one by one: every width meets
  // both, and nothing after a frame row is written.
  std::mt19937 rng(5);
  for (int32_t w = 1; w <= 37; ++w)
    for (bool gray : {false, true}) {
      TTestBitmap render(2 * w, 4), frame(w, 2);
      for (uint8_t& b : render.Bits) b = uint8_t(rng());
      for (uint8_t& b : frame.Bits) b = 0xA5;
      (gray ? ShrinkHalfGray : ShrinkHalf24)(render.View(), frame.View(), 0, INT32_MAX);
      for (int32_t y = 0; y < 2; ++y) {
        for (int32_t x = 0; x < w; ++x)
          for (int c = 0; c < 3; ++c) {
            const int k = gray ? 0 : c;
            const int sum = render.At(2 * x, 2 * y)[k] + render.At(2 * x + 1, 2 * y)[k] +
                            render.At(2 * x, 2 * y + 1)[k] + render.At(2 * x + 1, 2 * y + 1)[k];
            ASSERT_EQ(frame.At(x, y)[c], (sum + 2) >> 2) << w << " " << gray << " " << x << "," << y;
          }
        for (int32_t b = w * 3; b < frame.Stride; ++b) ASSERT_EQ(frame.Bits[size_t(y) * frame.Stride + b], 0xA5) << w;
      }
    }
}

// Runs the span loops for processors without AVX2 until it goes out of scope.
struct TBaselineLoops {
  explicit TBaselineLoops(bool On) { UseWideSpanLoops(!On); }
  ~TBaselineLoops() { UseWideSpanLoops(true); }
};

TEST(SpanLoops, EveryPairOfBytesMixesAsTheBlendTableForAnyFrameCount) {
  // Row y of the spans samples image-1 bytes 0 .. 255 against image-2 byte y in every
  // channel: all pairs, ties of even frame counts among them, for the frame counts of each
  // way to blend (16-bit integers, single precision, the table).
  TTestImage i1 = Coordinates(256, 256, 0), i2 = Coordinates(256, 256, 0);
  for (int32_t y = 0; y < 256; ++y)
    for (int32_t x = 0; x < 256; ++x) {
      uint8_t *p = &i1.Bits[(size_t(y) * 256 + x) * 3], *q = &i2.Bits[(size_t(y) * 256 + x) * 3];
      p[0] = uint8_t(x), p[1] = uint8_t(255 - x), p[2] = uint8_t(x ^ 0x5A);
      q[0] = uint8_t(y), q[1] = uint8_t(y), q[2] = uint8_t(255 - y);
    }
  const TSourceImage s1 = i1.View(), s2 = i2.View();
  TTestBitmap target(256, 256);
  auto blend = std::make_unique<TBlendTable>();
  TRenderContext c;
  c.Image1 = &s1;
  c.Image2 = &s2;
  c.Render = target.View();
  c.Blend = blend.get();
  std::vector<std::pair<int32_t, int32_t>> cases;  // frame, last frame
  cases.push_back({0, 1}), cases.push_back({1, 1}), cases.push_back({0, 2});
  for (int32_t l = 2; l <= 130; ++l)
    for (int32_t f : {1, l / 2, l - 1}) cases.push_back({f, l});
  for (int32_t l : {255, 1000, 16384, 16385, 40000}) cases.push_back({l / 3, l}), cases.push_back({l / 2, l});
  for (bool baseline : {false, true}) {
    TBaselineLoops loops(baseline);
    for (auto [f, l] : cases) {
      blend->Build(f, l);
      // Spans of every length modulo 8, ending at the row's end or a few pixels before it:
      // the pixels after a span keep what was there.
      std::fill(target.Bits.begin(), target.Bits.end(), 0xA5);
      auto end = [](int32_t Y) { return 255 - (Y / 8 % 3) * (Y % 8); };
      for (int32_t y = 0; y < 256; ++y)
        DrawSpan24(c, 0, end(y), y, {0, double(y), 0, double(y)}, {double(end(y)), double(y), double(end(y)), double(y)});
      for (int32_t y = 0; y < 256; ++y) {
        uint8_t want[256 * 3];
        for (int32_t k = 0; k < 256 * 3; ++k)
          want[k] = k / 3 <= end(y) ? (*blend)(i1.Bits[size_t(y) * 768 + k], i2.Bits[size_t(y) * 768 + k]) : 0xA5;
        ASSERT_EQ(std::memcmp(target.At(0, y), want, sizeof want), 0)
            << "frame " << f << " of " << l << " row " << y << (baseline ? " baseline" : "");
      }
    }
  }
}

// Drawing with the image-1 weight alone (f = L): a pixel shows the image-1 place sampled.
class TriangleTest : public testing::Test {
protected:
  TriangleTest() : image(Coordinates(40, 40, 1)), other(Coordinates(40, 40, 2)), target(40, 40) {
    source = image.View();
    otherSource = other.View();
    blend.Build(1, 1);
    c.Image1 = c.Image2 = &source;
    c.Render = target.View();
    c.SourcePairs = pairs;
    c.Blend = &blend;
  }
  // Marker k at (X, Y) in the frame, sampling pair k.
  TFrameMarker M(int32_t K, double X, int32_t Y) { return {X, Y, K}; }
  bool Drawn(int32_t X, int32_t Y) const { return target.At(X, Y)[2] != 0; }

  TTestImage image, other;
  TSourceImage source, otherSource;
  TTestBitmap target;
  TBlendTable blend;
  TPointPair pairs[4] = {{2, 5, 2, 5}, {8, 5, 8, 5}, {5, 5, 5, 5}, {5, 20, 5, 20}};
  TRenderContext c;
};

TEST_F(TriangleTest, CornersOnOneRowDrawTheSpansAToBAndBToC) {
  DrawTriangle24(c, M(0, 2, 5), M(1, 8, 5), M(2, 5, 5));
  for (int32_t x = 0; x < 40; ++x) EXPECT_EQ(Drawn(x, 5), x >= 2 && x <= 8) << x;
  // B to C is drawn last: from 8 down to 5 it samples columns 8 .. 5.
  for (int32_t x = 2; x <= 8; ++x) EXPECT_EQ(target.At(x, 5)[0], x) << x;
  EXPECT_FALSE(Drawn(5, 4));
  EXPECT_FALSE(Drawn(5, 6));
}

TEST_F(TriangleTest, TopRowOfAHalfFlatTriangleIsTheSpanAToB) {
  pairs[3] = {5, 15, 5, 15};
  DrawTriangle24(c, M(3, 5, 15), M(0, 2, 5), M(1, 8, 5));
  for (int32_t x = 0; x < 40; ++x) EXPECT_EQ(Drawn(x, 5), x >= 2 && x <= 8) << x;
  EXPECT_EQ(target.At(2, 5)[0], 2);
  EXPECT_EQ(target.At(8, 5)[0], 8);
  // Rows below narrow toward the bottom corner, which is drawn as one pixel.
  EXPECT_TRUE(Drawn(5, 15));
  EXPECT_FALSE(Drawn(4, 15));
  EXPECT_FALSE(Drawn(6, 15));
  EXPECT_FALSE(Drawn(5, 16));
  for (int32_t y = 5; y <= 15; ++y) EXPECT_EQ(target.At(5, y)[1], y);
}

TEST_F(TriangleTest, SharedEdgeTakesTheLaterTriangle) {
  TRenderContext second = c;
  second.Image1 = second.Image2 = &otherSource;
  pairs[3] = {20, 30, 20, 30};
  DrawTriangle24(c, M(0, 2, 5), M(1, 8, 5), M(3, 20, 30));
  DrawTriangle24(second, M(1, 8, 5), M(3, 20, 30), M(2, 30, 5));
  // Pixels of the edge 8,5 - 20,30 belong to both; the second one's image shows there.
  for (int32_t y = 5; y <= 30; ++y) {
    const int32_t x = int32_t(RoundHalfEven(8 + (20.0 - 8) * (y - 5) / 25));
    EXPECT_EQ(target.At(x, y)[2], 2) << y;
  }
  EXPECT_EQ(target.At(4, 6)[2], 1);
}

TEST_F(TriangleTest, SpanOfOnePixelSamplesItsFirstEnd) {
  DrawSpan24(c, 7, 7, 9, {3, 4, 3, 4}, {30, 30, 30, 30});
  EXPECT_EQ(target.At(7, 9)[0], 3);
  EXPECT_EQ(target.At(7, 9)[1], 4);
  EXPECT_FALSE(Drawn(6, 9));
  EXPECT_FALSE(Drawn(8, 9));
  // Ends given right to left are drawn left to right with their own coordinates.
  DrawSpan24(c, 12, 10, 9, {12, 1, 12, 1}, {10, 1, 10, 1});
  for (int32_t x = 10; x <= 12; ++x) EXPECT_EQ(target.At(x, 9)[0], x);
  EXPECT_FALSE(Drawn(13, 9));  // the byte after a span is left alone
  EXPECT_EQ(target.At(13, 9)[0], 0);
}

TEST_F(TriangleTest, SourcesOutsideTheImageAreClampedNotReadOutside) {
  // Rotation or alignment left two pairs far outside image 1.
  pairs[0] = {-500, 5, -500, 5};
  pairs[1] = {900, 70000, 900, 70000};
  DrawTriangle24(c, M(0, 2, 5), M(1, 38, 5), M(3, 20, 30));
  EXPECT_EQ(target.At(2, 5)[0], 0);    // column -500 clamped to 0
  EXPECT_EQ(target.At(38, 5)[0], 39);  // column 900 clamped to 39
  EXPECT_EQ(target.At(38, 5)[1], 39);  // row 70000 clamped to 39
}

TEST_F(FrameRendererTest, FramesEqualTheStepByStepRendering) {
  const TTestImage rgb1 = Synthetic(23, 17, 3, 1), rgb2 = Synthetic(23, 17, 3, 2);
  const TTestImage gray1 = Synthetic(23, 17, 1, 3), gray2 = Synthetic(23, 17, 1, 4);
  const TTestImage big = Synthetic(30, 20, 3, 5);  // the frame is then smaller than image 2
  struct Case {
    int32_t type;
    bool antialiasing, accelerating, testMode, gray, smaller;
    int32_t frames, threads;
    bool outside = false;  // a pair left outside the images
  };
  const Case cases[] = {
      {0, false, false, false, false, false, 6, 1}, {0, true, false, false, false, false, 5, 1},
      {1, false, true, false, false, false, 7, 3},  {1, true, false, true, false, false, 25, 2},
      {2, false, false, false, false, false, 4, 1}, {3, true, false, false, false, false, 4, 4},
      {4, false, false, false, false, false, 3, 1}, {5, false, true, false, false, false, 5, 1},
      {0, false, false, false, true, false, 5, 1},  {0, true, false, false, true, false, 4, 2},
      {2, false, false, true, true, false, 25, 1},  {0, false, false, false, false, true, 5, 1},
      {1, true, false, false, false, true, 4, 3},   {3, false, false, false, true, false, 3, 5},
      {0, false, false, false, false, false, 5, 1, true}, {1, true, false, false, true, false, 4, 2, true},
      {2, false, false, false, false, false, 4, 3, true},
  };
  for (const Case& c : cases) {
    InitAnimation(Anim);
    Mesh(23, 17, 11 + c.type);
    if (c.outside) {
      SetPoint(Anim, 5, 1, -9, 4);
      SetPoint(Anim, 6, 2, 8, -30);
    }
    Anim.AnimationType = c.type;
    Anim.Antialiasing = c.antialiasing;
    Anim.AcceleratingPlay = c.accelerating;
    Anim.Frames = c.frames;
    const TTestImage& i1 = c.gray ? gray1 : rgb1;
    const TTestImage& i2 = c.smaller ? big : c.gray ? gray2 : rgb2;
    // Warps show one image.
    const TTestImage& second = c.type >= 2 ? i1 : i2;
    TRunPair run(Anim, i1, second, c.testMode, c.threads);
    ASSERT_EQ(run.Geometry().SameSize, !c.smaller);
    const std::string what = "type " + std::to_string(c.type) + (c.antialiasing ? " aa" : "") +
                             (c.testMode ? " test" : "") + (c.gray ? " gray" : "") + (c.smaller ? " smaller" : "") +
                             (c.outside ? " outside" : "") + " threads " + std::to_string(c.threads);
    // Playing through the frames in both directions, as the player does.
    for (int32_t f = 0; f <= run.Geometry().LastFrame; ++f) ASSERT_EQ(run.Compare(f), "") << what;
    for (int32_t f = run.Geometry().LastFrame; f >= 0; f -= 3) ASSERT_EQ(run.Compare(f), "") << what;
  }
}

TEST_F(FrameRendererTest, TallFramesDrawnInStripsByAnyThreadsEqualTheStepByStepRendering) {
  // Triangles reach over several strips of rows; the last strip is a short one, and the
  // threads take the strips in whatever order they come to them.
  const TTestImage rgb1 = Synthetic(41, 333, 3, 21), rgb2 = Synthetic(41, 333, 3, 22);
  const TTestImage gray1 = Synthetic(41, 333, 1, 23), gray2 = Synthetic(41, 333, 1, 24);
  for (bool gray : {false, true})
    for (bool antialiasing : {false, true})
      for (int32_t threads = 1; threads <= 15; ++threads) {
        InitAnimation(Anim);
        Mesh(41, 333, 23, 30);
        Anim.Antialiasing = antialiasing;
        Anim.Frames = 5;
        TRunPair run(Anim, gray ? gray1 : rgb1, gray ? gray2 : rgb2, false, threads);
        for (int32_t f = 1; f <= 3; ++f)
          ASSERT_EQ(run.Compare(f), "") << gray << " " << antialiasing << " " << threads;
      }
}

TEST_F(FrameRendererTest, BothSpanLoopsDrawTheStepByStepPixelsForShortAndLongAnimations) {
  const TTestImage rgb1 = Synthetic(67, 45, 3, 41), rgb2 = Synthetic(67, 45, 3, 42);
  for (bool baseline : {false, true})
    for (int32_t frames : {3, 4, 127, 128, 129, 300, 20000})
      for (bool antialiasing : {false, true})
        for (bool outside : {false, true}) {
          TBaselineLoops loops(baseline);
          InitAnimation(Anim);
          Mesh(67, 45, 5, 20);
          if (outside) SetPoint(Anim, 5, 1, -9, 4);  // its triangles are clamped
          Anim.Antialiasing = antialiasing;
          Anim.Frames = frames;
          TRunPair run(Anim, rgb1, rgb2, false, 2);
          const int32_t l = run.Geometry().LastFrame;
          for (int32_t f : {1, l / 3, l / 2, l - 1})
            ASSERT_EQ(run.Compare(f), "") << frames << " frames" << (antialiasing ? " aa" : "")
                                          << (outside ? " outside" : "") << (baseline ? " baseline" : "");
        }
}

TEST_F(FrameRendererTest, DrawsFromImagesOfTheImageModel) {
  const TTestImage t1 = Synthetic(23, 17, 3, 31), t2 = Synthetic(23, 17, 3, 32);
  TLinearBitmap b1(23, 17, pf24bit), b2(23, 17, pf24bit);
  std::memcpy(b1.Bits(), t1.Oracle.Pixels.data(), t1.Oracle.Pixels.size());
  std::memcpy(b2.Bits(), t2.Oracle.Pixels.data(), t2.Oracle.Pixels.size());
  Mesh(23, 17, 33);
  const TFrameGeometry g = ComputeFrameGeometry(Anim, {23, 17}, {23, 17}, false);
  TTestBitmap frame(23, 17);
  TFrameRenderer fast(g, Anim.Triangles.get(), Anim.TriangleCount, SourceImageOf(b1), SourceImageOf(b2),
                      frame.View(), frame.View(), 0);
  TOracleRenderer oracle(g, {Anim.Triangles.get(), Anim.Triangles.get() + Anim.TriangleCount}, t1.Oracle, t2.Oracle, 0);
  fast.Update(11);
  oracle.Paint(11);
  for (int32_t y = 0; y < 17; ++y)
    ASSERT_EQ(std::memcmp(frame.View().Row(y), &oracle.Frame().Bgr[size_t(y) * 23 * 3], 23 * 3), 0) << y;
  // 8-bit images carry their palette for the end copies; others are refused.
  const TLinearBitmap gray(4, 4, pf8bit), wide(4, 4, pf32bit);
  EXPECT_EQ(SourceImageOf(gray).PixelSize, 1);
  EXPECT_NE(SourceImageOf(gray).Palette, nullptr);
  EXPECT_THROW(TFrameRenderer(g, nullptr, 0, SourceImageOf(wide), SourceImageOf(wide), frame.View(), frame.View(), 0),
               ELinearBitmap);
}

TEST_F(FrameRendererTest, EndFramesOfAMorphAreCopiesOfTheImages) {
  const TTestImage i1 = Synthetic(23, 17, 1, 7), i2 = Synthetic(23, 17, 1, 8);
  Mesh(23, 17, 3);
  TRunPair run(Anim, i1, i2, false, 1);
  const int32_t last = run.Geometry().LastFrame;
  for (int32_t f : {last, 0}) {
    ASSERT_TRUE(run.Fast().Update(f));
    const TOracleImage& want = (f == last ? i1 : i2).Oracle;
    for (int32_t y = 0; y < 17; ++y)
      for (int32_t x = 0; x < 23; ++x)
        ASSERT_EQ(std::memcmp(run.Shown().At(x, y), &want.Palette[3 * want.Pixels[size_t(y) * 23 + x]], 3), 0)
            << f << ": " << x << "," << y;
  }
}

TEST_F(FrameRendererTest, LastFrameOfTheTestModeIsDrawnFromImage1Alone) {
  const TTestImage i1 = Coordinates(23, 17, 1), i2 = Coordinates(23, 17, 2);
  Mesh(23, 17, 5);
  TRunPair run(Anim, i1, i2, true, 1);
  ASSERT_EQ(run.Geometry().Image1Frame, -1);
  run.Fast().Update(99);
  int32_t covered = 0;
  for (int32_t y = 0; y < 17; ++y)
    for (int32_t x = 0; x < 23; ++x) {
      const uint8_t* p = run.Shown().At(x, y);
      if (p[2] == 0) continue;  // where folds between the images leave the mesh open
      ++covered;
      ASSERT_EQ(p[2], 1) << x << "," << y;  // image 1's tag: image 2 has no weight
      ASSERT_LE(std::abs(p[0] - x), 1) << x << "," << y;
      ASSERT_LE(std::abs(p[1] - y), 1) << x << "," << y;
    }
  EXPECT_GT(covered, 23 * 17 * 3 / 4);
}

TEST_F(FrameRendererTest, UncoveredPixelsShowTheBackgroundOrKeepEarlierOnes) {
  const TTestImage i1 = Synthetic(23, 17, 3, 9), i2 = Synthetic(23, 17, 3, 10), wide = Synthetic(40, 17, 3, 11);
  // A mesh that leaves the right part of the frame uncovered.
  Add(0, 0, 0, 0);
  Add(12, 0, 12, 0);
  Add(0, 16, 0, 16);
  Add(22, 16, 22, 16);
  Triangulate(Anim.Points.get(), Anim.PointCount, Anim.Triangles.get(), Anim.TriangleCount);
  {
    TRunPair run(Anim, i1, wide, false, 2);  // the frame is narrower than image 2
    ASSERT_FALSE(run.Geometry().SameSize);
    for (int32_t f : {3, 12}) {
      run.Fast().Update(f);
      const uint8_t* p = run.Shown().At(22, 0);
      EXPECT_EQ(p[0], 0xD0);
      EXPECT_EQ(p[1], 0xE0);
      EXPECT_EQ(p[2], 0xF0);
    }
  }
  TRunPair run(Anim, i1, i2, false, 1);
  ASSERT_TRUE(run.Geometry().SameSize);
  run.Fast().Update(0);  // the copy of image 2 fills the frame
  run.Fast().Update(5);
  EXPECT_EQ(std::memcmp(run.Shown().At(22, 0), &i2.Oracle.Pixels[22 * 3], 3), 0);
}

TEST_F(FrameRendererTest, RepaintingTheSameFrameDrawsNothing) {
  const TTestImage i1 = Synthetic(23, 17, 3, 12), i2 = Synthetic(23, 17, 3, 13);
  Mesh(23, 17, 6);
  TRunPair run(Anim, i1, i2, false, 1);
  EXPECT_EQ(run.Fast().LastRendered(), -1);
  EXPECT_TRUE(run.Fast().Update(7));
  TTestBitmap& shown = const_cast<TTestBitmap&>(run.Shown());
  shown.Bits[0] ^= 0xFF;
  EXPECT_FALSE(run.Fast().Update(7));
  EXPECT_NE(run.Compare(7), "");  // the poked pixel stays
  EXPECT_EQ(run.Fast().LastRendered(), 7);
  EXPECT_FALSE(run.Fast().Update(-1));
  EXPECT_FALSE(run.Fast().Update(run.Geometry().LastFrame + 1));
  EXPECT_EQ(run.Fast().LastRendered(), 7);
}

TEST_F(FrameRendererTest, StaleTrianglesAndMismatchedBitmapsAreRefused) {
  const TTestImage i1 = Synthetic(23, 17, 3, 14), i2 = Synthetic(23, 17, 1, 15);
  Mesh(23, 17, 7);
  Anim.Triangles[0] = {{1, 2, Anim.PointCount + 1}};  // from pairs since deleted
  TFrameGeometry g = ComputeFrameGeometry(Anim, {23, 17}, {23, 17}, false);
  TTestBitmap bitmap(23, 17), small(22, 17);
  const TSourceImage s1 = i1.View(), s2 = i2.View();
  EXPECT_THROW_MSG(TFrameRenderer(g, Anim.Triangles.get(), Anim.TriangleCount, s1, s2, bitmap.View(), bitmap.View(), 0),
                   ELinearBitmap, "Unsupported pixel format");
  EXPECT_THROW_MSG(TFrameRenderer(g, Anim.Triangles.get(), Anim.TriangleCount, s1, s1, small.View(), small.View(), 0),
                   EAnimationError, "The frame bitmaps do not match the frame size");
  TFrameRenderer r(g, Anim.Triangles.get(), Anim.TriangleCount, s1, s1, bitmap.View(), bitmap.View(), 0);
  EXPECT_TRUE(r.Update(3));
}

}  // namespace
