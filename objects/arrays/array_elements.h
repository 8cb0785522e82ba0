/* array_elements.h: what the array routines do with an element of each type: the references a
** String or object element holds, the bound arithmetic, and the slots of the Arrays themselves.
** Shared by the files of the array routines; not for compiled code. */
#pragma once
#include <cstdint>

#include "library/allocator.h"
#include "library/strings/string_routines.h"
#include "objects/arrays/runtime_array.h"

namespace velt {

/* An element's reference: String and object elements own one; numbers own nothing. */
template <class T>
void retainElement(T) {}
template <class T>
void releaseElement(T) {}
inline void retainElement(stringStorage* s) { RuntimeLockString(s); }
inline void retainElement(ObjectBase* o) { RuntimeLockObject(o); }
inline void releaseElement(stringStorage* s) { RuntimeUnlockString(s); }
inline void releaseElement(ObjectBase* o) { RuntimeUnlockObject(o); }

inline bool inBound(int32_t index, int32_t bound) { return index >= 0 && index <= bound; }

/* The bound of dimension level; the caller checks 0 <= level < dimensions (bounds holds one
** 4-byte element per dimension after the first). */
inline int32_t boundOf(RuntimeArray* a, int32_t level) {
  return level == 0 ? a->firstBound : a->bounds.Elements<int32_t>()[level - 1];
}
inline void setBound(RuntimeArray* a, int32_t level, int32_t bound) {
  if (level == 0) a->firstBound = bound;
  else a->bounds.Elements<int32_t>()[level - 1] = bound;
}
/* bound + 1, for a bound that grows; a bound past 2^31 - 1 cannot be stored and runs out of memory. */
inline int32_t nextBound(int32_t bound) {
  if (bound == INT32_MAX) outOfMemory();
  return bound + 1;
}

/* The Array where T elements are read or written, widened to hold them. */
template <class T>
Array& elementsOf(Array& a) {
  a.SetElementSize(int32_t(sizeof(T)));
  return a;
}

/* Element i of an Array, 0 (and no reference) at or beyond its count. */
template <class T>
T readSlot(Array& a, int32_t i) {
  T v = elementsOf<T>(a).template GetElement<T>(i);
  retainElement(v);
  return v;
}
/* Stores value at i, growing the count to growTo first when i is beyond it; the old element is
** released after the new one is in place. */
template <class T>
void writeSlot(Array& a, int32_t i, T value, int64_t growTo) {
  Array& e = elementsOf<T>(a);
  if (i >= e.GetCount()) e.ExtendCount(growTo);
  retainElement(value);
  T old = e.GetElement<T>(i);
  e.SetElement(i, value);
  releaseElement(old);
}

} // namespace velt
