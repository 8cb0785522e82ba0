/* popup_arrow.cpp: PopupArrow, a small black triangle at the control's top-left corner pointing
** the way Facing says (0 right, 1 left, 2 up, 3 down; 4 to 7 the same at half size); the rest of
** its area is not painted. A click raises MouseDown and answers the handler's result. */
#include <windows.h>

#include "plugins/appearance/controls.h"
#include "plugins/appearance/services.h"

namespace {

using namespace appearance;

constexpr const char* kOwner = "PopupArrow";
enum Event { kMouseDown };

/* The corners of each facing relative to the top-left corner. */
constexpr POINT kFigures[8][3] = {
    {{0, 0}, {4, 4}, {0, 8}}, {{4, 0}, {0, 4}, {4, 8}}, {{0, 4}, {4, 0}, {8, 4}}, {{0, 0}, {8, 0}, {4, 4}},
    {{0, 0}, {2, 2}, {0, 4}}, {{2, 0}, {0, 2}, {2, 4}}, {{0, 2}, {2, 0}, {4, 2}}, {{0, 0}, {4, 0}, {2, 2}},
};

void redraw(void* control, void* graphics) {
  drawWith(control, graphics, [&](HDC dc) {
    RECT b = controlBounds(control);
    drawPopupArrowFigure(dc, b.left, b.top, field<int32_t>(control, 0));
  });
}

bool click(void* control, int32_t x, int32_t y, int32_t) {
  Held held(control);
  return raiseMouseEvent(control, kOwner, kMouseDown, x, y);
}

void close(void*) {}

} // namespace

void drawPopupArrowFigure(void* dc, int32_t left, int32_t top, int32_t facing) {
  if (facing < 0 || facing > 7) return;
  const POINT* f = kFigures[facing];
  POINT points[3];
  for (int i = 0; i < 3; ++i) points[i] = {left + f[i].x, top + f[i].y};
  polygon(static_cast<HDC>(dc), RGB(0, 0, 0), points, 3);
}

VELTcontrolBehaviour gPopupArrowBehaviour = {nullptr, nullptr, redraw, click,   nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr, close,  nullptr, redraw,  nullptr, nullptr, nullptr};
