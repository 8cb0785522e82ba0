/* lock_host.cpp: the allocator lock in native builds (see lock.h), and the per-thread pointer.
** It is a std::mutex, which needs no run-time creation, so initializing it has nothing to do.
** Used by the host tools, tests, benchmarks and fuzzers; never by velt.exe. */
#include "platform/lock.h"

#include <mutex>

namespace velt {

namespace {
std::mutex gMemoryMutex;

/* The thread's pointer, released when the thread ends; a thread that has ended (destructors of
** static objects run after the main thread's) gets no new one. */
struct ThreadData {
  void* data = nullptr;
  void (*release)(void*) = nullptr;
  bool ended = false;
  ThreadData() = default;
  ThreadData(const ThreadData&) = delete;
  ThreadData& operator=(const ThreadData&) = delete;
  ~ThreadData() {
    ended = true;
    if (void* d = data) data = nullptr, release(d);
  }
};
thread_local ThreadData tThreadData;

} // namespace

void initializeMemoryCriticalSection() {}
void enterMemoryCriticalSection() { gMemoryMutex.lock(); }
void leaveMemoryCriticalSection() { gMemoryMutex.unlock(); }

void* threadAllocatorData() { return tThreadData.data; }
bool setThreadAllocatorData(void* data, void (*release)(void*)) {
  if (tThreadData.ended) return false;
  tThreadData.data = data;
  tThreadData.release = release;
  return true;
}

} // namespace velt
