/* check_box_pane.cpp: the host's check box: a container pane holding one native "BUTTON" of the
** check-box style that notifies focus changes. The native control never checks itself: a click
** reaches setValue, which sets the native state and always tells the delegate. */
#include "controls/panes/button_panes.h"
#include "ui/win32_control.h"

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

class OSCheckBoxContainer final : public CheckBox {
public:
  OSCheckBoxContainer(CheckBoxDelegate* delegate, const FontStructure& font, ContainerPane* window,
                      int32_t tabPanelIndex, const Rect& r, const std::string& caption, bool initial)
      : CheckBox(window, tabPanelIndex, r, nullptr, "VT_Pane", 0, 0),
        ctl(new OSCheckBox(this, delegate, font, tabPanelIndex, r, caption)) {
    if (initial) ctl->check(true);
  }

  void setValue(bool on) override { ctl->setValue(on); }
  bool getValue() override { return ctl->checked(); }
  void setTitle(const std::string& title) override { ctl->setTitle(title); }
  void setFont(const FontStructure& font) override { ctl->setFont(font); }
  void MovePane(const Rect& r, bool invalidate) override {
    CheckBox::MovePane(r, invalidate);
    ctl->MovePane(r, invalidate);
  }
  HWND getControlHandle() override { return ctl->getControlHandle(); }

  OSCheckBox* ctl;
};

} // namespace

CheckBox* newCheckBox(CheckBoxDelegate* delegate, const FontStructure& font, ContainerPane* window,
                      int32_t tabPanelIndex, const Rect& r, const std::string& caption, bool initial) {
  return new OSCheckBoxContainer(delegate, font, window, tabPanelIndex, r, caption, initial);
}

} // namespace velt::ui
