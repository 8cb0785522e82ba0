/* handles.h: relocatable memory blocks reached through a handle (a pointer to the block's
** pointer), so that resizing moves the bytes without invalidating the handle, and the growth step
** that growing containers share. Out of memory ends the process, as in allocator.h. */
#pragma once
#include <cstdint>

namespace velt {

using Handle = char**;

/* A block of size bytes (size <= 0: an empty block whose pointer is null), owned by the caller. */
Handle NewHandle(int32_t size);
/* The same with every byte zero. */
Handle NewHandleClear(int32_t size);
/* The size the block was last given; 0 for a null handle. */
int32_t GetHandleSize(Handle h);
/* Gives the block exactly size bytes (size <= 0: none), keeping the bytes the two sizes share;
** added bytes are undefined. The handle stays valid; *h may change. */
void SetHandleSize(Handle h, int32_t size);
/* Frees the block and the handle; null does nothing. */
void DisposeHandle(Handle h);

/* The capacity, in elements, a container holding have elements gives itself to hold need
** (need > have): at least need, twice have and 16, so that growing one
** element at a time costs amortised constant time. Capped at maxCount; a need above it runs out
** of memory. */
int32_t grownCapacity(int32_t have, int64_t need, int32_t maxCount);

} // namespace velt
