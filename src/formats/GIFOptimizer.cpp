#include "GIFOptimizer.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

#include "GIFExtensions.h"
#include "ResStrings.h"

namespace {

struct THistogramEntry {
  int64_t Count = 0;  // pixels; -1 once dropped as unused, 0 once merged into an equal colour
  int32_t Index = 0;
  int32_t Mapping = 256;
  uint32_t Color = 0;  // red + green * 256 + blue * 65536
  const THistogramEntry* MergedInto = nullptr;
};
using TEntryList = std::vector<THistogramEntry*>;

int64_t CompareByCount(const THistogramEntry* A, const THistogramEntry* B) { return B->Count - A->Count; }
int64_t CompareByColor(const THistogramEntry* A, const THistogramEntry* B) { return int64_t(B->Color) - int64_t(A->Color); }

// The platform list's quicksort, so that equal elements end where its order puts them.
template <typename TCompare>
void QuickSort(TEntryList& List, int32_t L, int32_t R, TCompare Compare) {
  int32_t i;
  do {
    i = L;
    int32_t j = R;
    const THistogramEntry* p = List[size_t(L + R) / 2];
    do {
      while (Compare(List[size_t(i)], p) < 0) ++i;
      while (Compare(List[size_t(j)], p) > 0) --j;
      if (i <= j) {
        std::swap(List[size_t(i)], List[size_t(j)]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (L < j) QuickSort(List, L, j, Compare);
    L = i;
  } while (i < R);
}

template <typename TCompare>
void Sort(TEntryList& List, TCompare Compare) {
  if (List.size() > 1) QuickSort(List, 0, int32_t(List.size()) - 1, Compare);
}

class THistogram {
public:
  explicit THistogram(const TGIFColorMap& Map) : entries_(size_t(Map.Count())) {
    for (int32_t i = 0; i < Map.Count(); ++i) {
      const TGIFColor& c = Map[i];
      entries_[size_t(i)].Index = i;
      entries_[size_t(i)].Color = c.Red | uint32_t(c.Green) << 8 | uint32_t(c.Blue) << 16;
      List.push_back(&entries_[size_t(i)]);
    }
  }

  // Counts the frame's pixels; answers whether it shows its transparent colour. Indexes
  // past the table become 0 (one warning per frame).
  bool CountFrame(TGIFSubImage& Frame) {
    if (Frame.Empty()) return false;
    Images.push_back(&Frame);
    TGIFGraphicControlExtension* gce = Frame.GraphicControlExtension;
    const bool transparent = gce && gce->Transparent();
    const int32_t t = transparent ? gce->TransparentColorIndex : -1;
    const int32_t colors = int32_t(entries_.size());
    bool shown = false, warned = false;
    uint8_t* p = Frame.Data();
    for (int32_t n = Frame.DataSize(); n > 0; --n, ++p) {
      if (*p == t) {
        shown = true;
        continue;
      }
      if (*p >= colors) {
        *p = 0;
        if (!warned) Frame.Warning(1, LoadResString(SGIFColorNotInTable));
        warned = true;
      }
      ++entries_[*p].Count;
    }
    if (transparent && !shown) {
      gce->TransparentColorIndex = 0;
      gce->SetTransparent(false);
    }
    return shown;
  }

  // Sorts by use and cuts the unused entries off; answers how many stay.
  int32_t DropUnused() {
    Sort(List, CompareByCount);
    size_t keep = 0;
    while (keep < List.size() && List[keep]->Count != 0) ++keep;
    for (size_t i = keep; i < List.size(); ++i) List[i]->Count = -1;
    List.resize(keep);
    return int32_t(keep);
  }

  void RemapFrames(bool UseTransparency, uint8_t TransparentIndex) {
    std::array<uint8_t, 256> map{};
    for (const THistogramEntry* e : List) map[size_t(e->Index)] = uint8_t(e->Mapping);
    for (TGIFSubImage* f : Images) {
      int32_t oldTransparent = -1;
      TGIFGraphicControlExtension* gce = f->GraphicControlExtension;
      if (UseTransparency && gce && gce->Transparent()) {
        oldTransparent = gce->TransparentColorIndex;
        gce->TransparentColorIndex = TransparentIndex;
      }
      uint8_t* p = f->Data();
      for (int32_t n = f->DataSize(); n > 0; --n, ++p) *p = *p == oldTransparent ? TransparentIndex : map[*p];
    }
  }

  TEntryList List;
  std::vector<TGIFSubImage*> Images;

private:
  std::vector<THistogramEntry> entries_;
};

TGIFColor ColorOf(uint32_t C) { return {uint8_t(C), uint8_t(C >> 8), uint8_t(C >> 16)}; }

}  // namespace

void OptimizeColorMaps(TGIFImage& Image) {
  std::vector<std::unique_ptr<THistogram>> histograms;
  bool hasTransparency = false;
  if (Image.Header.ColorMap.Count() > 0) {
    auto global = std::make_unique<THistogram>(Image.Header.ColorMap);
    bool counted = false;
    for (int32_t i = 0; i < Image.Images.Count(); ++i) {
      TGIFSubImage& f = *Image.Images.Images(i);
      if (f.ColorMap.Count() > 0 || f.Empty()) continue;
      hasTransparency |= global->CountFrame(f);
      counted = true;
    }
    if (counted) histograms.push_back(std::move(global));
  }
  for (int32_t i = 0; i < Image.Images.Count(); ++i) {
    TGIFSubImage& f = *Image.Images.Images(i);
    if (f.ColorMap.Count() == 0 || f.Empty()) continue;
    histograms.push_back(std::make_unique<THistogram>(f.ColorMap));
    hasTransparency |= histograms.back()->CountFrame(f);
  }
  TEntryList colors;
  for (auto& h : histograms) {
    h->DropUnused();
    colors.insert(colors.end(), h->List.begin(), h->List.end());
  }
  // Equal colours merge into one representative, which carries their summed use.
  Sort(colors, CompareByColor);
  for (size_t i = 1, rep = 0; i < colors.size(); ++i) {
    if (colors[i]->Color == colors[rep]->Color) {
      colors[rep]->Count += colors[i]->Count;
      colors[i]->Count = 0;
      colors[i]->MergedInto = colors[rep];
    } else {
      rep = i;
    }
  }
  Sort(colors, CompareByCount);
  const size_t limit = hasTransparency ? 255 : 256;
  size_t kept = 0;
  while (kept < colors.size() && kept < limit && colors[kept]->Count != 0) ++kept;
  std::vector<TGIFColor> table(kept);
  for (size_t i = 0; i < kept; ++i) {
    colors[i]->Mapping = int32_t(i);
    table[i] = ColorOf(colors[i]->Color);
  }
  for (size_t i = kept; i < colors.size(); ++i) {
    THistogramEntry& e = *colors[i];
    if (e.Count == 0 && e.MergedInto) {
      e.Mapping = e.MergedInto->Mapping;
      continue;
    }
    const TGIFColor c = ColorOf(e.Color);
    int32_t best = 765, index = 0;
    for (size_t j = 0; j < kept; ++j) {
      const int32_t d = std::abs(table[j].Red - c.Red) + std::abs(table[j].Green - c.Green) + std::abs(table[j].Blue - c.Blue);
      if (d < best) {
        best = d;
        index = int32_t(j);
      }
    }
    e.Mapping = index;
  }
  uint8_t transparentIndex = 0;
  if (hasTransparency) {
    transparentIndex = uint8_t(table.size());
    table.push_back({0, 0, 0});
  }
  for (int32_t i = 0; i < Image.Images.Count(); ++i) Image.Images.Images(i)->ColorMap.Clear();
  Image.Header.ColorMap.ImportColorTable(table.data(), int32_t(table.size()));
  // Importing clears the flag: it is set after.
  Image.Header.ColorMap.Optimized = true;
  for (auto& h : histograms) h->RemapFrames(hasTransparency, transparentIndex);
  for (int32_t i = 0; i < Image.Images.Count(); ++i) Image.Images.Images(i)->SetPalette(nullptr);
  Image.SetPalette(nullptr);
}
