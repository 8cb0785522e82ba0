/* radio_button_pane.cpp: the host's radio button: a transparent container pane holding one native
** "BUTTON" of the (not automatic) radio style that notifies focus changes. Only the checked button
** of a group takes the focus from Tab; the arrow keys move the check and the focus through the
** group. A native radio button that clicks itself when it merely receives the focus is ignored:
** only the user's click and the arrow keys check a button. */
#include <vector>

#include "controls/callout.h"
#include "controls/panes/button_panes.h"
#include "controls/panes/native_container.h"

namespace velt::ui {

namespace {

/* While above zero, radio buttons accept the focus whether checked or not (a click, an arrow key). */
int32_t gForceFocusAcceptance;

class OSRadioButton final : public Win32Control {
public:
  OSRadioButton(ContainerPane* owner, RadioButtonDelegate* delegate, const FontStructure& font, int32_t tabPanelIndex,
                const Rect& r, const std::string& caption)
      : Win32Control(owner, tabPanelIndex, r, caption.c_str(), "BUTTON", BS_RADIOBUTTON | BS_NOTIFY | WS_TABSTOP, 0,
                     &font),
        mOwner(owner), mDelegate(delegate) {
    Subclass();
  }

  bool checked() const { return mWnd && SendMessageA(mWnd, BM_GETCHECK, 0, 0) == BST_CHECKED; }
  void check(bool on) {
    if (mWnd) SendMessageA(mWnd, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  void setValue(bool on) {
    check(on);
    SubPaneWatcher watch(this);
    if (on) RadioBehaviour(mOwner);
    if (!watch.mCurrentPane) return;
    auto* owner = static_cast<RadioButton*>(mOwner);
    if (checked()) mDelegate->RadioButtonSet(owner);
    else mDelegate->RadioButtonUnset(owner);
  }
  void takeFocus() {
    velt::controls::CountedScope forced(gForceFocusAcceptance);
    SetFocus();
  }
  bool usable() { return mEnabled && effectivelyVisible(); }

  void HandleCommand(int32_t code) override {
    if (code == BN_CLICKED && !mReceivingFocus) setValue(true);
    else if (code == BN_SETFOCUS) takeFocus();
  }
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg != WM_SETFOCUS) return Win32Control::WindowProc(msg, wp, lp);
    SubPaneWatcher watch(this);
    mReceivingFocus = true;
    LRESULT result = Win32Control::WindowProc(msg, wp, lp);
    if (watch.mCurrentPane) mReceivingFocus = false;
    return result;
  }
  bool AcceptFocus() override { return usable() && (checked() || gForceFocusAcceptance > 0); }
  /* Up and left go to the previous button of the group, down and right to the next (wrapping). */
  bool HandleKeyPress(int32_t code, int32_t, int32_t) override;

  ContainerPane* mOwner;
  RadioButtonDelegate* mDelegate;
  bool mReceivingFocus = false;
};

class OSRadioButtonContainer final : public NativeContainer<RadioButton, OSRadioButton> {
public:
  OSRadioButtonContainer(RadioButtonDelegate* delegate, const FontStructure& font, ContainerPane* window,
                         int32_t tabPanelIndex, const Rect& r, const std::string& caption, bool initial)
      : NativeContainer(window, tabPanelIndex, r, WS_EX_TRANSPARENT) {
    ctl = new OSRadioButton(this, delegate, font, tabPanelIndex, r, caption);
    if (initial) ctl->check(true);
  }

  void setValue(bool on) override { ctl->setValue(on); }
  bool getValue() override { return ctl->checked(); }
};

bool OSRadioButton::HandleKeyPress(int32_t code, int32_t, int32_t) {
  int32_t step = code == 30 || code == VK_LEFT ? -1 : code == 31 || code == VK_RIGHT ? 1 : 0;
  if (!step) return false;
  std::vector<OSRadioButtonContainer*> buttons;
  size_t at = 0;
  for (SubPane* member : RadioGroup(mOwner))
    if (auto* b = dynamic_cast<OSRadioButtonContainer*>(member); b && (b->ctl == this || b->ctl->usable())) {
      if (b->ctl == this) at = buttons.size();
      buttons.push_back(b);
    }
  if (buttons.size() < 2) return true;
  OSRadioButtonContainer* next = buttons[(at + buttons.size() + size_t(step)) % buttons.size()];
  SubPaneWatcher watch(next);
  next->ctl->setValue(true);  // its Action runs
  if (watch.mCurrentPane) next->ctl->takeFocus();
  return true;
}

} // namespace

RadioButton* newRadioButton(RadioButtonDelegate* delegate, const FontStructure& font, ContainerPane* window,
                            int32_t tabPanelIndex, const Rect& r, const std::string& caption, bool initial) {
  return new OSRadioButtonContainer(delegate, font, window, tabPanelIndex, r, caption, initial);
}

} // namespace velt::ui
