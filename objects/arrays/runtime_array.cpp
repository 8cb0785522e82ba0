/* runtime_array.cpp: the language array's structure: dimensions and bounds, lazy storage through
** the inner Arrays, one- and multi-index reads and writes, redim and dispose (see runtime_array.h).
** Only writes create inner Arrays or element storage. */
#include "objects/arrays/runtime_array.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <new>

#include "library/allocator.h"
#include "objects/arrays/array_elements.h"

namespace velt {

namespace {

/* The inner Array in slot i of parent; when create, a missing one is made (the parent growing to
** i + 1 slots). Null when it does not exist and create is false. */
Array* innerArray(Array& parent, int32_t i, bool create) {
  Array& slots = elementsOf<Array*>(parent);
  Array* inner = slots.GetElement<Array*>(i);
  if (inner || !create) return inner;
  if (i >= slots.GetCount()) slots.ExtendCount(int64_t(i) + 1);
  inner = newArray(4);
  slots.SetElement(i, inner);
  return inner;
}

bool lastLevel(const RuntimeArray* a, int32_t level) { return level == a->dimensions - 1; }

/* Takes the access on top of the stack off it; false when there is none. */
bool popAccess(RuntimeArray* a, ArrayAccess* access) {
  int32_t n = a->accesses.GetCount();
  if (n == 0) return false;
  *access = a->accesses.GetElement<ArrayAccess>(n - 1);
  a->accesses.RemoveElement(n - 1);
  return true;
}

/* The access that ends with index: popped, and true when index is the last one and in its bound. */
bool finishAccess(RuntimeArray* a, int32_t index, ArrayAccess* access) {
  return a && popAccess(a, access) && lastLevel(a, access->workingLevel) &&
         inBound(index, boundOf(a, access->workingLevel));
}

/* Frees what the Arrays below parent (at dimension level) hold: inner Arrays with all below them,
** or the T elements of the last dimension. */
template <class T>
void releaseSlots(RuntimeArray* a, Array& parent, int32_t level, int32_t from) {
  for (int32_t i = parent.GetCount() - 1; i >= from; --i) {
    if (level < a->dimensions - 1) {
      Array* inner = parent.GetElement<Array*>(i);
      if (!inner) continue;
      parent.SetElement<Array*>(i, nullptr);
      releaseSlots<T>(a, *inner, level + 1, 0);
      deleteArray(inner);
    } else {
      T old = parent.GetElement<T>(i);
      parent.SetElement(i, T{});
      releaseElement(old);
    }
  }
}

/* Cuts every Array of dimension level (found below parent, at dimension depth) to keep elements. */
template <class T>
void cutLevel(RuntimeArray* a, Array& parent, int32_t depth, int32_t level, int32_t keep) {
  if (depth == level) {
    if (parent.GetCount() <= keep) return;
    releaseSlots<T>(a, parent, depth, keep);
    parent.SetCount(keep);
    return;
  }
  for (int32_t i = 0; i < parent.GetCount(); ++i)
    if (Array* inner = parent.GetElement<Array*>(i)) cutLevel<T>(a, *inner, depth + 1, level, keep);
}

template <class T>
void redim(RuntimeArray* a, int32_t level, int32_t bound) {
  if (!a || level < 0 || level >= a->dimensions) return;
  setBound(a, level, bound);
  int32_t keep = int32_t(std::clamp<int64_t>(int64_t(bound) + 1, 0, INT32_MAX));
  cutLevel<T>(a, a->topLevel, 0, level, keep);
}

template <class T>
void dispose(RuntimeArray* a) {
  if (!a) return;
  releaseSlots<T>(a, a->topLevel, 0, 0);
  a->~RuntimeArray();
  doOSfreelen(a, sizeof(RuntimeArray));
}

} // namespace

template <class T>
bool readDirect(RuntimeArray* a, int32_t index, T* value) {
  *value = T{};
  if (!a || a->dimensions != 1 || !inBound(index, boundOf(a, 0))) return false;
  *value = readSlot<T>(a->topLevel, index);
  return true;
}

template <class T>
bool writeDirect(RuntimeArray* a, int32_t index, T value) {
  if (!a || a->dimensions != 1) return false;
  int32_t bound = boundOf(a, 0);
  if (!inBound(index, bound)) return false;
  writeSlot(a->topLevel, index, value, std::min<int64_t>(int64_t(bound) + 1, int64_t(index) + 16));
  return true;
}

bool startAccess(RuntimeArray* a, int32_t index, bool write) {
  if (!a || a->dimensions < 2 || !inBound(index, boundOf(a, 0))) return false;
  a->accesses.AppendItem(ArrayAccess{1, innerArray(a->topLevel, index, write)});
  return true;
}

bool addAccessIndex(RuntimeArray* a, int32_t index, bool write) {
  ArrayAccess access;
  if (!a || !popAccess(a, &access)) return false;
  int32_t level = access.workingLevel;
  if (level >= a->dimensions - 1 || !inBound(index, boundOf(a, level))) return false;
  if (access.current) access.current = innerArray(*access.current, index, write);
  ++access.workingLevel;
  a->accesses.AppendItem(access);
  return true;
}

template <class T>
bool readAccess(RuntimeArray* a, int32_t index, T* value) {
  *value = T{};
  ArrayAccess access;
  if (!finishAccess(a, index, &access)) return false;
  if (access.current) *value = readSlot<T>(*access.current, index);
  return true;
}

template <class T>
bool writeAccess(RuntimeArray* a, int32_t index, T value) {
  ArrayAccess access;
  if (!finishAccess(a, index, &access)) return false;
  if (access.current) writeSlot(*access.current, index, value, int64_t(index) + 1);
  return true;
}

#define VELT_ARRAY_ELEMENT(T)                                          \
  template bool readDirect<T>(RuntimeArray*, int32_t, T*);             \
  template bool writeDirect<T>(RuntimeArray*, int32_t, T);             \
  template bool readAccess<T>(RuntimeArray*, int32_t, T*);             \
  template bool writeAccess<T>(RuntimeArray*, int32_t, T);
VELT_ARRAY_ELEMENT(int32_t)
VELT_ARRAY_ELEMENT(float)
VELT_ARRAY_ELEMENT(double)
VELT_ARRAY_ELEMENT(stringStorage*)
VELT_ARRAY_ELEMENT(ObjectBase*)
#undef VELT_ARRAY_ELEMENT

static_assert(offsetof(RuntimeArray, usageCount) == velt::kArrayHoldersOffset, "compiled code counts holders there");

void releaseArrayHolder(RuntimeArray* a, int32_t family) {
  if (!a || std::atomic_ref<int32_t>(a->usageCount).fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  if (family == 1) dispose<stringStorage*>(a);
  else if (family == 2) dispose<ObjectBase*>(a);
  else dispose<int32_t>(a);
}

} // namespace velt

extern "C" {

RuntimeArray* VELT_CDECL RuntimeCreateArray() {
  return new (velt::doOSalloclen(sizeof(RuntimeArray))) RuntimeArray{1, velt::Array(), 0, 0, velt::Array(),
                                                                      velt::Array(sizeof(ArrayAccess))};
}

int32_t VELT_CDECL RuntimeArrayCreateAddIndex(RuntimeArray* a, int32_t lo, int32_t hi) {
  if (!a) return 0;
  int32_t bound = int32_t(uint32_t(hi) - uint32_t(lo));
  if (a->dimensions == 0) a->firstBound = bound;
  else a->bounds.AppendItem(bound);
  return a->dimensions++;
}

int32_t VELT_CDECL RuntimeUBound(RuntimeArray* a) { return a && a->dimensions > 0 ? a->firstBound : -1; }

void VELT_CDECL RuntimeRedimIntArrayLevel(RuntimeArray* a, int32_t level, int32_t bound) {
  velt::redim<int32_t>(a, level, bound);
}
void VELT_CDECL RuntimeRedimStringArrayLevel(RuntimeArray* a, int32_t level, int32_t bound) {
  velt::redim<stringStorage*>(a, level, bound);
}
void VELT_CDECL RuntimeRedimObjectArrayLevel(RuntimeArray* a, int32_t level, int32_t bound) {
  velt::redim<ObjectBase*>(a, level, bound);
}

void VELT_CDECL RuntimeDisposeIntArray(RuntimeArray* a) { velt::dispose<int32_t>(a); }
void VELT_CDECL RuntimeDisposeStringArray(RuntimeArray* a) { velt::dispose<stringStorage*>(a); }
void VELT_CDECL RuntimeDisposeObjectArray(RuntimeArray* a) { velt::dispose<ObjectBase*>(a); }

} // extern "C"
