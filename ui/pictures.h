/* pictures.h: drawables, the images pictures hold: pictures stored in the payload, bitmaps read
** from BMP files, and offscreen pictures that a Graphics draws into. Drawables are reference
** counted; each keeps its native bitmap and, once drawn with transparency, a mask rebuilt only
** after the picture was drawn into. The language's "Picture" object holds one drawable. */
#pragma once
#include <string>
#include <vector>

#include "objects/objects.h"
#include "ui/pane.h"
#include "ui/picture_record.h"

namespace velt::ui {

/* The further images of a multi-image file a picture was read from: how many the file holds, and
** image `index` (from 1) as a new picture with one reference for the caller, or null. */
class PageProvider {
public:
  virtual ~PageProvider() = default;
  virtual int32_t count() = 0;
  virtual ObjectBase* image(int32_t index) = 0;
};

class Drawable {
public:
  virtual ~Drawable();
  void AddReference() { ++refCount; }
  void RemoveReference() {
    if (--refCount == 0) delete this;
  }
  int32_t width() const { return mWidth; }
  int32_t height() const { return mHeight; }
  /* Stretches the source piece into the destination rectangle of dc; with transparent, white
  ** pixels leave the destination as it was. */
  void DrawPiece(HDC dc, const RECT& dst, const RECT& src, bool transparent);
  /* The pane a Graphics draws into, or null when the drawable cannot be drawn into. */
  virtual Pane* drawingPane() { return nullptr; }
  /* The DIB section behind the drawable (null when it has none), for drawing into from outside. */
  HBITMAP nativeBitmap() const { return mBitmap; }
  /* A 24-bit copy as a packed device-independent bitmap: the header, then the rows bottom-up, each
  ** padded to 4 bytes, at 2,834 pixels per metre; empty without a bitmap. */
  std::vector<uint8_t> Win32GetDIB() const;
  /* The other images of the file the drawable was read from; the drawable owns it. */
  void setPageProvider(PageProvider* provider);
  PageProvider* pageProvider() const { return mPageProvider; }
  /* The pixels of an offscreen picture of depth 32 (rows top-down, rowBytes() apart), else null. */
  virtual uint32_t* surface() { return nullptr; }
  uint32_t rowBytes() const { return mRowBytes; }
  /* Pixels were written through the surface: the transparency mask is rebuilt before next use. */
  virtual void surfaceWritten() {}
  /* Drops the cached transparency mask and its copy; the next transparent drawing rebuilds them. */
  void purge();

protected:
  /* Takes over a DIB section of the given depth (its bits at bits, rows top-down). */
  void adopt(HBITMAP bitmap, void* bits, int32_t width, int32_t height, int32_t depth);
  virtual int32_t generation() const { return 0; }
  int16_t refCount = 1;
  HBITMAP mBitmap = nullptr;
  uint8_t* mBits = nullptr;
  int32_t mWidth = 0, mHeight = 0, mDepth = 0;
  uint32_t mRowBytes = 0;
  bool mAlwaysOpaque = false;  // bitmaps read from files: Transparent has no effect on them

private:
  PageProvider* mPageProvider = nullptr;
  bool isWhite(int32_t x, int32_t y) const;
  void BuildTransparency();
  HBITMAP mMask = nullptr, mCopy = nullptr;
  int32_t mMaskGeneration = -1;
};

/* The "Picture" object. */
struct PictureObject : ObjectBase {
  int32_t mTransparent;  // 0 opaque, 1 white is transparent
  Drawable* image;
  ObjectBase* mGraphics;
  ObjectBase* mask;
};
inline constexpr int32_t kPictureObjectSize = 40;
static_assert(sizeof(void*) != 4 || sizeof(PictureObject) == kPictureObjectSize, "Picture objects share their layout");

void CreatePictureClass();
/* The "RGBSurface" class (rgb_surface.cpp). */
void CreateRGBSurfaceClass();
/* A picture of a stored record (a picture project object), or null with why. */
ObjectBase* NewAppPicture(const uint8_t* record, uint32_t available, int32_t transparent, std::string& why);
/* A picture of a BMP file (drawn as it is, never transparent), or null when the file cannot be
** read or is not a BMP file it can show. */
ObjectBase* LoadBitmapFile(const std::string& path);
/* Draws the picture's image: see RuntimeGraphicsDrawPicture. */
void DrawPictureObject(HDC dc, ObjectBase* picture, const RECT& dst, const RECT& src);

} // namespace velt::ui
