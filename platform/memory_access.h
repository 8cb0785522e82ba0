/* memory_access.h: whether memory may be read or written, asked of the host's memory map instead
** of found out by touching it: a fault cannot be caught reliably on every host the runtime runs
** on. Only committed pages count; guard pages and pages without access do not. */
#pragma once
#include <cstddef>
#include <cstdint>

namespace velt {

/* How many bytes from address on, at most limit, may be read (or written) without a fault. */
size_t readableLength(uintptr_t address, size_t limit);
size_t writableLength(uintptr_t address, size_t limit);

/* Readable bytes from address to the end of the run of pages around it that share one allocation
** and one access; 0 when address cannot be read. Code and the tables that follow it lie in one. */
size_t readableBlockLength(uintptr_t address);

inline bool canRead(uintptr_t address, size_t count) { return readableLength(address, count) == count; }
inline bool canWrite(uintptr_t address, size_t count) { return writableLength(address, count) == count; }

} // namespace velt
