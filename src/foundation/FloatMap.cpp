#include "FloatMap.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "ResStrings.h"

void TFloatMap::Allocate(int32_t NewWidth, int32_t NewHeight) {
  if (NewWidth == Width && NewHeight == Height) return;
  const int64_t count = int64_t{NewWidth} * NewHeight;
  if (NewWidth < 0 || NewHeight < 0 || count > std::numeric_limits<int32_t>::max() / int64_t{sizeof(double)})
    throw EFloatMap(FormatRes(SFloatMapSize, NewWidth, NewHeight));
  std::unique_ptr<double[]> map;
  if (count > 0) {
    try {
      map = std::make_unique_for_overwrite<double[]>(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
      throw EOutOfMemory(LoadResString(SOutOfMemory));
    }
  }
  Map = std::move(map);
  Width = NewWidth;
  Height = NewHeight;
  Count = static_cast<int32_t>(count);
  BytesPerLine = NewWidth * int32_t{sizeof(double)};
  Size = Count * int32_t{sizeof(double)};
}

void TFloatMap::TakeOver(TFloatMap& Source) noexcept {
  if (&Source == this) return;
  Map = std::move(Source.Map);
  Width = Source.Width;
  Height = Source.Height;
  Count = Source.Count;
  BytesPerLine = Source.BytesPerLine;
  Size = Source.Size;
  Source.Clear();
}

void TFloatMap::Assign(const TAssignObject& Source) {
  if (auto map = dynamic_cast<const TFloatMap*>(&Source)) {
    if (map == this) return;
    Allocate(map->Width, map->Height);
    if (Count > 0) std::memcpy(Map.get(), map->Map.get(), static_cast<size_t>(Size));
    return;
  }
  TBaseFloatMap::Assign(Source);
}

void TFloatMap::Clear() {
  Map.reset();
  Width = Height = Count = BytesPerLine = Size = 0;
}

void TFloatMap::Fill(double Value) { std::fill_n(Map.get(), Count, Value); }

void TFloatMap::Zero() {
  if (Count > 0) std::memset(Map.get(), 0, static_cast<size_t>(Size));
}

void TFloatMap::GetMinMax(double& Min, double& Max) const {
  Min = 1.7e308;
  Max = -1.7e308;
  for (int32_t i = 0; i < Count; ++i) {
    const double v = Map[i];
    if (v > Max) Max = v;
    if (v < Min) Min = v;
  }
}
