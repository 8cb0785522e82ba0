/* disclosure_triangle.cpp: DisclosureTriangle, a triangle in the highlight colour: closed (Value
** false) it points right, or left with Facing 1; open it points down. A click inside the control
** toggles Value, redraws it and raises Action. */
#include <windows.h>

#include "plugins/appearance/controls.h"
#include "plugins/appearance/services.h"

namespace {

using namespace appearance;

constexpr const char* kOwner = "DisclosureTriangle";
enum Event { kAction };

uint8_t& valueOf(void* control) { return field<uint8_t>(control, 0); }
int32_t facingOf(void* control) { return field<int32_t>(control, 4); }

void draw(HDC dc, void* control) {
  RECT b = controlBounds(control);
  int32_t L = b.left, T = b.top;
  COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  if (valueOf(control)) triangle(dc, light, {L, T + 2}, {L + 10, T + 2}, {L + 5, T + 7});
  else if (facingOf(control) == 1) triangle(dc, light, {L + 7, T}, {L + 2, T + 5}, {L + 7, T + 10});
  else if (facingOf(control) == 0) triangle(dc, light, {L + 2, T}, {L + 7, T + 5}, {L + 2, T + 10});
}

void redraw(void* control, void* graphics) {
  drawWith(control, graphics, [&](HDC dc) { draw(dc, control); });
}

bool click(void* control, int32_t x, int32_t y, int32_t) {
  RECT b = controlBounds(control);
  if (x < b.left || x >= b.right || y < b.top || y >= b.bottom) return false;
  Held held(control);
  valueOf(control) = !valueOf(control);
  invalidate(control);
  raiseEvent(control, kOwner, kAction);
  return true;
}

void close(void*) {}

} // namespace

VELTcontrolBehaviour gDisclosureTriangleBehaviour = {nullptr, nullptr, redraw,  click,  nullptr, nullptr,
                                                     nullptr, nullptr, nullptr, nullptr, close,  nullptr,
                                                     redraw,  nullptr, nullptr, nullptr};
