/* canvas_pane.h: the framework pane of a canvas: a "VT_Pane" the program draws into and that
** reports its drawing and mouse clicks to its delegate (canvas_pane.cpp). Coordinates given to
** the delegate are relative to the canvas; a mouse-down the delegate answers true captures the
** mouse, so that drags and the release follow. The pane knows nothing of the language. */
#pragma once
#include "ui/graphics.h"
#include "ui/pane.h"

namespace velt::ui {

/* The canvas pane owns its delegate and deletes it with itself. */
class CanvasDelegate {
public:
  virtual ~CanvasDelegate() = default;
  virtual void CanvasRedraw(ContainerPane* canvas, Graphics* g) = 0;
  virtual bool CanvasMouseDown(ContainerPane* canvas, int32_t x, int32_t y) = 0;
  virtual void CanvasMouseDrag(ContainerPane* canvas, int32_t x, int32_t y) = 0;
  virtual void CanvasMouseUp(ContainerPane* canvas, int32_t x, int32_t y) = 0;
};

/* Opaque when the program draws it, else transparent (what lies under it shows through). */
ContainerPane* newCanvas(CanvasDelegate* delegate, ContainerPane* window, int32_t tabPanelIndex, const Rect& r,
                         bool opaque);

} // namespace velt::ui
