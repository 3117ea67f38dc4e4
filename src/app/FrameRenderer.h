// Draws the frames of a morph or warp: every triangle of the mesh is mapped from its
// positions in the two source images onto its position in the frame, both images are
// sampled at the nearest pixel and the two colours are mixed by the frame index. Works on
// plain rows of pixels; the animation window only copies the frame bitmap to the screen.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "AnimDef.h"
#include "FrameGeometry.h"

// Rows of 24-bit pixels (blue, green, red) that the caller owns, top row first.
struct TPixelView {
  uint8_t* Bits = nullptr;
  int32_t Width = 0, Height = 0;
  int32_t BytesPerLine = 0;
  uint8_t* Row(int32_t Y) const { return Bits + intptr_t(Y) * BytesPerLine; }
};

// A source image: 8-bit (grey levels, with its palette for the end copies) or 24-bit.
// 24-bit pixels are read four bytes at a time: the buffer must be readable one byte past
// the last pixel, as TLinearBitmap keeps it.
struct TSourceImage {
  const uint8_t* Bits = nullptr;
  int32_t Width = 0, Height = 0;
  int32_t BytesPerLine = 0;
  int32_t PixelSize = 3;             // 1 or 3
  const uint8_t* Palette = nullptr;  // 8-bit: 256 entries blue, green, red
  const uint8_t* Row(int32_t Y) const { return Bits + intptr_t(Y) * BytesPerLine; }
};

// Whether the span loops built for processors with AVX2 are used where the processor has
// them (the default); the pixels are the same either way.
void UseWideSpanLoops(bool On);

class TLinearBitmap;
// The view of an image of the image model (8-bit and 24-bit are drawn; TLinearBitmap keeps
// the spare byte).
TSourceImage SourceImageOf(const TLinearBitmap& Bitmap);

// The colour of frame F of L for image-1 byte P1 and image-2 byte P2:
// round((P2 * (L - F) + P1 * F) / L), halves to even, for every pair of bytes.
class TBlendTable {
public:
  void Build(int32_t Frame, int32_t LastFrame);
  uint8_t operator()(uint8_t P1, uint8_t P2) const { return Table[P1 << 8 | P2]; }
  int32_t Frame = 0, LastFrame = 1;
  uint8_t Table[256 * 256];
};

// The sampling coordinates of one point: column and row in image 1, in image 2.
struct TSampling {
  double X1, Y1, X2, Y2;
};

// What one frame is drawn with.
struct TRenderContext {
  const TSourceImage* Image1 = nullptr;
  const TSourceImage* Image2 = nullptr;
  TPixelView Render;
  const TPointPair* SourcePairs = nullptr;  // TFrameMarker::Source indexes these
  const TBlendTable* Blend = nullptr;
  int32_t RowBegin = 0, RowEnd = INT32_MAX;  // only these render rows are written
  // Clamp the sampling coordinates into the images: set by the triangle routines for a
  // triangle whose source corners are not all inside both images.
  bool Clamp = false;
};

// One row segment from XA to XB inclusive on row Y, with the sampling coordinates at both
// ends; the 8-bit variant reads grey levels and writes them to all three bytes.
void DrawSpan24(const TRenderContext& Context, int32_t XA, int32_t XB, int32_t Y, const TSampling& A,
                const TSampling& B);
void DrawSpan8(const TRenderContext& Context, int32_t XA, int32_t XB, int32_t Y, const TSampling& A,
               const TSampling& B);
// One triangle of the frame, every row from the top corner to the bottom one.
void DrawTriangle24(const TRenderContext& Context, const TFrameMarker& A, const TFrameMarker& B,
                    const TFrameMarker& C);
void DrawTriangle8(const TRenderContext& Context, const TFrameMarker& A, const TFrameMarker& B,
                   const TFrameMarker& C);
// Frame pixel (x, y) is the mean of render pixels (2x, 2y) to (2x + 1, 2y + 1), rounded
// half up; the grey variant averages the first byte and writes it to all three. Only frame
// rows RowBegin .. RowEnd - 1 are written.
void ShrinkHalf24(const TPixelView& Render, const TPixelView& Frame, int32_t RowBegin = 0, int32_t RowEnd = INT32_MAX);
void ShrinkHalfGray(const TPixelView& Render, const TPixelView& Frame, int32_t RowBegin = 0,
                    int32_t RowEnd = INT32_MAX);

// Keeps the frame bitmap up to date for a run. Holds the run's triangles, taken when the
// run starts, and references to the geometry, the images and the two bitmaps, which must
// outlive it. Without antialiasing Render and Frame are the same bitmap.
class TFrameRenderer {
public:
  // Background: the colour of render pixels that no triangle covers when the frame does
  // not have the images' size, as 0xRRGGBB. Threads: how many draw at once, each taking
  // the next row strip of the frame as it gets done (the pixels do not depend on it). Sources other than 8-bit or 24-bit, or of two formats, raise
  // ELinearBitmap "Unsupported pixel format".
  TFrameRenderer(const TFrameGeometry& Geometry, const TTriangleIndices* Triangles, int32_t TriangleCount,
                 const TSourceImage& Image1, const TSourceImage& Image2, const TPixelView& Render,
                 const TPixelView& Frame, uint32_t Background, int32_t Threads = 1);
  ~TFrameRenderer();
  TFrameRenderer(const TFrameRenderer&) = delete;
  TFrameRenderer& operator=(const TFrameRenderer&) = delete;

  // Brings the frame bitmap to frame Frame; false, and nothing done, when it shows it
  // already or when Frame is not one of 0 .. LastFrame.
  bool Update(int32_t Frame);
  int32_t LastRendered() const { return lastRendered_; }

private:
  class TBands;
  // Frame rows per strip. Each strip steps the edges of its triangles from their top rows:
  // longer strips step less, shorter ones share the work out more evenly.
  int32_t StripFrameRows() const { return 32; }
  // What the threads need to fetch each next strip early, from the frame's triangles.
  void GatherStrips(const TFrameMarker* Markers);
  // Draws strips, taking the next one until none is left.
  void DrawStrips();
  // Strip Next (or -1) is the one this thread draws after it: its source rows are asked
  // of the caches while Strip is drawn.
  void DrawStrip(int32_t Strip, int32_t Next);

  const TFrameGeometry& geometry_;
  std::vector<TTriangleIndices> triangles_;
  struct TRows {
    int32_t First, Last;
  };
  // The rows of an image that a triangle's part between render rows R0 and R1 samples.
  static TRows SlabRows(const int32_t (&Y)[3], const int32_t (&V)[3], int32_t R0, int32_t R1, int32_t Last);
  std::vector<TRows> rows_;  // render rows of each triangle in the current frame
  // With early fetching: per strip, the rows of image 1 and image 2 it samples and how
  // many triangles reach it (see GatherStrips).
  struct TStrip {
    TRows Source[2];
    int32_t Triangles;
  };
  std::vector<TStrip> stripInfo_;
  int32_t workers_ = 1;
  bool earlyFetch_ = false;  // each thread asks for its next strip's rows while drawing one
  TSourceImage image1_, image2_;
  TPixelView render_, frame_;
  uint32_t background_;
  std::unique_ptr<TBlendTable> blend_;
  std::unique_ptr<TBands> bands_;
  int32_t lastRendered_ = -1;
  int32_t frameIndex_ = 0;
  int32_t strips_ = 0;
  std::atomic<int32_t> nextStrip_{0};
};
