/* radio_button.cpp: the language's radio button: its pane, its router and its members, and the
** checked and unchecked action objects that check boxes and radio buttons answer as bound parts.
** Switching a button on raises its "Action" and tells the checked action's receivers; the buttons
** its group switches off only tell their unchecked action's receivers, with no "Action". */
#include "controls/buttons.h"
#include "controls/callout.h"
#include "library/strings/string_routines.h"
#include "library/strings/upper_map.h"
#include "objects/handler_call.h"

namespace velt::controls {

namespace {

// Looked up by the first RadioButtonSet, even one that then returns early because the button is
// busy.
ObjectHook* gAction;

RadioControl* radio(ObjectBase* o) { return static_cast<RadioControl*>(o); }
ui::RadioButton* paneOfRadio(ObjectBase* o) { return static_cast<ui::RadioButton*>(paneOf(o)); }

void VELT_CDECL RadioConstructor(ObjectBase* o, ObjectDefinition*) { radio(o)->controlFont.setDefault(); }

// Serves both as the class's detach hook and as the destructor's last step, so a new receiver list
// has to be cleared in this one place.
void DropRadioReceivers(ObjectBase* o) {
  radio(o)->checkNotifier.Clear();
  radio(o)->uncheckNotifier.Clear();
}

void VELT_CDECL RadioDestructor(ObjectBase* o, ObjectDefinition*) {
  RadioControl* c = radio(o);
  // The pane has to go before its router, which it holds as delegate; closePane also empties
  // paneInstance before closing.
  closePane(c);
  delete c->mRouter;
  RuntimeUnlockString(c->mCaption);
  c->controlFont.release();
  DropRadioReceivers(c);
}

void VELT_CDECL RadioCreatePane(ObjectBase* o) {
  RadioControl* c = radio(o);
  ui::ContainerPane* window = ui::ControlWindowPane(c);
  if (!window || c->paneInstance) return;
  if (!c->mRouter) c->mRouter = new RuntimeRadioRouter(c);
  // Caption and value go in with construction, so a button already switched on needs no setValue
  // afterwards, which could be reported as a change.
  c->paneInstance = ui::newRadioButton(c->mRouter, c->controlFont.getFont(), window, c->mTabPanelIndex,
                                       c->m_rBounds, textOf(c->mCaption), c->mValue);
  if (!c->mVisible) c->paneInstance->HandleAction(8);
}

// Gives back the reference newButtonAction took. Until then the action object keeps its control
// alive, even if the program holds only the action.
void VELT_CDECL ButtonActionDestructor(ObjectBase* o, ObjectDefinition*) {
  RuntimeUnlockObject(static_cast<ButtonActionObject*>(o)->mCtl);
}

/* The receivers an action object stands for. */
NotifierHandler& actionReceivers(ObjectBase* action) {
  auto* a = static_cast<ButtonActionObject*>(action);
  // Both action classes share one object layout, so the control's class decides which cast is
  // valid. Whatever is not a check box is taken for a radio button; newButtonAction must therefore
  // be given no other kind of control.
  if (classInChain(a->mCtl->classDef, &checkBoxKind.definition)) {
    auto* c = static_cast<CheckBoxControl*>(a->mCtl);
    return a->mCheck ? c->checkNotifier : c->uncheckNotifier;
  }
  auto* c = static_cast<RadioControl*>(a->mCtl);
  return a->mCheck ? c->checkNotifier : c->uncheckNotifier;
}

} // namespace

ControlKind radioButtonKind{"RadioButton", RadioConstructor, RadioDestructor, RadioCreatePane, {}, DropRadioReceivers};
// Neither action class has a constructor: newButtonAction fills mCtl and mCheck right after
// creating the object, and actionReceivers relies on both being set.
ControlKind checkBoxActionKind{"Sys$CheckBoxAction", nullptr, ButtonActionDestructor, nullptr, {}};
ControlKind radioButtonActionKind{"Sys$RadioButtonAction", nullptr, ButtonActionDestructor, nullptr, {}};

void RuntimeRadioRouter::RadioButtonSet(ui::RadioButton* pane) {
  if (!gAction) gAction = controlEvent("RadioButton", "Action");
  RadioControl* c = mOwner;
  // Stored before the busy test, so the field follows the pane even for a nested change. If an
  // "Action" handler sets this button's value, the inner notification updates mValue and returns
  // without a second "Action".
  c->mValue = pane->getValue();
  if (c->mInChanged) return;
  HeldObject hold(c);
  // Declared after the hold, so it is destroyed first, while the control containing the flag is
  // still held.
  BusyFlag busy(c->mInChanged);
  raiseEvent(c, gAction);
  PerformAction(c->checkNotifier);
}

void RuntimeRadioRouter::RadioButtonUnset(ui::RadioButton* pane) {
  RadioControl* c = mOwner;
  c->mValue = pane->getValue();
  // Only tests the flag and never sets it: a button switched off from within its own "Action"
  // stays silent, but a receiver called below may change the button and have that reported.
  if (c->mInChanged) return;
  HeldObject hold(c);
  PerformAction(c->uncheckNotifier);
}

ObjectBase* newButtonAction(ObjectBase* control, ObjectDefinition* actionClass, stringStorage* name) {
  std::string part = textOf(name);
  bool checked = namesEqual(part, "getCheckedAction");
  // Any other name yields null before an object is created, so nothing needs releasing.
  if (!checked && !namesEqual(part, "getUncheckedAction")) return nullptr;
  auto* action = static_cast<ButtonActionObject*>(CreateInstance(actionClass));
  action->mCtl = RuntimeLockObject(control);
  action->mCheck = checked;
  return action;
}

} // namespace velt::controls

using namespace velt::controls;

extern "C" {

stringStorage* VELT_CDECL radioTitleGetter(ObjectBase* o, int32_t) {
  RuntimeLockString(radio(o)->mCaption);
  return radio(o)->mCaption;
}

void VELT_CDECL radioTitleSetter(ObjectBase* o, int32_t, stringStorage* value) {
  velt::replaceString(radio(o)->mCaption, value);
  if (velt::ui::RadioButton* pane = paneOfRadio(o)) pane->setTitle(textOf(value));
}

int32_t VELT_CDECL radioValueGetter(ObjectBase* o, int32_t) { return radio(o)->mValue; }

/* As for check boxes, the stored value ends as the pane shows it. */
void VELT_CDECL radioValueSetter(ObjectBase* o, int32_t, int32_t value) {
  // setValue may run handlers through the router before it returns, and these may release the
  // control that is still written to below.
  HeldObject hold(o);
  if (velt::ui::RadioButton* pane = paneOfRadio(o)) {
    velt::ui::SubPaneWatcher watch(pane);
    pane->setValue(value != 0);
    // A handler may also have closed the pane. The watcher's pane is tested before the pane is
    // read again; if it is gone, control falls through and the requested value is stored.
    if (watch.mCurrentPane) {
      radio(o)->mValue = pane->getValue();
      return;
    }
  }
  radio(o)->mValue = value != 0;
}

VELT_FONT_ROUTINES(radio, RadioControl, velt::ui::RadioButton)

ObjectBase* VELT_CDECL radioGetBoundPart(ObjectBase* o, stringStorage* name) {
  return newButtonAction(o, &radioButtonActionKind.definition, name);
}

// The check box and radio pairs expand to the same bodies, since actionReceivers finds the right
// list from the action's control.
#define VELT_ACTION_RECEIVER_ROUTINES(add, remove)                                                            \
  void VELT_CDECL add(ObjectBase* a, ObjectBase* receiver) { actionReceivers(a).AddHandler(receiver); }       \
  void VELT_CDECL remove(ObjectBase* a, ObjectBase* receiver) { actionReceivers(a).RemoveHandler(receiver); }
VELT_ACTION_RECEIVER_ROUTINES(cbaAddActionNotificationReceiver, cbaRemoveActionNotificationReceiver)
VELT_ACTION_RECEIVER_ROUTINES(rbaAddActionNotificationReceiver, rbaRemoveActionNotificationReceiver)
#undef VELT_ACTION_RECEIVER_ROUTINES

} // extern "C"
