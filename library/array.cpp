/* array.cpp: the element vector (see array.h). Invariants: 0 <= lCount <= lAllocCount; the block
** holds exactly lAllocCount * lElementSize bytes. Slots beyond lCount are not kept zero: whatever
** makes them elements fills them (ExtendCount, SetCount, ClaimSlot's caller). */
#include "library/array.h"

#include <algorithm>
#include <new>

#include "library/allocator.h"

namespace velt {

Array::~Array() { DisposeHandle(hData); }

void Array::SetAllocCount(int32_t n) {
  if (n > maxCount()) outOfMemory();
  if (!hData) hData = NewHandle(0);
  SetHandleSize(hData, n * lElementSize);
  lAllocCount = n;
}

void Array::PrepareSlot(int32_t i) {
  if (i >= lAllocCount) SetAllocCount(grownCapacity(lAllocCount, int64_t(i) + 1, maxCount()));
  if (i > lCount) std::memset(slot(lCount), 0, size_t(i - lCount) * size_t(lElementSize));
}

void Array::Widen(int32_t size) {
  if (int64_t(lAllocCount) * size > INT32_MAX) outOfMemory();
  int32_t old = lElementSize;
  if (lAllocCount > 0) {
    SetHandleSize(hData, lAllocCount * size);
    char* block = *hData;
    for (int32_t i = lAllocCount - 1; i >= 0; --i) {  // from the end: slots only move up
      std::memmove(block + intptr_t(i) * size, block + intptr_t(i) * old, size_t(old));
      std::memset(block + intptr_t(i) * size + old, 0, size_t(size - old));
    }
  }
  lElementSize = size;
}

void Array::SetCount(int32_t n) {
  n = std::max(n, 0);
  if (n != lAllocCount) SetAllocCount(n);
  if (n > lCount) std::memset(slot(lCount), 0, size_t(n - lCount) * size_t(lElementSize));
  lCount = n;
}

void Array::OpenGap(int32_t i) {
  ExtendCount(int64_t(lCount) + 1);
  char* at = slot(i);
  std::memmove(at + lElementSize, at, size_t(lCount - 1 - i) * size_t(lElementSize));
  std::memset(at, 0, size_t(lElementSize));
}

void Array::RemoveElement(int32_t i) {
  if (!inUse(i)) return;
  char* at = slot(i);
  std::memmove(at, at + lElementSize, size_t(lCount - 1 - i) * size_t(lElementSize));
  --lCount;
}

Array* newArray(int32_t elementSize) { return new (doOSalloclen(sizeof(Array))) Array(elementSize); }

void deleteArray(Array* a) {
  if (!a) return;
  a->~Array();
  doOSfreelen(a, sizeof(Array));
}

} // namespace velt
