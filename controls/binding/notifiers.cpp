/* notifiers.cpp: receiver lists (notifiers.h). A walk first takes a snapshot holding a reference
** to every receiver, so a receiver that removes itself or another one is never used after its
** release; the snapshot is given back also when a receiver's exception unwinds past the walk. */
#include "controls/binding/notifiers.h"

#include "controls/callout.h"
#include "objects/handler_call.h"

namespace velt::controls {

void NotifierHandler::AddHandler(ObjectBase* receiver) {
  if (receiver) list = new NotifierElement{list, RuntimeLockObject(receiver)};
}

void NotifierHandler::RemoveHandler(ObjectBase* receiver) {
  for (NotifierElement** e = &list; *e; e = &(*e)->next)
    if ((*e)->obj == receiver) {
      NotifierElement* gone = *e;
      *e = gone->next;
      RuntimeUnlockObject(gone->obj);
      delete gone;
      return;
    }
}

void NotifierHandler::Clear() {
  while (NotifierElement* e = list) {
    list = e->next;
    RuntimeUnlockObject(e->obj);
    delete e;
  }
}

bool NotifierHandler::Holds(const ObjectBase* receiver) const {
  for (const NotifierElement* e = list; e; e = e->next)
    if (e->obj == receiver) return true;
  return false;
}

namespace {

void notify(NotifierHandler& handler, const char* iface, const char* method) {
  HeldObjects snapshot;
  for (const NotifierElement* e = handler.list; e; e = e->next) snapshot.hold(e->obj);
  for (ObjectBase* receiver : snapshot.objects())
    if (handler.Holds(receiver))
      if (CodeAddress code = interfaceMethod(receiver, iface, method)) callHandler(code, receiver);
}

} // namespace

CodeAddress interfaceMethod(const ObjectBase* object, const char* iface, const char* method) {
  return interfaceMethodProc(object, getIntrinsicClass(iface), method);
}

void PerformAction(NotifierHandler& handler) { notify(handler, "actionNotificationReceiver", "PerformAction"); }
void DataChanged(NotifierHandler& handler) { notify(handler, "dataNotificationReceiver", "dataChanged"); }
void SelectionChanging(NotifierHandler& handler) {
  notify(handler, "listSelectionNotificationReceiver", "selectionChanging");
}
void SelectionChanged(NotifierHandler& handler) {
  notify(handler, "listSelectionNotificationReceiver", "selectionChanged");
}

} // namespace velt::controls
