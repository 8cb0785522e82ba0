/* graphics.cpp: drawing contexts and the font cache (graphics.h). Shapes subtract the origin from
** their coordinates; text and FrameRect use them as given. Every GDI object a call creates is
** deleted before it returns, except cached fonts, which the cache owns. */
#include "ui/graphics.h"

#include <algorithm>
#include <vector>

#include "ui/ui_hooks.h"

namespace velt::ui {

namespace {

// The one Graphics that is selected, or null. It is not owned here: SelectGraphics sets it,
// DeselectGraphics clears it, and Release deselects first so that it never points at a deleted
// object.
Graphics* currentGraphics;

// One cached font in a singly linked list. lockCount counts the LockWin32Font calls not yet
// matched by UnlockWin32Font; the entry and its HFONT go when it reaches zero.
struct LoadedFontEntry {
  LoadedFontEntry* mNext;
  int32_t lockCount;
  FontStructure font;
  HFONT winFont;
};
LoadedFontEntry* gFonts;

// Compares without regard to case, so "geneva" gives "MS Sans Serif"; a name outside the table
// passes through unchanged. That result points into name, so it is valid only while name lives and
// is unmodified.
const char* mappedFace(const std::string& name) {
  static const std::pair<const char*, const char*> faces[] = {
      {"System", "MS Sans Serif"}, {"Application", "MS Sans Serif"}, {"Geneva", "MS Sans Serif"},
      {"Courier", "Courier New"},  {"Times", "Times New Roman"},     {"Helvetica", "Arial"},
      {"Osaka", "MS UI Gothic"}};
  for (auto& [from, to] : faces)
    if (lstrcmpiA(name.c_str(), from) == 0) return to;
  return name.empty() ? "MS Sans Serif" : name.c_str();
}

} // namespace

int32_t gLanguage;

// A code outside the table, such as 0, gives DEFAULT_CHARSET; 16 gives GREEK_CHARSET.
uint8_t getWin32Charset(int32_t language) {
  static const std::pair<int32_t, uint8_t> sets[] = {{13, SHIFTJIS_CHARSET}, {21, CHINESEBIG5_CHARSET},
                                                     {12, HEBREW_CHARSET},   {14, ARABIC_CHARSET},
                                                     {16, GREEK_CHARSET},    {19, TURKISH_CHARSET},
                                                     {24, THAI_CHARSET},     {34, RUSSIAN_CHARSET}};
  for (auto [code, set] : sets)
    if (code == language) return set;
  return DEFAULT_CHARSET;
}

// Returns a shared font, matched by name without regard to case, size and style. Each call needs
// one UnlockWin32Font, and callers must not delete the handle themselves.
HFONT LockWin32Font(const FontStructure& f) {
  for (LoadedFontEntry* e = gFonts; e; e = e->mNext)
    if (lstrcmpiA(e->font.fontName.c_str(), f.fontName.c_str()) == 0 && e->font.fontSize == f.fontSize &&
        e->font.getMacStyle() == f.getMacStyle()) {
      ++e->lockCount;
      return e->winFont;
    }
  // The negative height asks GDI for a character height of fontSize, without the internal leading
  // a positive cell height would include.
  HFONT font = CreateFontA(-f.fontSize, 0, 0, 0, f.fontBold ? 700 : 400, f.fontItalic, f.fontUnderline, 0,
                           getWin32Charset(gLanguage), 0, 0, 0, 0, mappedFace(f.fontName));
  gFonts = new LoadedFontEntry{gFonts, 1, f, font};
  return font;
}

// After two locks the first unlock only lowers the count to 1; the second unlinks and deletes the
// font. A handle that is not in the cache is ignored.
void UnlockWin32Font(HFONT font) {
  // Walks the links rather than the entries, so the first entry is unlinked in the same way as a
  // later one.
  for (LoadedFontEntry** e = &gFonts; *e; e = &(*e)->mNext)
    if ((*e)->winFont == font) {
      if (--(*e)->lockCount > 0) return;
      LoadedFontEntry* gone = *e;
      *e = gone->mNext;
      DeleteObject(gone->winFont);
      delete gone;
      return;
    }
}

int32_t LoadedFontCount() {
  int32_t n = 0;
  for (LoadedFontEntry* e = gFonts; e; e = e->mNext) ++n;
  return n;
}

// Indexes 1, 2, 5 and 6 follow the user's system colours, read anew at each call; 3 and 4 are
// fixed, and other values give black.
COLORREF KaleidoscopeColor(int32_t index) {
  switch (index) {
    case 1: return GetSysColor(COLOR_BTNFACE);
    case 2: return GetSysColor(COLOR_BTNTEXT);
    case 3: return RGB(255, 255, 255);
    case 4: return RGB(0xAA, 0xAA, 0xAA);
    case 5: return GetSysColor(COLOR_BTNHIGHLIGHT);
    case 6: return GetSysColor(COLOR_BTNSHADOW);
    default: return RGB(0, 0, 0);
  }
}

void DropCurrentGraphics() {
  if (currentGraphics) currentGraphics->DeselectGraphics();
}

// There is no reference count: the object is gone after this call. Deselecting comes first because
// it takes the font out of the DC, and GDI cannot delete a font that is still selected.
void Graphics::Release() {
  DeselectGraphics();
  if (mWinFont) UnlockWin32Font(mWinFont);
  delete this;
}

// Makes this the current Graphics and returns its DC, which may be null, so callers test it. A
// repeated call returns the DC already held without locking again.
HDC Graphics::SelectGraphics() {
  if (currentGraphics == this) return mLockDC;
  // The previous Graphics gives its DC back before this one locks its own.
  DropCurrentGraphics();
  mPane->SelectPane();
  mLockDC = mPane->LockDC(mDCLockMode);
  currentGraphics = this;
  if (mLockDC) {
    SetBkMode(mLockDC, TRANSPARENT);
    // The newly locked DC does not carry this object's font, and SelectFont returns early once the
    // font is set up, so it is selected here.
    if (mWinFont) SelectObject(mLockDC, mWinFont);
  }
  return mLockDC;
}

void Graphics::DeselectGraphics() {
  if (currentGraphics != this) return;
  currentGraphics = nullptr;
  if (mLockDC) {
    // Takes the cached font out before the DC is released, so that a later unlock can delete it.
    SelectObject(mLockDC, GetStockObject(SYSTEM_FONT));
    mPane->ReleaseDC(mDCLockMode);
  }
  mLockDC = nullptr;
}

// Selects the Graphics even when the font is already set up, so text methods can use mLockDC
// afterwards.
void Graphics::SelectFont() {
  HDC dc = SelectGraphics();
  if (mFontSetup) return;
  FontStructure f;
  f.fontName = mFont;
  f.fontSize = int16_t(mFontSize);
  // Style bits add up: 5 is bold (1) and underlined (4).
  f.fontBold = mFontStyle & 1, f.fontItalic = mFontStyle & 2, f.fontUnderline = mFontStyle & 4;
  HFONT font = LockWin32Font(f);
  if (dc) SelectObject(dc, font);
  // The old font is unlocked only after the new one is locked and selected. If both are the same
  // cache entry, its count goes from 1 to 2 and back, and the font is not recreated.
  if (mWinFont) UnlockWin32Font(mWinFont);
  mWinFont = font;
  mFontSetup = true;
  mFontInfoCached = false;
}

// Also puts swapped corners in order: left 50 and right 10 with origin 5 become 5 and 45.
RECT Graphics::local(const Rect& r) const {
  return RECT{std::min(r.left, r.right) - mOriginX, std::min(r.top, r.bottom) - mOriginY,
              std::max(r.left, r.right) - mOriginX, std::max(r.top, r.bottom) - mOriginY};
}

// Runs draw with a pen and no brush for an outline, or a brush and no pen for a fill. Without a DC
// draw is not called.
template <class Draw>
void Graphics::shape(bool fill, Draw draw) {
  HDC dc = SelectGraphics();
  if (!dc) return;
  HPEN pen = fill ? nullptr : CreatePen(PS_SOLID, mPenWidth, mForeColour);
  HBRUSH brush = fill ? CreateSolidBrush(mForeColour) : nullptr;
  HGDIOBJ oldPen = SelectObject(dc, fill ? GetStockObject(NULL_PEN) : pen);
  HGDIOBJ oldBrush = SelectObject(dc, fill ? brush : GetStockObject(NULL_BRUSH));
  draw(dc, fill);
  // The old objects go back first, since GDI does not delete a pen properly while it is selected.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  if (pen) DeleteObject(pen);
  if (brush) DeleteObject(brush);
}

void Graphics::LineTo(int32_t x, int32_t y) {
  shape(false, [&](HDC dc, bool) {
    MoveToEx(dc, mx - mOriginX, my - mOriginY, nullptr);
    ::LineTo(dc, x - mOriginX, y - mOriginY);
    SetPixel(dc, x - mOriginX, y - mOriginY, mForeColour);  // the end point belongs to the line
  });
  // The pen position moves even when there was no DC to draw on.
  mx = x, my = y;
}

void Graphics::FillRect(const Rect& r) {
  HDC dc = SelectGraphics();
  if (!dc) return;
  RECT n = local(r);
  HBRUSH brush = CreateSolidBrush(mForeColour);
  ::FillRect(dc, &n, brush);
  DeleteObject(brush);
}

void Graphics::EraseRect(const Rect& r) {
  HDC dc = SelectGraphics();
  if (!dc) return;
  RECT n = local(r);
  ::FillRect(dc, &n, HBRUSH(GetStockObject(WHITE_BRUSH)));
}

/* Filled shapes drawn without a pen lose their right and bottom edge: widen by one. */
void Graphics::FrameOval(const Rect& r) {
  shape(false, [&](HDC dc, bool) {
    RECT n = local(r);
    Ellipse(dc, n.left, n.top, n.right, n.bottom);
  });
}

void Graphics::FillOval(const Rect& r) {
  shape(true, [&](HDC dc, bool) {
    RECT n = local(r);
    Ellipse(dc, n.left, n.top, n.right + 1, n.bottom + 1);
  });
}

void Graphics::FrameRoundRect(const Rect& r, int32_t ow, int32_t oh) {
  shape(false, [&](HDC dc, bool) {
    RECT n = local(r);
    RoundRect(dc, n.left, n.top, n.right, n.bottom, ow, oh);
  });
}

void Graphics::FillRoundRect(const Rect& r, int32_t ow, int32_t oh) {
  shape(true, [&](HDC dc, bool) {
    RECT n = local(r);
    RoundRect(dc, n.left, n.top, n.right + 1, n.bottom + 1, ow, oh);
  });
}

void Graphics::Polygon(const POINT* points, int32_t count, bool fill) {
  if (count < 1) return;
  shape(fill, [&](HDC dc, bool) {
    // Shifts a copy, leaving the caller's points as they were.
    std::vector<POINT> moved(points, points + count);
    for (POINT& p : moved) p.x -= mOriginX, p.y -= mOriginY;
    if (fill) {
      // Replaces the null pen that shape selected, so the fill's edge pixels are drawn too.
      HPEN pen = CreatePen(PS_SOLID, 1, mForeColour);
      HGDIOBJ old = SelectObject(dc, pen);
      ::Polygon(dc, moved.data(), count);
      SelectObject(dc, old);
      DeleteObject(pen);
    } else {
      // Polyline does not join the last point to the first; a closed outline needs the first point
      // repeated.
      Polyline(dc, moved.data(), count);
    }
  });
}

void Graphics::DrawString(const std::string& text, int32_t x, int32_t y) {
  SelectFont();
  if (!mLockDC || text.empty()) return;
  SetTextColor(mLockDC, mForeColour);
  TextOutA(mLockDC, x, y, text.data(), int(text.size()));
}

void Graphics::DrawWrapText(const std::string& text, const Rect& r, int32_t alignment) {
  SelectFont();
  if (!mLockDC || text.empty()) return;
  SetTextColor(mLockDC, mForeColour);
  SetTextAlign(mLockDC, TA_TOP);
  // Only the left, top and right of r bound the text; its bottom is not used, so long text runs on
  // below.
  RECT n{r.left, r.top, r.right, 32767};
  UINT align = alignment == 1 ? DT_CENTER : alignment == 2 ? DT_RIGHT : DT_LEFT;
  DrawTextA(mLockDC, text.data(), int(text.size()), &n, DT_WORDBREAK | DT_NOPREFIX | align);
  // DrawTextA was given top alignment; DrawString sets none of its own and relies on what the DC
  // holds.
  SetTextAlign(mLockDC, TA_BASELINE);
}

/* Condensed is not a native face here, so the condensed try only narrows nothing; the text is
** then halved while longer than 20 characters, cut until it fits with "...", and the "..."
** itself shortened last. */
void Graphics::DrawConstrainedString(const std::string& text, int32_t x, int32_t y, int32_t width) {
  std::string t = text;
  if (StringWidth(t) > width) {
    while (t.size() > 20 && StringWidth(t) > width) t.resize(t.size() / 2);
    while (!t.empty() && StringWidth(t + "...") > width) t.pop_back();
    // If even "..." is too wide, the next loop leaves "..", "." or nothing, and nothing is drawn
    // when t ends up empty.
    t += "...";
    while (!t.empty() && StringWidth(t) > width) t.pop_back();
  }
  if (!t.empty()) DrawString(t, x, y);
}

COLORREF Graphics::getPixel(int32_t x, int32_t y) {
  HDC dc = SelectGraphics();
  return dc ? GetPixel(dc, x - mOriginX, y - mOriginY) : 0;
}

void Graphics::setPixel(int32_t x, int32_t y, COLORREF c) {
  if (HDC dc = SelectGraphics()) SetPixel(dc, x - mOriginX, y - mOriginY, c);
}

int32_t Graphics::StringWidth(const std::string& text) {
  SelectFont();
  SIZE size{};
  if (mLockDC && !text.empty()) GetTextExtentPoint32A(mLockDC, text.data(), int(text.size()), &size);
  return size.cx;
}

int32_t Graphics::FontAscent() {
  SelectFont();
  // The flag takes the call's result, so a failed read is tried again next time; SelectFont clears
  // it when the font changes.
  if (!mFontInfoCached && mLockDC) mFontInfoCached = GetTextMetricsA(mLockDC, &mFontMetric);
  return mFontMetric.tmAscent;
}

int32_t Graphics::FontHeight() {
  // Called for its effect of filling mFontMetric; the ascent itself is not used.
  FontAscent();
  return mFontMetric.tmHeight;
}

int32_t Graphics::FontLeading() {
  FontAscent();
  return mFontMetric.tmExternalLeading;
}

} // namespace velt::ui
