/* placard.cpp: Placard, a raised panel: a black frame around a button-face field with a light
** top-left and a dark bottom-right edge; grey and flat while disabled. Value is kept and redraws
** the control but does not change its look. Mouse presses, drags and releases raise MouseDown,
** MouseDrag and MouseUp with window coordinates. */
#include <windows.h>

#include "plugins/appearance/controls.h"
#include "plugins/appearance/services.h"

namespace {

using namespace appearance;

constexpr char kOwner[] = "Placard";
using Mouse = MouseEvents<kOwner>;

void draw(HDC dc, void* control) {
  RECT r = controlBounds(control), i = inset(r, 1);
  if (!controlEnabled(control)) {
    frame(dc, r, RGB(0x99, 0x99, 0x99));
    fill(dc, i, RGB(0xEE, 0xEE, 0xEE));
    return;
  }
  FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  fill(dc, i, GetSysColor(COLOR_BTNFACE));
  polyline3(dc, GetSysColor(COLOR_BTNHIGHLIGHT), i.left, i.bottom - 2, i.left, i.top, i.right - 1, i.top);
  polyline3(dc, GetSysColor(COLOR_BTNSHADOW), i.right - 1, i.top + 1, i.right - 1, i.bottom - 1, i.left, i.bottom - 1);
}

void redraw(void* control, void* graphics) {
  drawWith(control, graphics, [&](HDC dc) { draw(dc, control); });
}

void close(void*) {}

} // namespace

VELTcontrolBehaviour gPlacardBehaviour = {nullptr, nullptr, redraw, Mouse::click, Mouse::drag, Mouse::up, nullptr, nullptr,
                                          nullptr, nullptr, close,  nullptr, redraw,    nullptr, nullptr, nullptr};
