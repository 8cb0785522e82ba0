/* ports.h: drawing ports: a port associated with a native window, or an offscreen world over a
** bitmap; and the current port. Drawing through a port borrows a device context for the duration. */
#pragma once
#include <windows.h>

#include "media/engine/engine_api.h"

struct velt::media::MediaPort {
  HWND window;      // a window's port; null for an offscreen world
  HBITMAP bitmap;   // an offscreen world's bitmap
  HDC dc;           // the device context the bitmap is selected into, if its owner gave one
};

namespace velt::media::engine {

/* The current port ("SetGWorld", "MacSetPort"), or null. */
GrafPtr currentPort();

/* A device context drawing into port, given back by releasePortDC; null when the port cannot
** be drawn into. */
class PortDC {
public:
  explicit PortDC(GrafPtr port);
  ~PortDC();
  PortDC(const PortDC&) = delete;
  PortDC& operator=(const PortDC&) = delete;
  HDC dc() const { return dc_; }

private:
  GrafPtr port_;
  HDC dc_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;  // a memory context made for a world without one
};

/* Frees every port (when the engine stops). */
void freeAllPorts();

} // namespace velt::media::engine
