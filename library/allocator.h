/* allocator.h: the small-block allocator behind string storage and most small runtime records.
** Sizes count in 4-byte words: 1 to 63 words come from per-class free lists carved from 8,192-byte
** chunks, larger requests from the general heap. Small blocks and chunks never go back to the system. */
#pragma once
#include <cstddef>
#include <cstdint>

namespace velt {

/* n bytes behind an 8-byte header {0xDEADBEEF, n}; n < 0 gives null. */
void* OSalloclen(int32_t n);
/* Frees a block of OSalloclen; n is the size it was made with. A header that does not hold
** {0xDEADBEEF, n} fails an internal check and the block is left alone, never reused. */
void OSfreelen(void* p, int32_t n);

/* n bytes without a header; n <= 0 gives null. Freed by doOSfreelen with the same n. */
void* doOSalloclen(int32_t n);
void doOSfreelen(void* p, int32_t n);

/* The general heap, taken under the allocator lock; n <= 0 gives null. */
void* OSalloc(int32_t n);
void OSfree(void* p);

/* No allocation of a positive size fails: when memory runs out, outOfMemory reports this text
** and ends the process with exit code 0. */
inline constexpr char kOutOfMemoryText[] = "This application has run out of memory and must quit now.";
[[noreturn]] void outOfMemory();

/* The blocks handed out by doOSalloclen (so also OSalloclen) and not yet freed. */
struct AllocatorUsage {
  int64_t bytes;   // their requested sizes, the headers of OSalloclen included
  int32_t blocks;
};
AllocatorUsage allocatorUsage();

/* Where chunks and large blocks come from: std::malloc unless replaced. A replacement returns
** memory that std::free accepts, or null when there is none. */
using SystemAllocate = void* (*)(size_t bytes);
extern SystemAllocate gSystemAllocate;

} // namespace velt
