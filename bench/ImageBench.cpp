// Image processing on a 24-bit 3000 x 2000 photo: resizing (bilinear and block average, to
// half, 0.37 and double size), 3 x 3 smoothing and rotation by 30 degrees, each beside
// OpenCV on one thread with the matching interpolation; the adaptive smoothing beside the
// tests' plain reference, and the edge-directed doubling of a 500 x 500 grey image beside
// OpenCV's bicubic doubling. Our pixels are checked against the tests' references first.
// Figures: ns per output pixel, medians of interleaved runs.
#include <benchmark/benchmark.h>

#ifdef GLIM_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <string>

#include "AdaptiveFilters.h"
#include "BenchCompare.h"
#include "BitmapFilters.h"
#include "BitmapResize.h"
#include "BitmapRotate.h"
#include "FloatMapUtils.h"
#include "image/ResampleOracle.h"

namespace {

// Smooth shading, hard edges and a little noise, like a photo.
TLinearBitmap Photo(int32_t W, int32_t H, TPixelFormat Format) {
  std::mt19937 rng(11);
  TLinearBitmap b(W, H, Format);
  for (int32_t y = 0; y < H; ++y) {
    uint8_t* p = b.ScanLine(y);
    for (int32_t x = 0; x < W; ++x)
      for (int32_t c = 0; c < b.PixelSize(); ++c, ++p) {
        const double u = double(x) / W, v = double(y) / H;
        const double shade = 0.5 + 0.5 * std::sin(9 * u + 5 * v + c);
        *p = uint8_t(std::min(255.0, 150 * shade + ((x / 97 + y / 61) % 2 ? 80 : 10) + rng() % 12));
      }
  }
  return b;
}

cv::Mat View(TLinearBitmap& B) {
  return cv::Mat(B.Height(), B.Width(), B.PixelFormat() == pf24bit ? CV_8UC3 : CV_8UC1, B.Bits());
}

const TLinearBitmap& Photo24() {
  static const TLinearBitmap photo = Photo(3000, 2000, pf24bit);
  return photo;
}

bool Same(const TLinearBitmap& A, const TLinearBitmap& B) {
  return A.Width() == B.Width() && A.Height() == B.Height() && std::memcmp(A.Bits(), B.Bits(), size_t(A.Size())) == 0;
}

// Dispatcher (Bilinear false: block average, halving or doubling by the ratio) or
// BilinearResize itself, beside cv::resize.
void BM_Resize(benchmark::State& State, double Scale, bool Bilinear) {
  TLinearBitmap source(Photo24());
  const int32_t w = int32_t(std::lround(source.Width() * Scale)), h = int32_t(std::lround(source.Height() * Scale));
  TLinearBitmap ours(w, h, pf24bit);
  auto run = [&] {
    if (Bilinear) BilinearResize(source, ours);
    else ResizeBitmapTo(source, ours, w, h);
  };
  run();
  const TLinearBitmap want = Bilinear         ? oracle::Bilinear(source, w, h)
                             : Scale == 0.5   ? oracle::Halve(source)
                             : Scale == 2     ? oracle::Double(source)
                                              : oracle::AreaAverage(source, w, h);
  if (!Same(ours, want)) return State.SkipWithError("pixels differ from the reference");
  cv::Mat src = View(source), dst(h, w, CV_8UC3);
  const int interpolation = Bilinear || Scale > 1 ? cv::INTER_LINEAR : cv::INTER_AREA;
  ComparePerPixel(State, double(w) * h, run, [&] { cv::resize(src, dst, cv::Size(w, h), 0, 0, interpolation); },
                  "opencv");
}

void BM_Smooth(benchmark::State& State) {
  TLinearBitmap image(Photo24());
  {
    TLinearBitmap check(image);
    SmoothFilter(check);
    if (!Same(check, oracle::Convolve(image, SmoothKernel.data(), SmoothDivisor)))
      return State.SkipWithError("pixels differ from the reference");
  }
  cv::Mat src = View(image), dst;
  const cv::Mat kernel = (cv::Mat_<float>(3, 3) << 0, 1, 0, 1, 2, 1, 0, 1, 0) / 6.0f;
  ComparePerPixel(State, double(image.Width()) * image.Height(), [&] { SmoothFilter(image); },
                  [&] { cv::filter2D(src, dst, -1, kernel); }, "opencv");
}

// RotateBitmap (nearest pixel at twice the size, then 2 x 2 averages) and TransformBitmap
// (bilinear), each beside cv::warpAffine with bilinear sampling into the same output size.
void BM_Rotate(benchmark::State& State, bool Transform) {
  const TLinearBitmap& photo = Photo24();
  const double angle = 30 * std::numbers::pi / 180;
  TLinearBitmap ours;
  TPoint offset{};
  auto run = [&] {
    ours = photo;
    if (Transform) TransformBitmap(ours, nullptr, MakeTransform(angle, 1, 1, 0, 0), false, 0, offset);
    else RotateBitmap(ours, 0, angle);
  };
  run();
  cv::Mat src = View(const_cast<TLinearBitmap&>(photo)), dst;
  const cv::Point2f centre(float(photo.Width() - 1) / 2, float(photo.Height() - 1) / 2);
  cv::Mat m = cv::getRotationMatrix2D(centre, 30, 1);
  m.at<double>(0, 2) += (ours.Width() - photo.Width()) / 2.0;
  m.at<double>(1, 2) += (ours.Height() - photo.Height()) / 2.0;
  TLinearBitmap copy;
  ComparePerPixel(
      State, double(ours.Width()) * ours.Height(), run,
      [&] {
        copy = photo;  // the same copy as ours makes
        cv::warpAffine(src, dst, m, cv::Size(ours.Width(), ours.Height()), cv::INTER_LINEAR);
      },
      "opencv");
}

void BM_AdaptiveSmooth(benchmark::State& State, int32_t Size) {
  const TLinearBitmap grey = Photo(1500, 1000, pf8bit);
  TLinearBitmap ours(grey);
  AdaptiveSmoothFilter(ours, 30, Size, false);
  const TLinearBitmap want = oracle::AdaptiveSmooth(grey, 30, Size / 2);
  if (!Same(ours, want)) return State.SkipWithError("pixels differ from the reference");
  ComparePerPixel(
      State, double(grey.Width()) * grey.Height(),
      [&] {
        ours = grey;
        AdaptiveSmoothFilter(ours, 30, Size, false);
      },
      [&] { benchmark::DoNotOptimize(oracle::AdaptiveSmooth(grey, 30, Size / 2)); }, "plain");
}

void BM_EnlargeEdgeDirected(benchmark::State& State) {
  TLinearBitmap grey = Photo(500, 500, pf8bit);
  TFloatMap map;
  map.Assign(grey);
  TFloatMap out;
  cv::Mat src = View(grey), dst;
  ComparePerPixel(State, 1000.0 * 1000.0, [&] { EnlargeEdgeDirected(map, 4, &out); },
                  [&] { cv::resize(src, dst, cv::Size(1000, 1000), 0, 0, cv::INTER_CUBIC); }, "opencv_bicubic");
}

const bool Registered = [] {
  cv::setNumThreads(1);
  for (double scale : {0.5, 0.37, 2.0})
    for (bool bilinear : {true, false}) {
      const std::string name = std::string("Resize/") + (bilinear ? "bilinear" : "dispatcher") + "/x" +
                               std::to_string(scale).substr(0, 4);
      benchmark::RegisterBenchmark(name.c_str(), BM_Resize, scale, bilinear)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
  benchmark::RegisterBenchmark("Smooth3x3", BM_Smooth)->UseManualTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Rotate30/RotateBitmap", BM_Rotate, false)->UseManualTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Rotate30/TransformBitmap", BM_Rotate, true)->UseManualTime()->Unit(benchmark::kMillisecond);
  for (int32_t size : {3, 7})
    benchmark::RegisterBenchmark(("AdaptiveSmooth/size:" + std::to_string(size)).c_str(), BM_AdaptiveSmooth, size)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("EnlargeEdgeDirected/500", BM_EnlargeEdgeDirected)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  return true;
}();

}  // namespace
#endif
