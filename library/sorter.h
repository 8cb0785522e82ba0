/* sorter.h: the in-place sort behind the array sorts: an iterative quicksort over the indexes
** 0 ... n - 1 driven by comparison and swap callbacks. It is not stable; which of two equal
** elements comes first follows from the steps below. */
#pragma once
#include <cstdint>
#include <utility>

#include "library/array.h"

namespace velt {

/* A range longer than this is partitioned; a shorter one is finished by selection. */
inline constexpr int32_t kSorterSelectionLimit = 5;

/* Sorts the indexes 0 ... n - 1 with swap(i, j). compare(i, j) orders two elements (negative,
** zero, positive); before(i, j) says element i may go before element j. A range of more than five
** elements: its middle element is swapped to the front as the pivot and the range is split in
** three, the elements below the pivot, those equal to it and those above it; the smaller outer
** part is sorted next and the larger pushed on a heap-allocated stack of pending ranges, so equal
** elements cost one pass and the stack stays logarithmic. A range of at most five: its largest
** element (the last candidate m with before(largest so far, m)) is swapped to its end,
** repeatedly. */
template <class Compare, class Before, class Swap>
void sorter(int32_t n, Compare compare, Before before, Swap swap) {
  struct Range {
    int32_t lo, hi;
  };
  Array pending(sizeof(Range));
  int32_t lo = 0, hi = n - 1;
  for (;;) {
    while (hi - lo + 1 > kSorterSelectionLimit) {
      swap(lo, lo + (hi - lo) / 2);
      int32_t below = lo, i = lo + 1, above = hi;  // [below, i) hold elements equal to the pivot
      while (i <= above) {
        int32_t c = compare(i, below);
        if (c < 0) swap(below++, i++);
        else if (c > 0) swap(i, above--);
        else ++i;
      }
      Range left{lo, below - 1}, right{above + 1, hi};
      if (left.hi - left.lo > right.hi - right.lo) std::swap(left, right);
      pending.AppendItem(right);
      lo = left.lo, hi = left.hi;
    }
    for (int32_t end = hi; end > lo; --end) {
      int32_t largest = lo;
      for (int32_t m = lo + 1; m <= end; ++m)
        if (before(largest, m)) largest = m;
      swap(largest, end);
    }
    int32_t count = pending.GetCount();
    if (count == 0) return;
    Range range = pending.GetElement<Range>(count - 1);
    pending.RemoveElement(count - 1);
    lo = range.lo;
    hi = range.hi;
  }
}

} // namespace velt
