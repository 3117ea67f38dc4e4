// The frame renderer written step by step as the method reads: doubles and half-to-even
// rounding for every pixel, the blend as a floating division, source coordinates clamped
// into the images. The oracle that the fast renderer is compared with.
#pragma once
#include <cstdint>
#include <vector>

#include "FrameGeometry.h"

struct TOracleImage {
  int32_t Width = 0, Height = 0, PixelSize = 3;
  std::vector<uint8_t> Pixels;   // rows packed, top first
  std::vector<uint8_t> Palette;  // 8-bit: 768 bytes blue, green, red; empty for grey
};

struct TOracleBitmap {
  int32_t Width = 0, Height = 0;
  std::vector<uint8_t> Bgr;  // rows packed
  uint8_t* At(int32_t X, int32_t Y) { return &Bgr[(size_t(Y) * Width + X) * 3]; }
};

class TOracleRenderer {
public:
  TOracleRenderer(const TFrameGeometry& Geometry, std::vector<TTriangleIndices> Triangles, const TOracleImage& Image1,
                  const TOracleImage& Image2, uint32_t Background);
  // The paint handler's update for frame F: end copy, or background, triangles and shrink.
  void Paint(int32_t F);
  // What the window shows: the frame bitmap, which is the render bitmap without antialiasing.
  const TOracleBitmap& Frame() const { return geometry_.Antialiasing ? frame_ : render_; }
  TOracleBitmap& Render() { return render_; }

private:
  struct TCorner {
    double X;
    int32_t Y;
    double S[4];  // image-1 column and row, image-2 column and row
  };
  void Triangle(TCorner A, TCorner B, TCorner C, int32_t F);
  void Span(int32_t XA, int32_t XB, int32_t Y, const double* SA, const double* SB, int32_t F);
  const uint8_t* Pixel(const TOracleImage& I, double X, double Y) const;

  const TFrameGeometry& geometry_;
  std::vector<TTriangleIndices> triangles_;
  const TOracleImage &image1_, &image2_;
  uint32_t background_;
  TOracleBitmap render_, frame_;
  int32_t lastRendered_ = -1;
};
