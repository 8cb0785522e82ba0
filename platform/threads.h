/* threads.h: system threads, semaphores and critical sections for the language's "Thread",
** "Semaphore" and "CriticalSection" classes. A critical section lives inside its language object,
** in a record of kCriticalSectionBytes; semaphores are system handles. */
#pragma once
#include <cstddef>
#include <cstdint>

namespace velt {

/* Runs routine(argument) on a new system thread with kThreadStackBytes of stack reserved (native
** builds: the C++ library's default); false when none could be started. *id receives the thread's
** system id before the routine starts. */
inline constexpr uint32_t kThreadStackBytes = 4 * 1024 * 1024;
bool hostStartThread(void (*routine)(void* argument), void* argument, uint32_t* id);
/* Ends the calling thread at once (one hostStartThread started): the frames on its stack are left
** as they are, their destructors do not run. */
[[noreturn]] void hostEndThread();

/* A semaphore with count 1 and maximum 1 (null when the system has none to give). Waiting takes
** the count, waiting without time limit while it is 0; releasing gives one back. */
void* hostNewSemaphore();
void hostWaitSemaphore(void* semaphore);
void hostReleaseSemaphore(void* semaphore);
void hostCloseSemaphore(void* semaphore);

/* Room a critical section takes inside an object (the size of the system's record on Windows). A
** thread that holds one may enter it again; it leaves as often as it entered. */
inline constexpr size_t kCriticalSectionBytes = 24;
void hostInitCriticalSection(void* record);
void hostEnterCriticalSection(void* record);
void hostLeaveCriticalSection(void* record);
void hostDeleteCriticalSection(void* record);

} // namespace velt
