/* lock_host.cpp: the allocator lock in native builds (see lock.h).
** It is a std::mutex, which needs no run-time creation, so initializing it has nothing to do.
** Used by the host tools, tests, benchmarks and fuzzers; never by velt.exe. */
#include "platform/lock.h"

#include <mutex>

namespace velt {

namespace {
std::mutex gMemoryMutex;
} // namespace

void initializeMemoryCriticalSection() {}
void enterMemoryCriticalSection() { gMemoryMutex.lock(); }
void leaveMemoryCriticalSection() { gMemoryMutex.unlock(); }

} // namespace velt
