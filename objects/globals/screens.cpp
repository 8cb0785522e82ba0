/* screens.cpp: the "Screen" objects and the standard mouse cursors. There is one screen, the
** primary display; its Depth is the number 256 the language has always reported, not the display's
** bits per pixel. */
#include "objects/globals/globals.h"
#include "platform/system.h"

namespace {

MouseCursorObject* standardCursor(velt::StandardCursor which) {
  MouseCursorObject* cursor = static_cast<MouseCursorObject*>(CreateInstance(&mouseCursorClass));
  cursor->cursor = velt::hostStandardCursor(which);
  return cursor;
}

} // namespace

extern "C" {

int32_t VELT_CDECL getScreenCount() { return 1; }

ObjectBase* VELT_CDECL getScreen(int32_t index) {
  if (index != 0) return nullptr;
  ScreenObject* screen = static_cast<ScreenObject*>(CreateInstance(&screenClass));
  velt::hostScreenSize(screen->mWidth, screen->mHeight);
  screen->mDepth = 256;
  return screen;
}

int32_t VELT_CDECL screenLeftGetter(ScreenObject* screen, int32_t) { return screen->mLeft; }
int32_t VELT_CDECL screenTopGetter(ScreenObject* screen, int32_t) { return screen->mTop; }
int32_t VELT_CDECL screenWidthGetter(ScreenObject* screen, int32_t) { return screen->mWidth; }
int32_t VELT_CDECL screenHeightGetter(ScreenObject* screen, int32_t) { return screen->mHeight; }
int32_t VELT_CDECL screenDepthGetter(ScreenObject* screen, int32_t) { return screen->mDepth; }

ObjectBase* VELT_CDECL getArrowCursor() { return standardCursor(velt::StandardCursor::kArrow); }
ObjectBase* VELT_CDECL getWatchCursor() { return standardCursor(velt::StandardCursor::kWatch); }
ObjectBase* VELT_CDECL getIBeamCursor() { return standardCursor(velt::StandardCursor::kIBeam); }

} // extern "C"
