/* edit_field.h: the language's edit field: its object (laid out after RuntimeControl, size as
** abi/classlib.def gives it) and the router that turns its pane's text, selection, focus, key and
** menu notifications into the field's events. The pane holds the live text while it exists; the
** object holds the text last set by code and every stored setting. */
#pragma once
#include "abi/classlib.h"
#include "controls/panes/edit_panes.h"
#include "controls/runtime_control.h"

namespace velt::controls {

class RuntimeEditRouter;

/* mInTextChange / mInSelChange are set while the field's TextChange / SelChange handler runs. */
struct EditFieldControl : RuntimeControl {
  ObjFontStructure controlFont;
  RuntimeEditRouter* mRouter;
  uint8_t m_border, m_multiLine, m_scroller, mReadOnly;
  stringStorage* m_text;
  int32_t mLimitText;
  uint32_t mBackColor, mTextColor;
  uint8_t mInTextChange, mInSelChange, mPassword, mStyled, mAcceptTabs, mLiveUpdate, mUseFocusRing;
  ObjectBase* boundItem;
};

static_assert(sizeof(void*) != 4 || sizeof(EditFieldControl) == classlib::find("EditField")->size,
              "compiled subclasses of the edit field put their fields after this layout");

class RuntimeEditRouter final : public ui::EditControlDelegate {
public:
  explicit RuntimeEditRouter(EditFieldControl* owner) : mOwner(owner) {}
  void EditControlTextChange(ui::EditControl*) override;
  void EditControlSelChange(ui::EditControl*) override;
  void EditControlGainedFocus(ui::EditControl*) override;
  void EditControlLostFocus(ui::EditControl*) override;
  bool EditControlHandleKeyPress(ui::EditControl*, int32_t ch, int32_t scan, int32_t mods) override;
  void EditControlEnableMenuOptions(ui::EditControl*) override;
  bool EditControlHandleRuntimeMenuCommand(ui::EditControl*, ui::RunMenuItem* item) override;
  EditFieldControl* mOwner;
};

/* A field whose window closes keeps the text its host control showed, for the program to read. */
void KeepEditText(ObjectBase* control);

/* The control kind of "EditField" (control_classes.cpp lists it). */
extern ControlKind editFieldKind;

} // namespace velt::controls
