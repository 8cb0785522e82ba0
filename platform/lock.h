/* lock.h: the one lock of the runtime, guarding the small-block allocator, the general heap and the
** list of live instances. It is held only for a free-list, chunk, heap or list operation, never
** while an error is reported or compiled code runs.
** Start-up creates it; an allocation made earlier creates it on the spot. Beside it, one pointer
** per thread, where the allocator keeps the blocks a thread hands out again without the lock. */
#pragma once

namespace velt {

/* Creates the lock; later calls do nothing. */
void initializeMemoryCriticalSection();
void enterMemoryCriticalSection();
void leaveMemoryCriticalSection();

/* The calling thread's allocator pointer, null until the thread sets it. When a thread that set
** one ends, release(pointer) runs on that thread (not for the thread that ends the process).
** Setting fails (false) when the system has no slot to give. */
void* threadAllocatorData();
bool setThreadAllocatorData(void* data, void (*release)(void*));

} // namespace velt
