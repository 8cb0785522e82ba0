/* services.h: the runtime services the appearance controls use, each resolved by name on first
** use and kept; the control's own data; and the few drawing helpers the controls share. */
#pragma once
#include <windows.h>

#include <cstdint>

#include "abi/plugin_interface.h"

namespace appearance {

void setResolver(VELTResolver resolve);

/* The control's own data starts at this byte of the control object. */
inline constexpr int32_t kDataOffset = 92;
template <class T>
T& field(void* control, int32_t offset) {
  return *reinterpret_cast<T*>(static_cast<char*>(control) + kDataOffset + offset);
}

/* Holds the control for the length of an operation that may run the application's handlers: a
** handler that closes the window releases the control, and the operation still uses it after. */
class Held {
public:
  explicit Held(void* control);
  ~Held();
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

private:
  void* mControl;
};

/* Runs a mouse event's handler with the control and (x, y); its answer, false without handler. */
bool raiseMouseEvent(void* control, const char* owner, int32_t index, int32_t x, int32_t y);

/* Click, drag and release behaviours of a control whose only events are MouseDown, MouseDrag and
** MouseUp (members 0, 1 and 2 of Owner), each raised with the control held. */
template <const char* Owner> struct MouseEvents {
  static bool click(void* c, int32_t x, int32_t y, int32_t) {
    Held held(c);
    return raiseMouseEvent(c, Owner, 0, x, y);
  }
  static void drag(void* c, int32_t x, int32_t y) {
    Held held(c);
    raiseMouseEvent(c, Owner, 1, x, y);
  }
  static void up(void* c, int32_t x, int32_t y) {
    Held held(c);
    raiseMouseEvent(c, Owner, 2, x, y);
  }
};

/* The control's rectangle in window coordinates, right and bottom exclusive. */
RECT controlBounds(void* control);
bool controlEnabled(void* control);
bool controlVisible(void* control);
/* The application's handler of the control's event number `index` (in the member list of owner),
** or null. Callers hold the control (Held) while it runs. */
void* eventHandler(void* control, const char* owner, int32_t index);
/* Runs the handler of that event with the control, if there is one. */
void raiseEvent(void* control, const char* owner, int32_t index);
/* A graphics object for the control (one reference), or null without pane; its device context. */
void* controlGraphics(void* control);
HDC graphicsDC(void* graphics);
void releaseObject(void* object);
void* lockObject(void* object);
void invalidate(void* control);
/* The native colour behind the control. */
COLORREF specialBackground(void* control);
HWND controlWindowHandle(void* control);
int32_t win32Charset();

/* Strings the runtime owns: references, the zero-terminated characters (never null). */
void lockString(void* s);
void unlockString(void* s);
const char* stringText(void* s);
void* interpretConstant(void* s);  // one added reference
void* defaultCaption();             // new strings, one reference each
void* defaultFont();
int32_t defaultFontSize();
/* The interface routine of an object, or null. */
void* interfaceRoutine(void* object, const char* interfaceName, const char* methodName);

/* Pictures: a held picture's description; drawing it stretched into a rectangle of dc. */
void lockPicture(void* picture, drawableDescription* description);
void unlockPicture(void* picture, drawableDescription* description);
void drawPicture(void* picture, HDC dc, const RECT& r);
/* Replaces the picture held at pictureOffset (with its description at descriptionOffset):
** releases the old one, holds and describes the new one, and marks the control for redrawing. */
void setPicture(void* control, int32_t pictureOffset, int32_t descriptionOffset, void* picture);
void releasePicture(void* control, int32_t pictureOffset, int32_t descriptionOffset);

/* Own setters that store a value at a fixed offset of the data and redraw the control (their
** parameter is not needed: the offset is part of the routine). */
template <int32_t Offset>
void storeIntAndRedraw(void* control, int32_t, int32_t value) {
  field<int32_t>(control, Offset) = value;
  invalidate(control);
}
template <int32_t Offset>
void storeBoolAndRedraw(void* control, int32_t, int32_t value) {
  field<uint8_t>(control, Offset) = uint8_t(value);
  invalidate(control);
}

/* Draws with graphics, or with the control's own graphics (released afterwards); nothing without
** either. */
template <class Draw>
void drawWith(void* control, void* graphics, Draw draw) {
  void* own = graphics ? nullptr : controlGraphics(control);
  if (void* g = graphics ? graphics : own)
    if (HDC dc = graphicsDC(g)) draw(dc);
  releaseObject(own);
}

/* A line from (x1, y1) to (x2, y2), the end point excluded, with a 1-pixel pen of colour c. */
void line(HDC dc, COLORREF c, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
/* Two joined segments through (x2, y2), the last end point excluded. */
void polyline3(HDC dc, COLORREF c, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3);
void fill(HDC dc, const RECT& r, COLORREF c);
void frame(HDC dc, const RECT& r, COLORREF c);
/* A filled polygon outlined with the context's current pen. */
void polygon(HDC dc, COLORREF c, const POINT* points, int32_t count);
void triangle(HDC dc, COLORREF c, POINT a, POINT b, POINT p);
RECT inset(const RECT& r, int32_t by);
/* The context's clip region, kept while it lives and given back when it ends (none when there was
** none); clipTo limits drawing to r, given in the context's logical (window) coordinates. */
class SavedClip {
public:
  explicit SavedClip(HDC dc);
  ~SavedClip();
  SavedClip(const SavedClip&) = delete;
  SavedClip& operator=(const SavedClip&) = delete;
  void clipTo(const RECT& r);

private:
  HDC mDC;
  HRGN mSaved;
  bool mHad;
};

} // namespace appearance
