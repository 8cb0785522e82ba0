/* buttons.h: the language's push buttons, check boxes and radio buttons: their objects (laid out
** after RuntimeControl, sizes as abi/classlib.def gives them), the routers that turn their panes'
** clicks and changes into receivers' calls and "Action" events, and the objects that stand for a
** check box's or radio button's checked and unchecked actions (getBoundPart). */
#pragma once
#include "abi/classlib.h"
#include "controls/binding/notifiers.h"
#include "controls/panes/button_panes.h"
#include "controls/runtime_control.h"

namespace velt::controls {

class RuntimeButtonRouter;
class RuntimeCheckBoxRouter;
class RuntimeRadioRouter;

struct PushButtonControl : RuntimeControl {
  stringStorage* mCaption;
  RuntimeButtonRouter* mRouter;
  uint8_t mDefault, mCancel;
  ObjFontStructure controlFont;
  NotifierHandler notifier;
};

/* mInChanged is set only while one change is being told (receivers, Action). */
struct CheckBoxControl : RuntimeControl {
  stringStorage* mCaption;
  RuntimeCheckBoxRouter* mRouter;
  ObjFontStructure controlFont;
  uint8_t mValue, mInChanged;
  NotifierHandler dataNotifier, checkNotifier, uncheckNotifier;
};

struct RadioControl : RuntimeControl {
  stringStorage* mCaption;
  RuntimeRadioRouter* mRouter;
  ObjFontStructure controlFont;
  uint8_t mValue, mInChanged;
  NotifierHandler checkNotifier, uncheckNotifier;
};

/* "Sys$CheckBoxAction" / "Sys$RadioButtonAction": mCheck 1 stands for the checked action. */
struct ButtonActionObject : ObjectBase {
  ObjectBase* mCtl;
  int32_t mCheck;
};

static_assert(sizeof(void*) != 4 || (sizeof(PushButtonControl) == classlib::find("PushButton")->size &&
                                     sizeof(CheckBoxControl) == classlib::find("CheckBox")->size &&
                                     sizeof(RadioControl) == classlib::find("RadioButton")->size &&
                                     sizeof(ButtonActionObject) == classlib::find("Sys$CheckBoxAction")->size &&
                                     sizeof(ButtonActionObject) == classlib::find("Sys$RadioButtonAction")->size),
              "compiled subclasses of the buttons put their fields after these layouts");

/* A router serves one control: its owner, held while the router runs the program's code. */
class RuntimeButtonRouter final : public ui::PushButtonDelegate {
public:
  explicit RuntimeButtonRouter(PushButtonControl* owner) : mOwner(owner) {}
  void PushButtonClicked(ui::PushButton*) override;
  PushButtonControl* mOwner;
};

class RuntimeCheckBoxRouter final : public ui::CheckBoxDelegate {
public:
  explicit RuntimeCheckBoxRouter(CheckBoxControl* owner) : mOwner(owner) {}
  void CheckBoxChanged(ui::CheckBox* pane) override;
  CheckBoxControl* mOwner;
};

class RuntimeRadioRouter final : public ui::RadioButtonDelegate {
public:
  explicit RuntimeRadioRouter(RadioControl* owner) : mOwner(owner) {}
  void RadioButtonSet(ui::RadioButton* pane) override;
  void RadioButtonUnset(ui::RadioButton* pane) override;
  RadioControl* mOwner;
};

/* The control kinds of this file's classes (control_classes.cpp lists them). */
extern ControlKind pushButtonKind, checkBoxKind, radioButtonKind, checkBoxActionKind, radioButtonActionKind;

/* A check box's or radio button's bound part: the checked ("getCheckedAction") or unchecked
** ("getUncheckedAction") action object, letter case ignored; null for any other name. */
ObjectBase* newButtonAction(ObjectBase* control, ObjectDefinition* actionClass, stringStorage* name);

} // namespace velt::controls
