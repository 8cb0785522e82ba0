/* threads_win32.cpp: threads.h on Windows: CreateThread (started once its id is stored, with its
** stack reserved, not committed), semaphores and CRITICAL_SECTION records in place. */
#include "platform/threads.h"

#include <windows.h>

namespace velt {

// Each call of threads.h maps onto one Win32 call, except that starting a thread passes its
// routine and argument to threadMain in a heap-allocated Start. Critical sections are built
// directly in the caller's record, so this assertion stops the build wherever the system's size
// differs from the shared constant, and a record must stay at one address from init to delete.
static_assert(sizeof(CRITICAL_SECTION) == kCriticalSectionBytes, "the critical section record fits its object");

namespace {
struct Start {
  void (*routine)(void*);
  void* argument;
};

DWORD WINAPI threadMain(void* start) {
  // Copied and freed before the routine runs, because a routine that leaves through hostEndThread
  // never returns here.
  Start s = *static_cast<Start*>(start);
  delete static_cast<Start*>(start);
  s.routine(s.argument);
  return 0;
}
} // namespace

bool hostStartThread(void (*routine)(void*), void* argument, uint32_t* id) {
  Start* start = new Start{routine, argument};
  DWORD threadId = 0;
  HANDLE thread = CreateThread(nullptr, kThreadStackBytes, threadMain, start,
                               CREATE_SUSPENDED | STACK_SIZE_PARAM_IS_A_RESERVATION, &threadId);
  if (!thread) {
    // Without a thread, threadMain never takes over start, so it is freed here; *id stays
    // unwritten.
    delete start;
    return false;
  }
  *id = threadId;
  ResumeThread(thread);
  // Gives up only this handle; the thread runs on.
  CloseHandle(thread);
  return true;
}

void hostEndThread() { ExitThread(0); }

void* hostNewSemaphore() { return CreateSemaphoreA(nullptr, 1, 1, nullptr); }
void hostWaitSemaphore(void* semaphore) { WaitForSingleObject(semaphore, INFINITE); }
// At count 1 the system refuses the release and the count stays 1.
void hostReleaseSemaphore(void* semaphore) { ReleaseSemaphore(semaphore, 1, nullptr); }
void hostCloseSemaphore(void* semaphore) { CloseHandle(semaphore); }

void hostInitCriticalSection(void* record) { InitializeCriticalSection(static_cast<CRITICAL_SECTION*>(record)); }
void hostEnterCriticalSection(void* record) { EnterCriticalSection(static_cast<CRITICAL_SECTION*>(record)); }
void hostLeaveCriticalSection(void* record) { LeaveCriticalSection(static_cast<CRITICAL_SECTION*>(record)); }
void hostDeleteCriticalSection(void* record) { DeleteCriticalSection(static_cast<CRITICAL_SECTION*>(record)); }

} // namespace velt
