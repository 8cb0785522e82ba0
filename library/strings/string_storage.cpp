/* string_storage.cpp: making, sharing, joining and releasing string storage (see string_storage.h).
** Records and buffers come from the small-block allocator; a buffer is freed with its allocLength.
** A new storage is one block, its buffer right behind the record; a storage extended in place has
** a separate buffer with room to grow. Every run-time result that would be empty is null, never a
** storage of length 0. */
#include "library/strings/string_storage.h"

#include <climits>
#include <cstring>

#include "library/allocator.h"
#include "library/failure_hooks.h"

void stringStorage::RemoveReference() {
  std::atomic_ref<int32_t> count(usageCount);
  int32_t before = count.load(std::memory_order_acquire);
  if (before == 1) {  // the caller holds the only reference: no other thread can change the count
    count.store(0, std::memory_order_relaxed);
  } else {
    do {
      if (before < 1) {
        velt::internalCheckFailed("stringStorage::RemoveReference: the count is already 0");
        return;
      }
    } while (!count.compare_exchange_weak(before, before - 1, std::memory_order_acq_rel,
                                          std::memory_order_relaxed));
    if (before > 1) return;
  }
  if (velt::bufferFollows(this)) {
    velt::OSfreelen(this, int32_t(sizeof(stringStorage)) + allocLength);
    return;
  }
  velt::OSfreelen(m_stringData, allocLength);
  velt::OSfreelen(this, sizeof(stringStorage));
}

namespace velt {

namespace {

/* Writes the length byte and the terminating zero for length bytes of text. */
void setLength(stringStorage* s, int32_t length) {
  s->actualLength = length;
  s->m_stringData[0] = uint8_t(length > 255 ? 255 : length);
  s->m_stringData[length + 1] = 0;
}

/* A buffer size that leaves room to grow: half as much again, so that appending a byte at a time
** copies each byte a bounded number of times. */
int32_t roomFor(int32_t length) {
  int64_t bytes = int64_t(length) + 2 + length / 2 + 14;
  return bytes > INT_MAX ? INT_MAX : int32_t(bytes);
}

/* A storage of length bytes whose separate buffer holds bufferBytes (at least length + 2). */
stringStorage* newSeparateStorage(int32_t length, int32_t bufferBytes) {
  auto* s = static_cast<stringStorage*>(OSalloclen(sizeof(stringStorage)));
  s->usageCount = 1;
  s->m_stringData = static_cast<uint8_t*>(OSalloclen(bufferBytes));
  s->allocLength = bufferBytes;
  setLength(s, length);
  return s;
}

/* A storage only its one holder can see, made at run time with a buffer of its own: its text may
** change in place. */
bool extendable(stringStorage* s) {
  return std::atomic_ref<int32_t>(s->usageCount).load(std::memory_order_acquire) == 1 && !bufferFollows(s) &&
         s->allocLength >= s->actualLength + 2;
}

} // namespace

stringStorage* newStringStorage(int32_t length) {
  if (length > INT_MAX - 2 - int32_t(sizeof(stringStorage))) outOfMemory();
  auto* s = static_cast<stringStorage*>(OSalloclen(int32_t(sizeof(stringStorage)) + length + 2));
  s->usageCount = 1;
  s->m_stringData = reinterpret_cast<uint8_t*>(s + 1);
  s->allocLength = length + 2;
  setLength(s, length);
  return s;
}

stringStorage* shareStorage(stringStorage* s) {
  if (!s || s->actualLength <= 0) return nullptr;
  s->AddReference();
  return s;
}

stringStorage* concatenate(stringStorage* a, stringStorage* b) {
  int32_t la = int32_t(stringLength(a)), lb = int32_t(stringLength(b));
  if (lb == 0) return shareStorage(a);
  if (la == 0) return shareStorage(b);
  if (la > INT_MAX - lb) outOfMemory();
  stringStorage* r = newStringStorage(la + lb);
  std::memcpy(r->m_stringData + 1, a->m_stringData + 1, size_t(la));
  std::memcpy(r->m_stringData + 1 + la, b->m_stringData + 1, size_t(lb));
  return r;
}

stringStorage* extendString(stringStorage* a, stringStorage* b) {
  int32_t la = int32_t(stringLength(a)), lb = int32_t(stringLength(b));
  if (lb == 0 && la > 0) return a;
  if (la == 0) {
    if (a) a->RemoveReference();
    return shareStorage(b);
  }
  if (la > INT_MAX - 2 - lb) outOfMemory();
  int32_t length = la + lb;
  const uint8_t* tail = b->m_stringData + 1;  // b may be a: read before a's buffer goes
  if (!extendable(a)) {
    stringStorage* r = newSeparateStorage(length, roomFor(length));
    std::memcpy(r->m_stringData + 1, a->m_stringData + 1, size_t(la));
    std::memcpy(r->m_stringData + 1 + la, tail, size_t(lb));
    a->RemoveReference();
    return r;
  }
  if (a->allocLength < length + 2) {
    int32_t bytes = roomFor(length);
    auto* buffer = static_cast<uint8_t*>(OSalloclen(bytes));
    std::memcpy(buffer + 1, a->m_stringData + 1, size_t(la));
    std::memcpy(buffer + 1 + la, tail, size_t(lb));
    OSfreelen(a->m_stringData, a->allocLength);
    a->m_stringData = buffer;
    a->allocLength = bytes;
  } else {  // a's own text ends where this begins; short pieces, the usual ones, are copied here
    uint8_t* to = a->m_stringData + 1 + la;
    if (lb <= 16) {
      for (int32_t i = 0; i < lb; ++i) to[i] = tail[i];
    } else {
      std::memcpy(to, tail, size_t(lb));
    }
  }
  setLength(a, length);
  return a;
}

} // namespace velt
