// What a run computes before its window opens: the frame and render sizes, the scale into
// the render bitmap, the marker position of every pair in every frame, the sampled pair
// positions, the start frame and direction, and the frames shown as unchanged copies.
#pragma once
#include <cstdint>
#include <vector>

#include "AnimDef.h"

// One marker of one frame: a column in the render bitmap, fractional, and a whole row.
struct TFrameMarker {
  double X;
  int32_t Y;
  int32_t Source;  // index into TFrameGeometry::SourcePairs: where this corner samples
};

struct TImageSize {
  int32_t Width, Height;
};

struct TFrameGeometry {
  int32_t LastFrame = 0;  // frames are 0..LastFrame
  int32_t FrameWidth = 0, FrameHeight = 0;
  double ScaleX = 1, ScaleY = 1;  // image coordinates to render-bitmap coordinates
  int32_t RenderWidth = 0, RenderHeight = 0;  // twice the frame with antialiasing
  bool Antialiasing = false;
  bool SameSize = false;  // the frame has the size of both source images
  int32_t PointCount = 0;
  // Pair k - 1 samples (X1, Y1) in image 1 and (X2, Y2) in image 2.
  std::vector<TPointPair> SourcePairs;
  // LastFrame + 1 blocks of MaxPoints; entries beyond PointCount are not used.
  std::vector<TFrameMarker> FrameMarkers;
  int32_t CurrentFrame = 0;  // where playback starts
  int32_t Direction = 1;     // +1 or -1
  int32_t Image1Frame = -1, Image2Frame = -1;  // shown as unchanged copies, or -1

  const TFrameMarker* Markers(int32_t Frame) const { return FrameMarkers.data() + size_t(Frame) * MaxPoints; }
};

// The geometry of a run (TestMode false: running or exporting) or of stepping with the
// track bar (TestMode true, 100 frames). Image1 and Image2 are the sizes of the images that
// the main window chose by animation type (for a warp the same image twice). Raises
// EAnimationError for fewer than 2 frames in a run, an unknown type or a frame too large,
// and EOutOfMemory for a marker table that cannot be had; nothing is allocated before.
TFrameGeometry ComputeFrameGeometry(const TAnimationDef& Anim, TImageSize Image1, TImageSize Image2, bool TestMode);
