#include "StringLists.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "ResStrings.h"

int32_t CompareStringsOrdinal(std::string_view S1, std::string_view S2) {
  const size_t n = std::min(S1.size(), S2.size());
  for (size_t i = 0; i < n; ++i) {
    const int a = static_cast<uint8_t>(S1[i]), b = static_cast<uint8_t>(S2[i]);
    if (a != b) return a - b;
  }
  // Lists hold fewer than 2^31 items of any length that matters here; the sign is what
  // callers use, so a clamped difference is enough.
  const int64_t d = static_cast<int64_t>(S1.size()) - static_cast<int64_t>(S2.size());
  return static_cast<int32_t>(std::clamp<int64_t>(d, INT32_MIN, INT32_MAX));
}

int32_t CompareItems(TOpenStringList& List, int32_t Index1, int32_t Index2) {
  return CompareStringsOrdinal(List.Items[Index1].String, List.Items[Index2].String);
}

void TOpenStringList::CheckIndex(int32_t Index) const {
  if (Index < 0 || Index >= GetCount()) Error(SListIndexError, Index);
}

std::string TOpenStringList::Get(int32_t Index) const {
  CheckIndex(Index);
  return Items[Index].String;
}

int32_t TOpenStringList::GetCapacity() const { return Capacity; }

int32_t TOpenStringList::GetCount() const { return static_cast<int32_t>(Items.size()); }

TObject* TOpenStringList::GetObject(int32_t Index) const {
  CheckIndex(Index);
  return Items[Index].Object;
}

void TOpenStringList::Put(int32_t Index, const std::string& S) {
  if (Sorted) Error(SSortedListError, 0);
  CheckIndex(Index);
  Items[Index].String = S;
}

void TOpenStringList::PutObject(int32_t Index, TObject* Obj) {
  CheckIndex(Index);
  Items[Index].Object = Obj;
}

void TOpenStringList::SetCapacity(int32_t NewCapacity) {
  // A capacity below the count would cut off items that are still counted.
  if (NewCapacity < GetCount()) Error(SListCapacityError, NewCapacity);
  if (NewCapacity == Capacity) return;
  std::vector<TStringItem> items;
  items.reserve(static_cast<size_t>(NewCapacity));
  std::move(Items.begin(), Items.end(), std::back_inserter(items));
  Items = std::move(items);
  Capacity = NewCapacity;
}

void TOpenStringList::Grow() {
  const int32_t delta = Capacity > 64 ? Capacity / 4 : Capacity > 8 ? 16 : 4;
  SetCapacity(Capacity + delta);
}

int32_t TOpenStringList::Add(const std::string& S) {
  int32_t index = GetCount();
  if (Sorted && Find(S, index)) {
    if (Duplicates == dupIgnore) return index;
    if (Duplicates == dupError) Error(SDuplicateString, 0);
  }
  InsertItem(index, S);
  return index;
}

void TOpenStringList::Insert(int32_t Index, const std::string& S) {
  if (Sorted) Error(SSortedListError, 0);
  if (Index < 0 || Index > GetCount()) Error(SListIndexError, Index);
  InsertItem(Index, S);
}

void TOpenStringList::InsertItem(int32_t Index, const std::string& S) {
  if (GetCount() == Capacity) Grow();
  Items.insert(Items.begin() + Index, TStringItem{S, nullptr});
}

void TOpenStringList::Delete(int32_t Index) {
  CheckIndex(Index);
  Items.erase(Items.begin() + Index);
}

void TOpenStringList::Clear() {
  if (Items.empty()) return;
  Items.clear();
  SetCapacity(0);
}

void TOpenStringList::Exchange(int32_t Index1, int32_t Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  ExchangeItems(Index1, Index2);
}

void TOpenStringList::ExchangeItems(int32_t Index1, int32_t Index2) { std::swap(Items[Index1], Items[Index2]); }

int32_t TOpenStringList::IndexOf(const std::string& S) const {
  if (!Sorted) return TStrings::IndexOf(S);
  int32_t index;
  return Find(S, index) ? index : -1;
}

void TOpenStringList::SetCount(int32_t NewCount) {
  const int32_t count = GetCount();
  if (NewCount < 0) Error(SListCountError, NewCount);
  if (NewCount > count) {
    if (NewCount > Capacity) SetCapacity(NewCount);
    Items.resize(static_cast<size_t>(NewCount));
  } else {
    for (int32_t i = count - 1; i >= NewCount; --i) Delete(i);
  }
}

bool TOpenStringList::Find(std::string_view S, int32_t& Index) const {
  int32_t l = 0, h = GetCount() - 1;
  bool found = false;
  while (l <= h) {
    const int32_t i = l + (h - l) / 2;
    const int32_t c = CompareStringsOrdinal(Items[i].String, S);
    if (c < 0) {
      l = i + 1;
    } else {
      h = i - 1;
      if (c == 0) {
        found = true;
        if (Duplicates != dupAccept) l = i;
      }
    }
  }
  Index = l;
  return found;
}

void TOpenStringList::Sort() { CustomSort(CompareItems); }

void TOpenStringList::CustomSort(TStringListSortCompare Compare) {
  if (!Sorted && GetCount() > 1) QuickSort(0, GetCount() - 1, Compare);
}

void TOpenStringList::QuickSort(int32_t L, int32_t R, TStringListSortCompare Compare) {
  // Hoare partition around a pivot tracked by index as it moves. Of the two parts the
  // smaller is sorted by recursion and the larger by the loop: the same result as left
  // first, with a stack depth of at most log2(Count).
  while (L < R) {
    int32_t i = L, j = R, p = L + (R - L) / 2;
    do {
      while (Compare(*this, i, p) < 0) ++i;
      while (Compare(*this, j, p) > 0) --j;
      if (i <= j) {
        ExchangeItems(i, j);
        if (p == i) p = j;
        else if (p == j) p = i;
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - L < R - i) {
      if (L < j) QuickSort(L, j, Compare);
      L = i;
    } else {
      if (i < R) QuickSort(i, R, Compare);
      R = j;
    }
  }
}

void TOpenStringList::SetSorted(bool Value) {
  if (Value == Sorted) return;
  if (Value) Sort();
  Sorted = Value;
}

TStringObjectList::~TStringObjectList() { TStringObjectList::Clear(); }

void TStringObjectList::Clear() {
  const int32_t count = GetCount();
  for (int32_t i = 0; i < count; ++i) {
    delete GetObject(i);
    PutObject(i, nullptr);
  }
  TOpenStringList::Clear();
}

void TStringObjectList::Delete(int32_t Index) {
  delete GetObject(Index);
  TOpenStringList::Delete(Index);
}
