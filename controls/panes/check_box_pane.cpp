/* check_box_pane.cpp: the host's check box: a container pane holding one native "BUTTON" of the
** check-box style that notifies focus changes. The native control never checks itself: a click
** reaches setValue, which sets the native state and always tells the delegate. */
#include "controls/panes/button_panes.h"
#include "controls/panes/native_container.h"

namespace velt::ui {

namespace {

class OSCheckBox final : public Win32Control {
public:
  OSCheckBox(ContainerPane* owner, CheckBoxDelegate* delegate, const FontStructure& font, int32_t tabPanelIndex,
             const Rect& r, const std::string& caption)
      : Win32Control(owner, tabPanelIndex, r, caption.c_str(), "BUTTON", BS_CHECKBOX | BS_NOTIFY | WS_TABSTOP, 0, &font),
        mOwner(owner), mDelegate(delegate) {}

  bool checked() const { return mWnd && SendMessageA(mWnd, BM_GETCHECK, 0, 0) == BST_CHECKED; }
  void check(bool on) {
    if (mWnd) SendMessageA(mWnd, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  void setValue(bool on) {
    check(on);
    mDelegate->CheckBoxChanged(static_cast<CheckBox*>(mOwner));
  }

  void HandleCommand(int32_t code) override {
    if (code == BN_CLICKED) setValue(!checked());
    else if (code == BN_SETFOCUS) SetFocus();
  }
  bool AcceptFocus() override { return mEnabled && effectivelyVisible(); }

  ContainerPane* mOwner;
  CheckBoxDelegate* mDelegate;
};

class OSCheckBoxContainer final : public NativeContainer<CheckBox, OSCheckBox> {
public:
  OSCheckBoxContainer(CheckBoxDelegate* delegate, const FontStructure& font, ContainerPane* window,
                      int32_t tabPanelIndex, const Rect& r, const std::string& caption, bool initial)
      : NativeContainer(window, tabPanelIndex, r, 0) {
    ctl = new OSCheckBox(this, delegate, font, tabPanelIndex, r, caption);
    if (initial) ctl->check(true);
  }

  void setValue(bool on) override { ctl->setValue(on); }
  bool getValue() override { return ctl->checked(); }
};

} // namespace

CheckBox* newCheckBox(CheckBoxDelegate* delegate, const FontStructure& font, ContainerPane* window,
                      int32_t tabPanelIndex, const Rect& r, const std::string& caption, bool initial) {
  return new OSCheckBoxContainer(delegate, font, window, tabPanelIndex, r, caption, initial);
}

} // namespace velt::ui
