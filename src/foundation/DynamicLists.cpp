#include "DynamicLists.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ByteOrder.h"
#include "ResStrings.h"

namespace {
// Largest byte count of a list: stream reads and writes count in int32.
constexpr int64_t MaxListBytes = INT32_MAX;
// Items a load takes at least per step while it grows with the data.
constexpr int32_t LoadStepBytes = 65536;

bool FitsList(int64_t Count, int32_t ItemSize) { return Count >= 0 && Count * ItemSize <= MaxListBytes; }
}  // namespace

TDynamicList::~TDynamicList() {
  if (data_) Resize(0);
}

void TDynamicList::Resize(int32_t N) {
  const size_t bytes = static_cast<size_t>(N) * static_cast<size_t>(itemSize_);
  if (bytes == 0) {
    std::free(data_);
    data_ = nullptr;
  } else {
    void* p = std::realloc(data_, bytes);
    if (!p) throw EOutOfMemory(LoadResString(SOutOfMemory));
    data_ = p;
  }
  capacity_ = N;
  count_ = std::min(count_, N);
  if (updateRef_) updateRef_(dataRef_, data_);
}

void TDynamicList::SetCapacity(int32_t N) {
  if (N == capacity_) return;
  if (!FitsList(N, itemSize_)) throw EListError(FormatRes(SDynListCountError, N));
  Resize(N);
}

void TDynamicList::SetCount(int32_t N) {
  if (N < 0) throw EListError(FormatRes(SDynListCountError, N));
  if (N > capacity_) SetCapacity(N);
  count_ = N;
}

void* TDynamicList::Add() {
  if (count_ == capacity_) {
    // Below 1 the list doubles, starting from 16, so a negative Delta cannot stall it at 0.
    int64_t grown = Delta < 1 ? (capacity_ == 0 ? 16 : 2 * int64_t{capacity_}) : int64_t{capacity_} + Delta;
    SetCapacity(static_cast<int32_t>(std::min<int64_t>(grown, INT32_MAX)));
  }
  return static_cast<uint8_t*>(data_) + static_cast<size_t>(count_++) * static_cast<size_t>(itemSize_);
}

void TDynamicList::Delete(int32_t Index) {
  if (Index < 0 || Index >= count_) throw EListError(FormatRes(SDynListIndexError, Index));
  auto p = static_cast<uint8_t*>(data_);
  const size_t item = static_cast<size_t>(itemSize_);
  std::memmove(p + Index * item, p + (Index + 1) * item, static_cast<size_t>(count_ - Index - 1) * item);
  --count_;
}

void TDynamicList::Clear() { SetCapacity(0); }

void TDynamicList::Assign(const TAssignObject& Source) {
  auto list = dynamic_cast<const TDynamicList*>(&Source);
  if (!list) return TStreamClass::Assign(Source);
  if (list == this) return;
  // Items of another size are other things: taking the source's size would change what an
  // owner's typed pointer points at, copying by ours would overrun the source.
  if (list->itemSize_ != itemSize_) throw EListError(FormatRes(SDynListItemSizeError, list->itemSize_, itemSize_));
  Clear();
  SetCapacity(list->count_);
  count_ = list->count_;
  if (count_ > 0) std::memcpy(data_, list->data_, static_cast<size_t>(count_) * static_cast<size_t>(itemSize_));
}

void TDynamicList::SaveToStream(TBaseStream& Stream) {
  const uint32_t n = static_cast<uint32_t>(count_);
  uint8_t head[4];
  PutLE32(head, n);
  Stream.Write(head, 4);
  if (count_ > 0) Stream.Write(data_, count_ * itemSize_);
}

void TDynamicList::LoadFromStream(TBaseStream& Stream) {
  SetCapacity(0);
  uint8_t head[4];
  if (Stream.Read(head, 4) < 4) return;  // without strict I/O: nothing there, an empty list
  const int32_t n = static_cast<int32_t>(GetLE32(head));
  if (!FitsList(n, itemSize_)) throw EListError(FormatRes(SDynListCountError, n));
  const int32_t minStep = std::max(1, LoadStepBytes / std::max(itemSize_, 1));
  while (count_ < n) {
    const int32_t done = count_;
    const int32_t step = std::min(n - done, std::max(done, minStep));
    SetCount(done + step);
    const int32_t got = Stream.Read(static_cast<uint8_t*>(data_) + static_cast<size_t>(done) * itemSize_,
                                    step * itemSize_);
    if (got < step * itemSize_) {
      // Without strict I/O the data ended early: keep the whole items that arrived.
      SetCount(done + got / itemSize_);
      return;
    }
  }
}
