/* services.h: the runtime services the appearance controls use, each resolved by name on first
** use and kept; and the few drawing helpers the controls share. */
#pragma once
#include <windows.h>

#include <cstdint>

#include "abi/plugin_interface.h"

namespace appearance {

void setResolver(VELTResolver resolve);

/* The control's rectangle in window coordinates, right and bottom exclusive. */
RECT controlBounds(void* control);
bool controlEnabled(void* control);
/* The application's handler of the control's event number `index` (in the member list), called
** with the control held so that a handler closing the window cannot free it under the caller. */
void raiseEvent(void* control, const char* owner, int32_t index);
/* A graphics object for the control (one reference), or null without pane; its device context. */
void* controlGraphics(void* control);
HDC graphicsDC(void* graphics);
void releaseObject(void* object);

/* A line from (x1, y1) to (x2, y2), the end point excluded, with a 1-pixel pen of colour c. */
void line(HDC dc, COLORREF c, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
/* Two joined segments through (x2, y2), the last end point excluded. */
void polyline3(HDC dc, COLORREF c, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3);
void fill(HDC dc, const RECT& r, COLORREF c);
/* A filled triangle outlined with the context's current pen. */
void triangle(HDC dc, COLORREF c, POINT a, POINT b, POINT p);

} // namespace appearance
