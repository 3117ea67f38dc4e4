// The layout arithmetic of windows and controls, free of the platform: alignment of
// controls to the edges of their parent, anchoring to edges when the parent is resized,
// and the kinds of window border the forms use.
#pragma once
#include <cstdint>
#include <span>

struct TBounds {
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  int32_t Right() const { return Left + Width; }
  int32_t Bottom() const { return Top + Height; }
  bool operator==(const TBounds&) const = default;
};

enum class TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Edges a control keeps its distance to when the parent is resized.
enum : uint8_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = uint8_t;
inline constexpr TAnchors DefaultAnchors = akLeft | akTop;

enum class TFormBorderStyle : uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
inline bool IsToolWindowStyle(TFormBorderStyle S) {
  return S == TFormBorderStyle::bsToolWindow || S == TFormBorderStyle::bsSizeToolWin;
}

enum : uint8_t { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = uint8_t;

// The bounds of a control whose anchors were taken at Origin inside a parent client area
// of OldWidth x OldHeight, after that area became NewWidth x NewHeight. Anchored to both
// sides it stretches; to the far side only it moves; to neither its centre moves in
// proportion. Sizes never go below 0.
TBounds AnchorBounds(const TBounds& Origin, TAnchors Anchors, int32_t OldWidth, int32_t OldHeight,
                     int32_t NewWidth, int32_t NewHeight);

struct TAlignItem {
  TAlign Align = TAlign::alNone;
  TBounds Bounds;  // in: the current bounds; out: the aligned ones
};

// Places the aligned items inside Client: first the top ones (in the order of their top
// edges, creation order for ties) from the top down, then the bottom ones from the bottom
// up, the left ones, the right ones, and last the client ones in what is left. Each keeps
// its size across the edge it sticks to. Returns the area left over.
TBounds AlignControls(const TBounds& Client, std::span<TAlignItem> Items);
