/* lock_win32.cpp: the allocator lock on Windows (see lock.h), and the per-thread pointer.
** It is a critical section, made once and kept until the process ends; creating it on first use
** is safe because only the main thread runs before start-up ends. */
#include "platform/lock.h"

#include <windows.h>

namespace velt {

namespace {
CRITICAL_SECTION gMemoryCriticalSection;
bool gMemoryCriticalSectionReady = false;
} // namespace

void initializeMemoryCriticalSection() {
  if (gMemoryCriticalSectionReady) return;
  InitializeCriticalSection(&gMemoryCriticalSection);
  gMemoryCriticalSectionReady = true;
}

void enterMemoryCriticalSection() {
  initializeMemoryCriticalSection();
  EnterCriticalSection(&gMemoryCriticalSection);
}

void leaveMemoryCriticalSection() { LeaveCriticalSection(&gMemoryCriticalSection); }

namespace {
/* A fiber-local slot: unlike a plain thread-local one it calls back when its thread ends. */
DWORD gThreadSlot = FLS_OUT_OF_INDEXES;
void (*gRelease)(void*);
void WINAPI releaseThreadData(void* data) {
  if (data && gRelease) gRelease(data);
}
} // namespace

void* threadAllocatorData() { return gThreadSlot == FLS_OUT_OF_INDEXES ? nullptr : FlsGetValue(gThreadSlot); }

/* The slot is made by the first thread that sets a pointer, under the lock. */
bool setThreadAllocatorData(void* data, void (*release)(void*)) {
  static bool noSlot = false;  // the system gave none: no thread gets a pointer
  if (noSlot) return false;
  enterMemoryCriticalSection();
  if (gThreadSlot == FLS_OUT_OF_INDEXES) {
    gRelease = release;
    gThreadSlot = FlsAlloc(releaseThreadData);
    noSlot = gThreadSlot == FLS_OUT_OF_INDEXES;
  }
  leaveMemoryCriticalSection();
  return !noSlot && FlsSetValue(gThreadSlot, data);
}

} // namespace velt
