/* array.h: Array, a vector of fixed-size elements (4 bytes, or wider: doubles, host pointers) in
** one handle block; lCount in use, lAllocCount in the block (the slots beyond lCount hold nothing
** of meaning). An index outside 0 ... lCount - 1 is a programming error: reads give zero, writes
** do nothing, no byte outside the block is touched. */
#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "library/handles.h"

namespace velt {

class Array {
public:
  Array() = default;
  explicit Array(int32_t elementSize) : lElementSize(elementSize) {}
  ~Array();
  Array(const Array&) = delete;
  Array& operator=(const Array&) = delete;

  int32_t GetCount() const { return lCount; }
  int32_t GetAllocCount() const { return lAllocCount; }
  int32_t GetElementSize() const { return lElementSize; }

  /* Widens the elements to size bytes (a smaller size does nothing); each element keeps its bytes
  ** at the start of its wider slot, the rest zero. SetDoubleMode widens to 8. */
  void SetElementSize(int32_t size) {
    if (size > lElementSize) Widen(size);
  }
  void SetDoubleMode() { SetElementSize(8); }

  /* Exactly n elements (n < 0: none): lCount = lAllocCount = n, new elements zero. */
  void SetCount(int32_t n);
  /* lCount becomes n when n is larger, new elements zero; the block grows by grownCapacity, so
  ** extending one element at a time is amortised constant time. */
  void ExtendCount(int64_t n) {
    if (n <= lCount) return;
    if (n > lAllocCount) SetAllocCount(grownCapacity(lAllocCount, n, maxCount()));
    std::memset(slot(lCount), 0, size_t(n - lCount) * size_t(lElementSize));
    lCount = int32_t(n);
  }
  /* For i >= lCount: lCount becomes i + 1, the elements before i zero, and slot i (exactly a T) is
  ** handed out unwritten, for the caller to fill at once. */
  /* ClaimSlot for the usual case, i = lCount within the block and elements exactly a T, with no
  ** call; null (and nothing changed) in any other case. */
  template <class T>
  T* ClaimNextSlot(int32_t i) {
    if (size_t(lElementSize) != sizeof(T) || i != lCount || i >= lAllocCount) return nullptr;
    lCount = i + 1;
    return reinterpret_cast<T*>(slot(i));
  }
  template <class T>
  T* ClaimSlot(int32_t i) {
    if (i >= lAllocCount || i > lCount) PrepareSlot(i);
    lCount = i + 1;
    return reinterpret_cast<T*>(slot(i));
  }

  /* One element as T (sizeof(T) <= lElementSize), read from or written to the start of its slot. */
  template <class T>
  T GetElement(int32_t i) const {
    static_assert(std::is_trivially_copyable_v<T>);
    T v{};
    if (inUse(i) && sizeof(T) <= size_t(lElementSize)) std::memcpy(&v, slot(i), sizeof v);
    return v;
  }
  template <class T>
  void SetElement(int32_t i, T v) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (inUse(i) && sizeof(T) <= size_t(lElementSize)) std::memcpy(slot(i), &v, sizeof v);
  }
  /* The elements as a T array when each is exactly a T and there are any; otherwise null. Valid
  ** until the count or the element size changes. */
  template <class T>
  T* Elements() {
    return lCount > 0 && size_t(lElementSize) == sizeof(T) ? reinterpret_cast<T*>(*hData) : nullptr;
  }
  /* 0 <= i <= lCount: later elements move up by one and v goes to i. */
  template <class T>
  void InsertItem(int32_t i, T v) {
    if (i < 0 || i > lCount) return;
    OpenGap(i);
    SetElement(i, v);
  }
  template <class T>
  void AppendItem(T v) { InsertItem(lCount, v); }
  /* Later elements move down by one; the block keeps its size. */
  void RemoveElement(int32_t i);

private:
  bool inUse(int32_t i) const { return i >= 0 && i < lCount; }
  char* slot(int32_t i) const { return *hData + intptr_t(i) * lElementSize; }
  /* The largest count whose bytes a 32-bit size can hold. */
  int32_t maxCount() const { return INT32_MAX / lElementSize; }
  void SetAllocCount(int32_t n);
  /* ClaimSlot's rare work, kept out of line: the block grown to hold i, the slots before it zero. */
  void PrepareSlot(int32_t i);
  void Widen(int32_t size);
  void OpenGap(int32_t i);

  Handle hData = nullptr;  // null while no block was ever needed
  int32_t lCount = 0;
  int32_t lAllocCount = 0;
  int32_t lElementSize = 4;
};

/* Arrays made and freed one at a time on the small-block allocator. */
Array* newArray(int32_t elementSize);
void deleteArray(Array* a);

} // namespace velt
