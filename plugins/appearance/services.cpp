/* services.cpp: the runtime services of the appearance library (services.h). Routines are looked
** up through the resolver once and cached; drawing objects are created for one call and deleted
** before it returns, so redrawing never keeps a GDI object behind. */
#include "plugins/appearance/services.h"

#include <cstring>

namespace appearance {

namespace {

// Wrappers below turn a routine name into a typed call: service finds the address through
// gResolve, casts it to the signature named at the call and invokes it. setResolver has to run
// before the first of them, because service calls gResolve without testing it. Control data such
// as a held picture lives in the control object itself, reached through field, so this pointer and
// the address caches are the state kept here.
VELTResolver gResolve;

// F must match the routine's real signature, as the cast hides a mismatch from the compiler. Each
// distinct F gets its own cache, so one name used with two signatures is resolved once for each.
template <class F>
F service(const char* name) {
  struct Cached {
    // Only the pointer is kept, so the name must outlive the cache; the callers here pass string
    // literals.
    const char* name;
    void* address;
  };
  static Cached cache[32];
  for (Cached& c : cache) {
    if (c.name && std::strcmp(c.name, name) == 0) return reinterpret_cast<F>(c.address);
    // Slots fill from the front and are not emptied, so the first free one proves the name is new.
    // Its address is stored even when null, and a later setResolver does not change it.
    if (!c.name) {
      c = {name, gResolve(name)};
      return reinterpret_cast<F>(c.address);
    }
  }
  // Reached once 32 other names with this signature are cached; the call still works but resolves
  // the name every time.
  return reinterpret_cast<F>(gResolve(name));
}

} // namespace

void* eventRecord(const char* owner, int32_t index);

void setResolver(VELTResolver resolve) { gResolve = resolve; }

Held::Held(void* control) : mControl(lockObject(control)) {}
Held::~Held() { releaseObject(mControl); }

RECT controlBounds(void* control) {
  int16_t r[4] = {};  // top, left, bottom, right
  service<void (*)(void*, int16_t*)>("GetControlBounds")(control, r);
  // The service's order differs from RECT's: {10, 20, 30, 120} becomes left 20, top 10, right 120,
  // bottom 30.
  return RECT{r[1], r[0], r[3], r[2]};
}

bool controlEnabled(void* control) {
  // Only the low byte counts as the answer: 0x0100 reads as disabled, 0x0101 as enabled.
  return service<int32_t (*)(void*, int32_t)>("controlEnabledGetter")(control, 0) & 0xFF;
}

bool controlVisible(void* control) { return service<int32_t (*)(void*)>("GetControlVisible")(control) & 0xFF; }

void* eventHandler(void* control, const char* owner, int32_t index) {
  return service<void* (*)(void*, void*)>("GetEventInstance")(control, eventRecord(owner, index));
}

void raiseEvent(void* control, const char* owner, int32_t index) {
  if (void* handler = eventHandler(control, owner, index)) reinterpret_cast<void (*)(void*)>(handler)(control);
}

bool raiseMouseEvent(void* control, const char* owner, int32_t index, int32_t x, int32_t y) {
  void* handler = eventHandler(control, owner, index);
  return handler && reinterpret_cast<bool (*)(void*, int32_t, int32_t)>(handler)(control, x, y);
}

void* controlGraphics(void* control) { return service<void* (*)(void*)>("VELTGetControlGraphics")(control); }
HDC graphicsDC(void* graphics) { return service<HDC (*)(void*)>("VELTGraphicsDC")(graphics); }
void releaseObject(void* object) {
  // Accepting null lets drawWith and Held release unconditionally, even when they hold nothing.
  if (object) service<void (*)(void*)>("VELTUnlockObject")(object);
}
void* lockObject(void* object) { return object ? service<void* (*)(void*)>("VELTLockObject")(object) : nullptr; }
void invalidate(void* control) { service<void (*)(void*)>("VELTInvalidateControl")(control); }

COLORREF specialBackground(void* control) {
  // White is the answer if the service leaves the colour untouched.
  COLORREF c = RGB(255, 255, 255);
  service<void (*)(void*, COLORREF*)>("VELTSetSpecialBackground")(control, &c);
  return c;
}

HWND controlWindowHandle(void* control) { return service<HWND (*)(void*)>("GetControlHWND")(control); }
int32_t win32Charset() { return service<int32_t (*)()>("VELTGetWin32Charset")(); }

void lockString(void* s) { service<void (*)(void*)>("VELTLockString")(s); }
void unlockString(void* s) { service<void (*)(void*)>("VELTUnlockString")(s); }
const char* stringText(void* s) { return service<const char* (*)(void*)>("StringGetCString")(s); }
void* interpretConstant(void* s) { return service<void* (*)(void*)>("PluginInterpretConstantValue")(s); }
void* defaultCaption() { return service<void* (*)()>("PluginDefaultControlCaption")(); }
void* defaultFont() { return service<void* (*)()>("PluginDefaultControlFont")(); }
int32_t defaultFontSize() { return service<int32_t (*)()>("PluginDefaultControlFontSize")(); }

void* interfaceRoutine(void* object, const char* interfaceName, const char* methodName) {
  return service<void* (*)(void*, const char*, const char*)>("GetInterfaceRoutine")(object, interfaceName, methodName);
}

void lockPicture(void* picture, drawableDescription* d) {
  service<void (*)(void*, drawableDescription*)>("lockPictureDescription")(picture, d);
}
void unlockPicture(void* picture, drawableDescription* d) {
  service<void (*)(void*, drawableDescription*)>("unlockPictureDescription")(picture, d);
}
void drawPicture(void* picture, HDC dc, const RECT& r) {
  service<void (*)(void*, HDC, const RECT*)>("drawPicturePrimitive")(picture, dc, &r);
}

void releasePicture(void* control, int32_t pictureOffset, int32_t descriptionOffset) {
  void*& held = field<void*>(control, pictureOffset);
  if (!held) return;
  unlockPicture(held, &field<drawableDescription>(control, descriptionOffset));
  releaseObject(held);
  // Clearing the field makes a second call return early instead of releasing the reference twice.
  held = nullptr;
}

void setPicture(void* control, int32_t pictureOffset, int32_t descriptionOffset, void* picture) {
  lockObject(picture);  // before the old one goes: it may be the same picture
  releasePicture(control, pictureOffset, descriptionOffset);
  field<void*>(control, pictureOffset) = picture;
  // Describing comes after releasePicture, since old and new picture use the same description
  // storage. A null picture just leaves the field empty.
  if (picture) lockPicture(picture, &field<drawableDescription>(control, descriptionOffset));
  invalidate(control);
}

void line(HDC dc, COLORREF c, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  HPEN pen = CreatePen(PS_SOLID, 1, c);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  // The pen must leave the context before DeleteObject, which fails on a selected pen.
  SelectObject(dc, old);
  DeleteObject(pen);
}

void polyline3(HDC dc, COLORREF c, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
  HPEN pen = CreatePen(PS_SOLID, 1, c);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  // Starts where the previous LineTo ended, so the corner pixel that one left out is drawn here.
  LineTo(dc, x3, y3);
  SelectObject(dc, old);
  DeleteObject(pen);
}

void fill(HDC dc, const RECT& r, COLORREF c) {
  HBRUSH brush = CreateSolidBrush(c);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void frame(HDC dc, const RECT& r, COLORREF c) {
  HBRUSH brush = CreateSolidBrush(c);
  FrameRect(dc, &r, brush);
  DeleteObject(brush);
}

void polygon(HDC dc, COLORREF c, const POINT* points, int32_t count) {
  HBRUSH brush = CreateSolidBrush(c);
  HGDIOBJ old = SelectObject(dc, brush);
  Polygon(dc, points, count);
  SelectObject(dc, old);
  DeleteObject(brush);
}

void triangle(HDC dc, COLORREF c, POINT a, POINT b, POINT p) {
  POINT points[3] = {a, b, p};
  polygon(dc, c, points, 3);
}

// {10, 10, 50, 30} by 1 gives {11, 11, 49, 29}; a negative value enlarges. Nothing stops the edges
// crossing when the rectangle is narrower than twice the inset.
RECT inset(const RECT& r, int32_t by) { return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by}; }

// GetClipRgn copies into an existing region, hence the empty one made first. It returns 1 only
// when the context has a clip region.
SavedClip::SavedClip(HDC dc) : mDC(dc), mSaved(CreateRectRgn(0, 0, 0, 0)) { mHad = GetClipRgn(dc, mSaved) == 1; }

SavedClip::~SavedClip() {
  // A null region removes clipping altogether, which restores a context that had none.
  SelectClipRgn(mDC, mHad ? mSaved : nullptr);
  DeleteObject(mSaved);
}

void SavedClip::clipTo(const RECT& r) {
  POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  // Clip regions are measured in device units, so the logical corners are converted first.
  LPtoDP(mDC, corners, 2);
  HRGN clip = CreateRectRgn(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
  // Replaces the current clip rather than intersecting with it, so a second clipTo can also widen
  // the area. The context keeps its own copy, which is why the region can be deleted at once.
  SelectClipRgn(mDC, clip);
  DeleteObject(clip);
}

} // namespace appearance
