/* shapes.cpp: the language's rectangles, ovals, round rectangles and lines: their panes and the
** line's end points. Colours and widths are pane-mirrored properties (the pane keeps its own copy
** once it exists). Setting an end point of a line moves its pane to the rectangle the end points
** span, widened by the border, and the control's rectangle with it. */
#include "controls/simple_controls.h"
#include "objects/accessors.h"

namespace velt::controls {

namespace {

constexpr int32_t kWhite = 0xFFFFFF;

template <class Control>
Control* shape(ObjectBase* o) {
  return static_cast<Control*>(o);
}

void VELT_CDECL ShapeDestructor(ObjectBase* o, ObjectDefinition*) { closePane(static_cast<RuntimeControl*>(o)); }

/* Makes the pane of a filled shape unless there is one or no window; false then. */
bool makeShape(RuntimeControl* c, ui::ShapeKind kind, const ui::ShapeSettings& settings) {
  ui::ContainerPane* window = ui::ControlWindowPane(c);
  if (!window || c->paneInstance) return false;
  c->paneInstance = ui::newShape(kind, window, c->mTabPanelIndex, c->m_rBounds, settings);
  if (!c->mVisible) c->paneInstance->HandleAction(8);
  return true;
}

void VELT_CDECL RectangleConstructor(ObjectBase* o, ObjectDefinition*) {
  auto* c = shape<RectangleControl>(o);
  c->m_fillColour = kWhite;
  c->m_border = 1;
}
void VELT_CDECL RectangleCreatePane(ObjectBase* o) {
  auto* c = shape<RectangleControl>(o);
  ui::ShapeSettings s;
  s.fill = c->m_fillColour, s.borderColour = c->m_borderTopLeft, s.bottomRight = c->m_borderBottomRight;
  s.border = c->m_border;
  makeShape(c, ui::ShapeKind::Rectangle, s);
}

void VELT_CDECL OvalConstructor(ObjectBase* o, ObjectDefinition*) {
  auto* c = shape<OvalControl>(o);
  c->m_fillColour = kWhite;
  c->m_border = 1;
}
void VELT_CDECL OvalCreatePane(ObjectBase* o) {
  auto* c = shape<OvalControl>(o);
  ui::ShapeSettings s;
  s.fill = c->m_fillColour, s.borderColour = c->m_borderColour, s.border = c->m_border;
  makeShape(c, ui::ShapeKind::Oval, s);
}

void VELT_CDECL RoundRectangleConstructor(ObjectBase* o, ObjectDefinition*) {
  auto* c = shape<RoundRectangleControl>(o);
  c->m_fillColour = kWhite;
  c->m_border = 1;
  c->m_ovalWidth = c->m_ovalHeight = 10;
}
void VELT_CDECL RoundRectangleCreatePane(ObjectBase* o) {
  auto* c = shape<RoundRectangleControl>(o);
  ui::ShapeSettings s;
  s.fill = c->m_fillColour, s.borderColour = c->m_borderColour, s.border = c->m_border;
  s.ovalWidth = c->m_ovalWidth, s.ovalHeight = c->m_ovalHeight;
  makeShape(c, ui::ShapeKind::RoundRectangle, s);
}

void VELT_CDECL LineConstructor(ObjectBase* o, ObjectDefinition*) { shape<LineControl>(o)->borderWidth = 1; }
void VELT_CDECL LineCreatePane(ObjectBase* o) {
  auto* c = shape<LineControl>(o);
  ui::ContainerPane* window = ui::ControlWindowPane(c);
  if (!window || c->paneInstance) return;
  c->paneInstance =
      ui::newLine(window, c->mTabPanelIndex, c->x1, c->y1, c->x2, c->y2, c->borderWidth, c->m_lineColour);
  c->m_rBounds = c->paneInstance->m_rBounds;
  if (!c->mVisible) c->paneInstance->HandleAction(8);
}

} // namespace

ControlKind rectangleKind{"Rectangle", RectangleConstructor, ShapeDestructor, RectangleCreatePane, {}};
ControlKind ovalKind{"Oval", OvalConstructor, ShapeDestructor, OvalCreatePane, {}};
ControlKind roundRectangleKind{"RoundRectangle", RoundRectangleConstructor, ShapeDestructor, RoundRectangleCreatePane, {}};
ControlKind lineKind{"Line", LineConstructor, ShapeDestructor, LineCreatePane, {}};

} // namespace velt::controls

using namespace velt::controls;

extern "C" {

/* The parameter is the end point field's offset (X1, X2, Y1, Y2). The pane, moved by its window,
** may have carried the end points along: they are read back from it first. */
void VELT_CDECL linePosSetter(ObjectBase* o, int32_t offset, int32_t value) {
  auto* c = shape<LineControl>(o);
  auto* pane = static_cast<velt::ui::LinePane*>(paneOf(o));
  if (pane) pane->getEnds(c->x1, c->y1, c->x2, c->y2);
  *velt::fieldAt<int32_t>(o, offset) = value;
  if (!pane) return;
  pane->setEnds(c->x1, c->y1, c->x2, c->y2);
  c->m_rBounds = pane->m_rBounds;
}

} // extern "C"
