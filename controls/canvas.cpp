/* canvas.cpp: the language's canvas: its pane, its router and its members. The router draws the
** backdrop at the canvas's corner, then raises "Paint" with a Graphics drawing in canvas
** coordinates; it turns the pane's mouse-down, drags and release into "MouseDown" (True captures
** the mouse), "MouseDrag" and "MouseUp". Scrolling moves what the canvas shows on screen and,
** when asked, the controls it encloses. */
#include "controls/canvas.h"

#include "controls/callout.h"
#include "controls/panes/canvas_pane.h"
#include "objects/handler_call.h"
#include "ui/pictures.h"
#include "ui/runtime_graphics.h"

namespace velt::controls {

namespace {

enum CanvasEvent { kPaint, kMouseDown, kMouseDrag, kMouseUp, kCanvasEvents };
ObjectHook* gEvents[kCanvasEvents];

ObjectHook* event(CanvasEvent e) {
  static const char* const kNames[kCanvasEvents] = {"Paint", "MouseDown", "MouseDrag", "MouseUp"};
  if (!gEvents[e]) gEvents[e] = controlEvent("Canvas", kNames[e]);
  return gEvents[e];
}

CanvasControl* canvas(ObjectBase* o) { return static_cast<CanvasControl*>(o); }

class RuntimeCanvasRouter final : public ui::CanvasDelegate {
public:
  explicit RuntimeCanvasRouter(CanvasControl* owner) : mOwner(owner) {}

  void CanvasRedraw(ui::ContainerPane* pane, ui::Graphics* g) override {
    CanvasControl* c = mOwner;
    if (auto* backdrop = static_cast<ui::PictureObject*>(c->mBackdrop); backdrop && backdrop->image) {
      int32_t w = backdrop->image->width(), h = backdrop->image->height();
      RECT src{0, 0, w, h}, dst{pane->m_rBounds.left, pane->m_rBounds.top, pane->m_rBounds.left + w,
                                pane->m_rBounds.top + h};
      backdrop->image->DrawPiece(g->SelectGraphics(), dst, src, backdrop->mTransparent != 0);
      ++c->mBackdropGeneration;
    }
    HeldObject hold(c);
    ObjectBase* graphics = ui::NewGraphicsObject(g);
    HeldObject holdGraphics(graphics);
    RuntimeUnlockObject(graphics);  // the hold keeps it while Paint runs
    raiseEvent(c, event(kPaint), graphics);
    ui::DetachGraphicsObject(graphics);
  }
  bool CanvasMouseDown(ui::ContainerPane*, int32_t x, int32_t y) override {
    HeldObject hold(mOwner);
    return raiseBooleanEvent(mOwner, event(kMouseDown), x, y);
  }
  void CanvasMouseDrag(ui::ContainerPane*, int32_t x, int32_t y) override {
    HeldObject hold(mOwner);
    raiseEvent(mOwner, event(kMouseDrag), x, y);
  }
  void CanvasMouseUp(ui::ContainerPane*, int32_t x, int32_t y) override {
    HeldObject hold(mOwner);
    raiseEvent(mOwner, event(kMouseUp), x, y);
  }

private:
  CanvasControl* mOwner;
};

void VELT_CDECL CanvasDestructor(ObjectBase* o, ObjectDefinition*) {
  CanvasControl* c = canvas(o);
  closePane(c);
  DetachCanvasGraphics(c);
  RuntimeUnlockObject(c->mBackdrop);
  c->mBackdrop = nullptr;
}

/* Opaque when the program draws the canvas itself. */
void VELT_CDECL CanvasCreatePane(ObjectBase* o) {
  CanvasControl* c = canvas(o);
  ui::ContainerPane* window = ui::ControlWindowPane(c);
  if (!window || c->paneInstance) return;
  bool paints = FindObjectCode(c, event(kPaint)) != nullptr;
  c->paneInstance = ui::newCanvas(new RuntimeCanvasRouter(c), window, c->mTabPanelIndex, c->m_rBounds, paints);
  if (!c->mVisible) c->paneInstance->HandleAction(8);
}

} // namespace

ControlKind canvasKind{"Canvas", nullptr, CanvasDestructor, CanvasCreatePane, {}};

void DetachCanvasGraphics(ObjectBase* o) {
  if (!classInChain(o->classDef, &canvasKind.definition) || !canvas(o)->mGraphics) return;
  ObjectBase* graphics = canvas(o)->mGraphics;
  canvas(o)->mGraphics = nullptr;
  ui::DetachGraphicsObject(graphics);
  RuntimeUnlockObject(graphics);
}

} // namespace velt::controls

using namespace velt::controls;

extern "C" {

/* The canvas's own Graphics, kept for repeated use; null without a pane. */
ObjectBase* VELT_CDECL canvasGraphicsGetter(ObjectBase* o, int32_t) {
  CanvasControl* c = canvas(o);
  if (!c->paneInstance) return nullptr;
  if (!c->mGraphics) c->mGraphics = velt::ui::NewGraphicsObject(new velt::ui::Graphics(c->paneInstance), true);
  return RuntimeLockObject(c->mGraphics);
}

/* Width and height of -10000: the canvas's own. What the scroll uncovers is painted again; the
** controls the canvas encloses move without repainting (they are moved on screen with it). */
void VELT_CDECL canvasScroll(ObjectBase* o, int32_t dx, int32_t dy, int32_t left, int32_t top, int32_t width,
                             int32_t height, int32_t scrollControls) {
  CanvasControl* c = canvas(o);
  if ((dx == 0 && dy == 0) || !c->paneInstance) return;
  if (width == -10000) width = c->m_rBounds.width();
  if (height == -10000) height = c->m_rBounds.height();
  if (HWND wnd = c->paneInstance->mWnd) {
    RECT r{left, top, left + width, top + height};
    ScrollWindowEx(wnd, dx, dy, &r, &r, nullptr, nullptr, SW_INVALIDATE);
  }
  if (!scrollControls || !c->m_view) return;
  std::vector<RuntimeControl*> controls = velt::ui::HoldControls(c->m_view);
  for (RuntimeControl* other : controls)
    if (other->mParent == c) MoveControlBy(other, dx, dy);
  velt::ui::ReleaseControls(controls);
}

void VELT_CDECL canvasBackdropSetter(ObjectBase* o, int32_t, ObjectBase* picture) {
  CanvasControl* c = canvas(o);
  RuntimeLockObject(picture);
  ObjectBase* old = c->mBackdrop;
  c->mBackdrop = picture;
  RuntimeUnlockObject(old);
  if (c->paneInstance) c->paneInstance->InvalidatePane();
}

} // extern "C"
