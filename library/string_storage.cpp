/* string_storage.cpp: making, sharing, joining and releasing string storage (see string_storage.h).
** Records and buffers come from the small-block allocator; a buffer is freed with its allocLength.
** Every run-time result that would be empty is null, never a storage of length 0. */
#include "library/string_storage.h"

#include <climits>
#include <cstring>

#include "library/allocator.h"
#include "library/failure_hooks.h"

void stringStorage::RemoveReference() {
  std::atomic_ref<int32_t> count(usageCount);
  int32_t before = count.load(std::memory_order_relaxed);
  do {
    if (before < 1) {
      velt::internalCheckFailed("stringStorage::RemoveReference: the count is already 0");
      return;
    }
  } while (!count.compare_exchange_weak(before, before - 1, std::memory_order_acq_rel,
                                        std::memory_order_relaxed));
  if (before > 1) return;
  velt::OSfreelen(m_stringData, allocLength);
  velt::OSfreelen(this, sizeof(stringStorage));
}

namespace velt {

stringStorage* newStringStorage(int32_t length) {
  if (length > INT_MAX - 2) outOfMemory();
  auto* buffer = static_cast<uint8_t*>(OSalloclen(length + 2));
  buffer[0] = uint8_t(length > 255 ? 255 : length);
  buffer[length + 1] = 0;
  auto* s = static_cast<stringStorage*>(OSalloclen(sizeof(stringStorage)));
  s->usageCount = 1;
  s->m_stringData = buffer;
  s->allocLength = length + 2;
  s->actualLength = length;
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

} // namespace velt
