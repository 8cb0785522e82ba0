/* graphics.h: a drawing context bound to one pane, drawing in window coordinates through the
** pane's device context, and the shared native font cache. One context is current at a time: it
** borrows the pane's device context from selection until deselection. Fonts are shared through
** the cache and deleted with their last user, so repeated drawing creates no new GDI objects. */
#pragma once
#include "ui/pane.h"

namespace velt::ui {

struct FontStructure {
  std::string fontName;
  bool fontBold = false, fontItalic = false, fontUnderline = false;
  int16_t fontSize = 12;
  /* Style bits: bold 1, italic 2, underline 4. */
  int32_t getMacStyle() const { return (fontBold ? 1 : 0) | (fontItalic ? 2 : 0) | (fontUnderline ? 4 : 0); }
};

/* The native font for f from the cache (one more user), created on a miss. */
HFONT LockWin32Font(const FontStructure& f);
/* The character set of native fonts for the application's language code (gLanguage). */
uint8_t getWin32Charset(int32_t language);
/* One user less; the font is deleted with its last. */
void UnlockWin32Font(HFONT font);
/* Entries in the font cache (for tests of sharing). */
int32_t LoadedFontCount();

class Graphics {
public:
  explicit Graphics(Pane* pane) : mPane(pane) {}
  /* Deselects, unlocks the font and frees the context. */
  void Release();

  void TextFont(const std::string& name) { mFont = name, mFontSetup = false; }
  void TextSize(int32_t size) { mFontSize = size, mFontSetup = false; }
  void TextFace(int32_t style) { mFontStyle = style & 0xFF, mFontSetup = false; }
  void ForeColor(COLORREF c) { mForeColour = c; }
  void PenSize(int32_t w, int32_t h) { mPenWidth = w, mPenHeight = h; }
  void MoveTo(int32_t x, int32_t y) { mx = x, my = y; }
  void SetOrigin(int32_t x, int32_t y) { mOriginX = x, mOriginY = y; }

  void LineTo(int32_t x, int32_t y);
  void FillRect(const Rect& r);
  void EraseRect(const Rect& r);
  void FrameOval(const Rect& r);
  void FillOval(const Rect& r);
  void FrameRoundRect(const Rect& r, int32_t ovalWidth, int32_t ovalHeight);
  void FillRoundRect(const Rect& r, int32_t ovalWidth, int32_t ovalHeight);
  void Polygon(const POINT* points, int32_t count, bool fill);
  void DrawString(const std::string& text, int32_t x, int32_t y);
  void DrawWrapText(const std::string& text, const Rect& r, int32_t alignment);
  /* Draws text at (x, y) narrowed to width: condensed first, then cut with "..." (graphics.cpp). */
  void DrawConstrainedString(const std::string& text, int32_t x, int32_t y, int32_t width);
  COLORREF getPixel(int32_t x, int32_t y);
  void setPixel(int32_t x, int32_t y, COLORREF c);
  int32_t StringWidth(const std::string& text);
  int32_t FontAscent();
  int32_t FontHeight();
  int32_t FontLeading();

  /* Makes this context current: the pane's device context is borrowed until deselection. */
  HDC SelectGraphics();
  void DeselectGraphics();

  Pane* mPane;
  std::string mFont = "System";
  int32_t mFontSize = 12, mFontStyle = 0;
  int32_t mPenWidth = 1, mPenHeight = 1;
  int32_t mx = 0, my = 0;
  int32_t mOriginX = 0, mOriginY = 0;
  COLORREF mForeColour = RGB(0, 0, 0);

private:
  void SelectFont();
  /* Draws a shape with a solid pen (frame) or brush (fill) of the fore colour. */
  template <class Draw>
  void shape(bool fill, Draw draw);
  /* r normalised and moved by -origin. */
  RECT local(const Rect& r) const;

  HDC mLockDC = nullptr;
  int32_t mDCLockMode = 0;
  HFONT mWinFont = nullptr;
  bool mFontSetup = false;
  bool mFontInfoCached = false;
  TEXTMETRICA mFontMetric{};
};

/* A language colour (0x00RRGGBB) as the host's, and back. */
inline COLORREF NativeColour(int32_t c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }
inline int32_t LanguageColour(COLORREF c) { return GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c); }

/* The appearance colours of self-drawn controls: 1 button face, 2 button text, 3 white, 4 grey
** (0xAAAAAA), 5 button highlight, 6 button shadow; black otherwise. */
COLORREF KaleidoscopeColor(int32_t index);

/* Deselects and drops the cached current context (before the program yields). */
void DropCurrentGraphics();

} // namespace velt::ui
