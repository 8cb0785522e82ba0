/* memory.cpp: handles: "NewHandle", "DisposeHandle", "GetHandleSize". A handle points at the
** first field of its header, the data pointer; the size follows it. */
#include "media/engine/memory.h"

#include <cstdlib>
#include <cstring>

#include "media/engine/engine.h"

namespace velt::media::engine {

namespace {

struct HandleBlock {
  char* data;  // must stay first: the handle is its address
  int32_t size;
};

HandleBlock* blockOf(Handle h) { return reinterpret_cast<HandleBlock*>(h); }

} // namespace

Handle newHandleWith(const void* bytes, int32_t size) {
  if (size < 0) return nullptr;
  auto* block = static_cast<HandleBlock*>(std::malloc(sizeof(HandleBlock)));
  if (!block) return nullptr;
  block->size = size;
  block->data = static_cast<char*>(std::calloc(size_t(size) + 1, 1));  // +1: a zero-size block still has an address
  if (!block->data) {
    std::free(block);
    return nullptr;
  }
  if (bytes && size) std::memcpy(block->data, bytes, size_t(size));
  return &block->data;
}

int32_t handleSize(Handle h) { return h ? blockOf(h)->size : 0; }

Handle MEDIA_API NewHandle(int32_t size) { return newHandleWith(nullptr, size); }

void MEDIA_API DisposeHandle(Handle h) {
  if (!h) return;
  std::free(blockOf(h)->data);
  std::free(blockOf(h));
}

int32_t MEDIA_API GetHandleSize(Handle h) { return handleSize(h); }

} // namespace velt::media::engine
