/* array_sort.cpp: the sort routines of one-dimensional arrays (see runtime_array.h). Single, Double
** and String go through sorter; equal integers cannot be told apart, so Integer takes std::sort. */
#include <algorithm>
#include <utility>

#include "library/sorter.h"
#include "library/strings/string_functions.h"
#include "objects/arrays/array_elements.h"

namespace velt {

namespace {

/* The elements 0 ... bound of a one-dimensional array, grown to that count; null when there are
** none or they are wider than T (written by the routines of another type). */
template <class T>
T* sortableElements(RuntimeArray* a, int32_t* count) {
  if (!a || a->dimensions != 1) return nullptr;
  Array& e = elementsOf<T>(a->topLevel);
  e.ExtendCount(int64_t(boundOf(a, 0)) + 1);
  *count = e.GetCount();
  return e.Elements<T>();
}

/* compare(x, y) orders two elements; before(x, y) is the order the short ranges select by. */
template <class T, class Compare, class Before>
void sortWith(RuntimeArray* a, Compare compare, Before before) {
  int32_t n = 0;
  T* v = sortableElements<T>(a, &n);
  if (!v) return;
  sorter(n, [&](int32_t i, int32_t j) { return compare(v[i], v[j]); },
         [&](int32_t i, int32_t j) { return before(v[i], v[j]); },
         [&](int32_t i, int32_t j) { std::swap(v[i], v[j]); });
}

template <class T>
int32_t numeric(T x, T y) {
  return x < y ? -1 : y < x ? 1 : 0;
}

} // namespace

} // namespace velt

extern "C" {

void VELT_CDECL RuntimeIntArraySort(RuntimeArray* a) {
  int32_t n = 0;
  if (int32_t* v = velt::sortableElements<int32_t>(a, &n)) std::sort(v, v + n);
}

void VELT_CDECL RuntimeSingleArraySort(RuntimeArray* a) {
  velt::sortWith<float>(a, velt::numeric<float>, [](float x, float y) { return x <= y; });
}

void VELT_CDECL RuntimeDoubleArraySort(RuntimeArray* a) {
  velt::sortWith<double>(a, velt::numeric<double>, [](double x, double y) { return x <= y; });
}

void VELT_CDECL RuntimeStringArraySort(RuntimeArray* a) {
  velt::sortWith<stringStorage*>(
      a, [](stringStorage* x, stringStorage* y) { return StringStrCompare(x, y, 1); },
      [](stringStorage* x, stringStorage* y) { return StringStrCompare(x, y, 1) < 0; });
}

} // extern "C"
