/* bevel_button.cpp: the bevel button's drawing and mouse tracking (bevel_button.h). All drawing is
** in window coordinates, inside the pane's rectangle; the fore colour in force before drawing is
** put back afterwards. */
#include "controls/panes/bevel_button.h"

namespace velt::ui {

namespace {

/* A colour with each channel, taken as a 16-bit value (8 bits times 257), divided by 3. */
COLORREF darkened(COLORREF c) {
  // Dividing by 256 takes the result back to 8 bits: 255 gives 65535, then 21845, then 85, so no
  // channel comes out above 85.
  auto third = [](int channel) { return (channel * 257 / 3) / 256; };
  return RGB(third(GetRValue(c)), third(GetGValue(c)), third(GetBValue(c)));
}

} // namespace

BevelButton::BevelButton(BevelButtonDelegate* delegate, const FontStructure& font, const std::string& title,
                         ContainerPane* parent, int32_t tabPanelIndex, const Rect& r)
    : SubPane(parent, tabPanelIndex, r, nullptr, "VT_Pane", 0, 0), mDelegate(delegate), mTitle(title) {
  // Fills the font fields that Redraw hands to the graphics object.
  setFont(font);
}

void BevelButton::Redraw(Graphics* g) {
  const Rect& r = m_rBounds;
  int32_t left = r.left, top = r.top, right = r.right, bottom = r.bottom;
  // Either source gives the pressed frame, so a button whose value is set stays sunken after the
  // mouse lets go.
  bool pressed = mValue != 0 || mDepressed;
  COLORREF before = g->mForeColour;
  // Needs at least one point in the path, since the first is read unchecked; it leaves the fore
  // colour changed.
  auto line = [&](COLORREF c, std::initializer_list<POINT> path) {
    g->ForeColor(c);
    const POINT* p = path.begin();
    g->MoveTo(p->x, p->y);
    for (++p; p != path.end(); ++p) g->LineTo(p->x, p->y);
  };
  g->ForeColor(KaleidoscopeColor(pressed ? 6 : 1));
  // The inset of 2 leaves room for the inner and outer frame lines drawn below.
  g->FillRect(Rect{int16_t(top + 2), int16_t(left + 2), int16_t(bottom - 2), int16_t(right - 2)});
  COLORREF light = KaleidoscopeColor(5), dark = KaleidoscopeColor(6);
  // Swapping light and dark between the two corner paths turns the raised look into a sunken one.
  line(pressed ? dark : light, {{left + 1, bottom - 2}, {left + 1, top + 1}, {right - 2, top + 1}});
  line(pressed ? light : dark, {{right - 2, top + 1}, {right - 2, bottom - 2}, {left + 1, bottom - 2}});
  if (pressed) {
    line(RGB(0, 0, 0), {{left, bottom - 1}, {right - 1, bottom - 1}, {right - 1, top}, {left, top}, {left, bottom - 1}});
  } else {
    line(darkened(dark), {{left, bottom - 1}, {right - 1, bottom - 1}, {right - 1, top}});
    line(darkened(light), {{right - 1, top}, {left, top}, {left, bottom - 1}});
  }
  g->TextFont(mFont);
  g->TextSize(mFontSize);
  g->TextFace(mFontStyle);
  // White text follows the mouse only; a button pressed by its value keeps the normal text colour.
  g->ForeColor(mDepressed ? RGB(255, 255, 255) : KaleidoscopeColor(2));
  int32_t width = right - left, height = bottom - top;
  // Centres the title both ways: with height 20, font height 12 and ascent 10, the baseline is at
  // top + 14.
  g->DrawString(mTitle, left + (width - g->StringWidth(mTitle)) / 2, top + g->FontAscent() + (height - g->FontHeight()) / 2);
  g->ForeColor(before);
}

bool BevelButton::HandleClick(int32_t x, int32_t y, int32_t) {
  if (!PtInRect(y, x, m_rBounds)) return false;
  mDepressed = true;
  Update();
  CaptureMouse(this);
  return true;
}

void BevelButton::HandleMouseDrag(int32_t x, int32_t y) {
  bool inside = PtInRect(y, x, m_rBounds);
  // Repaints only when the pointer crosses the button's edge.
  if (inside == mDepressed) return;
  mDepressed = inside;
  Update();
}

void BevelButton::HandleMouseUp(int32_t, int32_t) {
  // The last drag decides, not the release point: leaving the button cleared mDepressed, so no
  // click is reported.
  if (!mDepressed) return;
  mDepressed = false;
  Update();
  // Comes last, after the state is reset and repainted, so the delegate sees a released button.
  mDelegate->BevelButtonClicked(this);
}

void BevelButton::setValue(int32_t value) {
  // Setting the value never calls the delegate.
  if (value == mValue) return;
  mValue = value;
  InvalidatePane();
}

void BevelButton::setTitle(const std::string& title) {
  mTitle = title;
  InvalidatePane();
}

void BevelButton::setFont(const FontStructure& font) {
  mFont = font.fontName;
  mFontSize = font.fontSize;
  mFontStyle = font.getMacStyle();
  InvalidatePane();
}

} // namespace velt::ui
