#include "RenderOracle.h"

#include <algorithm>
#include <utility>

#include "Rounding.h"

TOracleRenderer::TOracleRenderer(const TFrameGeometry& Geometry, std::vector<TTriangleIndices> Triangles,
                                 const TOracleImage& Image1, const TOracleImage& Image2, uint32_t Background)
    : geometry_(Geometry), triangles_(std::move(Triangles)), image1_(Image1), image2_(Image2), background_(Background) {
  render_ = {Geometry.RenderWidth, Geometry.RenderHeight, std::vector<uint8_t>(size_t(Geometry.RenderWidth) * Geometry.RenderHeight * 3)};
  frame_ = {Geometry.FrameWidth, Geometry.FrameHeight, std::vector<uint8_t>(size_t(Geometry.FrameWidth) * Geometry.FrameHeight * 3)};
}

void TOracleRenderer::Paint(int32_t F) {
  if (F == lastRendered_) return;
  lastRendered_ = F;
  const TFrameGeometry& g = geometry_;
  TOracleBitmap& shown = g.Antialiasing ? frame_ : render_;
  const TOracleImage* copy = nullptr;
  if (g.SameSize && F == g.Image2Frame) copy = &image2_;
  else if (g.SameSize && F == g.Image1Frame) copy = &image1_;
  if (copy) {
    for (int32_t y = 0; y < shown.Height; ++y)
      for (int32_t x = 0; x < shown.Width; ++x) {
        const uint8_t* in = &copy->Pixels[(size_t(y) * copy->Width + x) * copy->PixelSize];
        for (int c = 0; c < 3; ++c)
          shown.At(x, y)[c] = copy->PixelSize == 3 ? in[c] : copy->Palette.empty() ? in[0] : copy->Palette[3 * in[0] + c];
      }
    return;
  }
  if (!g.SameSize)
    for (int32_t y = 0; y < render_.Height; ++y)
      for (int32_t x = 0; x < render_.Width; ++x)
        for (int c = 0; c < 3; ++c) render_.At(x, y)[c] = uint8_t(background_ >> (8 * c));
  const TFrameMarker* markers = g.Markers(F);
  for (const TTriangleIndices& t : triangles_) {
    TCorner corner[3];
    for (int k = 0; k < 3; ++k) {
      const TFrameMarker& m = markers[t.Corner[k] - 1];
      const TPointPair& p = g.SourcePairs[m.Source];
      corner[k] = {m.X, m.Y, {double(p.X1), double(p.Y1), double(p.X2), double(p.Y2)}};
    }
    Triangle(corner[0], corner[1], corner[2], F);
  }
  if (g.Antialiasing)
    for (int32_t y = 0; y < frame_.Height; ++y)
      for (int32_t x = 0; x < frame_.Width; ++x)
        for (int c = 0; c < 3; ++c) {
          const int cc = image1_.PixelSize == 3 ? c : 0;
          const int sum = render_.At(2 * x, 2 * y)[cc] + render_.At(2 * x + 1, 2 * y)[cc] +
                          render_.At(2 * x, 2 * y + 1)[cc] + render_.At(2 * x + 1, 2 * y + 1)[cc];
          frame_.At(x, y)[c] = uint8_t((sum + 2) / 4);
        }
}

void TOracleRenderer::Triangle(TCorner A, TCorner B, TCorner C, int32_t F) {
  if (B.Y < A.Y) std::swap(A, B);
  if (C.Y < B.Y) {
    std::swap(B, C);
    if (B.Y < A.Y) std::swap(A, B);
  }
  auto round = [](double v) { return int32_t(RoundHalfEven(v)); };
  if (C.Y == A.Y) {
    Span(round(A.X), round(B.X), A.Y, A.S, B.S, F);
    Span(round(B.X), round(C.X), A.Y, B.S, C.S, F);
    return;
  }
  const int32_t dy = C.Y - A.Y;
  double xl = A.X, sl[4], dsl[4];
  const double dxl = (C.X - A.X) / dy;
  for (int k = 0; k < 4; ++k) sl[k] = A.S[k], dsl[k] = (C.S[k] - A.S[k]) / dy;
  double xr, sr[4], dxr = 0, dsr[4] = {0, 0, 0, 0};
  if (B.Y == A.Y) {
    xr = B.X;
    for (int k = 0; k < 4; ++k) sr[k] = B.S[k];
  } else {
    xr = A.X;
    dxr = (B.X - A.X) / (B.Y - A.Y);
    for (int k = 0; k < 4; ++k) sr[k] = A.S[k], dsr[k] = (B.S[k] - A.S[k]) / (B.Y - A.Y);
  }
  for (int32_t y = A.Y; y <= B.Y; ++y) {
    Span(round(xl), round(xr), y, sl, sr, F);
    xl += dxl, xr += dxr;
    for (int k = 0; k < 4; ++k) sl[k] += dsl[k], sr[k] += dsr[k];
  }
  if (C.Y > B.Y) {
    dxr = (C.X - B.X) / (C.Y - B.Y);
    xr = B.X + dxr;
    for (int k = 0; k < 4; ++k) dsr[k] = (C.S[k] - B.S[k]) / (C.Y - B.Y), sr[k] = B.S[k] + dsr[k];
    for (int32_t y = B.Y + 1; y <= C.Y; ++y) {
      Span(round(xl), round(xr), y, sl, sr, F);
      xl += dxl, xr += dxr;
      for (int k = 0; k < 4; ++k) sl[k] += dsl[k], sr[k] += dsr[k];
    }
  }
}

const uint8_t* TOracleRenderer::Pixel(const TOracleImage& I, double X, double Y) const {
  const int32_t x = int32_t(RoundHalfEven(std::clamp(X, 0.0, double(I.Width - 1))));
  const int32_t y = int32_t(RoundHalfEven(std::clamp(Y, 0.0, double(I.Height - 1))));
  return &I.Pixels[(size_t(y) * I.Width + x) * I.PixelSize];
}

void TOracleRenderer::Span(int32_t XA, int32_t XB, int32_t Y, const double* SA, const double* SB, int32_t F) {
  double s[4], d[4] = {0, 0, 0, 0};
  if (XA > XB) {
    std::swap(XA, XB);
    std::swap(SA, SB);
  }
  const int32_t n = XB - XA;
  for (int k = 0; k < 4; ++k) {
    s[k] = SA[k];
    if (n > 0) d[k] = (SB[k] - SA[k]) / n;
  }
  const int32_t l = geometry_.LastFrame;
  for (int32_t x = XA; x <= XB; ++x) {
    const uint8_t* p1 = Pixel(image1_, s[0], s[1]);
    const uint8_t* p2 = Pixel(image2_, s[2], s[3]);
    for (int c = 0; c < 3; ++c) {
      const int cc = image1_.PixelSize == 3 ? c : 0;
      render_.At(x, Y)[c] = uint8_t(RoundHalfEven(double(p2[cc] * (l - F) + p1[cc] * F) / l));
    }
    for (int k = 0; k < 4; ++k) s[k] += d[k];
  }
}
