/* array_sort.cpp: the sort routines of one-dimensional arrays (see runtime_array.h). Single, Double
** and String go through sorter, whose order of equal elements is observable (0.0 and -0.0, texts the
** locale finds equal); equal integers are not, so Integer takes an O(n log n) sort of any kind. */
#include <algorithm>
#include <utility>

#include "library/sorter.h"
#include "library/string_functions.h"
#include "objects/array_elements.h"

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

template <class T, class Before>
void sortWith(RuntimeArray* a, Before before) {
  int32_t n = 0;
  T* v = sortableElements<T>(a, &n);
  if (!v) return;
  sorter(n, [&](int32_t i, int32_t j) { return before(v[i], v[j]); },
         [&](int32_t i, int32_t j) { std::swap(v[i], v[j]); });
}

} // namespace

} // namespace velt

extern "C" {

void VELT_CDECL RuntimeIntArraySort(RuntimeArray* a) {
  int32_t n = 0;
  if (int32_t* v = velt::sortableElements<int32_t>(a, &n)) std::sort(v, v + n);
}

void VELT_CDECL RuntimeSingleArraySort(RuntimeArray* a) {
  velt::sortWith<float>(a, [](float x, float y) { return x <= y; });
}

void VELT_CDECL RuntimeDoubleArraySort(RuntimeArray* a) {
  velt::sortWith<double>(a, [](double x, double y) { return x <= y; });
}

void VELT_CDECL RuntimeStringArraySort(RuntimeArray* a) {
  velt::sortWith<stringStorage*>(a, [](stringStorage* x, stringStorage* y) { return StringStrCompare(x, y, 1) < 0; });
}

} // extern "C"
