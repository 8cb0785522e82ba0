/* casts.cpp: the checked cast of compiled code, the one object routine that raises: a non-null
** instance that fails the type test raises a new "IllegalCastException" into the compiled code
** that called. A class index outside the class table cannot be passed, so it fails the test too. */
#include "library/failure_hooks.h"
#include "objects/exceptions/exceptions.h"
#include "objects/objects.h"

extern "C" void VELT_CDECL RuntimeCheckCast(ObjectBase* instance, int32_t classIndex) {
  if (!instance || RuntimeObjectIsa(instance, classIndex)) return;
  if (classIndex < 0 || classIndex >= gClassCount)
    velt::internalCheckFailed("RuntimeCheckCast: class index outside the class table");
  velt::raiseNewException(&illegalCastExceptionClass);
}
