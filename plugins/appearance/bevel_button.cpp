/* bevel_button.cpp: BevelButton, a push button drawn with 1 to 3 bevel rings inside a black frame,
** a caption and an optional icon placed by their alignment properties, and an optional pop-up menu
** (below or to the right). A press shows it pressed until the mouse is released or leaves it; a
** release inside sets Value by ButtonType, raises Action and tells the action receivers. With a
** menu a press shows the menu at once; choosing a row sets MenuValue and raises Action. */
#include <windows.h>

#include "plugins/appearance/bevel_button.h"
#include "plugins/appearance/controls.h"
#include "plugins/appearance/services.h"

using namespace appearance;
using namespace bevel;

namespace {

// A button's whole state lives in its instance data, reached through field() at the offsets of
// bevel_button.h, so the functions here keep nothing between calls. click, mouseDrag and mouseUp
// share kPressed: a press sets it, dragging switches it as the pointer leaves and re-enters, and a
// release acts only while it is set. With a menu, click completes the whole interaction before it
// returns. Painting goes through draw, which works from the outside in: frame, rings, face,
// content, menu arrow. The table at the end hands the functions to the plugin interface.
constexpr const char* kOwner = "BevelButton";
enum Event { kAction };
// Commands start well above 0 because TrackPopupMenu returns 0 for a dismissed menu; a command
// less this base is the row's MenuValue.
constexpr int32_t kFirstCommand = 1000;

bool pressed(void* control) { return field<uint8_t>(control, kPressed) != 0; }
bool value(void* control) { return field<uint8_t>(control, kValue) != 0; }
void* icon(void* control) { return field<void*>(control, kIcon); }

/* Bevel + 1 rings inward from i (left as the rings leave it), only while enabled. */
void drawRings(HDC dc, void* control, RECT& i) {
  COLORREF face = GetSysColor(COLOR_BTNFACE), light = GetSysColor(COLOR_BTNHIGHLIGHT),
           shadow = GetSysColor(COLOR_BTNSHADOW);
  // first colours the left and top edges, second the bottom and right. A raised button gets light
  // and shadow, a pressed one shadow and face, and one with Value set shadow on all four sides,
  // pressed or not.
  COLORREF first = value(control) || pressed(control) ? shadow : light;
  COLORREF second = value(control) ? shadow : pressed(control) ? face : shadow;
  // Bevel 0 still draws one ring and Bevel 2 draws three. Each pass shrinks the caller's
  // rectangle, so the face filled afterwards does not cover the rings.
  for (int32_t ring = 0; ring <= field<int32_t>(control, kBevel); ++ring) {
    polyline3(dc, first, i.left, i.bottom - 1, i.left, i.top, i.right, i.top);
    polyline3(dc, second, i.left + 1, i.bottom - 1, i.right - 1, i.bottom - 1, i.right - 1, i.top);
    i = inset(i, 1);
  }
}

/* The icon's top-left corner inside i by IconAlign (centred unless moved). */
POINT iconPlace(void* control, const RECT& i, int32_t iw, int32_t ih) {
  // The offsets count inward from the edge the icon is aligned to, and an axis left centred
  // ignores its offset. With i from 1 to 81 across, a 16 wide icon and IconDX 4, left gives 5,
  // right gives 61 and centred gives 33.
  int32_t dx = field<int32_t>(control, kIconDX), dy = field<int32_t>(control, kIconDY);
  int32_t ix = i.left + (i.right - i.left - iw) / 2, iy = i.top + (i.bottom - i.top - ih) / 2;
  int32_t left = i.left + dx, right = i.right - iw - dx, top = i.top + dy, bottom = i.bottom - ih - dy;
  switch (field<int32_t>(control, kIconAlign)) {
    case 0: case 2: ix = left; break;
    case 3: ix = right; break;
    case 4: iy = top; break;
    case 5: iy = bottom; break;
    case 6: ix = left, iy = top; break;
    case 7: ix = left, iy = bottom; break;
    case 8: ix = right, iy = top; break;
    case 9: ix = right, iy = bottom; break;
    default: break;
  }
  return {ix, iy};
}

HFONT createFont(void* control) {
  // The negative height asks for a character height of TextSize, not a cell height that includes
  // internal leading. The caller owns the font and must delete it.
  return CreateFontA(-field<int32_t>(control, kTextSize), 0, 0, 0, field<uint8_t>(control, kBold) ? 700 : 400,
                     field<uint8_t>(control, kItalic), field<uint8_t>(control, kUnderline), 0, BYTE(win32Charset()),
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                     stringText(field<void*>(control, kTextFont)));
}

/* The caption and the icon inside i, clipped to i. */
void drawContent(HDC dc, void* control, const RECT& i, const char* caption) {
  SavedClip clip(dc);
  clip.clipTo(i);
  HFONT font = createFont(control);
  HGDIOBJ oldFont = SelectObject(dc, font);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  int32_t length = lstrlenA(caption);
  SIZE extent{};
  GetTextExtentPoint32A(dc, caption, length, &extent);
  int32_t w = extent.cx, delta = field<int32_t>(control, kCaptionDelta);
  const drawableDescription& d = field<drawableDescription>(control, kIconDescription);
  POINT ip = iconPlace(control, i, d.width, d.height);
  // The icon goes first, so a caption that overlaps it stays readable on top.
  if (icon(control)) drawPicture(icon(control), dc, RECT{ip.x, ip.y, ip.x + d.width, ip.y + d.height});

  int32_t x = i.left + (i.right - i.left - w) / 2;
  // y is the baseline, not the top of the text, to match TA_BASELINE below. With i from 1 to 21
  // down, ascent 11, descent 3 and no external leading, it is 1 + 11 + (20 - 14) / 2 = 15.
  int32_t y = i.top + tm.tmAscent + (i.bottom - i.top - tm.tmAscent - tm.tmDescent - tm.tmExternalLeading) / 2;
  int32_t placement = field<int32_t>(control, kCaptionPlacement);
  bool beside = icon(control) && (placement == 2 || placement == 3);
  if (icon(control)) {
    // 2 puts the caption to the right of the icon, 3 to the left, 4 below and 5 above; any other
    // placement leaves it centred over the button. CaptionDelta is the gap only in the two
    // sideways cases.
    if (placement == 2) x = ip.x + d.width + delta;
    else if (placement == 3) x = ip.x - w - delta;
    else if (placement == 4) y = ip.y + d.height + tm.tmAscent;
    else if (placement == 5) y = ip.y - tm.tmDescent - tm.tmExternalLeading;
  }
  // Beside an icon, x already follows from the icon and CaptionAlign must not move it. Above,
  // below or without an icon, CaptionAlign decides x: 0 and 2 left, 1 right, anything else
  // centred.
  if (!beside) {
    int32_t align = field<int32_t>(control, kCaptionAlign);
    if (align == 0 || align == 2) x = i.left + delta;
    else if (align == 1) x = i.right - w - delta;
  }

  UINT oldAlign = SetTextAlign(dc, TA_BASELINE | TA_LEFT);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColour = GetTextColor(dc);
  // A disabled caption looks engraved: a highlight copy one pixel down and right, then the shadow
  // copy over it.
  if (!controlEnabled(control)) {
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    TextOutA(dc, x + 1, y + 1, caption, length);
    SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
  } else {
    SetTextColor(dc, pressed(control) ? RGB(255, 255, 255) : GetSysColor(COLOR_BTNTEXT));
  }
  TextOutA(dc, x, y, caption, length);
  SetTextAlign(dc, oldAlign);
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldColour);
  // The old font must be selected back before the delete, since GDI does not delete a font that is
  // still selected into a device context.
  SelectObject(dc, oldFont);
  DeleteObject(font);
}

void draw(HDC dc, void* control) {
  void* caption = interpretConstant(field<void*>(control, kCaption));
  RECT r = controlBounds(control), i = inset(r, 1);
  FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // drawRings shrinks i. When disabled it is skipped, so the face reaches the black frame and the
  // content gets the wider area.
  if (controlEnabled(control)) drawRings(dc, control, i);
  fill(dc, i, value(control) ? GetSysColor(COLOR_BTNSHADOW) : GetSysColor(COLOR_BTNFACE));
  drawContent(dc, control, i, stringText(caption));
  int32_t menu = field<int32_t>(control, kHasMenu);
  // The arrow is placed from the lower right corner of what the rings left, so it moves inward as
  // Bevel grows.
  if (menu == 1) drawPopupArrowFigure(dc, i.right - 10, i.bottom - 6, 3);
  else if (menu == 2) drawPopupArrowFigure(dc, i.right - 6, i.bottom - 10, 0);
  unlockString(caption);
}

void redraw(void* control, void* graphics) {
  drawWith(control, graphics, [&](HDC dc) { draw(dc, control); });
}

void setPressed(void* control, bool down) {
  field<uint8_t>(control, kPressed) = down;
  redraw(control, nullptr);
}

/* Shows the menu of the rows at the corner HasMenu names; the chosen command, 0 when dismissed. */
int32_t showMenu(void* control) {
  HMENU menu = CreatePopupMenu();
  int32_t command = kFirstCommand;
  // A MenuValue that matches no row, such as -1 (command 999), leaves every row unchecked.
  int32_t checked = kFirstCommand + int16_t(field<int16_t>(control, kMenuValue));
  // Separators use up a command too, which keeps commands in step with row indexes: for a row, a
  // separator and a row the commands are 1000, 1001 and 1002, and choosing the last stores
  // MenuValue 2.
  for (Row* row = rowsOf(control); row; row = row->next, ++command) {
    if (row->separator) AppendMenuA(menu, MF_SEPARATOR, UINT_PTR(command), nullptr);
    else AppendMenuA(menu, MF_STRING | (command == checked ? MF_CHECKED : 0), UINT_PTR(command), stringText(row->text));
  }
  RECT b = controlBounds(control);
  /* Window coordinates are relative to the top-level window's client area. */
  HWND hwnd = GetAncestor(controlWindowHandle(control), GA_ROOT);
  POINT at = field<int32_t>(control, kHasMenu) == 1 ? POINT{b.left, b.bottom} : POINT{b.right, b.top};
  ClientToScreen(hwnd, &at);
  // TPM_RETURNCMD makes the call block until the menu closes and return the choice, and
  // TPM_NONOTIFY keeps the window from getting messages about it.
  int32_t chosen = int32_t(TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, hwnd, nullptr));
  DestroyMenu(menu);
  return chosen;
}

bool click(void* control, int32_t, int32_t, int32_t) {
  if (!controlEnabled(control)) return true;
  // Held spans the event below because an Action handler may close the window.
  Held held(control);
  setPressed(control, true);
  if (field<int32_t>(control, kHasMenu) == 0) return true;
  int32_t chosen = showMenu(control);
  // Drawn released before Action is raised, so the button does not look pressed while the handler
  // runs. This path raises Action alone, without tellReceivers.
  setPressed(control, false);
  if (chosen >= kFirstCommand) {
    field<int16_t>(control, kMenuValue) = int16_t(chosen - kFirstCommand);
    raiseEvent(control, kOwner, kAction);
  }
  return false;
}

void mouseDrag(void* control, int32_t x, int32_t y) {
  if (field<int32_t>(control, kHasMenu) != 0 || !controlEnabled(control)) return;
  RECT b = controlBounds(control);
  // Right and bottom are exclusive: with bounds 10 to 90 across, x = 89 is inside and x = 90 is
  // not.
  bool inside = x >= b.left && x < b.right && y >= b.top && y < b.bottom;
  // Redraws only when the pointer crosses the edge, not on every move.
  if (inside != pressed(control)) setPressed(control, inside);
}

void mouseUp(void* control, int32_t, int32_t) {
  if (!controlEnabled(control)) return;
  if (field<int32_t>(control, kHasMenu) != 0) {
    setPressed(control, false);
    return;
  }
  // mouseDrag cleared the flag if the pointer left the button, so a release outside ends here
  // without an event.
  if (!pressed(control)) return;
  Held held(control);
  // Written directly instead of through setPressed, so that the new Value and the released look
  // appear in a single redraw.
  field<uint8_t>(control, kPressed) = 0;
  // Type 1 toggles Value and type 2 sets it and leaves it set, so pressing again keeps it true;
  // other types leave Value alone. It changes before Action is raised, so the handler reads the
  // new state.
  int32_t type = field<int32_t>(control, kButtonType);
  if (type == 1) field<uint8_t>(control, kValue) = !value(control);
  else if (type == 2) field<uint8_t>(control, kValue) = 1;
  redraw(control, nullptr);
  raiseEvent(control, kOwner, kAction);
  tellReceivers(control);
}

void constructor(void* control) {
  field<void*>(control, kCaption) = defaultCaption();
  field<int32_t>(control, kCaptionPlacement) = 1;
  field<int32_t>(control, kCaptionAlign) = 3;
  field<void*>(control, kTextFont) = defaultFont();
  field<int32_t>(control, kTextSize) = defaultFontSize();
}

void destructor(void* control) {
  // Gives back the references held on the caption and font, whether they are still the
  // constructor's defaults or, for the caption, one set later.
  unlockString(field<void*>(control, kCaption));
  unlockString(field<void*>(control, kTextFont));
  freeRows(control);
  releasePicture(control, kIcon, kIconDescription);
  while (Receiver* r = receiversOf(control)) {
    // The receiver is unlinked before it is released, so the list never points at an object that
    // may just have gone.
    receiversOf(control) = r->next;
    releaseObject(r->receiver);
    delete r;
  }
}

void close(void*) {}

} // namespace

void* bevelCaptionGetter(void* control, int32_t) {
  void* caption = field<void*>(control, kCaption);
  // The caller receives a reference of its own, separate from the one the button keeps.
  lockString(caption);
  return caption;
}

void bevelCaptionSetter(void* control, int32_t, void* caption) {
  // Locked before the old caption is unlocked: when both are the same string, the reverse order
  // could free it in between.
  lockString(caption);
  unlockString(field<void*>(control, kCaption));
  field<void*>(control, kCaption) = caption;
  invalidate(control);
}

void bevelIconSetter(void* control, int32_t, void* picture) { setPicture(control, kIcon, kIconDescription, picture); }

int32_t bevelMenuValueGetter(void* control, int32_t) { return field<int16_t>(control, kMenuValue); }
// Keeps only the low 16 bits and does not redraw; the value shows as the check mark the next time
// the menu opens.
void bevelMenuValueSetter(void* control, int32_t, int32_t value) { field<int16_t>(control, kMenuValue) = int16_t(value); }

// The slots are positional, so a function moved by one place would be called for another purpose.
// redraw fills two of them.
VELTcontrolBehaviour gBevelButtonBehaviour = {constructor, destructor, redraw, click,   mouseDrag, mouseUp, nullptr, nullptr,
                                              nullptr,     nullptr,    close,  nullptr, redraw,    nullptr, nullptr, nullptr};
