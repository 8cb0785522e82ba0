/* fast_bool_array.cpp: the compact Boolean array (see fast_bool_array.h). Invariant: the block
** holds at least 4 + N bytes and every byte after the N elements is zero, so growing within the
** block needs no fill. */
#include "library/fast_bool_array.h"

#include <algorithm>
#include <cstring>

#include "library/allocator.h"

namespace velt {

namespace {

constexpr int32_t kCountBytes = 4;
// Leaves room for the count, so that kCountBytes + capacity in setCapacity still fits a signed
// 32-bit size.
constexpr int32_t kMaxCount = INT32_MAX - kCountBytes;

int32_t countOf(Handle a) {
  int32_t n;
  std::memcpy(&n, *a, sizeof n);
  return n;
}
void setCount(Handle a, int32_t n) { std::memcpy(*a, &n, sizeof n); }
uint8_t* elements(Handle a) { return reinterpret_cast<uint8_t*>(*a + kCountBytes); }
int32_t capacityOf(Handle a) { return GetHandleSize(a) - kCountBytes; }

/* Gives the block exactly capacity element bytes, zeroing those past the old block. */
void setCapacity(Handle a, int32_t capacity) {
  int32_t old = capacityOf(a);
  SetHandleSize(a, kCountBytes + capacity);
  // The address is taken after SetHandleSize, which may have moved the block.
  if (capacity > old) std::memset(elements(a) + old, 0, size_t(capacity - old));
}

/* Room for one more element. */
void makeRoom(Handle a) {
  int32_t n = countOf(a);
  // An empty array grows to 16 element bytes, a full one of 16 to 32.
  if (n == capacityOf(a)) setCapacity(a, grownCapacity(n, int64_t(n) + 1, kMaxCount));
}

// Only the low byte counts: 256 is stored as 0, 257 as 1.
uint8_t asElement(int32_t value) { return uint8_t(value) != 0; }

} // namespace

bool readFastBool(Handle a, int32_t position, bool* value) {
  *value = false;
  if (!a || position < 0 || position >= countOf(a)) return false;
  *value = elements(a)[position] != 0;
  return true;
}

bool writeFastBool(Handle a, int32_t position, int32_t value) {
  if (!a || position < 0 || position >= countOf(a)) return false;
  elements(a)[position] = asElement(value);
  return true;
}

bool insertFastBool(Handle a, int32_t position, int32_t value) {
  if (!a || position < 0 || position > countOf(a)) return false;
  // Must come before elements(a) is taken, since growing replaces the block and would leave e
  // dangling.
  makeRoom(a);
  int32_t n = countOf(a);
  uint8_t* e = elements(a);
  std::memmove(e + position + 1, e + position, size_t(n - position));
  e[position] = asElement(value);
  setCount(a, n + 1);
  return true;
}

bool removeFastBool(Handle a, int32_t position) {
  if (!a || position < 0 || position >= countOf(a)) return false;
  int32_t n = countOf(a);
  uint8_t* e = elements(a);
  std::memmove(e + position, e + position + 1, size_t(n - 1 - position));
  // The move leaves a stale copy of the last element here; clearing it keeps the spare bytes zero.
  e[n - 1] = 0;
  setCount(a, n - 1);
  return true;
}

} // namespace velt

extern "C" {

velt::Handle RuntimeCreateFastBooleanArray(int32_t bound) {
  // The cleared count makes this a valid empty array, with capacity 0, before the redim measures
  // it.
  velt::Handle a = velt::NewHandleClear(velt::kCountBytes);
  RuntimeRedimFastBoolArray(a, bound);
  return a;
}

void RuntimeDisposeFastBooleanArray(velt::Handle a) { velt::DisposeHandle(a); }

int32_t RuntimeFastArrayUBound(velt::Handle a) { return a ? velt::countOf(a) - 1 : -1; }

void RuntimeRedimFastBoolArray(velt::Handle a, int32_t bound) {
  if (!a) return;
  // Adding in 64 bits keeps a bound of INT32_MAX from overflowing; it clamps to INT32_MAX, which
  // the next check rejects.
  int32_t n = int32_t(std::clamp<int64_t>(int64_t(bound) + 1, 0, INT32_MAX));
  if (n > velt::kMaxCount) velt::outOfMemory();
  // Drops spare capacity too: with 3 elements in 16 bytes, a bound of 9 trims the block to 10, and
  // elements 3 to 9 are already zero.
  velt::setCapacity(a, n);
  velt::setCount(a, n);
}

void RuntimeFastBooleanArrayAppend(velt::Handle a, int32_t value) {
  // The count itself is a valid insert position, so nothing is moved.
  if (a) velt::insertFastBool(a, velt::countOf(a), value);
}

} // extern "C"
