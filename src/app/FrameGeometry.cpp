#include "FrameGeometry.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

#include "ResStrings.h"
#include "Rounding.h"

namespace {

// Marker tables and render bitmaps beyond these sizes are refused before allocation.
constexpr int64_t MaxMarkerTableBytes = int64_t{1} << 30;
constexpr int64_t MaxRenderBytes = int64_t{1} << 30;

constexpr int32_t TestModeLastFrame = 99;  // the track bar has 100 positions

// Where playback starts and which way it goes, by animation type.
struct TPlay {
  bool AtLastFrame;
  int32_t Direction;
};
const TPlay PlayOf[] = {{true, -1}, {false, +1}, {true, -1}, {false, +1}, {false, +1}, {true, -1}};

}  // namespace

TFrameGeometry ComputeFrameGeometry(const TAnimationDef& Anim, TImageSize Image1, TImageSize Image2, bool TestMode) {
  if (!TestMode && Anim.Frames < 2) throw EAnimationError(FormatRes(SFrameCountTooSmall, Anim.Frames));
  if (Anim.AnimationType < atMorph12 || Anim.AnimationType > atWarp22Back)
    throw EAnimationError(FormatRes(SAnimationTypeUnknown, Anim.AnimationType));

  TFrameGeometry g;
  g.LastFrame = TestMode ? TestModeLastFrame : Anim.Frames - 1;
  g.PointCount = Anim.PointCount;
  g.Antialiasing = Anim.Antialiasing;

  // Both images' markers count, for a warp too.
  int64_t maxX = 0, maxY = 0;
  for (int32_t k = 1; k <= Anim.PointCount; ++k) {
    const TPointPair& p = Anim.Pair(k);
    maxX = std::max({maxX, int64_t{p.X1}, int64_t{p.X2}});
    maxY = std::max({maxY, int64_t{p.Y1}, int64_t{p.Y2}});
  }
  const int64_t scale = Anim.Antialiasing ? 2 : 1;
  const int64_t renderW = (maxX + 1) * scale, renderH = (maxY + 1) * scale;
  if (renderW > MaxRenderBytes || renderH > MaxRenderBytes || renderW * 3 * renderH > MaxRenderBytes)
    throw EAnimationError(FormatRes(SFrameTooLarge, maxX + 1, maxY + 1));
  g.FrameWidth = int32_t(maxX + 1);
  g.FrameHeight = int32_t(maxY + 1);
  g.RenderWidth = int32_t(renderW);
  g.RenderHeight = int32_t(renderH);
  g.SameSize = g.FrameWidth == Image1.Width && g.FrameWidth == Image2.Width && g.FrameHeight == Image1.Height &&
               g.FrameHeight == Image2.Height;

  // Image column 0 stays 0 and column W1 - 1 goes to 2 * W1 - 1, the last column of a
  // double-size image; an image one pixel wide has only column 0.
  if (Anim.Antialiasing) {
    g.ScaleX = Image1.Width > 1 ? (2.0 * Image1.Width - 1) / (Image1.Width - 1) : 2.0;
    g.ScaleY = Image1.Height > 1 ? (2.0 * Image1.Height - 1) / (Image1.Height - 1) : 2.0;
  }

  const int64_t markers = (int64_t{g.LastFrame} + 1) * MaxPoints;
  if (markers * int64_t(sizeof(TFrameMarker)) > MaxMarkerTableBytes) throw EOutOfMemory(LoadResString(SOutOfMemory));
  try {
    g.SourcePairs.resize(Anim.PointCount);
    g.FrameMarkers.resize(size_t(markers));
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory(LoadResString(SOutOfMemory));
  }

  for (int32_t k = 1; k <= Anim.PointCount; ++k) {
    const TPointPair& p = Anim.Pair(k);
    TPointPair& s = g.SourcePairs[k - 1];
    switch (Anim.AnimationType) {
      case atWarp11:
      case atWarp11Back: s = {p.X1, p.Y1, p.X1, p.Y1}; break;
      case atWarp22:
      case atWarp22Back: s = {p.X2, p.Y2, p.X2, p.Y2}; break;
      default: s = p;
    }
  }
  const TPlay play = PlayOf[Anim.AnimationType];
  g.CurrentFrame = play.AtLastFrame ? g.LastFrame : 0;
  g.Direction = play.Direction;
  // A warp shows one image as both; a morph shows its two source images unchanged at the
  // end frames, image 1 only in a run.
  if (Anim.AnimationType <= atMorph21) {
    g.Image2Frame = 0;
    g.Image1Frame = TestMode ? -1 : g.LastFrame;
  }

  const double lastX = g.RenderWidth - 1, lastY = g.RenderHeight - 1;
  for (int32_t f = 0; f <= g.LastFrame; ++f) {
    double t = double(f) / g.LastFrame;
    // Slow at both ends; the colour mix of the renderer stays linear in f.
    if (Anim.AcceleratingPlay) t = (1 - std::cos(std::numbers::pi * t)) / 2;
    TFrameMarker* block = g.FrameMarkers.data() + size_t(f) * MaxPoints;
    for (int32_t k = 1; k <= Anim.PointCount; ++k) {
      const TPointPair& p = Anim.Pair(k);
      const double x = g.ScaleX * (t * p.X1 + (1 - t) * p.X2);
      const double y = g.ScaleY * (t * p.Y1 + (1 - t) * p.Y2);
      // Clamping to whole bounds first leaves the rounded row the same.
      block[k - 1] = {std::clamp(x, 0.0, lastX), int32_t(RoundHalfEven(std::clamp(y, 0.0, lastY))), k - 1};
    }
  }
  return g;
}
