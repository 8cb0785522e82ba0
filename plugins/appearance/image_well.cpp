/* image_well.cpp: ImageWell, a sunken white well holding a picture centred in it (or aligned to
** its top-left edge where the picture is larger, and clipped to its own size). The control holds
** the picture with a reference and its description until it is replaced or the control goes.
** Mouse presses, drags and releases raise MouseDown, MouseDrag and MouseUp. */
#include <windows.h>

#include "plugins/appearance/controls.h"
#include "plugins/appearance/services.h"

namespace {

using namespace appearance;

constexpr char kOwner[] = "ImageWell";
using Mouse = MouseEvents<kOwner>;
constexpr int32_t kDescription = 0, kImage = 16;

void draw(HDC dc, void* control) {
  RECT r = controlBounds(control);
  polyline3(dc, RGB(0x99, 0, 0), r.left, r.bottom - 2, r.left, r.top, r.right - 2, r.top);
  polyline3(dc, RGB(255, 255, 255), r.right - 1, r.top, r.right - 1, r.bottom - 1, r.left, r.bottom - 1);
  RECT framed = inset(r, 1), w = inset(r, 2);
  FrameRect(dc, &framed, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  fill(dc, w, RGB(255, 255, 255));
  void* picture = field<void*>(control, kImage);
  if (!picture) return;
  const drawableDescription& d = field<drawableDescription>(control, kDescription);
  int32_t ww = w.right - w.left, wh = w.bottom - w.top;
  int32_t left = ww < d.width ? w.left : w.left + (ww - d.width) / 2;
  int32_t top = wh < d.height ? w.top : w.top + (wh - d.height) / 2;
  RECT p{left, top, left + d.width, top + d.height};
  SavedClip clip(dc);
  clip.clipTo(p);
  drawPicture(picture, dc, p);
}

void redraw(void* control, void* graphics) {
  drawWith(control, graphics, [&](HDC dc) { draw(dc, control); });
}

void destructor(void* control) { releasePicture(control, kImage, kDescription); }

void close(void*) {}

} // namespace

void imageWellImageSetter(void* control, int32_t, void* picture) { setPicture(control, kImage, kDescription, picture); }

VELTcontrolBehaviour gImageWellBehaviour = {nullptr, destructor, redraw, Mouse::click, Mouse::drag, Mouse::up, nullptr, nullptr,
                                            nullptr, nullptr,    close,  nullptr, redraw,    nullptr, nullptr, nullptr};
