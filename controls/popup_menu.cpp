/* popup_menu.cpp: the language's pop-up menu: its pane, its router and its members. Rows and their
** tags (objects, one reference each) live in the pane, from the InitialValue given at creation
** (split at carriage returns, then released) until the window closes. Every selection change, the
** same row set again included, raises "Change" and then tells the data receivers, except one made
** while a change is being told. Row numbers outside the rows raise OutOfBoundsException. A bound
** list provider fills the rows once (its tuples' first fields, their second as the rows' tags);
** the "RowTagProvider" part serves the selected row's tag to the menu's own data receivers. */
#include "abi/classlib.h"
#include "controls/callout.h"
#include "controls/binding/notifiers.h"
#include "controls/runtime_control.h"
#include "controls/panes/popup_menu_pane.h"
#include "controls/simple_controls.h"
#include "library/numbers/numbers.h"
#include "library/strings/string_routines.h"
#include "library/strings/upper_map.h"
#include "objects/exceptions/exceptions.h"
#include "objects/handler_call.h"
#include "objects/classes/variant.h"

namespace velt::controls {

namespace {

class RuntimePopupRouter;

struct PopupMenuControl : RuntimeControl {
  ObjFontStructure controlFont;
  stringStorage* mInitialValue;
  RuntimePopupRouter* mRouter;
  ObjectBase* mBoundList;  // the list provider of BindList, held; or nil
  NotifierHandler dataNotifier;
};
static_assert(sizeof(void*) != 4 || sizeof(PopupMenuControl) == classlib::find("PopupMenu")->size,
              "compiled subclasses of PopupMenu put their fields after this layout");

/* "sys$popupRowTag": a pop-up menu's "RowTagProvider" part; it holds the menu. */
struct PopupRowTagObject : ObjectBase {
  ObjectBase* mPopup;
};
static_assert(sizeof(void*) != 4 || sizeof(PopupRowTagObject) == classlib::find("sys$popupRowTag")->size,
              "the layout of \"sys$popupRowTag\"");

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

/* A closing window's menu drops its receivers, and its rows while its router can still take their
** tags back: the pane outlives the control, the router does not. */
void DetachPopup(ObjectBase* o) {
  popup(o)->dataNotifier.Clear();
  if (ui::PopupMenu* pane = paneOfPopup(o)) pane->removeAll();
}

void VELT_CDECL PopupDestructor(ObjectBase* o, ObjectDefinition*) {
  PopupMenuControl* c = popup(o);
  closePane(c);
  delete c->mRouter;
  RuntimeUnlockString(c->mInitialValue);
  c->controlFont.release();
  c->dataNotifier.Clear();
  RuntimeUnlockObject(c->mBoundList);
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

void VELT_CDECL PopupRowTagDestructor(ObjectBase* o, ObjectDefinition*) {
  RuntimeUnlockObject(static_cast<PopupRowTagObject*>(o)->mPopup);
}

PopupMenuControl* popupOfPart(ObjectBase* part) {
  return popup(static_cast<PopupRowTagObject*>(part)->mPopup);
}

/* The selected row's tag (borrowed), or nil. */
ObjectBase* selectedTag(ObjectBase* o) {
  ui::PopupMenu* pane = paneOfPopup(o);
  int32_t row = pane ? pane->getSelection() : -1;
  return row >= 0 ? static_cast<ObjectBase*>(pane->getTag(row)) : nullptr;
}

/* Field i (from 1) of a provider's tuple, with one reference for the caller. */
stringStorage* tupleField(ObjectBase* tuple, int32_t i) {
  CodeAddress code = interfaceMethod(tuple, "tupleInterface", "getIndString");
  return code ? reinterpret_cast<stringStorage*>(callHandler(code, tuple, i)) : nullptr;
}

/* The provider's rows 1 … GetCount, each a row of the menu; a second field becomes its tag (a
** variant holding the text). */
void fillFromProvider(ui::PopupMenu* pane, ObjectBase* list) {
  CodeAddress getCount = interfaceMethod(list, "listDataProvider", "GetCount");
  CodeAddress getRow = interfaceMethod(list, "listDataProvider", "GetRow");
  int32_t count = getCount && getRow ? int32_t(callHandler(getCount, list)) : 0;
  for (int32_t i = 1; i <= count; ++i) {
    auto* tuple = reinterpret_cast<ObjectBase*>(callHandler(getRow, list, i));
    HeldObject hold(tuple);
    RuntimeUnlockObject(tuple);  // the hold keeps it while its fields are asked for
    CodeAddress fieldCount = interfaceMethod(tuple, "tupleInterface", "FieldCount");
    bool tagged = fieldCount && int32_t(callHandler(fieldCount, tuple)) > 1;
    stringStorage* text = tupleField(tuple, 1);
    int32_t row = pane->count();
    pane->insertRow(row, textOf(text));
    RuntimeUnlockString(text);
    if (!tagged) continue;
    stringStorage* tag = tupleField(tuple, 2);
    pane->setTag(row, stringToVariant(tag));
    RuntimeUnlockString(tag);
  }
}

} // namespace

ControlKind popupMenuKind{"PopupMenu", PopupConstructor, PopupDestructor, PopupCreatePane, {}, DetachPopup};
ControlKind popupRowTagKind{"sys$popupRowTag", nullptr, PopupRowTagDestructor, nullptr, {}};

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

ObjectBase* VELT_CDECL getPopupRowTag(ObjectBase* o, int32_t row) {
  return RuntimeLockObject(static_cast<ObjectBase*>(checkedPane(o, row)->getTag(row)));
}

void VELT_CDECL setPopupRowTag(ObjectBase* o, int32_t row, ObjectBase* tag) {
  checkedPane(o, row)->setTag(row, RuntimeLockObject(tag));
}

/* The routine table's forms: the assigned tag comes first. */
ObjectBase* VELT_CDECL RuntimePopupGetRowTag(ObjectBase* o, int32_t row) { return getPopupRowTag(o, row); }
void VELT_CDECL RuntimePopupSetRowTag(ObjectBase* tag, ObjectBase* o, int32_t row) { setPopupRowTag(o, row, tag); }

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

stringStorage* VELT_CDECL RuntimePopupGetString(ObjectBase* o) { return popupTextGetter(o, 0); }

bool VELT_CDECL popupDataAvailable(ObjectBase* o) { return RuntimePopupSelectionGetter(o, 0) >= 0; }

/* Without a pane the provider is only held: rows exist only while the pane does. */
void VELT_CDECL popupBindList(ObjectBase* o, ObjectBase* list) {
  HeldObject hold(o);
  PopupMenuControl* c = popup(o);
  RuntimeLockObject(list);
  RuntimeUnlockObject(c->mBoundList);
  c->mBoundList = list;
  if (velt::ui::PopupMenu* pane = paneOfPopup(o)) {
    pane->removeAll();
    fillFromProvider(pane, list);
  }
}

ObjectBase* VELT_CDECL popupGetBoundPart(ObjectBase* o, stringStorage* name) {
  if (!velt::namesEqual(textOf(name), "RowTagProvider")) return nullptr;
  auto* part = static_cast<PopupRowTagObject*>(CreateInstance(&popupRowTagKind.definition));
  part->mPopup = RuntimeLockObject(o);
  return part;
}

stringStorage* VELT_CDECL popupRowTagGetString(ObjectBase* part) {
  ObjectBase* tag = selectedTag(popupOfPart(part));
  if (!objectIsa(tag, &variantClass)) return nullptr;
  return velt::variantText(tag, velt::userSeparators()).ExtractStringStorage();
}

bool VELT_CDECL popupRowTagDataAvailable(ObjectBase* part) { return popupDataAvailable(popupOfPart(part)); }

void VELT_CDECL popupRowTagAddDNR(ObjectBase* part, ObjectBase* receiver) { popupAddDNR(popupOfPart(part), receiver); }

void VELT_CDECL popupRowTagRemoveDNR(ObjectBase* part, ObjectBase* receiver) {
  popupRemoveDNR(popupOfPart(part), receiver);
}

/* Relays a change to the menu's data receivers (those added through the part among them). */
void VELT_CDECL popupRowTagDataChanged(ObjectBase* part) {
  PopupMenuControl* c = popupOfPart(part);
  HeldObject hold(c);
  DataChanged(c->dataNotifier);
}

} // extern "C"
