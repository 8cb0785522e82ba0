/* events.cpp: the events classes declare and the handlers classes implement: building built-in
** events from template tables, and finding the handler that applies to a class or an object.
** Names match without regard to case; a built-in event is identified by its ObjectHook record. */
#include "library/failure_hooks.h"
#include "objects/objects.h"

void FillHooks(ObjectDefinition* cls, ObjectHookTemplate* templates, int32_t count) {
  ObjectHook** tail = &cls->hooks;
  for (int32_t i = 0; i < count; ++i) {
    ObjectHookTemplate& t = templates[i];
    t.hook = new ObjectHook{nullptr, t.name, t.params, t.rvtype, 0, nullptr, nullptr, 0};
    *tail = t.hook;
    tail = &t.hook->next;
  }
}

/* Walks the chain from cls upward. In each class, its declared events come first: meeting event
** itself ends the walk with the handler found so far; meeting another event of the same name
** (a re-declaration) forgets that handler. Then each of the class's handlers of that name becomes
** the handler found so far. So the handler nearest to the declaring class wins, and a class that
** re-declares an event binds its subclasses' handlers to the new event. */
ObjectHookInstance* FindHookInstanceCode(ObjectDefinition* cls, const ObjectHook* event, bool* ownClass) {
  ObjectHookInstance* found = nullptr;
  bool foundInOwn = false;
  for (const ObjectDefinition* c = cls; c; c = c->super) {
    for (const ObjectHook* h = c->hooks; h; h = h->next) {
      if (h == event) {
        if (ownClass) *ownClass = found && foundInOwn;
        return found;
      }
      if (h->name == event->name) found = nullptr;
    }
    for (ObjectHookInstance* hi = c->hookInstances; hi; hi = hi->next)
      if (hi->name == event->name) {
        found = hi;
        foundInOwn = c == cls;
      }
  }
  if (ownClass) *ownClass = false;
  return nullptr;
}

ObjectHookInstance* FindObjectCodeInstance(const ObjectBase* object, const ObjectHook* event) {
  if (!event) {
    velt::internalCheckFailed("FindObjectCodeInstance: no event");
    return nullptr;
  }
  return object ? FindHookInstanceCode(object->classDef, event, nullptr) : nullptr;
}

CodeAddress FindObjectCode(const ObjectBase* object, const ObjectHook* event) {
  ObjectHookInstance* handler = FindObjectCodeInstance(object, event);
  return handler ? handler->toc : nullptr;
}

/* Events the application declares itself are identified by their id: the first handler with that
** id up the chain applies. */
extern "C" CodeAddress VELT_CDECL RuntimeFindHookCode(ObjectBase* object, int32_t hookId) {
  for (const ObjectDefinition* c = object ? object->classDef : nullptr; c; c = c->super)
    for (const ObjectHookInstance* hi = c->hookInstances; hi; hi = hi->next)
      if (hi->hookId == hookId) return hi->toc;
  return nullptr;
}
