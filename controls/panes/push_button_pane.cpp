/* push_button_pane.cpp: the host's push button: a transparent container pane holding one native
** "BUTTON", both with the same rectangle. The native button is subclassed to learn when a click
** gives it the focus. Invariant: at most one push button of a window shows the default border
** (Window::UpdateDefaultPushButton decides which). */
#include "controls/panes/button_panes.h"
#include "controls/panes/native_container.h"
#include "ui/window.h"

namespace velt::ui {

namespace {

class OSPushButton final : public Win32Control {
public:
  OSPushButton(ContainerPane* owner, PushButtonDelegate* delegate, const FontStructure& font, int32_t tabPanelIndex,
               const Rect& r, const std::string& caption)
      : Win32Control(owner, tabPanelIndex, r, caption.c_str(), "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, &font),
        mOwner(owner), mDelegate(delegate) {
    Subclass();
  }

  bool clickable() { return mEnabled && effectivelyVisible(); }
  /* The delegate hears of the click; it may close the window, and this pane with it. */
  void click() { mDelegate->PushButtonClicked(static_cast<PushButton*>(mOwner)); }

  void HandleCommand(int32_t code) override {
    if (code == BN_CLICKED) click();
  }
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg != WM_SETFOCUS) return Win32Control::WindowProc(msg, wp, lp);
    SubPaneWatcher watch(this);
    LRESULT result = Win32Control::WindowProc(msg, wp, lp);
    if (watch.mCurrentPane && GetFocusPane() != this) SetFocus();  // focused by a click
    return result;
  }
  bool AcceptFocus() override { return clickable(); }
  bool overrideFocusPane() override { return true; }
  void GainedFocus() override { updateHighlight(); }
  void LostFocus() override { updateHighlight(); }
  SubPane* getDefaultPane() override { return mDefault && clickable() ? this : nullptr; }
  SubPane* getCancelPane() override { return mCancel && clickable() ? this : nullptr; }
  void triggerPane() override {
    if (clickable()) click();
  }
  void markDefaultPane(SubPane* pane) override {
    if (!mWnd) return;
    DWORD style = pane == this ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if ((GetWindowLongA(mWnd, GWL_STYLE) & BS_TYPEMASK) != style) SendMessageA(mWnd, BM_SETSTYLE, style, TRUE);
  }
  void updateHighlight() {
    if (Window* w = GetSubPaneWindow(this)) w->UpdateDefaultPushButton();
  }

  ContainerPane* mOwner;
  PushButtonDelegate* mDelegate;
  bool mDefault = false, mCancel = false;
};

class OSPushButtonContainer final : public NativeContainer<PushButton, OSPushButton> {
public:
  OSPushButtonContainer(PushButtonDelegate* delegate, const FontStructure& font, ContainerPane* window,
                        int32_t tabPanelIndex, const Rect& r, const std::string& caption)
      : NativeContainer(window, tabPanelIndex, r, WS_EX_TRANSPARENT) {
    ctl = new OSPushButton(this, delegate, font, tabPanelIndex, r, caption);
  }

  void setDefault(bool on) override {
    ctl->mDefault = on;
    ctl->updateHighlight();
  }
  void setCancel(bool on) override { ctl->mCancel = on; }
  void PressButton() override { ctl->triggerPane(); }
};

} // namespace

PushButton* newPushButton(PushButtonDelegate* delegate, const FontStructure& font, ContainerPane* window,
                          int32_t tabPanelIndex, const Rect& r, const std::string& caption) {
  return new OSPushButtonContainer(delegate, font, window, tabPanelIndex, r, caption);
}

} // namespace velt::ui
