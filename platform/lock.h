/* lock.h: the one lock of the runtime, guarding the small-block allocator and the general heap.
** It is held only for a free-list, chunk or heap operation, never while an error is reported.
** Start-up creates it; an allocation made earlier creates it on the spot. */
#pragma once

namespace velt {

/* Creates the lock; later calls do nothing. */
void initializeMemoryCriticalSection();
void enterMemoryCriticalSection();
void leaveMemoryCriticalSection();

} // namespace velt
