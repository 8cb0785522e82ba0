/* separator.cpp: Separator, an engraved dividing line through the middle of the control: a shadow
** line and a highlight line below it (or to its right when the control is higher than wide). */
#include <windows.h>

#include "plugins/appearance/controls.h"
#include "plugins/appearance/services.h"

namespace {

using namespace appearance;

void redraw(void* control, void* graphics) {
  HDC dc = graphics ? graphicsDC(graphics) : nullptr;
  if (!dc) return;
  RECT r = controlBounds(control);
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
  if (r.right - r.left > r.bottom - r.top) {
    int32_t y = (r.top + r.bottom) / 2;
    line(dc, shadow, r.left, y, r.right, y);
    line(dc, light, r.left, y + 1, r.right, y + 1);
  } else {
    int32_t x = (r.left + r.right) / 2;
    line(dc, shadow, x, r.top, x, r.bottom);
    line(dc, light, x + 1, r.top, x + 1, r.bottom);
  }
}

void drawOffscreen(void*, void*) {}
void close(void*) {}

} // namespace

VELTcontrolBehaviour gSeparatorBehaviour = {nullptr, nullptr, redraw, nullptr, nullptr, nullptr, nullptr, nullptr,
                                            nullptr, nullptr, close, nullptr, drawOffscreen, nullptr, nullptr, nullptr};
