/* binders.cpp: the four binder classes a window's binding records make. Each is bound once, by
** bind(source, dest): an enabling binder enables the destination control while its Boolean source
** answers True; a string binder gives the destination its source's text and enables it while the
** source has data; an action binder makes the destination a receiver of the source's actions; a
** list binder binds the destination list to the source's rows. The enabling and string binders hold
** source and destination and reload whenever the source tells them "dataChanged". Every call goes
** through an interface the object implements and is skipped when it does not. */
#include "abi/classlib.h"
#include "controls/binding/binders.h"
#include "controls/callout.h"
#include "controls/binding/notifiers.h"
#include "controls/runtime_control.h"
#include "library/strings/string_routines.h"
#include "objects/handler_call.h"

extern "C" void VELT_CDECL controlEnabledSetter(ObjectBase* control, int32_t param, int32_t value);

namespace velt::controls {

namespace {

/* "enablingBinder" and "stringBinder"; the other two keep nothing. */
struct BinderObject : ObjectBase {
  ObjectBase* source;
  ObjectBase* target;
};
static_assert(sizeof(void*) != 4 || (sizeof(BinderObject) == classlib::find("enablingBinder")->size &&
                                     sizeof(BinderObject) == classlib::find("stringBinder")->size),
              "the layouts of the binders that hold their objects");

BinderObject* binder(ObjectBase* o) { return static_cast<BinderObject*>(o); }

void VELT_CDECL BinderDestructor(ObjectBase* o, ObjectDefinition*) {
  RuntimeUnlockObject(binder(o)->source);
  RuntimeUnlockObject(binder(o)->target);
}

bool isControl(const ObjectBase* o) { return o && classInChain(o->classDef, getIntrinsicClass("Control")); }

/* Calls a method of an interface that takes one object, when the object implements it. */
void callWithObject(ObjectBase* o, const char* iface, const char* method, ObjectBase* argument) {
  if (CodeAddress code = interfaceMethod(o, iface, method)) callHandler(code, o, argument);
}

/* Stops listening to the old source, holds the new pair and listens to the new source. */
void rebind(ObjectBase* self, ObjectBase* source, ObjectBase* dest) {
  BinderObject* b = binder(self);
  callWithObject(b->source, "dataNotifier", "removeDataNotificationReceiver", self);
  RuntimeLockObject(source);
  RuntimeLockObject(dest);
  RuntimeUnlockObject(b->source);
  RuntimeUnlockObject(b->target);
  b->source = source;
  b->target = dest;
  callWithObject(source, "dataNotifier", "addDataNotificationReceiver", self);
}

void setEnabled(ObjectBase* target, bool enabled) {
  if (isControl(target)) controlEnabledSetter(target, 0, enabled);
}

} // namespace

ControlKind enablingBinderKind{"enablingBinder", nullptr, BinderDestructor, nullptr, {}};
ControlKind actionBinderKind{"actionBinder", nullptr, nullptr, nullptr, {}};
ControlKind stringBinderKind{"stringBinder", nullptr, BinderDestructor, nullptr, {}};
ControlKind listBinderKind{"listBinder", nullptr, nullptr, nullptr, {}};

} // namespace velt::controls

using namespace velt::controls;
using velt::callBooleanHandler;
using velt::callHandler;

extern "C" {

/* The destination is enabled while the source is a Boolean provider answering True. */
void VELT_CDECL enablingBinderReload(ObjectBase* self) {
  HeldObject hold(self);
  ObjectBase* source = binder(self)->source;
  bool value = callBooleanHandler(interfaceMethod(source, "BooleanProvider", "getBoolean"), source);
  setEnabled(binder(self)->target, value);
}

void VELT_CDECL enablingBinderBind(ObjectBase* self, ObjectBase* source, ObjectBase* dest) {
  HeldObject hold(self);
  rebind(self, source, dest);
  enablingBinderReload(self);
}

/* The destination takes the source's text (nil without a string provider) and is enabled while
** the source has data (always, without a data-available provider). */
void VELT_CDECL stringBinderReload(ObjectBase* self) {
  HeldObject hold(self);
  ObjectBase* source = binder(self)->source;
  ObjectBase* target = binder(self)->target;
  CodeAddress getString = interfaceMethod(source, "StringProvider", "getString");
  auto* text = getString ? reinterpret_cast<stringStorage*>(callHandler(getString, source)) : nullptr;
  CodeAddress dataAvailable = interfaceMethod(source, "DataAvailableProvider", "dataAvailable");
  bool available = !dataAvailable || callBooleanHandler(dataAvailable, source);
  if (CodeAddress setString = interfaceMethod(target, "StringInterface", "setString"))
    callHandler(setString, target, text);
  RuntimeUnlockString(text);
  setEnabled(target, available);
}

void VELT_CDECL stringBinderBind(ObjectBase* self, ObjectBase* source, ObjectBase* dest) {
  HeldObject hold(self);
  rebind(self, source, dest);
  stringBinderReload(self);
}

void VELT_CDECL actionBinderBind(ObjectBase*, ObjectBase* source, ObjectBase* dest) {
  callWithObject(source, "actionSource", "addActionNotificationReceiver", dest);
}

void VELT_CDECL listBinderBind(ObjectBase*, ObjectBase* source, ObjectBase* dest) {
  callWithObject(dest, "ListInterface", "BindList", source);
}

} // extern "C"
