/* little_arrows.cpp: LittleArrows, a pair of 13 x 23 stepper arrows at the control's top-left
** corner. A press on the upper half raises Up once, on the lower half Down; while the button is
** held and the mouse moves within the pressed half, the event repeats on every move once 240
** milliseconds have passed since the press. A disabled control draws greyed and ignores presses. */
#include <windows.h>

#include <initializer_list>

#include "plugins/appearance/controls.h"
#include "plugins/appearance/services.h"

namespace {

using namespace appearance;

enum Part : int32_t { kNone, kUp, kDown };

struct Data {
  int32_t pressed;  // Part
  int32_t drawn;    // the part the last redraw showed pressed
  int32_t pressTime;  // in 16-millisecond units
};

Data* dataOf(void* control) { return &field<Data>(control, 0); }

int32_t now16() { return int32_t(GetTickCount() >> 4); }

/* One arrow: its face, its two bevel lines and its triangle, d pixels down and right when pressed. */
void drawArrows(HDC dc, void* control, int32_t pressed) {
  RECT b = controlBounds(control);
  int32_t L = b.left, T = b.top;
  bool enabled = controlEnabled(control);
  COLORREF face = GetSysColor(COLOR_BTNFACE), light = GetSysColor(COLOR_BTNHIGHLIGHT),
           shadow = GetSysColor(COLOR_BTNSHADOW);
  RECT frame{L, T, L + 13, T + 23};
  FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  MoveToEx(dc, L, T + 11, nullptr);
  LineTo(dc, L + 12, T + 11);
  COLORREF mark = enabled ? RGB(0, 0, 0) : RGB(0xC0, 0xC0, 0xC0);
  for (Part part : {kUp, kDown}) {
    bool down = enabled && pressed == part;
    COLORREF first = down ? shadow : light, second = down ? face : shadow;
    int32_t d = pressed == part ? 1 : 0;
    if (part == kUp) {
      fill(dc, RECT{L + 1, T + 1, L + 12, T + 11}, face);
      polyline3(dc, first, L + 1, T + 9, L + 1, T + 1, L + 11, T + 1);
      polyline3(dc, second, L + 2, T + 10, L + 11, T + 10, L + 11, T + 1);
      triangle(dc, mark, {L + 3 + d, T + 7 + d}, {L + 6 + d, T + 4 + d}, {L + 9 + d, T + 7 + d});
    } else {
      fill(dc, RECT{L + 1, T + 12, L + 12, T + 22}, face);
      polyline3(dc, first, L + 1, T + 20, L + 1, T + 12, L + 10, T + 12);
      polyline3(dc, second, L + 2, T + 21, L + 11, T + 21, L + 11, T + 13);
      triangle(dc, mark, {L + 3 + d, T + 15 + d}, {L + 6 + d, T + 18 + d}, {L + 9 + d, T + 15 + d});
    }
  }
}

void drawPressed(void* control, void* graphics, int32_t pressed) {
  drawWith(control, graphics, [&](HDC dc) { drawArrows(dc, control, pressed); });
}

void redraw(void* control, void* graphics) {
  Data* data = dataOf(control);
  drawPressed(control, graphics, data->pressed);
  data->drawn = data->pressed;
}

void drawOffscreen(void* control, void* graphics) { drawPressed(control, graphics, dataOf(control)->pressed); }

void raisePart(void* control, int32_t part) { raiseEvent(control, "LittleArrows", part == kUp ? 0 : 1); }

bool click(void* control, int32_t x, int32_t y, int32_t) {
  if (!controlEnabled(control)) return false;
  RECT b = controlBounds(control);
  if (x >= b.left + 13 || y >= b.top + 23) return false;
  Held held(control);  // the handler may close the window
  Data* data = dataOf(control);
  data->pressTime = now16();
  int32_t part = y < b.top + 12 ? kUp : kDown;
  raisePart(control, part);
  data->pressed = part;
  drawPressed(control, nullptr, part);
  data->drawn = part;
  return true;
}

void mouseDrag(void* control, int32_t x, int32_t y) {
  Held held(control);  // the handler may close the window
  Data* data = dataOf(control);
  if (data->pressed == kNone) return;
  RECT b = controlBounds(control);
  bool inside = x >= b.left && x < b.left + 13 && y >= b.top && y < b.top + 23;
  bool inHalf = data->pressed == kUp ? y < b.top + 12 : y >= b.top + 12;
  if (inside && inHalf) {
    if (data->drawn != data->pressed) {
      drawPressed(control, nullptr, data->pressed);
      data->drawn = data->pressed;
    }
    if (now16() - data->pressTime > 15) raisePart(control, data->pressed);
  } else if (data->drawn != kNone) {
    drawPressed(control, nullptr, kNone);
    data->drawn = kNone;
  }
}

void mouseUp(void* control, int32_t, int32_t) {
  dataOf(control)->pressed = kNone;
  drawPressed(control, nullptr, kNone);
}

void close(void*) {}

} // namespace

VELTcontrolBehaviour gLittleArrowsBehaviour = {nullptr, nullptr, redraw, click, mouseDrag, mouseUp, nullptr, nullptr,
                                               nullptr, nullptr, close, nullptr, drawOffscreen, nullptr, nullptr, nullptr};
