/* exceptions.cpp: the routines that raise language exceptions. Each hands the unwinder one
** reference: the one it created the exception with, or one it takes on an exception it was
** given. Each keeps a frame of its own, and the walk starts from it. */
#include "objects/exceptions/exceptions.h"

extern "C" {

void VELT_CDECL RuntimeRaiseException(ObjectBase* exception) {
  velt::unwindException(RuntimeLockObject(exception), uintptr_t(__builtin_frame_address(0)),
                        velt::RaisedBy::kCompiledCode);
}

void VELT_CDECL RuntimeNilObject() {
  velt::unwindException(CreateInstance(&nilObjectExceptionClass), uintptr_t(__builtin_frame_address(0)),
                        velt::RaisedBy::kCompiledCode);
}

void VELT_CDECL RuntimeReraiseException() {}

} // extern "C"

void win32raiseException(ObjectBase* exception) {
  velt::unwindException(RuntimeLockObject(exception), uintptr_t(__builtin_frame_address(0)),
                        velt::RaisedBy::kRuntime);
}

void RaiseOutOfBoundsException() { velt::raiseNewException(&outOfBoundsExceptionClass); }

void velt::raiseNewException(ObjectDefinition* cls) {
  unwindException(CreateInstance(cls), uintptr_t(__builtin_frame_address(0)), RaisedBy::kRuntime);
}
