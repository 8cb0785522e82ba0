/* handles.cpp: the handle allocator. A handle is a small record from the small-block allocator
** whose first field is the block pointer; the block comes from the general heap and is replaced
** (copied) when its size changes. */
#include "library/handles.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "library/allocator.h"

namespace velt {

namespace {

/* block is first, so that a pointer to the record is a pointer to the block pointer. */
struct MasterRecord {
  char* block;
  int32_t size;
};

MasterRecord* recordOf(Handle h) { return reinterpret_cast<MasterRecord*>(h); }

} // namespace

Handle NewHandle(int32_t size) {
  auto* record = new (doOSalloclen(sizeof(MasterRecord))) MasterRecord{nullptr, 0};
  Handle h = &record->block;
  SetHandleSize(h, size);
  return h;
}

Handle NewHandleClear(int32_t size) {
  Handle h = NewHandle(size);
  if (*h) std::memset(*h, 0, size_t(GetHandleSize(h)));
  return h;
}

int32_t GetHandleSize(Handle h) { return h ? recordOf(h)->size : 0; }

void SetHandleSize(Handle h, int32_t size) {
  MasterRecord* record = recordOf(h);
  size = std::max(size, 0);
  if (size == record->size) return;
  char* block = size > 0 ? static_cast<char*>(OSalloc(size)) : nullptr;
  if (record->block && block) std::memcpy(block, record->block, size_t(std::min(size, record->size)));
  if (record->block) OSfree(record->block);
  record->block = block;
  record->size = size;
}

void DisposeHandle(Handle h) {
  if (!h) return;
  MasterRecord* record = recordOf(h);
  if (record->block) OSfree(record->block);
  record->~MasterRecord();
  doOSfreelen(record, sizeof(MasterRecord));
}

int32_t grownCapacity(int32_t have, int64_t need, int32_t maxCount) {
  if (need > maxCount) outOfMemory();
  int64_t step = std::max<int64_t>(int64_t(have) * 2, 16);
  return int32_t(std::clamp<int64_t>(step, need, maxCount));
}

} // namespace velt
