/* notifiers.h: the receivers a control tells of its actions and data changes (data binding and
** the program's own receivers): language objects that implement "actionNotificationReceiver"
** ("PerformAction"), "dataNotificationReceiver" ("dataChanged") or
** "listSelectionNotificationReceiver" ("selectionChanging", "selectionChanged"). A list lives inside its
** control object (zeroed with it) and holds one reference to each receiver. */
#pragma once
#include "objects/objects.h"

namespace velt::controls {

struct NotifierElement {
  NotifierElement* next;
  ObjectBase* obj;
};

/* Receivers, the most recently added first. */
struct NotifierHandler {
  NotifierElement* list;

  /* Puts the receiver at the head (one reference added); nil is ignored. */
  void AddHandler(ObjectBase* receiver);
  /* Unlinks the first element holding the receiver and releases it. */
  void RemoveHandler(ObjectBase* receiver);
  /* Releases every receiver (the control is being destroyed). */
  void Clear();
  bool Holds(const ObjectBase* receiver) const;
};

/* Each receiver in list order gets "PerformAction" / "dataChanged"; one that lacks the method is
** skipped. Receivers may add and remove receivers meanwhile: the walk covers those listed when it
** started that are still listed when their turn comes. */
void PerformAction(NotifierHandler& handler);
void DataChanged(NotifierHandler& handler);
/* A list's selection receivers ("listSelectionNotificationReceiver"), before and after a change. */
void SelectionChanging(NotifierHandler& handler);
void SelectionChanged(NotifierHandler& handler);

/* The code of a method of one of the library's interfaces (by their names, letter case ignored)
** for an object that implements it; null for nil, for an object that does not, and for a missing
** method. */
CodeAddress interfaceMethod(const ObjectBase* object, const char* iface, const char* method);

} // namespace velt::controls
