/* rgb_surface.cpp: the "RGBSurface" class, direct pixel access to an offscreen picture of depth
** 32. A surface holds a reference to its picture, so its pixels live as long as the surface does;
** pixels are colours 0x00RRGGBB and coordinates outside the surface read 0 and write nothing. */
#include "objects/classes/class_library.h"
#include "ui/pictures.h"

namespace velt::ui {

namespace {

struct RGBSurfaceObject : ObjectBase {
  ObjectBase* originalPicture;
  int32_t width, height;
  uint32_t* base;
  uint32_t rowBytes;
};
static_assert(sizeof(void*) != 4 || sizeof(RGBSurfaceObject) == 44, "RGBSurface objects share their layout");

ObjectDefinition surfaceClass;

void VELT_CDECL SurfaceDestructor(ObjectBase* o, ObjectDefinition*) {
  RuntimeUnlockObject(static_cast<RGBSurfaceObject*>(o)->originalPicture);
}

/* The pixel at (x, y), or null outside the surface. */
uint32_t* pixel(ObjectBase* o, int32_t x, int32_t y) {
  auto* s = static_cast<RGBSurfaceObject*>(o);
  if (!s || x < 0 || y < 0 || x >= s->width || y >= s->height) return nullptr;
  GdiFlush();  // drawing through a Graphics may still be queued
  return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(s->base) + size_t(y) * s->rowBytes) + x;
}

} // namespace

void CreateRGBSurfaceClass() {
  DefineLibraryClass(&surfaceClass, "RGBSurface");
  surfaceClass.destructor = SurfaceDestructor;
}

} // namespace velt::ui

using namespace velt::ui;

extern "C" {

ObjectBase* VELT_CDECL pictureRGBSurfaceGetter(PictureObject* p, int32_t) {
  uint32_t* bits = p && p->image ? p->image->surface() : nullptr;
  if (!bits) return nullptr;
  auto* s = static_cast<RGBSurfaceObject*>(CreateInstance(&surfaceClass));
  s->originalPicture = RuntimeLockObject(p);
  s->width = p->image->width(), s->height = p->image->height();
  s->base = bits;
  s->rowBytes = p->image->rowBytes();
  return s;
}

int32_t VELT_CDECL rgbSurfaceGetPixel(ObjectBase* o, int32_t x, int32_t y) {
  uint32_t* at = pixel(o, x, y);
  return at ? int32_t(*at & 0xFFFFFF) : 0;
}

void VELT_CDECL rgbSurfaceSetPixel(ObjectBase* o, int32_t x, int32_t y, int32_t colour) {
  uint32_t* at = pixel(o, x, y);
  if (!at) return;
  *at = uint32_t(colour) & 0xFFFFFF;
  auto* picture = static_cast<PictureObject*>(static_cast<RGBSurfaceObject*>(o)->originalPicture);
  picture->image->surfaceWritten();
}

} // extern "C"
