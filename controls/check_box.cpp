/* check_box.cpp: the language's check box: its pane, its router and its members. Every change of
** the pane's value, the same value again included, tells the data receivers, raises "Action" and
** tells the checked or unchecked action's receivers, except a change made while one is being told
** (it only updates the value). */
#include "controls/buttons.h"
#include "controls/callout.h"
#include "library/strings/string_routines.h"
#include "objects/handler_call.h"

namespace velt::controls {

namespace {

ObjectHook* gAction;

CheckBoxControl* box(ObjectBase* o) { return static_cast<CheckBoxControl*>(o); }
ui::CheckBox* paneOfBox(ObjectBase* o) { return static_cast<ui::CheckBox*>(paneOf(o)); }

void VELT_CDECL CheckBoxConstructor(ObjectBase* o, ObjectDefinition*) { box(o)->controlFont.setDefault(); }

void DropBoxReceivers(ObjectBase* o) {
  CheckBoxControl* c = box(o);
  for (NotifierHandler* h : {&c->dataNotifier, &c->checkNotifier, &c->uncheckNotifier}) h->Clear();
}

void VELT_CDECL CheckBoxDestructor(ObjectBase* o, ObjectDefinition*) {
  CheckBoxControl* c = box(o);
  closePane(c);
  delete c->mRouter;
  RuntimeUnlockString(c->mCaption);
  c->controlFont.release();
  DropBoxReceivers(c);
}

void VELT_CDECL CheckBoxCreatePane(ObjectBase* o) {
  CheckBoxControl* c = box(o);
  ui::ContainerPane* window = ui::ControlWindowPane(c);
  if (!window || c->paneInstance) return;
  if (!c->mRouter) c->mRouter = new RuntimeCheckBoxRouter(c);
  c->paneInstance = ui::newCheckBox(c->mRouter, c->controlFont.getFont(), window, c->mTabPanelIndex, c->m_rBounds,
                                    textOf(c->mCaption), c->mValue);
  if (!c->mVisible) c->paneInstance->HandleAction(8);
}

} // namespace

ControlKind checkBoxKind{"CheckBox", CheckBoxConstructor, CheckBoxDestructor, CheckBoxCreatePane, {}, DropBoxReceivers};

void RuntimeCheckBoxRouter::CheckBoxChanged(ui::CheckBox* pane) {
  if (!gAction) gAction = controlEvent("CheckBox", "Action");
  CheckBoxControl* c = mOwner;
  c->mValue = pane->getValue();
  if (c->mInChanged) return;
  bool checked = c->mValue;
  HeldObject hold(c);
  BusyFlag busy(c->mInChanged);
  DataChanged(c->dataNotifier);
  raiseEvent(c, gAction);
  PerformAction(checked ? c->checkNotifier : c->uncheckNotifier);
}

} // namespace velt::controls

using namespace velt::controls;

extern "C" {

stringStorage* VELT_CDECL checkBoxTitleGetter(ObjectBase* o, int32_t) {
  RuntimeLockString(box(o)->mCaption);
  return box(o)->mCaption;
}

void VELT_CDECL checkBoxTitleSetter(ObjectBase* o, int32_t, stringStorage* value) {
  velt::replaceString(box(o)->mCaption, value);
  if (velt::ui::CheckBox* pane = paneOfBox(o)) pane->setTitle(textOf(value));
}

int32_t VELT_CDECL checkBoxValueGetter(ObjectBase* o, int32_t) { return box(o)->mValue; }

/* The stored value ends as the pane shows it: an Action that set the box again had the last word. */
void VELT_CDECL checkBoxValueSetter(ObjectBase* o, int32_t, int32_t value) {
  HeldObject hold(o);
  if (velt::ui::CheckBox* pane = paneOfBox(o)) {
    velt::ui::SubPaneWatcher watch(pane);
    pane->setValue(value != 0);
    if (watch.mCurrentPane) {
      box(o)->mValue = pane->getValue();
      return;
    }
  }
  box(o)->mValue = value != 0;
}

VELT_FONT_ROUTINES(checkBox, CheckBoxControl, velt::ui::CheckBox)

int32_t VELT_CDECL checkBoxGetBoolean(ObjectBase* o) { return box(o)->mValue; }
void VELT_CDECL checkBoxSetBoolean(ObjectBase* o, int32_t value) { checkBoxValueSetter(o, 0, value); }

void VELT_CDECL checkBoxAddDataNotificationReceiver(ObjectBase* o, ObjectBase* receiver) {
  box(o)->dataNotifier.AddHandler(receiver);
}

void VELT_CDECL checkBoxRemoveDataNotificationReceiver(ObjectBase* o, ObjectBase* receiver) {
  box(o)->dataNotifier.RemoveHandler(receiver);
}

ObjectBase* VELT_CDECL checkBoxGetBoundPart(ObjectBase* o, stringStorage* name) {
  return newButtonAction(o, &checkBoxActionKind.definition, name);
}

} // extern "C"
