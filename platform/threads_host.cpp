/* threads_host.cpp: threads.h for native builds, on the C++ library's threads: a semaphore is a
** count under a mutex, and a critical section's record holds a pointer to a recursive mutex. */
#include "platform/threads.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace velt {

namespace {
struct Semaphore {
  std::mutex lock;
  std::condition_variable changed;
  int count = 1;
};

std::recursive_mutex* mutexIn(void* record) {
  std::recursive_mutex* m;
  std::memcpy(&m, record, sizeof m);
  return m;
}
} // namespace

static_assert(sizeof(std::recursive_mutex*) <= kCriticalSectionBytes);

bool hostStartThread(void (*routine)(void*), void* argument, uint32_t* id) {
  static std::atomic<uint32_t> lastId{0};
  *id = ++lastId;
  std::thread(routine, argument).detach();
  return true;
}

void hostEndThread() { pthread_exit(nullptr); }

void* hostNewSemaphore() { return new Semaphore; }

void hostWaitSemaphore(void* semaphore) {
  Semaphore* s = static_cast<Semaphore*>(semaphore);
  std::unique_lock<std::mutex> hold(s->lock);
  s->changed.wait(hold, [s] { return s->count > 0; });
  --s->count;
}

void hostReleaseSemaphore(void* semaphore) {
  Semaphore* s = static_cast<Semaphore*>(semaphore);
  {
    std::lock_guard<std::mutex> hold(s->lock);
    if (s->count >= 1) return;  // the maximum count is 1
    ++s->count;
  }
  s->changed.notify_one();
}

void hostCloseSemaphore(void* semaphore) { delete static_cast<Semaphore*>(semaphore); }

void hostInitCriticalSection(void* record) {
  std::recursive_mutex* m = new std::recursive_mutex;
  std::memcpy(record, &m, sizeof m);
}
void hostEnterCriticalSection(void* record) { mutexIn(record)->lock(); }
void hostLeaveCriticalSection(void* record) { mutexIn(record)->unlock(); }
void hostDeleteCriticalSection(void* record) { delete mutexIn(record); }

} // namespace velt
