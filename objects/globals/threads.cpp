/* threads.cpp: the "Thread", "Semaphore" and "CriticalSection" classes. A thread runs its "Run"
** event on a system thread of its own, holding a reference to its object until the handler
** returns; a second Run while the first still runs is ignored. Nothing of the runtime is locked
** for threads: the program synchronises with its semaphores and critical sections. */
#include <atomic>

#include "objects/globals/globals.h"
#include "objects/handler_call.h"

ObjectHookTemplate ThreadHooks[1] = {{0, "Run", "", "", 0, nullptr}};

namespace {

std::atomic_ref<uint8_t> running(ThreadObject* thread) { return std::atomic_ref<uint8_t>(thread->mRunning); }

void runThread(void* argument) {
  ThreadObject* thread = static_cast<ThreadObject*>(argument);
  velt::raiseEvent(thread, ThreadHooks[0].hook);
  running(thread).store(0);
  RuntimeUnlockObject(thread);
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
  FillHooks(&threadClass, ThreadHooks, 1);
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
  if (!velt::hostStartThread(runThread, thread, &thread->id)) {
    running(thread).store(0);
    RuntimeUnlockObject(thread);
  }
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
