/* application.cpp: the application object's members and the system object: the application's
** document events, its mouse cursor, its (always empty) resource fork, the process's command line,
** the contextual-click flag, and Gestalt, which knows no selector on this platform. */
#include "library/numbers/numbers.h"
#include "objects/globals/globals.h"
#include "objects/handler_call.h"
#include "platform/system.h"

bool gCMMClick = false;
void (*gApplicationCursorChanged)();

extern "C" {

ObjectBase* VELT_CDECL getAppObject() { return RuntimeLockObject(gApplicationObject); }

ObjectBase* VELT_CDECL getSystemObject() { return CreateInstance(&systemClass); }

bool VELT_CDECL ApplicationNewDocument(ObjectBase* application) {
  return application && velt::raiseEvent(application, ApplicationHooks[kAppNewDocument].hook);
}

bool VELT_CDECL ApplicationOpenDocument(ObjectBase* application, ObjectBase* item) {
  return application && velt::raiseEvent(application, ApplicationHooks[kAppOpenDocument].hook, item);
}

/* The new cursor gains its reference before the old one is released; while set it is shown over
** every window (nil gives the windows their own cursors back). */
void VELT_CDECL appMouseCursorSetter(ObjectBase* application, int32_t, ObjectBase* cursor) {
  ApplicationObject* app = static_cast<ApplicationObject*>(application);
  ObjectBase* old = app->mCursor;
  app->mCursor = RuntimeLockObject(cursor);
  RuntimeUnlockObject(old);
  if (gApplicationCursorChanged) gApplicationCursorChanged();
}

ObjectBase* VELT_CDECL appResourceForkGetter(ObjectBase*, int32_t) { return CreateInstance(&resourceForkClass); }

stringStorage* VELT_CDECL win32getCommandLine() {
  return velt::withoutExceptions([] { return velt::ownedStorage(velt::hostCommandLine()); });
}

bool VELT_CDECL systemGestalt(ObjectBase*, stringStorage*, int32_t* result) {
  if (result) *result = 0;
  return false;
}

bool VELT_CDECL IsCMMClick() { return gCMMClick; }

} // extern "C"
