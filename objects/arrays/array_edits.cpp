/* array_edits.cpp: appending, inserting and removing elements of one-dimensional language arrays
** (see runtime_array.h). The bound moves with every edit; the storage keeps at most bound + 1
** elements, and a removed String or object is released after the others have moved. */
#include <cstring>

#include "objects/arrays/array_elements.h"

namespace velt {

namespace {

bool oneDimensional(const RuntimeArray* a) { return a && a->dimensions == 1; }

/* The rest of the appends: the elements widened to T, the block grown, a gap filled. */
template <class T>
[[gnu::noinline]] T* claimSlot(Array& e, int32_t i) {
  return elementsOf<T>(e).template ClaimSlot<T>(i);
}

/* The storage never holds more than bound + 1 elements, so the new last slot is at or beyond the
** count: it is claimed and written, with no fill and no move. The usual append, into the block's
** room right behind the stored elements, calls nothing else. */
template <class T>
void append(RuntimeArray* a, T value) {
  if (!oneDimensional(a)) return;
  int32_t bound = nextBound(a->firstBound);
  T* slot = a->topLevel.ClaimNextSlot<T>(bound);
  if (!slot) slot = claimSlot<T>(a->topLevel, bound);
  retainElement(value);
  std::memcpy(slot, &value, sizeof value);
  a->firstBound = bound;
}

} // namespace

/* index 0 ... bound + 1: inserting at bound + 1 appends. */
template <class T>
bool insertElement(RuntimeArray* a, int32_t index, T value) {
  if (!oneDimensional(a) || index < 0 || int64_t(index) > int64_t(boundOf(a, 0)) + 1) return false;
  setBound(a, 0, nextBound(boundOf(a, 0)));
  Array& e = elementsOf<T>(a->topLevel);
  retainElement(value);
  if (index < e.GetCount()) {
    e.InsertItem(index, value);
  } else {  // nothing stored from index on: nothing to move
    e.ExtendCount(int64_t(index) + 1);
    e.SetElement(index, value);
  }
  return true;
}

template <class T>
bool removeElement(RuntimeArray* a, int32_t index) {
  if (!oneDimensional(a) || !inBound(index, boundOf(a, 0))) return false;
  setBound(a, 0, boundOf(a, 0) - 1);
  Array& e = a->topLevel;
  if (index >= e.GetCount()) return true;
  T old = e.GetElement<T>(index);
  e.RemoveElement(index);
  releaseElement(old);
  return true;
}

template bool insertElement<int32_t>(RuntimeArray*, int32_t, int32_t);
template bool insertElement<float>(RuntimeArray*, int32_t, float);
template bool insertElement<double>(RuntimeArray*, int32_t, double);
template bool insertElement<stringStorage*>(RuntimeArray*, int32_t, stringStorage*);
template bool insertElement<ObjectBase*>(RuntimeArray*, int32_t, ObjectBase*);
template bool removeElement<int32_t>(RuntimeArray*, int32_t);
template bool removeElement<stringStorage*>(RuntimeArray*, int32_t);
template bool removeElement<ObjectBase*>(RuntimeArray*, int32_t);

} // namespace velt

extern "C" {

void VELT_CDECL RuntimeIntArrayAppend(RuntimeArray* a, int32_t value) { velt::append(a, value); }
void VELT_CDECL RuntimeSingleArrayAppend(RuntimeArray* a, double value) { velt::append(a, float(value)); }
void VELT_CDECL RuntimeDoubleArrayAppend(RuntimeArray* a, double value) { velt::append(a, value); }
void VELT_CDECL RuntimeStringArrayAppend(RuntimeArray* a, stringStorage* value) { velt::append(a, value); }
void VELT_CDECL RuntimeObjectArrayAppend(RuntimeArray* a, ObjectBase* value) { velt::append(a, value); }

} // extern "C"
