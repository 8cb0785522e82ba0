/* exceptions_host.cpp: raising on native host builds, where no compiled code runs to catch a
** language exception: a routine that raises there ends the process with a fatal message naming
** the exception. The target's unwinder is exceptions.cpp. */
#include "library/failure_hooks.h"
#include "objects/exceptions/exceptions.h"

void RaiseOutOfBoundsException() { velt::fatalError("OutOfBoundsException raised outside compiled code", 1); }

/* Nothing is caught on host builds, so a thread never meets an unhandled exception there. */
void velt::setUnhandledThreadEnd(UnhandledThreadEnd) {}
