/* notifiers.cpp: receiver lists (notifiers.h). A walk first takes a snapshot holding a reference
** to every receiver, so a receiver that removes itself or another one is never used after its
** release; the snapshot is given back also when a receiver's exception unwinds past the walk. */
#include "controls/notifiers.h"

#include <vector>

#include "objects/handler_call.h"
#include "objects/runtime_cleanup.h"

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

class Snapshot {
public:
  explicit Snapshot(const NotifierHandler& h) : mCleanup(drop, this) {
    for (const NotifierElement* e = h.list; e; e = e->next) mObjects.push_back(RuntimeLockObject(e->obj));
  }
  ~Snapshot() { drop(this); }
  const std::vector<ObjectBase*>& objects() const { return mObjects; }

private:
  static void drop(void* self) noexcept {
    auto* s = static_cast<Snapshot*>(self);
    for (ObjectBase* o : s->mObjects) RuntimeUnlockObject(o);
    std::vector<ObjectBase*>().swap(s->mObjects);
  }
  std::vector<ObjectBase*> mObjects;
  RuntimeCleanup mCleanup;
};

void notify(NotifierHandler& handler, const char* iface, const char* method) {
  ObjectDefinition* receiverInterface = getIntrinsicClass(iface);
  Snapshot snapshot(handler);
  for (ObjectBase* receiver : snapshot.objects())
    if (handler.Holds(receiver))
      if (CodeAddress code = interfaceMethodProc(receiver, receiverInterface, method)) callHandler(code, receiver);
}

} // namespace

void PerformAction(NotifierHandler& handler) { notify(handler, "actionNotificationReceiver", "PerformAction"); }
void DataChanged(NotifierHandler& handler) { notify(handler, "dataNotificationReceiver", "dataChanged"); }

} // namespace velt::controls
