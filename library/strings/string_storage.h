/* string_storage.h: the shared, reference-counted storage behind every string value.
** m_stringData holds a length byte (N, or 255 when N > 255), the N bytes and a zero; the length of
** the text is always actualLength, and allocLength the bytes obtained for m_stringData (more than
** N + 2 in a text being built by appending). A null pointer, and a storage of length 0, are the
** empty string. */

/* Threads: usageCount changes only through atomic operations (adding relaxed, releasing with
** acquire-release ordering), so references to one storage may be taken and dropped on any threads
** at once; string constants of the application, shared by every thread that uses them, rely on it.
** What stays the application's job (with its CriticalSection or Semaphore) is a variable, field or
** array slot that one thread assigns while another reads or assigns it: the pointer in it is
** replaced without a lock. Storage is never written while shared (copy-on-write decides on the
** count), and the allocator underneath has its own lock. Compiled code that changes a count
** itself instead of calling RuntimeLockString or RuntimeUnlockString must do so atomically too. */
#pragma once
#include <atomic>
#include <cstdint>

struct stringStorage {
  int32_t usageCount;
  uint8_t* m_stringData;
  int32_t allocLength;
  int32_t actualLength;

  void AddReference() { std::atomic_ref<int32_t>(usageCount).fetch_add(1, std::memory_order_relaxed); }
  /* Frees the buffer and the record when the count drops from 1 to 0. Releasing a count that is
  ** already 0 or less fails an internal check and changes nothing. */
  void RemoveReference();
  /* Whether another holder shares the storage, so that it must not be written. */
  bool IsShared() { return std::atomic_ref<int32_t>(usageCount).load(std::memory_order_acquire) > 1; }
};
static_assert(sizeof(void*) != 4 || sizeof(stringStorage) == 16, "compiled code relies on this layout");

namespace velt {

/* The text bytes of a storage (never null) and their count; the empty string for null. */
inline const char* stringText(const stringStorage* s) {
  return s && s->actualLength > 0 ? reinterpret_cast<const char*>(s->m_stringData + 1) : "";
}
inline uint32_t stringLength(const stringStorage* s) {
  return s && s->actualLength > 0 ? uint32_t(s->actualLength) : 0;
}

/* Whether the buffer lies right behind the record, in the record's own block. */
inline bool bufferFollows(const stringStorage* s) {
  return s->m_stringData == reinterpret_cast<const uint8_t*>(s + 1);
}

/* A new storage of length bytes (length >= 1) owned by the caller, record and buffer in one
** block: count 1, allocLength length + 2, the length byte and the terminating zero written, the
** text bytes left to fill. A length the 32-bit fields cannot hold runs out of memory. */
stringStorage* newStringStorage(int32_t length);

/* Hands the storage to one more owner: adds a reference and returns it, or null when it is the
** empty string (null or length 0), so that no empty result is ever a storage. */
stringStorage* shareStorage(stringStorage* s);

/* The text of a followed by that of b, owned by the caller: a itself when b is empty, b itself
** when a is empty (each with one more reference), null when both are, otherwise a new storage. */
stringStorage* concatenate(stringStorage* a, stringStorage* b);

/* The text of a followed by that of b, where the caller hands over its reference to a (null:
** none): a itself, extended in place, when nobody else holds it and it was made at run time with a
** buffer of its own; otherwise a new storage with room to grow, a's reference being released. So
** appending piece after piece to a text only the appender holds costs amortised constant time per
** byte, and nobody else ever sees a text change. */
stringStorage* extendString(stringStorage* a, stringStorage* b);

} // namespace velt
