// The arithmetic of an image window's zoomed view: zoom factors and their steps, the view
// extent and scroll ranges, the mapping between client and image positions, the fitted zoom
// and the rendering of the visible part into a 24-bit buffer. Portable; the window is
// TMDIChild (win/Childwin.h).
//
// Zoom factors 1 to 16 magnify by that factor, -2 to -16 reduce by its absolute value.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class TLinearBitmap;

constexpr int32_t MaxZoom = 16;

// 0 and -1 become 1; the rest is clamped to -16..16.
int32_t ClampZoom(int32_t Zoom);
// One step in (Out false: -2 goes to 1) or out (1 goes to -2), clamped.
int32_t ZoomStep(int32_t Zoom, bool Out);

// The last column and row of the zoomed image and the scroll ranges that go with them.
struct TViewExtent {
  int32_t MaxX, MaxY;
  int32_t RangeX, RangeY;
};
TViewExtent ViewExtent(int32_t Width, int32_t Height, int32_t Zoom);

// The image column (or row) under client position Client with scroll position Scroll.
int32_t ClientToImage(int32_t Client, int32_t Scroll, int32_t Zoom);
// Where image column (or row) Image is drawn in the client area: the centre of the
// magnified pixel. Markers may lie anywhere (a project file can hold any coordinate):
// positions are held within +-MaxClientCoord, which drawing around them cannot overflow.
constexpr int32_t MaxClientCoord = 1 << 27;
int32_t ImageToClient(int32_t Image, int32_t Scroll, int32_t Zoom);
// The scroll position that puts image column (row) Image in the middle of a client extent
// of ClientSize; magnified positions are multiples of the zoom.
int32_t CenteredScroll(int32_t Image, int32_t ClientSize, int32_t Zoom);
// Five screen pixels in image pixels: the half-side of the square in which a click picks
// a marker.
int32_t PickRadius(int32_t Zoom);

// The zoom that makes an image of Width x Height fit, with a window frame of FrameW x
// FrameH, into a free area of MaxW x MaxH. A free area below 1 (a minimised or tiny main
// window) counts as 1.
int32_t FitZoom(int32_t Width, int32_t Height, int32_t FrameW, int32_t FrameH, int32_t MaxW, int32_t MaxH);

// The 1-based entry of a save filter ("Desc|*.a;*.b|Desc|*.c") that lists "*." + Ext, found
// case-insensitively; 1 when none does.
int32_t SaveFilterIndex(const std::string& Filter, const std::string& Ext);

// "(2) photo.png [1:3] 24 bit"; the file name alone without a role.
std::string ImageWindowCaption(int32_t Role, const std::string& FileName, int32_t Zoom, const std::string& KindText);

// The visible part of the view into Dest, ClientW x ClientH 24-bit pixels (blue, green,
// red) whose row r starts at Dest + r * Stride; H, V are the scroll positions. Only 8-bit
// and 24-bit images are drawn; what lies beyond the image is the dotted background.
void RenderZoomedView(const TLinearBitmap& Image, int32_t Zoom, int32_t H, int32_t V, int32_t ClientW,
                      int32_t ClientH, uint8_t* Dest, ptrdiff_t Stride);
