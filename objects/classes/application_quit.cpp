/* application_quit.cpp: the Quit statement. The application may refuse while a quit is being
** tested; otherwise its "Close" event runs and the end exception unwinds the compiled code, ending
** the process silently unless the application catches it. Runtime windows join the test when
** they exist. */
#include "objects/exceptions/exceptions.h"

namespace {

bool bQuitting;

} // namespace

bool TestApplicationQuit() {
  if (bQuitting) return false;
  bQuitting = true;
  if (gApplicationObject)
    if (CodeAddress close = FindObjectCode(gApplicationObject, ApplicationHooks[kAppClose].hook))
      reinterpret_cast<void(VELT_CDECL*)(ObjectBase*)>(close)(gApplicationObject);
  bQuitting = false;
  return true;
}

extern "C" bool VELT_CDECL ApplicationQuit() {
  if (!TestApplicationQuit()) return false;
  velt::raiseNewException(&endExceptionClass);
}
