/* exceptions.h: raising language exceptions into compiled code. A raise never returns to the
** runtime frames it leaves: their destructors do not run, so runtime code raises only with nothing
** owned on its stack, or registers what must be undone (objects/exceptions/runtime_cleanup.h). */

/* The walk follows frame pointers, so every runtime routine between a raise and the compiled code
** above it keeps a standard frame (the runtime is built with frame pointers) of less than 4,096
** bytes: a larger step between frames ends the walk as if no handler existed. */
#pragma once
#include <cstdint>

#include "objects/objects.h"

/* RuntimeRaiseException (objects.h): raises the exception, taking a reference of its own; a nil
** exception raises a new "NilObjectException" instead. Compiled code that raises with its own
** statement is examined first in its caller: its handlers do not apply, its listed strings and
** objects are still released. RuntimeNilObject raises a new "NilObjectException" the same way. */
extern "C" {
void VELT_CDECL RuntimeNilObject();
/* Has no effect on this platform. */
void VELT_CDECL RuntimeReraiseException();
}

/* The unwinder, for runtime code: raises the exception, taking a reference of its own. The walk
** starts with this routine's own frame, passes the runtime frames above it and examines the
** compiled routine that called into the runtime with its handlers. */
[[noreturn]] void win32raiseException(ObjectBase* exception);
/* Raises a new "OutOfBoundsException" (array routines with an index outside the bounds). */
[[noreturn]] void RaiseOutOfBoundsException();

namespace velt {

/* Raises a new instance of cls the way win32raiseException does; the instance's one reference
** goes to the unwinder, so nothing is left to release. */
[[noreturn]] void raiseNewException(ObjectDefinition* cls);

/* Whom the first frame of a walk returns into. */
enum class RaisedBy : uint8_t {
  kRuntime,       // a runtime routine: the walk starts with the runtime's own frames
  kCompiledCode,  // compiled code raising by itself: that routine's handlers do not apply
};

/* Delivers exception, whose one reference the caller hands over, to the first handler that
** accepts it above frame (the frame of the routine that calls this), or ends the process. Nil is
** replaced by a new "NilObjectException". */
[[noreturn]] void unwindException(ObjectBase* exception, uintptr_t frame, RaisedBy raisedBy);

/* How an exception nobody handles ends a thread that runs compiled code beside the main thread. The
** code that starts compiled code on such a thread sets it there (it is kept per thread). After the
** message, the unwinder asks the main thread to end the application and calls end with the
** exception's reference; end must not return. Without one (the main thread) the shutdown tasks run
** and the process ends. */
using UnhandledThreadEnd = void (*)(ObjectBase* exception);
void setUnhandledThreadEnd(UnhandledThreadEnd end);

} // namespace velt
