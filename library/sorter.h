/* sorter.h: the in-place sort behind the array sorts: an iterative quicksort over the indexes
** 0 ... n - 1 driven by a comparison and a swap callback. It is not stable; which of two equal
** elements comes first follows from the steps below, so it is part of the result. */
#pragma once
#include <cstdint>

#include "library/array.h"

namespace velt {

/* A range longer than this is partitioned; a shorter one is finished by selection. */
inline constexpr int32_t kSorterSelectionLimit = 5;

/* Sorts the indexes 0 ... n - 1 by before(i, j) (element i may go before element j) with
** swap(i, j). A range of more than five elements: its middle element is swapped to the front as
** the pivot, every element e with before(e, pivot) is moved to the front part, the pivot goes
** between the parts, the right part is pushed on a heap-allocated stack of pending ranges and the
** left part is sorted next. A range of at most five: its largest element (the last candidate m
** with before(largest so far, m)) is swapped to its end, repeatedly. */
template <class Before, class Swap>
void sorter(int32_t n, Before before, Swap swap) {
  struct Range {
    int32_t lo, hi;
  };
  Array pending(sizeof(Range));
  int32_t lo = 0, hi = n - 1;
  for (;;) {
    while (hi - lo + 1 > kSorterSelectionLimit) {
      swap(lo, lo + (hi - lo) / 2);
      int32_t last = lo;
      for (int32_t i = lo + 1; i <= hi; ++i)
        if (before(i, lo)) swap(++last, i);
      swap(lo, last);
      pending.AppendItem(Range{last + 1, hi});
      hi = last - 1;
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
