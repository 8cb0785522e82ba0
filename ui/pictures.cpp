/* pictures.cpp: drawables and the "Picture" class (pictures.h). Every drawable keeps a DIB section
** (its bits are reachable for the transparency mask); GDI objects made for one drawing are
** deleted before it returns, those kept (bitmap, mask, copy) go with the drawable. */
#include "ui/pictures.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "files/clipboard/clipboard.h"
#include "files/folders/folder_item.h"
#include "objects/classes/class_library.h"
#include "ui/graphics.h"
#include "ui/runtime_graphics.h"

namespace velt::ui {

namespace {

ObjectDefinition pictureClass;

/* A header and the colour table of a picture of that depth: 1 white, black; 2 white, two greys,
** black; 4 sixteen greys from white; 8 the 216-colour cube then black; 16 and 32 none. */
std::vector<uint8_t> dibInfo(int32_t width, int32_t height, int32_t depth) {
  std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* h = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
  auto* table = reinterpret_cast<RGBQUAD*>(info.data() + sizeof(BITMAPINFOHEADER));
  h->biSize = sizeof(BITMAPINFOHEADER);
  h->biWidth = width;
  h->biHeight = -height;  // top-down
  h->biPlanes = 1;
  h->biBitCount = WORD(depth);
  auto grey = [&](int i, int level) { table[i] = RGBQUAD{BYTE(level), BYTE(level), BYTE(level), 0}; };
  switch (depth) {
    case 1: grey(0, 255), grey(1, 0); break;
    case 2: grey(0, 255), grey(1, 192), grey(2, 128), grey(3, 0); break;
    case 4:
      for (int i = 0; i < 16; ++i) grey(i, 255 - 255 * i / 15);
      break;
    case 8:
      for (int i = 0; i < 216; ++i) table[i] = RGBQUAD{BYTE(i % 6 * 51), BYTE(i / 6 % 6 * 51), BYTE(i / 36 * 51), 0};
      break;
    default: break;
  }
  h->biClrUsed = depth <= 8 ? 1u << depth : 0;
  return info;
}

HBITMAP createDib(int32_t width, int32_t height, int32_t depth, void** bits) {
  std::vector<uint8_t> info = dibInfo(width, height, depth);
  return CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, bits, nullptr, 0);
}

/* A picture stored in the payload: its bitmap built from the record. */
class DrawableAppPicture : public Drawable {
public:
  explicit DrawableAppPicture(const PictureRecord& r) {
    void* bits = nullptr;
    HBITMAP bitmap = r.depth ? createDib(std::max(r.width, 1), std::max(r.height, 1), r.depth, &bits) : nullptr;
    adopt(bitmap, bits, r.width, r.height, r.depth);
    if (bits) std::memcpy(bits, r.pixels, size_t(r.rowBytes) * size_t(r.height));
  }
};

/* A bitmap read from a BMP file; always drawn opaque. */
class DrawableBitmap : public Drawable {
public:
  explicit DrawableBitmap(const BitmapFile& bmp) {
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(bmp.info), DIB_RGB_COLORS, &bits,
                                      nullptr, 0);
    adopt(bitmap, bits, bmp.width, bmp.height, bmp.bitCount);
    if (bits) std::memcpy(bits, bmp.bits, size_t(bmp.stride) * size_t(bmp.height));
    mAlwaysOpaque = true;
  }
};

/* An offscreen picture a Graphics draws into, through a memory device context that exists while
** drawing holds it. */
class DrawablePane : public Drawable, public Pane {
public:
  DrawablePane(int32_t width, int32_t height, int32_t depth) : Pane(Rect{0, 0, int16_t(height), int16_t(width)}) {
    void* bits = nullptr;
    HBITMAP bitmap = createDib(std::max(width, 1), std::max(height, 1), depth, &bits);
    adopt(bitmap, bits, width, height, depth);
    if (bits) std::memset(bits, depth <= 4 ? 0 : 0xFF, size_t(mRowBytes) * size_t(std::max(height, 1)));  // white
    if (bits && depth == 8) std::memset(bits, 215, size_t(mRowBytes) * size_t(std::max(height, 1)));
  }
  ~DrawablePane() override {
    if (currentPane == this) Pane::AboutToYield();
  }
  Pane* drawingPane() override { return this; }
  uint32_t* surface() override { return mDepth == 32 ? reinterpret_cast<uint32_t*>(mBits) : nullptr; }
  void surfaceWritten() override { ++mGeneration; }
  HDC LockDC(int32_t& lockMode) override {
    lockMode = 1;
    if (mDCLockCount++ == 0) {
      ++mGeneration;
      mDC = CreateCompatibleDC(nullptr);
      mOldBitmap = SelectObject(mDC, mBitmap);
      SetTextAlign(mDC, TA_BASELINE);
    }
    return mDC;
  }
  void ReleaseDC(int32_t lockMode) override {
    if (!lockMode || --mDCLockCount > 0) return;
    SelectObject(mDC, mOldBitmap);
    DeleteDC(mDC);
    mDC = nullptr;
    GdiFlush();
  }

private:
  int32_t generation() const override { return mGeneration; }
  HDC mDC = nullptr;
  HGDIOBJ mOldBitmap = nullptr;
  int32_t mDCLockCount = 0, mGeneration = 0;
};

PictureObject* newPictureObject(Drawable* image, int32_t transparent) {
  auto* p = static_cast<PictureObject*>(CreateInstance(&pictureClass));
  p->image = image;
  p->mTransparent = transparent;
  return p;
}

void VELT_CDECL PictureDestructor(ObjectBase* o, ObjectDefinition*) {
  auto* p = static_cast<PictureObject*>(o);
  if (p->mGraphics) {
    DetachGraphicsObject(p->mGraphics);
    RuntimeUnlockObject(p->mGraphics);
  }
  if (p->image) p->image->RemoveReference();
}

} // namespace

Drawable::~Drawable() {
  for (HBITMAP b : {mBitmap, mMask, mCopy})
    if (b) DeleteObject(b);
  delete mPageProvider;
}

void Drawable::adopt(HBITMAP bitmap, void* bits, int32_t width, int32_t height, int32_t depth) {
  mBitmap = bitmap;
  mBits = static_cast<uint8_t*>(bits);
  mWidth = width, mHeight = height, mDepth = depth;
  mRowBytes = uint32_t(pictureRowBytes(std::max(width, 1), depth));
}

void Drawable::purge() {
  for (HBITMAP* b : {&mMask, &mCopy})
    if (*b) DeleteObject(*b), *b = nullptr;
  mMaskGeneration = -1;
}

void Drawable::setPageProvider(PageProvider* provider) {
  delete mPageProvider;
  mPageProvider = provider;
}

/* At depth 16 each 5-bit channel c becomes c * 255 / 31 (truncated); other depths are converted by
** the system. */
std::vector<uint8_t> Drawable::Win32GetDIB() const {
  if (!mBitmap || mWidth <= 0 || mHeight <= 0) return {};
  size_t rowBytes = (size_t(mWidth) * 3 + 3) / 4 * 4;
  std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + rowBytes * size_t(mHeight));
  auto* h = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
  uint8_t* rows = dib.data() + sizeof *h;
  GdiFlush();
  if (mDepth == 16 && mBits) {
    for (int32_t y = 0; y < mHeight; ++y) {
      const uint8_t* from = mBits + size_t(y) * mRowBytes;
      uint8_t* to = rows + size_t(mHeight - 1 - y) * rowBytes;
      for (int32_t x = 0; x < mWidth; ++x) {
        uint32_t v = from[2 * x] | from[2 * x + 1] << 8;
        for (int c = 0; c < 3; ++c) to[3 * x + c] = uint8_t(((v >> (5 * c)) & 31) * 255 / 31);  // blue, green, red
      }
    }
  } else {
    *h = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), mWidth, mHeight, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    HDC dc = CreateCompatibleDC(nullptr);
    int lines = GetDIBits(dc, mBitmap, 0, UINT(mHeight), rows, reinterpret_cast<BITMAPINFO*>(h), DIB_RGB_COLORS);
    DeleteDC(dc);
    if (lines != mHeight) return {};
  }
  *h = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), mWidth, mHeight, 1, 24, BI_RGB, DWORD(rowBytes * size_t(mHeight)),
                        2834, 2834, 0, 0};
  return dib;
}

/* White is transparent: the first colour of depths 1 to 4, the last of the cube at depth 8, all
** colour bits set at depths 16 and 32. */
bool Drawable::isWhite(int32_t x, int32_t y) const {
  const uint8_t* row = mBits + size_t(y) * mRowBytes;
  switch (mDepth) {
    case 1: return ((row[x / 8] >> (7 - x % 8)) & 1) == 0;
    case 2: return ((row[x / 4] >> (6 - 2 * (x % 4))) & 3) == 0;
    case 4: return ((row[x / 2] >> (x % 2 ? 0 : 4)) & 15) == 0;
    case 8: return row[x] == 215;
    case 16: return ((row[2 * x] | row[2 * x + 1] << 8) & 0x7FFF) == 0x7FFF;
    default: return ((row[4 * x] | row[4 * x + 1] << 8 | row[4 * x + 2] << 16) & 0xFFFFFF) == 0xFFFFFF;
  }
}

/* The mask (1 where transparent) and a 32-bit copy with transparent pixels black: drawn with AND
** then OR, they leave the destination alone where the picture is white. */
void Drawable::BuildTransparency() {
  if (mMask && mMaskGeneration == generation()) return;
  GdiFlush();
  for (HBITMAP* b : {&mMask, &mCopy})
    if (*b) DeleteObject(*b), *b = nullptr;
  uint32_t maskRow = (uint32_t(mWidth) + 15) / 16 * 2;
  std::vector<uint8_t> maskBits(size_t(maskRow) * size_t(mHeight));
  void* copyBits = nullptr;
  mCopy = createDib(mWidth, mHeight, 32, &copyBits);
  HDC from = CreateCompatibleDC(nullptr), to = CreateCompatibleDC(nullptr);
  HGDIOBJ oldFrom = SelectObject(from, mBitmap), oldTo = SelectObject(to, mCopy);
  BitBlt(to, 0, 0, mWidth, mHeight, from, 0, 0, SRCCOPY);
  SelectObject(from, oldFrom), SelectObject(to, oldTo);
  DeleteDC(from), DeleteDC(to);
  GdiFlush();
  auto* copy = static_cast<uint32_t*>(copyBits);
  for (int32_t y = 0; y < mHeight; ++y)
    for (int32_t x = 0; x < mWidth; ++x)
      if (isWhite(x, y)) {
        maskBits[size_t(y) * maskRow + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        if (copy) copy[size_t(y) * size_t(mWidth) + size_t(x)] = 0;
      }
  mMask = CreateBitmap(mWidth, mHeight, 1, 1, maskBits.data());
  mMaskGeneration = generation();
}

void Drawable::DrawPiece(HDC dc, const RECT& dst, const RECT& src, bool transparent) {
  if (!mBitmap || !dc) return;
  int32_t dw = dst.right - dst.left, dh = dst.bottom - dst.top, sw = src.right - src.left, sh = src.bottom - src.top;
  HDC from = CreateCompatibleDC(dc);
  SetStretchBltMode(dc, COLORONCOLOR);
  if (transparent && !mAlwaysOpaque && mBits) {
    BuildTransparency();
    COLORREF text = SetTextColor(dc, RGB(0, 0, 0)), back = SetBkColor(dc, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(from, mMask);
    StretchBlt(dc, dst.left, dst.top, dw, dh, from, src.left, src.top, sw, sh, SRCAND);
    SelectObject(from, mCopy);
    StretchBlt(dc, dst.left, dst.top, dw, dh, from, src.left, src.top, sw, sh, SRCPAINT);
    SelectObject(from, old);
    SetTextColor(dc, text), SetBkColor(dc, back);
  } else {
    HGDIOBJ old = SelectObject(from, mBitmap);
    StretchBlt(dc, dst.left, dst.top, dw, dh, from, src.left, src.top, sw, sh, SRCCOPY);
    SelectObject(from, old);
  }
  DeleteDC(from);
}

void CreatePictureClass() {
  DefineLibraryClass(&pictureClass, "Picture");
  pictureClass.destructor = PictureDestructor;
}

ObjectBase* NewAppPicture(const uint8_t* record, uint32_t available, int32_t transparent, std::string& why) {
  PictureRecord r;
  if (!readPictureRecord(record, available, r, why)) return nullptr;
  return newPictureObject(new DrawableAppPicture(r), transparent);
}

namespace {

ObjectBase* bitmapPicture(const uint8_t* bytes, size_t size) {
  BitmapFile bmp;
  std::string why;
  if (!readBitmapFile(bytes, size, bmp, why)) return nullptr;
  return newPictureObject(new DrawableBitmap(bmp), 0);
}

uint32_t little(const std::string& b, size_t at, size_t width) {
  uint32_t v = 0;
  for (size_t i = width; i-- > 0;) v = v << 8 | uint8_t(b[at + i]);
  return v;
}

/* A device-independent bitmap block as a BMP file: the file header, whose pixel offset follows
** the info header, the colour masks of a 40-byte header with bit fields, and the colour table.
** The file reader checks the rest against the block's size. */
bool bitmapFileOfBlock(const std::string& block, std::string& file) {
  if (block.size() < 40) return false;
  uint32_t headerSize = little(block, 0, 4), depth = little(block, 14, 2), compression = little(block, 16, 4);
  uint32_t colours = little(block, 32, 4);
  if (colours == 0 && depth <= 8) colours = 1u << depth;
  if (headerSize > block.size() || colours > 256) return false;
  uint32_t offset = 14 + headerSize + (compression == 3 && headerSize == 40 ? 12 : 0) + colours * 4;
  uint32_t size = uint32_t(14 + block.size());
  file = std::string("BM", 2);
  for (uint32_t v : {size, 0u, offset})
    for (int i = 0; i < 4; ++i) file += char(v >> (8 * i));
  file += block;
  return true;
}

} // namespace

ObjectBase* LoadBitmapFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return bitmapPicture(bytes.data(), bytes.size());
}

void DrawPictureObject(HDC dc, ObjectBase* picture, const RECT& dst, const RECT& src) {
  auto* p = static_cast<PictureObject*>(picture);
  if (p && p->image) p->image->DrawPiece(dc, dst, src, p->mTransparent == 1);
}

} // namespace velt::ui

using namespace velt::ui;

extern "C" {

ObjectBase* VELT_CDECL newPicture(int32_t width, int32_t height, int32_t depth) {
  if (width < 0 || height < 0 || width > 32767 || height > 32767) return nullptr;
  if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16 && depth != 32) return nullptr;
  return newPictureObject(new DrawablePane(width, height, depth), 0);
}

/* A file as a picture: nil for no item and for a file that is not a picture this loader reads. */
ObjectBase* VELT_CDECL FolderItemOpenImage(FolderItemObject* item) {
  return item ? LoadBitmapFile(FolderItemSpec(item)) : nullptr;
}

/* The clipboard's bitmap as a new picture (the bits are copied), or nil. */
ObjectBase* VELT_CDECL clipboardPictureGetter(ClipboardObject* c, int32_t) {
  std::string block, file;
  if (!c || !clipboardBitmapBlock(c, block) || !bitmapFileOfBlock(block, file)) return nullptr;
  return bitmapPicture(reinterpret_cast<const uint8_t*>(file.data()), file.size());
}

/* Pictures are not written to files on this host. */
void VELT_CDECL FolderItemSaveAsPicture(FolderItemObject*, ObjectBase*) {}

int32_t VELT_CDECL pictureWidthGetter(PictureObject* p, int32_t) { return p->image ? p->image->width() : 0; }
int32_t VELT_CDECL pictureHeightGetter(PictureObject* p, int32_t) { return p->image ? p->image->height() : 0; }
int32_t VELT_CDECL pictureTransparentGetter(PictureObject* p, int32_t) { return p->mTransparent; }
void VELT_CDECL pictureTransparentSetter(PictureObject* p, int32_t, int32_t value) { p->mTransparent = value; }
/* A picture read from a file of several images counts them all. */
int32_t VELT_CDECL pictureImageCountGetter(PictureObject* p, int32_t) {
  if (!p->image) return 0;
  return p->image->pageProvider() ? p->image->pageProvider()->count() : 1;
}
ObjectBase* VELT_CDECL pictureMaskGetter(PictureObject*, int32_t) { return nullptr; }

/* Image `index` of the file the picture was read from, as a new picture; without further images,
** image 1 is the picture itself. */
ObjectBase* VELT_CDECL pictureIndexedImage(PictureObject* p, int32_t index) {
  if (!p || !p->image) return nullptr;
  if (PageProvider* pages = p->image->pageProvider()) return pages->image(index);
  return index == 1 ? RuntimeLockObject(p) : nullptr;
}

ObjectBase* VELT_CDECL pictureGraphicsGetter(PictureObject* p, int32_t) {
  Pane* pane = p->image ? p->image->drawingPane() : nullptr;
  if (!pane) return nullptr;
  if (!p->mGraphics) p->mGraphics = NewGraphicsObject(new Graphics(pane), true);
  return RuntimeLockObject(p->mGraphics);
}

} // extern "C"
