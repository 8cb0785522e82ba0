/* threads.cpp: the "Thread", "Semaphore" and "CriticalSection" classes. A thread runs its "Run"
** event on a system thread of its own, holding a reference to its object until the handler
** returns or an exception nobody handles ends the thread; a second Run while the first still runs
** is ignored. Nothing of the program is locked for threads: it synchronises with its semaphores
** and critical sections. */
#include <atomic>

#include "objects/classes/class_library.h"
#include "objects/exceptions/exceptions.h"
#include "objects/globals/globals.h"
#include "objects/handler_call.h"

namespace {

ObjectHook* gRunEvent;  // "Thread"'s own event "Run"

/* The thread object whose Run handler the calling thread runs; null on every other thread. */
thread_local ThreadObject* tRunningThread;

std::atomic_ref<uint8_t> running(ThreadObject* thread) { return std::atomic_ref<uint8_t>(thread->mRunning); }

/* The end of a Run: the object may run again, and gives up the reference its thread held. */
void finishRun(ThreadObject* thread) {
  running(thread).store(0);
  RuntimeUnlockObject(thread);
}

/* An exception nobody handled reached the top of this thread: its message is shown, the thread
** ends here, its Run handler's frames abandoned (the unwinder released what they held). */
[[noreturn]] void endOnUnhandled(ObjectBase* exception) {
  ThreadObject* thread = tRunningThread;
  tRunningThread = nullptr;
  RuntimeUnlockObject(exception);
  finishRun(thread);
  velt::hostEndThread();
}

void runThread(void* argument) {
  ThreadObject* thread = static_cast<ThreadObject*>(argument);
  tRunningThread = thread;
  velt::setUnhandledThreadEnd(endOnUnhandled);
  velt::raiseEvent(thread, gRunEvent);
  tRunningThread = nullptr;
  finishRun(thread);
}

void VELT_CDECL SemaphoreConstructor(ObjectBase* instance, ObjectDefinition*) {
  static_cast<SemaphoreObject*>(instance)->semaphore = velt::hostNewSemaphore();
}
void VELT_CDECL SemaphoreDestructor(ObjectBase* instance, ObjectDefinition*) {
  if (void* s = static_cast<SemaphoreObject*>(instance)->semaphore) velt::hostCloseSemaphore(s);
}
void VELT_CDECL CriticalSectionConstructor(ObjectBase* instance, ObjectDefinition*) {
  velt::hostInitCriticalSection(static_cast<CriticalSectionObject*>(instance)->record);
}
void VELT_CDECL CriticalSectionDestructor(ObjectBase* instance, ObjectDefinition*) {
  velt::hostDeleteCriticalSection(static_cast<CriticalSectionObject*>(instance)->record);
}

} // namespace

void defineThreadClasses() {
  gRunEvent = findEvent(&threadClass, "Run");
  semaphoreClass.constructor = SemaphoreConstructor;
  semaphoreClass.destructor = SemaphoreDestructor;
  criticalSectionClass.constructor = CriticalSectionConstructor;
  criticalSectionClass.destructor = CriticalSectionDestructor;
}

extern "C" {

void VELT_CDECL threadRun(ThreadObject* thread) {
  uint8_t idle = 0;
  if (!running(thread).compare_exchange_strong(idle, 1)) return;
  RuntimeLockObject(thread);
  if (!velt::hostStartThread(runThread, thread, &thread->id)) finishRun(thread);
}

int32_t VELT_CDECL threadID(ThreadObject* thread) { return int32_t(thread->id); }

void VELT_CDECL semaphore_signal(SemaphoreObject* s) {
  if (s->semaphore) velt::hostWaitSemaphore(s->semaphore);
}
void VELT_CDECL semaphore_release(SemaphoreObject* s) {
  if (s->semaphore) velt::hostReleaseSemaphore(s->semaphore);
}

void VELT_CDECL criticalsection_enter(CriticalSectionObject* c) { velt::hostEnterCriticalSection(c->record); }
void VELT_CDECL criticalsection_leave(CriticalSectionObject* c) { velt::hostLeaveCriticalSection(c->record); }

} // extern "C"
