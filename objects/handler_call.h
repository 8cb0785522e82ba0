/* handler_call.h: calling the application's event and menu handlers. A handler takes the object
** that raises the event, then the event's parameters, with the cdecl convention; arguments are
** borrowed. A "Boolean" result is the low byte of EAX only: the rest of the register is garbage. */
#pragma once
#include <cstdint>

#include "objects/objects.h"

namespace velt {

/* Calls the handler at code; its result register as a whole (meaningless for most events). */
template <class... Args>
uint32_t callHandler(CodeAddress code, ObjectBase* object, Args... args) {
  using Handler = uint32_t(VELT_CDECL*)(ObjectBase*, Args...);
  return reinterpret_cast<Handler>(code)(object, args...);
}

/* Calls the handler at code for a "Boolean" result; a missing handler counts as false. */
template <class... Args>
bool callBooleanHandler(CodeAddress code, ObjectBase* object, Args... args) {
  return code && uint8_t(callHandler(code, object, args...)) != 0;
}

/* Raises event on object: calls its handler when it has one; false when it has none. */
template <class... Args>
bool raiseEvent(ObjectBase* object, const ObjectHook* event, Args... args) {
  CodeAddress code = FindObjectCode(object, event);
  if (code) callHandler(code, object, args...);
  return code != nullptr;
}

/* Raises an event whose result is "Boolean"; a missing handler counts as false. */
template <class... Args>
bool raiseBooleanEvent(ObjectBase* object, const ObjectHook* event, Args... args) {
  return callBooleanHandler(FindObjectCode(object, event), object, args...);
}

} // namespace velt
