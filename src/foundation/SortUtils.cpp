#include "SortUtils.h"

#include <utility>

namespace {

void QuickSortDescending(TKeyValue* P, int32_t L, int32_t R) {
  // The two parts of a partition are sorted independently, so taking the smaller one by
  // recursion and the larger one in this loop gives the same result as sorting the left
  // part first, with the stack depth bounded by log2(Count).
  while (L < R) {
    const int32_t pivot = P[L + (R - L) / 2].Key;
    int32_t i = L, j = R;
    do {
      while (P[i].Key > pivot) ++i;
      while (P[j].Key < pivot) --j;
      if (i <= j) {
        std::swap(P[i], P[j]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - L < R - i) {
      if (j > L) QuickSortDescending(P, L, j);
      L = i;
    } else {
      if (i < R) QuickSortDescending(P, i, R);
      R = j;
    }
  }
}

}  // namespace

void SortDescending(TKeyValue* Pairs, int32_t Count) {
  if (Count > 1) QuickSortDescending(Pairs, 0, Count - 1);
}
