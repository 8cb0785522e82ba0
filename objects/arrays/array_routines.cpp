/* array_routines.cpp: the array routines that check indexes, for compiled code: each does its work
** through runtime_array.h or fast_bool_array.h and raises "OutOfBoundsException" when that work
** reports an index outside the bounds, owning nothing at that point. */
#include "library/fast_bool_array.h"
#include "objects/exceptions/exceptions.h"
#include "objects/arrays/runtime_array.h"

namespace {

/* ok, or the raise. */
void check(bool ok) {
  // From the read, write and access functions false also means a null array, a wrong number of
  // dimensions or no access in progress, so these raise like a bad index.
  if (!ok) RaiseOutOfBoundsException();
}

template <class T>
T directRead(RuntimeArray* a, int32_t index) {
  // readDirect sets this to T{} before any test and adds a reference only on success, so a failed
  // read has nothing to release when check raises.
  T v;
  check(velt::readDirect(a, index, &v));
  return v;
}

// finishAccess pops the access before testing the index, so a bad last index leaves no stale
// access for the next multi-index call. A missing inner Array is no failure: the result is 0 or
// null.
template <class T>
T accessRead(RuntimeArray* a, int32_t index) {
  T v;
  check(velt::readAccess(a, index, &v));
  return v;
}

} // namespace

extern "C" {

int32_t VELT_CDECL RuntimeDirectReadIntArray(RuntimeArray* a, int32_t i) { return directRead<int32_t>(a, i); }
float VELT_CDECL RuntimeDirectReadSingleArray(RuntimeArray* a, int32_t i) { return directRead<float>(a, i); }
double VELT_CDECL RuntimeDirectReadDoubleArray(RuntimeArray* a, int32_t i) { return directRead<double>(a, i); }
stringStorage* VELT_CDECL RuntimeDirectReadStringArray(RuntimeArray* a, int32_t i) {
  return directRead<stringStorage*>(a, i);
}
ObjectBase* VELT_CDECL RuntimeDirectReadObjectArray(RuntimeArray* a, int32_t i) {
  return directRead<ObjectBase*>(a, i);
}

// With bound 99 and empty storage, writing index 5 asks for min(100, 21) = 21 slots; writing index
// 95 next asks for min(100, 111) = 100.
void VELT_CDECL RuntimeDirectWriteIntArray(RuntimeArray* a, int32_t i, int32_t v) { check(velt::writeDirect(a, i, v)); }
// The cast also picks T: without it T would be double and the slots would be widened to 8 bytes.
void VELT_CDECL RuntimeDirectWriteSingleArray(RuntimeArray* a, int32_t i, double v) {
  check(velt::writeDirect(a, i, float(v)));
}
void VELT_CDECL RuntimeDirectWriteDoubleArray(RuntimeArray* a, int32_t i, double v) { check(velt::writeDirect(a, i, v)); }
// writeSlot retains v before it releases the old element, so storing back the string already in
// the slot cannot free it in between.
void VELT_CDECL RuntimeDirectWriteStringArray(RuntimeArray* a, int32_t i, stringStorage* v) {
  check(velt::writeDirect(a, i, v));
}
void VELT_CDECL RuntimeDirectWriteObjectArray(RuntimeArray* a, int32_t i, ObjectBase* v) {
  check(velt::writeDirect(a, i, v));
}

// For a(2, 3, 4), Start checks 2 against dimension 0 and pushes level 1, Add checks 3 against
// dimension 1 and pushes level 2, and the last call takes 4 because level 2 is the last.
void VELT_CDECL RuntimeArrayStartReadAccess(RuntimeArray* a, int32_t i) { check(velt::startAccess(a, i, false)); }
// A write needs the write forms along its whole path: if a read form met a missing inner Array,
// the access stays null and writeAccess returns true without storing anything.
void VELT_CDECL RuntimeArrayStartWriteAccess(RuntimeArray* a, int32_t i) { check(velt::startAccess(a, i, true)); }
// A failed Add has popped its access and does not push it back, so only enclosing accesses remain
// when this raises.
void VELT_CDECL RuntimeArrayAddReadIndex(RuntimeArray* a, int32_t i) { check(velt::addAccessIndex(a, i, false)); }
void VELT_CDECL RuntimeArrayAddWriteIndex(RuntimeArray* a, int32_t i) { check(velt::addAccessIndex(a, i, true)); }

int32_t VELT_CDECL RuntimeReadIntArray(RuntimeArray* a, int32_t i) { return accessRead<int32_t>(a, i); }
float VELT_CDECL RuntimeReadSingleArray(RuntimeArray* a, int32_t i) { return accessRead<float>(a, i); }
double VELT_CDECL RuntimeReadDoubleArray(RuntimeArray* a, int32_t i) { return accessRead<double>(a, i); }
stringStorage* VELT_CDECL RuntimeReadStringArray(RuntimeArray* a, int32_t i) { return accessRead<stringStorage*>(a, i); }
ObjectBase* VELT_CDECL RuntimeReadObjectArray(RuntimeArray* a, int32_t i) { return accessRead<ObjectBase*>(a, i); }

void VELT_CDECL RuntimeWriteIntArray(RuntimeArray* a, int32_t i, int32_t v) { check(velt::writeAccess(a, i, v)); }
void VELT_CDECL RuntimeWriteSingleArray(RuntimeArray* a, int32_t i, double v) { check(velt::writeAccess(a, i, float(v))); }
void VELT_CDECL RuntimeWriteDoubleArray(RuntimeArray* a, int32_t i, double v) { check(velt::writeAccess(a, i, v)); }
void VELT_CDECL RuntimeWriteStringArray(RuntimeArray* a, int32_t i, stringStorage* v) {
  check(velt::writeAccess(a, i, v));
}
void VELT_CDECL RuntimeWriteObjectArray(RuntimeArray* a, int32_t i, ObjectBase* v) { check(velt::writeAccess(a, i, v)); }

void VELT_CDECL RuntimeIntArrayInsert(RuntimeArray* a, int32_t i, int32_t v) { check(velt::insertElement(a, i, v)); }
void VELT_CDECL RuntimeSingleArrayInsert(RuntimeArray* a, int32_t i, double v) {
  check(velt::insertElement(a, i, float(v)));
}
void VELT_CDECL RuntimeDoubleArrayInsert(RuntimeArray* a, int32_t i, double v) { check(velt::insertElement(a, i, v)); }
void VELT_CDECL RuntimeStringArrayInsert(RuntimeArray* a, int32_t i, stringStorage* v) {
  check(velt::insertElement(a, i, v));
}
void VELT_CDECL RuntimeObjectArrayInsert(RuntimeArray* a, int32_t i, ObjectBase* v) {
  check(velt::insertElement(a, i, v));
}

// No argument carries the element type here, so T is spelled out.
void VELT_CDECL RuntimeIntArrayRemove(RuntimeArray* a, int32_t i) { check(velt::removeElement<int32_t>(a, i)); }
void VELT_CDECL RuntimeStringArrayRemove(RuntimeArray* a, int32_t i) { check(velt::removeElement<stringStorage*>(a, i)); }
void VELT_CDECL RuntimeObjectArrayRemove(RuntimeArray* a, int32_t i) { check(velt::removeElement<ObjectBase*>(a, i)); }

bool RuntimeFastReadBoolArray(velt::Handle a, int32_t position) {
  bool v;
  check(velt::readFastBool(a, position, &v));
  return v;
}
void RuntimeFastWriteBoolArray(velt::Handle a, int32_t position, int32_t value) {
  check(velt::writeFastBool(a, position, value));
}
void RuntimeFastBooleanArrayInsert(velt::Handle a, int32_t position, int32_t value) {
  check(velt::insertFastBool(a, position, value));
}
void RuntimeFastBooleanArrayRemove(velt::Handle a, int32_t position) { check(velt::removeFastBool(a, position)); }

} // extern "C"
