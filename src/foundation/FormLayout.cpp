#include "FormLayout.h"

#include <algorithm>
#include <vector>

namespace {

struct TAxis {
  int32_t Pos, Size;
};

// One axis of AnchorBounds: Near and Far say which edges are anchored.
TAxis AnchorAxis(int32_t Pos, int32_t Size, bool Near, bool Far, int32_t Old, int32_t New) {
  int64_t farGap = static_cast<int64_t>(Old) - Pos - Size;
  if (Near && Far) return {Pos, static_cast<int32_t>(std::max<int64_t>(0, New - farGap - Pos))};
  if (Far) return {static_cast<int32_t>(New - farGap - Size), Size};
  if (Near || Old <= 0) return {Pos, Size};
  // Neither edge: the centre keeps its relative place.
  int64_t centre2 = 2 * static_cast<int64_t>(Pos) + Size;
  int64_t moved2 = centre2 * New / Old;
  return {static_cast<int32_t>((moved2 - Size) / 2), Size};
}

}  // namespace

TBounds AnchorBounds(const TBounds& Origin, TAnchors Anchors, int32_t OldWidth, int32_t OldHeight,
                     int32_t NewWidth, int32_t NewHeight) {
  TAxis h = AnchorAxis(Origin.Left, Origin.Width, Anchors & akLeft, Anchors & akRight, OldWidth, NewWidth);
  TAxis v = AnchorAxis(Origin.Top, Origin.Height, Anchors & akTop, Anchors & akBottom, OldHeight, NewHeight);
  return {h.Pos, v.Pos, h.Size, v.Size};
}

TBounds AlignControls(const TBounds& Client, std::span<TAlignItem> Items) {
  int32_t left = Client.Left, top = Client.Top, right = Client.Right(), bottom = Client.Bottom();
  auto width = [&] { return std::max(0, right - left); };
  auto height = [&] { return std::max(0, bottom - top); };
  auto fit = [](int32_t size, int32_t room) { return std::clamp(size, 0, room); };

  const TAlign order[] = {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient};
  std::vector<TAlignItem*> group;
  for (TAlign align : order) {
    group.clear();
    for (TAlignItem& item : Items)
      if (item.Align == align) group.push_back(&item);
    // The one nearest its edge goes first.
    auto key = [align](const TAlignItem* i) {
      switch (align) {
        case TAlign::alTop: return i->Bounds.Top;
        case TAlign::alBottom: return -i->Bounds.Bottom();
        case TAlign::alLeft: return i->Bounds.Left;
        case TAlign::alRight: return -i->Bounds.Right();
        default: return 0;
      }
    };
    std::stable_sort(group.begin(), group.end(), [&](const TAlignItem* a, const TAlignItem* b) { return key(a) < key(b); });
    for (TAlignItem* item : group) {
      TBounds& b = item->Bounds;
      switch (align) {
        case TAlign::alTop:
          b = {left, top, width(), fit(b.Height, height())};
          top += b.Height;
          break;
        case TAlign::alBottom:
          b.Height = fit(b.Height, height());
          b = {left, bottom - b.Height, width(), b.Height};
          bottom -= b.Height;
          break;
        case TAlign::alLeft:
          b = {left, top, fit(b.Width, width()), height()};
          left += b.Width;
          break;
        case TAlign::alRight:
          b.Width = fit(b.Width, width());
          b = {right - b.Width, top, b.Width, height()};
          right -= b.Width;
          break;
        default:
          b = {left, top, width(), height()};
          break;
      }
    }
  }
  return {left, top, width(), height()};
}
