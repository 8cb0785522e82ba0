/* popup_menu.cpp: the language's pop-up menu: its pane, its router and its members. Rows and their
** tags (objects, one reference each) live in the pane, from the InitialValue given at creation
** (split at carriage returns, then released) until the window closes. Every selection change, the
** same row set again included, raises "Change" and then tells the data receivers, except one made
** while a change is being told. Row numbers outside the rows raise OutOfBoundsException. */
#include "abi/classlib.h"
#include "controls/callout.h"
#include "controls/notifiers.h"
#include "controls/runtime_control.h"
#include "controls/panes/popup_menu_pane.h"
#include "library/numbers/numbers.h"
#include "library/strings/string_routines.h"
#include "objects/exceptions/exceptions.h"
#include "objects/handler_call.h"

namespace velt::controls {

namespace {

class RuntimePopupRouter;

struct PopupMenuControl : RuntimeControl {
  ObjFontStructure controlFont;
  stringStorage* mInitialValue;
  RuntimePopupRouter* mRouter;
  ObjectBase* mBoundList;  // not bound by this host yet: always null
  NotifierHandler dataNotifier;
};
static_assert(sizeof(void*) != 4 || sizeof(PopupMenuControl) == classlib::find("PopupMenu")->size,
              "compiled subclasses of PopupMenu put their fields after this layout");

ObjectHook* gChange;

class RuntimePopupRouter final : public ui::PopupMenuDelegate {
public:
  explicit RuntimePopupRouter(PopupMenuControl* owner) : mOwner(owner) {}
  void PopupMenuChanged(ui::PopupMenu*) override {
    if (mChanging) return;
    if (!gChange) gChange = controlEvent("PopupMenu", "Change");
    HeldObject hold(mOwner);
    BusyFlag busy(mChanging);
    raiseEvent(mOwner, gChange);
    DataChanged(mOwner->dataNotifier);
  }
  void PopupTagDropped(void* tag) override { RuntimeUnlockObject(static_cast<ObjectBase*>(tag)); }

private:
  PopupMenuControl* mOwner;
  uint8_t mChanging = 0;
};

PopupMenuControl* popup(ObjectBase* o) { return static_cast<PopupMenuControl*>(o); }
ui::PopupMenu* paneOfPopup(ObjectBase* o) { return static_cast<ui::PopupMenu*>(paneOf(o)); }

/* The pane when row lies within its rows (plus one for inserting); otherwise the exception. */
ui::PopupMenu* checkedPane(ObjectBase* o, int32_t row, bool insert = false) {
  ui::PopupMenu* pane = paneOfPopup(o);
  int32_t limit = pane ? pane->count() + (insert ? 1 : 0) : 0;
  if (row < 0 || row >= limit) RaiseOutOfBoundsException();
  return pane;
}

void VELT_CDECL PopupConstructor(ObjectBase* o, ObjectDefinition*) { popup(o)->controlFont.setDefault(); }

void VELT_CDECL PopupDestructor(ObjectBase* o, ObjectDefinition*) {
  PopupMenuControl* c = popup(o);
  closePane(c);
  delete c->mRouter;
  RuntimeUnlockString(c->mInitialValue);
  c->controlFont.release();
  c->dataNotifier.Clear();
}

void VELT_CDECL PopupCreatePane(ObjectBase* o) {
  PopupMenuControl* c = popup(o);
  ui::ContainerPane* window = ui::ControlWindowPane(c);
  if (!window || c->paneInstance) return;
  if (!c->mRouter) c->mRouter = new RuntimePopupRouter(c);
  ui::PopupMenu* pane = ui::newPopupMenu(c->mRouter, c->controlFont.getFont(), window, c->mTabPanelIndex, c->m_rBounds);
  c->paneInstance = pane;
  std::string rows = textOf(c->mInitialValue);
  for (size_t start = 0; start < rows.size();) {
    size_t end = rows.find('\r', start);
    if (end == std::string::npos) end = rows.size();
    pane->insertRow(pane->count(), rows.substr(start, end - start));
    start = end + 1;
  }
  RuntimeUnlockString(c->mInitialValue);
  c->mInitialValue = nullptr;
  if (!c->mVisible) pane->HandleAction(8);
}

} // namespace

ControlKind popupMenuKind{"PopupMenu", PopupConstructor, PopupDestructor, PopupCreatePane, {}};

} // namespace velt::controls

using namespace velt::controls;

extern "C" {

void VELT_CDECL RuntimePopupEmpty(ObjectBase* o) {
  if (velt::ui::PopupMenu* pane = paneOfPopup(o)) pane->removeAll();
}

void VELT_CDECL RuntimePopupAddRow(ObjectBase* o, stringStorage* text) {
  if (velt::ui::PopupMenu* pane = paneOfPopup(o)) pane->insertRow(pane->count(), textOf(text));
}

void VELT_CDECL RuntimePopupAddSeparator(ObjectBase* o) {
  if (velt::ui::PopupMenu* pane = paneOfPopup(o)) pane->insertRow(pane->count(), "-");
}

void VELT_CDECL RuntimePopupInsertRow(ObjectBase* o, int32_t row, stringStorage* text) {
  checkedPane(o, row, true)->insertRow(row, textOf(text));
}

void VELT_CDECL RuntimePopupRemoveRow(ObjectBase* o, int32_t row) { checkedPane(o, row)->removeRow(row); }

stringStorage* VELT_CDECL RuntimePopupGetRow(ObjectBase* o, int32_t row) {
  return velt::ownedStorage(checkedPane(o, row)->getRow(row));
}

void VELT_CDECL RuntimePopupSetRow(ObjectBase* o, int32_t row, stringStorage* text) {
  checkedPane(o, row)->setRow(row, textOf(text));
}

ObjectBase* VELT_CDECL RuntimePopupGetRowTag(ObjectBase* o, int32_t row) {
  return RuntimeLockObject(static_cast<ObjectBase*>(checkedPane(o, row)->getTag(row)));
}

void VELT_CDECL RuntimePopupSetRowTag(ObjectBase* o, int32_t row, ObjectBase* tag) {
  checkedPane(o, row)->setTag(row, RuntimeLockObject(tag));
}

int32_t VELT_CDECL RuntimePopupCountGetter(ObjectBase* o, int32_t) {
  velt::ui::PopupMenu* pane = paneOfPopup(o);
  return pane ? pane->count() : 0;
}

int32_t VELT_CDECL RuntimePopupSelectionGetter(ObjectBase* o, int32_t) {
  velt::ui::PopupMenu* pane = paneOfPopup(o);
  return pane ? pane->getSelection() : -1;
}

void VELT_CDECL RuntimePopupSelectionSetter(ObjectBase* o, int32_t, int32_t row) {
  HeldObject hold(o);
  if (velt::ui::PopupMenu* pane = paneOfPopup(o)) pane->setSelection(row);
}

stringStorage* VELT_CDECL popupTextGetter(ObjectBase* o, int32_t) {
  velt::ui::PopupMenu* pane = paneOfPopup(o);
  int32_t row = pane ? pane->getSelection() : -1;
  return velt::ownedStorage(row >= 0 ? pane->getRow(row) : std::string());
}

VELT_FONT_ROUTINES(popup, PopupMenuControl, velt::ui::PopupMenu)

void VELT_CDECL popupAddDNR(ObjectBase* o, ObjectBase* receiver) {
  popup(o)->dataNotifier.AddHandler(receiver);
}

void VELT_CDECL popupRemoveDNR(ObjectBase* o, ObjectBase* receiver) {
  popup(o)->dataNotifier.RemoveHandler(receiver);
}

} // extern "C"
