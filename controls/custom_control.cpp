/* custom_control.cpp: plug-in controls on screen. Each gets a RuntimeCustomControlPane, a
** self-drawn "VT_Pane" that forwards drawing, mouse, focus, key and idle calls to the operations
** the plug-in registered, with the control as their first argument and a temporary Graphics object
** for drawing. A call that may run the application's handlers is watched: when the handler closes
** the window, the pane is gone afterwards and nothing more touches it. Also the window services
** that plug-ins reach through the resolver (bounds, visibility, graphics, invalidation, handles,
** the colour behind a control). */
#include <windows.h>

#include <memory>

#include "controls/runtime_control.h"
#include "loader/tasks.h"
#include "objects/accessors.h"
#include "objects/plugins/plugin_registry.h"
#include "ui/runtime_graphics.h"
#include "ui/window.h"

namespace velt::controls {

namespace {

using ui::ContainerPane;
using ui::Graphics;
using ui::Rect;
using ui::SubPaneWatcher;

LoadedControl* loadedControlOf(ObjectBase* o) { return *fieldAt<LoadedControl*>(o, kCustomControlDataOffset - 4); }

/* Calls the plug-in's idle operation every 10 units (160 milliseconds) while the pane exists. */
class pluginBackgroundTask : public BackgroundTask {
public:
  pluginBackgroundTask(ObjectBase* owner, void (*idle)(void*)) : BackgroundTask(10), mOwner(owner), mIdle(idle) {}
  void Run() override { mIdle(mOwner); }

private:
  ObjectBase* mOwner;
  void (*mIdle)(void*);
};

class RuntimeCustomControlPane : public SubPane {
public:
  RuntimeCustomControlPane(ObjectBase* owner, LoadedControl* control, ContainerPane* parent, int32_t tabPanelIndex,
                           const Rect& r)
      : SubPane(parent, tabPanelIndex, r, nullptr, "VT_Pane", 0, 0), mOwner(owner), mControl(control) {
    if (ops().backgroundIdleFunction)
      backgroundIdleTask = std::make_unique<pluginBackgroundTask>(owner, ops().backgroundIdleFunction);
  }

  void Redraw(Graphics* g) override { draw(g, ops().redrawFunction); }

  bool HandleClick(int32_t x, int32_t y, int32_t modifiers) override {
    if (!ops().clickFunction) return false;
    SubPaneWatcher watch(this);
    bool tracking = ops().clickFunction(mOwner, x, y, modifiers);
    if (tracking && watch.mCurrentPane) ui::CaptureMouse(this);
    return tracking;
  }

  void HandleMouseDrag(int32_t x, int32_t y) override {
    if (ops().mouseDragFunction) ops().mouseDragFunction(mOwner, x, y);
  }

  void HandleMouseUp(int32_t x, int32_t y) override {
    if (ops().mouseUpFunction) ops().mouseUpFunction(mOwner, x, y);
  }

  bool AcceptFocus() override {
    return effectivelyVisible() && mEnabled && (mControl->ctl->flags & kVELTControlAcceptFocus);
  }
  void GainedFocus() override {
    if (ops().gainedFocusFunction) ops().gainedFocusFunction(mOwner);
  }
  void LostFocus() override {
    if (ops().lostFocusFunction) ops().lostFocusFunction(mOwner);
  }
  bool HandleKeyPress(int32_t character, int32_t keyCode, int32_t modifiers) override {
    return ops().keyDownFunction && ops().keyDownFunction(mOwner, character, keyCode, modifiers);
  }

  void Close() override {
    backgroundIdleTask.reset();
    if (ops().closeFunction) ops().closeFunction(mOwner);
    SubPane::Close();
  }

private:
  const VELTcontrolBehaviour& ops() const {
    static const VELTcontrolBehaviour kNone{};
    return mControl->behaviour ? *mControl->behaviour : kNone;
  }

  void draw(Graphics* g, void (*operation)(void*, void*)) {
    if (!operation) return;
    SelectPane();
    ObjectBase* graphics = ui::NewGraphicsObject(g, false);
    operation(mOwner, graphics);
    ui::DetachGraphicsObject(graphics);
    RuntimeUnlockObject(graphics);
  }

  ObjectBase* mOwner;  // the control object, which owns this pane
  LoadedControl* mControl;
  std::unique_ptr<pluginBackgroundTask> backgroundIdleTask;  // null without an idle operation
};

RuntimeControl* ctl(ObjectBase* o) { return static_cast<RuntimeControl*>(o); }

void createCustomPane(ObjectBase* o) {
  RuntimeControl* c = ctl(o);
  LoadedControl* control = loadedControlOf(o);
  ContainerPane* window = ui::ControlWindowPane(c);
  if (!control || !window || c->paneInstance || (control->ctl->flags & kVELTControlNoPane)) return;
  c->paneInstance = new RuntimeCustomControlPane(o, control, window, c->mTabPanelIndex, c->m_rBounds);
  if (!c->mVisible) c->paneInstance->HandleAction(8);
  if (control->behaviour && control->behaviour->openFunction) control->behaviour->openFunction(o);
}

void invalidateControl(ObjectBase* o) {
  if (SubPane* pane = ctl(o)->paneInstance) pane->InvalidatePane();
}

void closeCustomPane(ObjectBase* o) { closePane(ctl(o)); }

} // namespace

void InstallCustomControls() {
  gCustomControlHooks = {invalidateControl, createCustomPane, closeCustomPane};
}

} // namespace velt::controls

using namespace velt::controls;

extern "C" {

void VELT_CDECL GetControlBounds(ObjectBase* o, int16_t* out) {
  if (!o || !out) return;
  const velt::ui::Rect& r = ctl(o)->m_rBounds;
  out[0] = r.top, out[1] = r.left, out[2] = r.bottom, out[3] = r.right;
}

int32_t VELT_CDECL GetControlVisible(ObjectBase* o) { return o && ctl(o)->mVisible; }

void VELT_CDECL ControlVisibleSetter(ObjectBase* o, int32_t, int32_t value);
void VELT_CDECL SetControlVisible(ObjectBase* o, int32_t visible) {
  if (o) ControlVisibleSetter(o, 0, visible);
}

ObjectBase* VELT_CDECL VELTGetControlGraphics(ObjectBase* o) {
  SubPane* pane = o ? ctl(o)->paneInstance : nullptr;
  return pane ? velt::ui::NewGraphicsObject(new velt::ui::Graphics(pane), true) : nullptr;
}

HDC VELT_CDECL VELTGraphicsDC(ObjectBase* graphics) {
  auto* g = static_cast<velt::ui::RuntimeGraphics*>(graphics);
  return g && g->mGfx ? g->mGfx->SelectGraphics() : nullptr;
}

void VELT_CDECL VELTInvalidateControl(ObjectBase* o) {
  if (o) invalidateControl(o);
}

void VELT_CDECL VELTInvalidateControlRect(ObjectBase* o, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (SubPane* pane = o ? ctl(o)->paneInstance : nullptr)
    pane->InvalidatePaneRect(velt::ui::Rect{int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)});
}

HWND VELT_CDECL GetControlHWND(ObjectBase* o) {
  if (!o) return nullptr;
  if (SubPane* pane = ctl(o)->paneInstance; pane && pane->mWnd) return pane->mWnd;
  ContainerPane* window = velt::ui::ControlWindowPane(ctl(o));
  return window ? window->mWnd : nullptr;
}

ObjectBase* VELT_CDECL getControlWindow(ObjectBase* o) { return o ? ctl(o)->m_view : nullptr; }

/* The colour behind the control, as a native colour: white without pane; else the colour of the
** last effectively visible child of the window, before the pane in child order (any child when the
** pane is nested deeper), that encloses it and reports one; else the window's; else button face. */
void VELT_CDECL VELTSetSpecialBackground(ObjectBase* o, COLORREF* out) {
  if (!out) return;
  SubPane* pane = o ? ctl(o)->paneInstance : nullptr;
  velt::ui::Window* window = pane ? velt::ui::GetSubPaneWindow(pane) : nullptr;
  if (!window) {
    *out = pane ? GetSysColor(COLOR_BTNFACE) : RGB(255, 255, 255);
    return;
  }
  bool found = false;
  COLORREF colour = 0;
  for (SubPane* s = window->GetFirstChild(); s && s != pane; s = s->NextChild()) {
    COLORREF c;
    if (s->effectivelyVisible() && velt::ui::InRect(pane->m_rBounds, s->m_rBounds) && s->HasSpecialBackground(c))
      colour = c, found = true;
  }
  if (!found && !window->HasSpecialBackground(colour)) colour = GetSysColor(COLOR_BTNFACE);
  *out = colour;
}

int32_t VELT_CDECL VELTGetWin32Charset() {
  LOGFONTA font{};
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  return font.lfCharSet;
}

} // extern "C"
