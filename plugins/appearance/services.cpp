/* services.cpp: the runtime services of the appearance library (services.h). Routines are looked
** up through the resolver once and cached; drawing objects are created for one call and deleted
** before it returns, so redrawing never keeps a GDI object behind. */
#include "plugins/appearance/services.h"

#include <cstring>

namespace appearance {

namespace {

VELTResolver gResolve;

template <class F>
F service(const char* name) {
  struct Cached {
    const char* name;
    void* address;
  };
  static Cached cache[16];
  for (Cached& c : cache) {
    if (c.name && std::strcmp(c.name, name) == 0) return reinterpret_cast<F>(c.address);
    if (!c.name) {
      c = {name, gResolve(name)};
      return reinterpret_cast<F>(c.address);
    }
  }
  return reinterpret_cast<F>(gResolve(name));
}

} // namespace

void* eventRecord(const char* owner, int32_t index);

void setResolver(VELTResolver resolve) { gResolve = resolve; }

RECT controlBounds(void* control) {
  int16_t r[4] = {};  // top, left, bottom, right
  service<void (*)(void*, int16_t*)>("GetControlBounds")(control, r);
  return RECT{r[1], r[0], r[3], r[2]};
}

bool controlEnabled(void* control) {
  return service<bool (*)(void*, int32_t)>("controlEnabledGetter")(control, 0);
}

void raiseEvent(void* control, const char* owner, int32_t index) {
  void* handler = service<void* (*)(void*, void*)>("GetEventInstance")(control, eventRecord(owner, index));
  if (!handler) return;
  service<void* (*)(void*)>("VELTLockObject")(control);
  reinterpret_cast<void (*)(void*)>(handler)(control);
  service<void (*)(void*)>("VELTUnlockObject")(control);
}

void* controlGraphics(void* control) { return service<void* (*)(void*)>("VELTGetControlGraphics")(control); }
HDC graphicsDC(void* graphics) { return service<HDC (*)(void*)>("VELTGraphicsDC")(graphics); }
void releaseObject(void* object) {
  if (object) service<void (*)(void*)>("VELTUnlockObject")(object);
}

void line(HDC dc, COLORREF c, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  HPEN pen = CreatePen(PS_SOLID, 1, c);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  SelectObject(dc, old);
  DeleteObject(pen);
}

void polyline3(HDC dc, COLORREF c, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
  HPEN pen = CreatePen(PS_SOLID, 1, c);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  LineTo(dc, x3, y3);
  SelectObject(dc, old);
  DeleteObject(pen);
}

void fill(HDC dc, const RECT& r, COLORREF c) {
  HBRUSH brush = CreateSolidBrush(c);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void triangle(HDC dc, COLORREF c, POINT a, POINT b, POINT p) {
  POINT points[3] = {a, b, p};
  HBRUSH brush = CreateSolidBrush(c);
  HGDIOBJ old = SelectObject(dc, brush);
  Polygon(dc, points, 3);
  SelectObject(dc, old);
  DeleteObject(brush);
}

} // namespace appearance
