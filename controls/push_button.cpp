/* push_button.cpp: the language's push button: its pane, its router (a click tells the action
** receivers, then raises "Action"), its properties and methods. Without a pane every setter only
** stores its value; the pane takes the stored values when it is made. */
#include "controls/buttons.h"
#include "controls/callout.h"
#include "library/strings/string_routines.h"
#include "objects/handler_call.h"

namespace velt::controls {

namespace {

// Filled by the first click and then reused, so the lookup by name runs once; one hook serves all
// push buttons because the event belongs to the class.
ObjectHook* gAction;

PushButtonControl* button(ObjectBase* o) { return static_cast<PushButtonControl*>(o); }
ui::PushButton* paneOfButton(ObjectBase* o) { return static_cast<ui::PushButton*>(paneOf(o)); }

void VELT_CDECL PushButtonConstructor(ObjectBase* o, ObjectDefinition*) { button(o)->controlFont.setDefault(); }

// The pane is closed before the router is deleted, because the pane was made with that router as
// its delegate and could otherwise still notify a deleted object.
void VELT_CDECL PushButtonDestructor(ObjectBase* o, ObjectDefinition*) {
  PushButtonControl* c = button(o);
  closePane(c);
  delete c->mRouter;
  RuntimeUnlockString(c->mCaption);
  c->controlFont.release();
  c->notifier.Clear();
}

void VELT_CDECL PushButtonCreatePane(ObjectBase* o) {
  PushButtonControl* c = button(o);
  ui::ContainerPane* window = ui::ControlWindowPane(c);
  // Makes a second call harmless: an existing pane is kept, and a control whose window has no pane
  // yet is left as it is.
  if (!window || c->paneInstance) return;
  // The router outlives a closed pane, so a pane made later for the same button gets the same one.
  if (!c->mRouter) c->mRouter = new RuntimeButtonRouter(c);
  ui::PushButton* pane = ui::newPushButton(c->mRouter, c->controlFont.getFont(), window, c->mTabPanelIndex,
                                           c->m_rBounds, textOf(c->mCaption));
  c->paneInstance = pane;
  pane->setDefault(c->mDefault);
  pane->setCancel(c->mCancel);
  // Action 8 is what ControlVisibleSetter sends for a false value; a button hidden before its pane
  // existed starts hidden this way.
  if (!c->mVisible) pane->HandleAction(8);
}

} // namespace

namespace {
void DropButtonReceivers(ObjectBase* o) { static_cast<PushButtonControl*>(o)->notifier.Clear(); }
} // namespace

ControlKind pushButtonKind{"PushButton", PushButtonConstructor, PushButtonDestructor, PushButtonCreatePane, {},
                           DropButtonReceivers};

void RuntimeButtonRouter::PushButtonClicked(ui::PushButton*) {
  if (!gAction) gAction = controlEvent("PushButton", "Action");
  // A receiver or handler may drop the last other reference to the button. Without this hold the
  // destructor could run in between, deleting this router and leaving mOwner dangling for
  // raiseEvent.
  HeldObject hold(mOwner);
  PerformAction(mOwner->notifier);
  raiseEvent(mOwner, gAction);
}

} // namespace velt::controls

using namespace velt::controls;

extern "C" {

stringStorage* VELT_CDECL pushButtonTitleGetter(ObjectBase* o, int32_t) {
  // The caller receives a reference of its own, so the text stays valid if the title is replaced
  // afterwards.
  RuntimeLockString(button(o)->mCaption);
  return button(o)->mCaption;
}

void VELT_CDECL pushButtonTitleSetter(ObjectBase* o, int32_t, stringStorage* value) {
  velt::replaceString(button(o)->mCaption, value);
  if (velt::ui::PushButton* pane = paneOfButton(o)) pane->setTitle(textOf(value));
}

int32_t VELT_CDECL pushButtonDefaultGetter(ObjectBase* o, int32_t) { return button(o)->mDefault; }

void VELT_CDECL pushButtonDefaultSetter(ObjectBase* o, int32_t, int32_t value) {
  // Both pane and field get a plain truth value: setting 5 reads back as 1.
  if (velt::ui::PushButton* pane = paneOfButton(o)) pane->setDefault(value != 0);
  button(o)->mDefault = value != 0;
}

int32_t VELT_CDECL pushButtonCancelGetter(ObjectBase* o, int32_t) { return button(o)->mCancel; }

void VELT_CDECL pushButtonCancelSetter(ObjectBase* o, int32_t, int32_t value) {
  if (velt::ui::PushButton* pane = paneOfButton(o)) pane->setCancel(value != 0);
  button(o)->mCancel = value != 0;
}

VELT_FONT_ROUTINES(pushButton, PushButtonControl, velt::ui::PushButton)

void VELT_CDECL pushButtonPush(ObjectBase* o) {
  // Without a pane the call has no effect: nothing is stored or raised for later.
  if (velt::ui::PushButton* pane = paneOfButton(o)) pane->PressButton();
}

void VELT_CDECL pbAddActionNotificationReceiver(ObjectBase* o, ObjectBase* receiver) {
  button(o)->notifier.AddHandler(receiver);
}

void VELT_CDECL pbRemoveActionNotificationReceiver(ObjectBase* o, ObjectBase* receiver) {
  button(o)->notifier.RemoveHandler(receiver);
}

} // extern "C"
