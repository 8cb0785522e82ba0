/* lock_win32.cpp: the allocator lock on Windows (see lock.h).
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

} // namespace velt
