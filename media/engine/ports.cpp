/* ports.cpp: "CreatePortAssociation", "DestroyPortAssociation", "GetHWNDPort", "MacSetPort",
** "GetGWorld", "SetGWorld", "NewGWorldFromHBITMAP", and "NativeEventToMacEvent", which puts a
** native message into the terms of a port: a window's events carry points in the coordinates of
** its top-level window's client area. A window's port draws over the window's child windows. An
** offscreen world is kept per bitmap: asking again for the same bitmap gives the same world, so
** the worlds never outnumber the bitmaps they were made for. */
#include "media/engine/ports.h"

#include <map>

#include "media/engine/engine.h"
#include "media/engine/memory.h"

namespace velt::media::engine {

namespace {

std::map<HWND, MediaPort*> gWindowPorts;
std::map<HBITMAP, MediaPort*> gWorlds;
GrafPtr gCurrent = nullptr;

uint16_t modifiersNow() {
  uint16_t m = 0;
  if (GetKeyState(VK_SHIFT) < 0) m |= 0x0200;
  if (GetKeyState(VK_MENU) < 0) m |= 0x0800;
  if (GetKeyState(VK_CONTROL) < 0) m |= 0x1000;
  return m;
}

} // namespace

GrafPtr currentPort() { return gCurrent; }

PortDC::PortDC(GrafPtr port) : port_(port) {
  if (!port) return;
  if (port->window) {
    dc_ = GetDCEx(port->window, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);  // over its child windows too
  } else if (port->dc) {
    dc_ = port->dc;
  } else if (port->bitmap && (dc_ = CreateCompatibleDC(nullptr))) {
    oldBitmap_ = SelectObject(dc_, port->bitmap);
  }
}

PortDC::~PortDC() {
  if (!dc_) return;
  if (port_->window) {
    ReleaseDC(port_->window, dc_);
  } else if (!port_->dc) {
    SelectObject(dc_, oldBitmap_);
    DeleteDC(dc_);
  }
}

void freeAllPorts() {
  for (auto& [w, p] : gWindowPorts) delete p;
  for (auto& [b, p] : gWorlds) delete p;
  gWindowPorts.clear();
  gWorlds.clear();
  gCurrent = nullptr;
}

GrafPtr MEDIA_API CreatePortAssociation(void* window, void*, int32_t) {
  HWND w = static_cast<HWND>(window);
  if (!w || !IsWindow(w)) return nullptr;
  return guarded<GrafPtr>(nullptr, [&] {
    MediaPort*& p = gWindowPorts[w];
    if (!p) p = new MediaPort{w, nullptr, nullptr};
    return p;
  });
}

void MEDIA_API DestroyPortAssociation(GrafPtr port) {
  if (!port || !port->window) return;
  auto it = gWindowPorts.find(port->window);
  if (it == gWindowPorts.end() || it->second != port) return;
  gWindowPorts.erase(it);
  if (gCurrent == port) gCurrent = nullptr;
  delete port;
}

GrafPtr MEDIA_API GetHWNDPort(void* window) {
  auto it = gWindowPorts.find(static_cast<HWND>(window));
  return it == gWindowPorts.end() ? nullptr : it->second;
}

void MEDIA_API MacSetPort(GrafPtr port) { gCurrent = port; }

void MEDIA_API GetGWorld(GrafPtr* port, GDHandle* device) {
  if (port) *port = gCurrent;
  if (device) *device = nullptr;
}

void MEDIA_API SetGWorld(GrafPtr port, GDHandle) { gCurrent = port; }

OSErr MEDIA_API NewGWorldFromHBITMAP(GrafPtr* world, void*, GDHandle, uint32_t, void* bitmap, void* dc) {
  if (!world) return kParamErr;
  *world = nullptr;
  HBITMAP b = static_cast<HBITMAP>(bitmap);
  if (!b || GetObjectType(b) != OBJ_BITMAP) return kParamErr;
  return guarded(kMemFullErr, [&] {
    MediaPort*& p = gWorlds[b];
    if (!p) p = new MediaPort{nullptr, b, nullptr};
    p->dc = static_cast<HDC>(dc);
    *world = p;
    return kNoErr;
  });
}

int32_t MEDIA_API NativeEventToMacEvent(const void* nativeMessage, EventRecord* event) {
  if (!nativeMessage || !event) return 0;
  const MSG& msg = *static_cast<const MSG*>(nativeMessage);
  HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  POINT pt = msg.pt;
  if (root) ScreenToClient(root, &pt);
  *event = EventRecord{kNullEvent, uint32_t(uintptr_t(root)), uint32_t(msg.time), Point{int16_t(pt.y), int16_t(pt.x)},
                       modifiersNow()};
  switch (msg.message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: event->what = kMouseDown; break;
    case WM_LBUTTONUP: event->what = kMouseUp; break;
    case WM_KEYDOWN: event->what = kKeyDown; break;
    case WM_PAINT: event->what = kUpdateEvent; break;
    default: break;
  }
  return event->what != kNullEvent;
}

} // namespace velt::media::engine
