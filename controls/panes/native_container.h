/* native_container.h: the container pane of a control that the host draws natively: an abstract
** pane of the framework (Base: PushButton, CheckBox, ...) whose rectangle, title, font and native
** handle are those of one Win32Control (Native) it holds as its child. Every native control kind
** wraps its Win32Control in one. */
#pragma once
#include <string>

#include "ui/win32_control.h"

namespace velt::ui {

template <class Base, class Native>
class NativeContainer : public Base {
public:
  /* A transparent "VT_Pane" at r inside the window pane; the subclass then makes ctl inside it. */
  NativeContainer(ContainerPane* window, int32_t tabPanelIndex, const Rect& r, DWORD exStyle)
      : Base(window, tabPanelIndex, r, nullptr, "VT_Pane", 0, exStyle) {}

  /* A caption equal to the one shown is not sent: the host would only paint the same text again. */
  void setTitle(const std::string& title) override {
    if (ctl->getTitle() != title) ctl->setTitle(title);
  }
  void setFont(const FontStructure& font) override { ctl->setFont(font); }
  void MovePane(const Rect& r, bool invalidate) override {
    Base::MovePane(r, invalidate);
    ctl->MovePane(r, invalidate);
  }
  HWND getControlHandle() override { return ctl->getControlHandle(); }
  SubPane* focusTarget() override { return ctl; }

  Native* ctl = nullptr;
};

} // namespace velt::ui
