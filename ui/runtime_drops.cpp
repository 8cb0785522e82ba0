/* runtime_drops.cpp: the drop acceptance routines of windows, the list of drops
** waiting for delivery and their delivery (runtime_drops.h). Invariant: a recorded drop holds one
** reference to its window object, its control (if any) and its drag item until it is delivered. */
#include "ui/runtime_drops.h"

#include <windows.h>

#include <string>

#include "library/strings/string_functions.h"
#include "objects/classes/class_library.h"
#include "objects/handler_call.h"
#include "ui/drop_target.h"
#include "ui/runtime_view.h"

namespace velt::ui {

namespace {

struct DeferredDragItem {
  DeferredDragItem* next;
  ObjectBase* form;
  ObjectBase* ctl;  // null for a drop on the window itself
  DragItemObject* obj;
};

DeferredDragItem *deferredDragList, **deferredDragTail = &deferredDragList;

/* The control whose pane is pane or holds it, or null when the window itself takes the drop. */
RuntimeControl* controlOfPane(SubPane* pane) {
  for (SubPane* p = pane; p; p = p->GetParent())
    if (auto* d = dynamic_cast<RuntimePaneDelegate*>(p->delegate())) return d->mCtl;
  return nullptr;
}

void recordDrop(Window* w, SubPane* recipient, DragItemObject* drag) {
  RuntimeView* view = ViewOfWindow(w);
  if (!view) {
    RuntimeUnlockObject(drag);
    return;
  }
  auto* item = new DeferredDragItem{nullptr, RuntimeLockObject(view), RuntimeLockObject(controlOfPane(recipient)), drag};
  *deferredDragTail = item;
  deferredDragTail = &item->next;
  if (w->mWnd) PostMessageA(w->mWnd, WM_NULL, 0, 0);  // wakes the main loop to deliver it
}

/* Drops reach the language layer from the first drop on. */
const bool handlerSet = (gDropHandler = recordDrop, true);

void accept(SubPane* pane, bool file, std::string_view type) {
  if (!pane) return;
  if (file) pane->acceptFileDrop(std::string(type));
  else pane->acceptTypeDrop(std::string(type));
  AcceptDrops(GetSubPaneWindow(pane));
}

SubPane* windowPane(RuntimeView* v) { return WindowOfView(v); }
std::string_view typeText(stringStorage* type) { return type ? velt::textOf(type) : std::string_view(); }

} // namespace

void DeliverDeferredDrops() {
  static ObjectHook* windowDrop = findEvent(&windowClass, "DropObject");
  static ObjectHook* controlDrop = findEvent(&controlClass, "DropObject");
  while (DeferredDragItem* item = deferredDragList) {
    deferredDragList = item->next;
    if (!deferredDragList) deferredDragTail = &deferredDragList;
    if (item->ctl) velt::raiseEvent(item->ctl, controlDrop, static_cast<ObjectBase*>(item->obj));
    else velt::raiseEvent(item->form, windowDrop, static_cast<ObjectBase*>(item->obj));
    for (ObjectBase* o : {static_cast<ObjectBase*>(item->obj), item->ctl, item->form}) RuntimeUnlockObject(o);
    delete item;
  }
}

} // namespace velt::ui

using namespace velt::ui;

extern "C" {

void VELT_CDECL formAcceptTextDrop(RuntimeView* v) { accept(windowPane(v), false, "TEXT"); }
void VELT_CDECL formAcceptPictureDrop(RuntimeView* v) { accept(windowPane(v), false, "PICT"); }
void VELT_CDECL formAcceptMacDataDrop(RuntimeView* v, stringStorage* type) { accept(windowPane(v), false, typeText(type)); }
void VELT_CDECL formAcceptFileDrop(RuntimeView* v, stringStorage* type) { accept(windowPane(v), true, typeText(type)); }

}
