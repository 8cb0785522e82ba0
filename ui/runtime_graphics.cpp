/* runtime_graphics.cpp: the "Graphics" class and the drawing routines compiled code calls, and
** the colour functions. Coordinates are relative to the drawing pane's top-left corner (a
** window's is 0, 0); colours are 0x00RRGGBB. A detached object draws nothing. */
#include "ui/runtime_graphics.h"

#include <cmath>

#include "library/strings/string_storage.h"
#include "objects/classes/class_library.h"
#include "objects/arrays/runtime_array.h"
#include "ui/pictures.h"
#include "ui/window.h"

namespace velt::ui {

namespace {

// CreateGraphicsClass fills this in. NewGraphicsObject makes its instances from it, so the class
// must be registered before the first Graphics object is created.
ObjectDefinition graphicsClass;

// Cleanup is the same as detaching. An object that was detached earlier has no Graphics left, so
// nothing is released twice here.
void VELT_CDECL GraphicsDestructor(ObjectBase* o, ObjectDefinition*) { DetachGraphicsObject(o); }

// Null both for a null object and for a detached one; the routines below test the result before
// they use it.
Graphics* gfx(ObjectBase* o) { return GraphicsOf(o); }

// A COLORREF has red in its low byte, where a language colour has blue, so colours are converted
// on the way in and back again on the way out.
COLORREF native(int32_t c) { return NativeColour(c); }
int32_t language(COLORREF c) { return LanguageColour(c); }

/* The offset of the drawing pane: routines take coordinates relative to it. */
int32_t dx(Graphics* g) { return GraphicsOrigin(g).x; }
int32_t dy(Graphics* g) { return GraphicsOrigin(g).y; }

// Rect takes top, left, bottom, right. In a pane at (5, 5), x 10, y 20, w 30, h 40 give {25, 15,
// 65, 45}. The edges are narrowed to 16 bits after the offset is added, so the shifted values have
// to fit, not just the arguments.
Rect rectOf(Graphics* g, int32_t x, int32_t y, int32_t w, int32_t h) {
  x += dx(g), y += dy(g);
  return Rect{int16_t(y), int16_t(x), int16_t(y + h), int16_t(x + w)};
}

// The stored length decides how much is copied, so zero bytes inside the string are kept. A null
// string becomes an empty one.
std::string text(stringStorage* s) { return s ? std::string(stringText(s), size_t(s->actualLength)) : std::string(); }

// Truncates, then clamps to 0..255: 0.5 gives 127, 1.2 gives 255 and -0.1 gives 0. The clamp works
// on the double because converting an out-of-range double to an integer is undefined.
int32_t channel(double v) {
  double scaled = std::trunc(v * 255);
  return scaled < 0 ? 0 : scaled > 255 ? 255 : int32_t(scaled);
}

} // namespace

void CreateGraphicsClass() {
  DefineLibraryClass(&graphicsClass, "Graphics");
  graphicsClass.destructor = GraphicsDestructor;
}

// The cast is unchecked, so a non-null argument must really be a Graphics object.
Graphics* GraphicsOf(ObjectBase* graphics) {
  return graphics ? static_cast<RuntimeGraphics*>(graphics)->mGfx : nullptr;
}

// A Window is tested separately so that its bounds never shift the drawing. Any other subpane adds
// its top-left corner: with left 20 and top 30, the point (5, 5) becomes (25, 35). The Graphics
// must be non-null and have a pane.
POINT GraphicsOrigin(Graphics* g) {
  if (!g->mPane->isSubPane() || dynamic_cast<Window*>(g->mPane)) return POINT{0, 0};
  return POINT{g->mPane->m_rBounds.left, g->mPane->m_rBounds.top};
}

// With owned set, detaching releases g, as for the Graphics a picture creates for itself.
// Otherwise g stays with its owner, and the object has to be detached before g is destroyed or
// mGfx would dangle.
ObjectBase* NewGraphicsObject(Graphics* g, bool owned) {
  auto* o = static_cast<RuntimeGraphics*>(CreateInstance(&graphicsClass));
  o->mGfx = g;
  o->mOwned = owned;
  return o;
}

// A picture being destroyed calls this before it gives up its reference, because other code may
// still hold the Graphics object; from then on its routines find no Graphics and do nothing.
// Clearing both fields makes a second call harmless. The argument must not be null.
void DetachGraphicsObject(ObjectBase* graphics) {
  auto* o = static_cast<RuntimeGraphics*>(graphics);
  if (o->mOwned && o->mGfx) o->mGfx->Release();
  o->mGfx = nullptr;
  o->mOwned = 0;
}

} // namespace velt::ui

using namespace velt::ui;

extern "C" {

void VELT_CDECL RuntimeGraphicsDrawLine(ObjectBase* o, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Graphics* g = gfx(o);
  if (!g) return;
  g->MoveTo(x1 + dx(g), y1 + dy(g));
  g->LineTo(x2 + dx(g), y2 + dy(g));
}

// The right side runs along x + w and the lower side along y + h. The last line returns to the
// start to close the outline.
void VELT_CDECL RuntimeGraphicsDrawRect(ObjectBase* o, int32_t x, int32_t y, int32_t w, int32_t h) {
  Graphics* g = gfx(o);
  if (!g) return;
  int32_t l = x + dx(g), t = y + dy(g);
  g->MoveTo(l, t);
  g->LineTo(l + w, t);
  g->LineTo(l + w, t + h);
  g->LineTo(l, t + h);
  g->LineTo(l, t);
}

// Generates routines that differ only in the Graphics method they call; the shift to the pane and
// the test for a detached object are shared.
#define VELT_GRAPHICS_RECT(routine, call)                                                     \
  void VELT_CDECL routine(ObjectBase* o, int32_t x, int32_t y, int32_t w, int32_t h) {        \
    if (Graphics* g = gfx(o)) g->call(rectOf(g, x, y, w, h));                                 \
  }
VELT_GRAPHICS_RECT(RuntimeGraphicsFillRect, FillRect)
VELT_GRAPHICS_RECT(RuntimeGraphicsClearRect, EraseRect)
VELT_GRAPHICS_RECT(RuntimeGraphicsDrawOval, FrameOval)
VELT_GRAPHICS_RECT(RuntimeGraphicsFillOval, FillOval)
#undef VELT_GRAPHICS_RECT

void VELT_CDECL RuntimeGraphicsDrawRoundRect(ObjectBase* o, int32_t x, int32_t y, int32_t w, int32_t h, int32_t ow,
                                             int32_t oh) {
  // Only the rectangle is moved to the pane; ow and oh are sizes, so they are passed on unshifted.
  if (Graphics* g = gfx(o)) g->FrameRoundRect(rectOf(g, x, y, w, h), ow, oh);
}

void VELT_CDECL RuntimeGraphicsFillRoundRect(ObjectBase* o, int32_t x, int32_t y, int32_t w, int32_t h, int32_t ow,
                                             int32_t oh) {
  if (Graphics* g = gfx(o)) g->FillRoundRect(rectOf(g, x, y, w, h), ow, oh);
}

void VELT_CDECL RuntimeGraphicsDrawString(ObjectBase* o, stringStorage* s, int32_t x, int32_t y, int32_t wrapWidth) {
  Graphics* g = gfx(o);
  if (!g || !s) return;
  x += dx(g), y += dy(g);
  // Here y is the baseline, while a Rect needs a top edge, so wrapped text starts one ascent
  // higher: y 100 with an ascent of 12 gives a top of 88. A width of 0 means no wrapping.
  if (wrapWidth == 0) g->DrawString(text(s), x, y);
  else g->DrawWrapText(text(s), Rect{int16_t(y - g->FontAscent()), int16_t(x), int16_t(y), int16_t(x + wrapWidth)}, 0);
}

int32_t VELT_CDECL RuntimeGraphicsStringWidth(ObjectBase* o, stringStorage* s) {
  Graphics* g = gfx(o);
  return g ? g->StringWidth(text(s)) : 0;
}

// The unnamed second parameter belongs to the common shape of the property accessors here and is
// ignored.
int32_t VELT_CDECL RuntimeGraphicsTextHeight(ObjectBase* o, int32_t) {
  Graphics* g = gfx(o);
  return g ? g->FontHeight() : 0;
}

int32_t VELT_CDECL RuntimeGraphicsTextAscent(ObjectBase* o, int32_t) {
  Graphics* g = gfx(o);
  return g ? g->FontAscent() : 0;
}

int32_t VELT_CDECL graphicsWidthGetter(ObjectBase* o, int32_t) {
  Graphics* g = gfx(o);
  return g ? g->mPane->width : 0;
}

int32_t VELT_CDECL graphicsHeightGetter(ObjectBase* o, int32_t) {
  Graphics* g = gfx(o);
  return g ? g->mPane->height : 0;
}

int32_t VELT_CDECL graphicsForeColorGetter(ObjectBase* o, int32_t) {
  Graphics* g = gfx(o);
  return g ? language(g->mForeColour) : 0;
}

void VELT_CDECL graphicsForeColorSetter(ObjectBase* o, int32_t, int32_t c) {
  if (Graphics* g = gfx(o)) g->ForeColor(native(c));
}

stringStorage* VELT_CDECL graphicsTextFontGetter(ObjectBase* o, int32_t) {
  Graphics* g = gfx(o);
  return g ? velt::string(g->mFont.c_str()).ExtractStringStorage() : nullptr;
}

void VELT_CDECL graphicsTextFontSetter(ObjectBase* o, int32_t, stringStorage* s) {
  if (Graphics* g = gfx(o)) g->TextFont(text(s));
}

int32_t VELT_CDECL graphicsTextSizeGetter(ObjectBase* o, int32_t) {
  Graphics* g = gfx(o);
  return g ? g->mFontSize : 0;
}

void VELT_CDECL graphicsTextSizeSetter(ObjectBase* o, int32_t, int32_t size) {
  if (Graphics* g = gfx(o)) g->TextSize(size);
}

/* Bold, Italic and Underline are style bits 1, 2 and 4. */
static int32_t styleBit(ObjectBase* o, int32_t bit) {
  Graphics* g = gfx(o);
  return g && (g->mFontStyle & bit) ? 1 : 0;
}
// Changes one bit of the current style and keeps the others: clearing Underline (4) in style 5
// leaves 1, still bold. Any nonzero value switches the bit on.
static void setStyleBit(ObjectBase* o, int32_t bit, int32_t on) {
  if (Graphics* g = gfx(o)) g->TextFace(on ? g->mFontStyle | bit : g->mFontStyle & ~bit);
}
int32_t VELT_CDECL graphicsBoldGetter(ObjectBase* o, int32_t) { return styleBit(o, 1); }
void VELT_CDECL graphicsBoldSetter(ObjectBase* o, int32_t, int32_t on) { setStyleBit(o, 1, on); }
int32_t VELT_CDECL graphicsItalicGetter(ObjectBase* o, int32_t) { return styleBit(o, 2); }
void VELT_CDECL graphicsItalicSetter(ObjectBase* o, int32_t, int32_t on) { setStyleBit(o, 2, on); }
int32_t VELT_CDECL graphicsUnderlineGetter(ObjectBase* o, int32_t) { return styleBit(o, 4); }
void VELT_CDECL graphicsUnderlineSetter(ObjectBase* o, int32_t, int32_t on) { setStyleBit(o, 4, on); }

int32_t VELT_CDECL graphicsPenWidthGetter(ObjectBase* o, int32_t) {
  Graphics* g = gfx(o);
  return g ? g->mPenWidth : 0;
}
void VELT_CDECL graphicsPenWidthSetter(ObjectBase* o, int32_t, int32_t w) {
  // PenSize takes both dimensions, so the current height is passed along to keep it unchanged.
  if (Graphics* g = gfx(o)) g->PenSize(w, g->mPenHeight);
}
int32_t VELT_CDECL graphicsPenHeightGetter(ObjectBase* o, int32_t) {
  Graphics* g = gfx(o);
  return g ? g->mPenHeight : 0;
}
void VELT_CDECL graphicsPenHeightSetter(ObjectBase* o, int32_t, int32_t h) {
  if (Graphics* g = gfx(o)) g->PenSize(g->mPenWidth, h);
}

int32_t VELT_CDECL graphicsPixelGetter(ObjectBase* o, int32_t x, int32_t y) {
  Graphics* g = gfx(o);
  // A detached object reads as 0, which cannot be told apart from a black pixel.
  return g ? language(g->getPixel(x + dx(g), y + dy(g))) : 0;
}

void VELT_CDECL graphicsPixelSetter(ObjectBase* o, int32_t x, int32_t y, int32_t c) {
  if (Graphics* g = gfx(o)) g->setPixel(x + dx(g), y + dy(g), native(c));
}

/* The complete (x, y) pairs of a points array from element 1 on, moved to the drawing pane. */
static std::vector<POINT> polygonPoints(Graphics* g, RuntimeArray* points) {
  std::vector<POINT> out;
  // A null array gets -1 as its upper bound, so the loop never runs and the result is empty.
  int32_t last = points ? RuntimeUBound(points) : -1;
  // Element 0 is not used, and a trailing x without its y is dropped: an upper bound of 5 yields
  // the pairs (1, 2) and (3, 4).
  for (int32_t i = 1; i + 1 <= last; i += 2)
    out.push_back(POINT{RuntimeDirectReadIntArray(points, i) + dx(g), RuntimeDirectReadIntArray(points, i + 1) + dy(g)});
  return out;
}

/* Lines from point to point, closed back to the first when there is more than one point. */
void VELT_CDECL graphicsDrawPolygon(ObjectBase* o, RuntimeArray* points) {
  Graphics* g = gfx(o);
  if (!g) return;
  std::vector<POINT> p = polygonPoints(g, points);
  // The closing point is added only for outlines; graphicsFillPolygon passes its points without
  // repeating the first.
  if (p.size() > 1) p.push_back(p.front());
  g->Polygon(p.data(), int32_t(p.size()), false);
}

void VELT_CDECL graphicsFillPolygon(ObjectBase* o, RuntimeArray* points) {
  Graphics* g = gfx(o);
  if (!g) return;
  std::vector<POINT> p = polygonPoints(g, points);
  g->Polygon(p.data(), int32_t(p.size()), true);
}

/* The standard icons are not drawn on this host. */
void VELT_CDECL graphicsDrawStopIcon(ObjectBase*, int32_t, int32_t) {}
void VELT_CDECL graphicsDrawNoteIcon(ObjectBase*, int32_t, int32_t) {}
void VELT_CDECL graphicsDrawCautionIcon(ObjectBase*, int32_t, int32_t) {}

/* Colour functions: channels scaled to 0..1. */
static void channels(int32_t c, double& r, double& g, double& b) {
  r = ((c >> 16) & 0xFF) / 255.0, g = ((c >> 8) & 0xFF) / 255.0, b = (c & 0xFF) / 255.0;
}

// The value is the largest channel: 0x336699 gives 153 / 255 = 0.6.
double VELT_CDECL readColorValue(int32_t c) {
  double r, g, b;
  channels(c, r, g, b);
  return std::fmax(r, std::fmax(g, b));
}

double VELT_CDECL readColorSaturation(int32_t c) {
  double r, g, b;
  channels(c, r, g, b);
  double max = std::fmax(r, std::fmax(g, b)), min = std::fmin(r, std::fmin(g, b));
  // Black would divide zero by zero, so it counts as unsaturated. For 0x336699 the result is (0.6
  // - 0.2) / 0.6, about 0.67.
  return max == 0 ? 0 : (max - min) / max;
}

double VELT_CDECL readColorHue(int32_t c) {
  double r, g, b;
  channels(c, r, g, b);
  double max = std::fmax(r, std::fmax(g, b)), min = std::fmin(r, std::fmin(g, b));
  // Greys have no hue and would make the divisor below zero.
  if (max == 0 || max == min) return 0;
  double d = max - min;
  // The largest channel picks the starting point 0, 2 or 4 on a circle of six units, and the other
  // two move the hue by up to one unit either way. For 0x336699 blue is largest: 4 + (0.2 - 0.4) /
  // 0.4 = 3.5, and 3.5 / 6 is about 0.583.
  double h = r == max ? (g - b) / d : g == max ? 2 + (b - r) / d : 4 + (r - g) / d;
  h /= 6;
  // Negative when red is largest and blue exceeds green: magenta gives -1/6, which becomes 5/6.
  return h < 0 ? h + 1 : h;
}

double VELT_CDECL readColorCyan(int32_t c) { return 1 - ((c >> 16) & 0xFF) / 255.0; }
double VELT_CDECL readColorMagenta(int32_t c) { return 1 - ((c >> 8) & 0xFF) / 255.0; }
double VELT_CDECL readColorYellow(int32_t c) { return 1 - (c & 0xFF) / 255.0; }

int32_t VELT_CDECL RuntimeHSV(double h, double s, double v) {
  // Without saturation the hue has no effect, so all three channels take the value.
  if (s == 0) {
    int32_t grey = channel(v);
    return grey << 16 | grey << 8 | grey;
  }
  // An out-of-range hue is treated as 0, not wrapped: 1.25 gives the same colour as 0, not as
  // 0.25.
  if (h >= 1 || h < 0) h = 0;
  int32_t sector = int32_t(std::floor(6 * h));
  // f is the position within the sector; p is the lowest channel level, q falls across the sector
  // and t rises.
  double f = 6 * h - sector, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  // One row of red, green, blue per sixth of the circle. Hue 0.5 with s and v 1 gives sector 3 and
  // f 0, so {p, q, v} is 0, 1, 1, which is 0x00FFFF.
  double rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
  const double* c = rgb[sector % 6];
  return channel(c[0]) << 16 | channel(c[1]) << 8 | channel(c[2]);
}

// Each ink is the complement of one channel: c 0.25, m 0, y 1 give 191, 255, 0, or 0xBFFF00.
// Inputs outside 0..1 are clamped by channel.
int32_t VELT_CDECL RuntimeCMY(double c, double m, double y) {
  return channel(1 - c) << 16 | channel(1 - m) << 8 | channel(1 - y);
}

} // extern "C"

extern "C" {

/* Sizes of -10000 take the picture's own (and the source the destination's); a picture without
** image draws nothing. */
void VELT_CDECL RuntimeGraphicsDrawPicture(ObjectBase* o, ObjectBase* picture, int32_t x, int32_t y, int32_t w,
                                           int32_t h, int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH) {
  Graphics* g = gfx(o);
  auto* p = static_cast<PictureObject*>(picture);
  if (!g || !p || !p->image) return;
  if (w == -10000) w = p->image->width();
  if (h == -10000) h = p->image->height();
  // The destination size must be settled first, since the source size copies it. With w 50 and no
  // source width, a piece 50 pixels wide is drawn unscaled rather than the whole picture shrunk.
  if (srcW == -10000) srcW = w;
  if (srcH == -10000) srcH = h;
  HDC dc = g->SelectGraphics();
  // The picture is drawn straight into the device context, not through a Graphics method, so the
  // Graphics origin is subtracted here: x 5 with a pane offset of 20 and an origin of 20 stays 5.
  x += dx(g) - g->mOriginX, y += dy(g) - g->mOriginY;
  DrawPictureObject(dc, picture, RECT{x, y, x + w, y + h}, RECT{srcX, srcY, srcX + srcW, srcY + srcH});
}

} // extern "C"
