/* group_box_pane.cpp: the host's group box: a transparent container pane holding one native
** "BUTTON" of the group-box style, which draws the frame and the caption and takes no clicks. */
#include "controls/panes/native_container.h"
#include "controls/panes/simple_panes.h"

namespace velt::ui {

namespace {

class OSGroupBox final : public Win32Control {
public:
  OSGroupBox(ContainerPane* owner, const FontStructure& font, int32_t tabPanelIndex, const Rect& r,
             const std::string& caption)
      : Win32Control(owner, tabPanelIndex, r, caption.c_str(), "BUTTON", BS_GROUPBOX, 0, &font) {}

  void EnablePane(bool enable, bool invalidate) override {
    Win32Control::EnablePane(enable, invalidate);
    if (mWnd) EnableWindow(mWnd, enable);
  }
};

class OSGroupBoxContainer final : public NativeContainer<TextPane, OSGroupBox> {
public:
  OSGroupBoxContainer(const FontStructure& font, ContainerPane* window, int32_t tabPanelIndex, const Rect& r,
                      const std::string& caption)
      : NativeContainer(window, tabPanelIndex, r, WS_EX_TRANSPARENT) {
    ctl = new OSGroupBox(this, font, tabPanelIndex, r, caption);
  }
};

} // namespace

TextPane* newGroupBox(const FontStructure& font, ContainerPane* window, int32_t tabPanelIndex, const Rect& r,
                      const std::string& caption) {
  return new OSGroupBoxContainer(font, window, tabPanelIndex, r, caption);
}

} // namespace velt::ui
