// The sort of key/value pairs that the palette builder relies on.
#pragma once
#include <cstdint>

struct TKeyValue {
  int32_t Key;
  int32_t Value;
};

// Sorts Count pairs by Key, largest first, with one particular quicksort (middle pivot,
// Hoare partition). It is not stable; callers depend on the order it gives equal keys, so
// it must not be replaced by another sort. Count below 1 leaves the pairs as they are.
void SortDescending(TKeyValue* Pairs, int32_t Count);
