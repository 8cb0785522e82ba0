/* canvas_pane.cpp: the host's canvas: a "VT_Pane" window that draws nothing of its own. Its
** delegate, which it owns, draws it (when visible) and hears its clicks (when enabled), in canvas
** coordinates. */
#include "controls/panes/canvas_pane.h"

namespace velt::ui {

namespace {

class OSCanvas final : public ContainerPane {
public:
  OSCanvas(CanvasDelegate* delegate, ContainerPane* window, int32_t tabPanelIndex, const Rect& r, bool opaque)
      : ContainerPane(window, tabPanelIndex, r, nullptr, "VT_Pane", 0, opaque ? 0 : WS_EX_TRANSPARENT),
        mCanvasDelegate(delegate) {}
  ~OSCanvas() override { delete mCanvasDelegate; }

  void Redraw(Graphics* g) override {
    if (effectivelyVisible()) mCanvasDelegate->CanvasRedraw(this, g);
  }
  /* The program's Paint draws in the canvas's own coordinates on its own pane: offscreen, only the
  ** controls inside the canvas are drawn. */
  void DrawIntoOffscreen(Graphics* g) override { DrawChildrenIntoOffscreen(g); }
  bool HandleClick(int32_t x, int32_t y, int32_t) override {
    if (!mEnabled) return true;
    SubPaneWatcher watch(this);
    if (mCanvasDelegate->CanvasMouseDown(this, x - m_rBounds.left, y - m_rBounds.top) && watch.mCurrentPane)
      CaptureMouse(this);
    return true;
  }
  bool HandleCMMClick(int32_t x, int32_t y, int32_t modifiers) override { return HandleClick(x, y, modifiers); }
  void HandleMouseDrag(int32_t x, int32_t y) override {
    mCanvasDelegate->CanvasMouseDrag(this, x - m_rBounds.left, y - m_rBounds.top);
  }
  void HandleMouseUp(int32_t x, int32_t y) override {
    mCanvasDelegate->CanvasMouseUp(this, x - m_rBounds.left, y - m_rBounds.top);
  }

private:
  CanvasDelegate* mCanvasDelegate;
};

} // namespace

ContainerPane* newCanvas(CanvasDelegate* delegate, ContainerPane* window, int32_t tabPanelIndex, const Rect& r,
                         bool opaque) {
  return new OSCanvas(delegate, window, tabPanelIndex, r, opaque);
}

} // namespace velt::ui
