/* memory.h: the engine's handles (a block of bytes reached through its master pointer, the first
** field of a header that also keeps the size) and its guard against allocation failure: no C++
** exception leaves an engine procedure. */
#pragma once
#include <cstdint>
#include <new>

#include "media/engine/engine_api.h"

namespace velt::media::engine {

/* A new handle holding a copy of size bytes (null bytes: left zero); null when memory is short. */
Handle newHandleWith(const void* bytes, int32_t size);
/* The handle's bytes and size; 0 for null. */
inline char* handleData(Handle h) { return h ? *h : nullptr; }
int32_t handleSize(Handle h);

/* Runs body; an allocation failure inside it gives `failure` instead. */
template <class Result, class Body>
Result guarded(Result failure, Body body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return failure;
  }
}

} // namespace velt::media::engine
