/* runtime_control.cpp: what every control shares: fonts of controls with text, and the routines
** compiled code calls on any control: position and size, visibility, enabling, locks, balloon
** texts, cursor, mouse position, its window, refreshing, pane-mirrored fields and drop types.
** Invariant: every routine works on a control without pane (it then only stores or answers the
** stored value), and a rectangle always fits the 16-bit fields that hold it. */
#include "controls/runtime_control.h"

#include <windows.h>

#include <algorithm>

#include "library/strings/string_routines.h"
#include "library/strings/string_storage.h"
#include "objects/accessors.h"
#include "objects/classes/class_library.h"
#include "objects/globals/globals.h"
#include "ui/drop_target.h"
#include "ui/window.h"

using velt::string;

namespace velt::controls {

// Takes the length from the storage instead of searching for a terminator, so text containing zero
// bytes is copied whole; null gives an empty string.
std::string textOf(stringStorage* s) { return s ? std::string(stringText(s), size_t(s->actualLength)) : std::string(); }

ui::FontStructure ObjFontStructure::getFont() const {
  ui::FontStructure f;
  f.fontName = textOf(fontName);
  f.fontSize = fontSize;
  f.fontBold = fontBold, f.fontItalic = fontItalic, f.fontUnderline = fontUnderline;
  return f;
}

// Overwrites fontName without unlocking an earlier string and leaves the three style flags
// untouched, so it belongs in constructors, where the font holds no string yet.
void ObjFontStructure::setDefault() {
  fontName = string("System").ExtractStringStorage();
  fontSize = 12;
}

void ObjFontStructure::release() {
  RuntimeUnlockString(fontName);
  fontName = nullptr;
}

// One intptr_t carries either a number or a string pointer; the macro-made getters cast it back to
// the type that fits the field.
intptr_t fontFieldGetter(const ObjFontStructure& font, FontField field) {
  switch (field) {
    case kTextFont: RuntimeLockString(font.fontName); return intptr_t(font.fontName);
    case kTextSize: return font.fontSize;
    case kBold: return font.fontBold;
    case kItalic: return font.fontItalic;
    case kUnderline: return font.fontUnderline;
  }
  return 0;
}

void fontFieldSetter(ObjFontStructure& font, FontField field, intptr_t value) {
  switch (field) {
    case kTextFont: replaceString(font.fontName, reinterpret_cast<stringStorage*>(value)); break;
    // Clamped before narrowing: 40000 is stored as 32767 and -5 as 0, whereas a bare cast would
    // turn 40000 into -25536.
    case kTextSize: font.fontSize = int16_t(std::clamp(value, intptr_t(0), intptr_t(INT16_MAX))); break;
    case kBold: font.fontBold = value != 0; break;
    case kItalic: font.fontItalic = value != 0; break;
    case kUnderline: font.fontUnderline = value != 0; break;
  }
}

void closePane(RuntimeControl* c) {
  if (SubPane* pane = c->paneInstance) {
    // Cleared before Close, so code that runs during closing already finds a control without pane,
    // and a nested or later closePane does nothing.
    c->paneInstance = nullptr;
    pane->Close();
  }
}

// Searches by class and event name on each call, which is why the routers keep the result in a
// static.
ObjectHook* controlEvent(const char* cls, const char* name) { return findEvent(controlClassNamed(cls), name); }

namespace {

RuntimeControl* ctl(ObjectBase* o) { return static_cast<RuntimeControl*>(o); }

int16_t clamp16(int32_t v) { return int16_t(std::clamp(v, int32_t(INT16_MIN), int32_t(INT16_MAX))); }

/* The pane's window, when the pane and its native window exist. */
ui::Window* windowOf(RuntimeControl* c) {
  ui::Window* w = c->paneInstance ? ui::GetSubPaneWindow(c->paneInstance) : nullptr;
  return w && w->mWnd ? w : nullptr;
}

/* Invalidates r (window coordinates) of the control's pane and paints it now. */
void refresh(RuntimeControl* c, const ui::Rect& r) {
  ui::Window* w = windowOf(c);
  if (!w) return;
  c->paneInstance->InvalidatePaneRect(r);
  // Without an invalidate flag RedrawWindow adds no area of its own; it makes the window and its
  // children paint at once what is already invalid, including the rectangle marked above.
  RedrawWindow(w->mWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

/* Pane-mirrored fields: the accessor's parameter holds the control field's byte offset in bits
** 0-9 and the pane's field number in bits 10-19 (the same number serves both looks). */
int32_t controlOffset(int32_t param) { return param & 0x3FF; }
// For example, a parameter of 5124 is 5 * 1024 + 4: pane field 5, control field at byte 4.
int32_t paneField(int32_t param) { return (param >> 10) & 0x3FF; }

// The stored value goes in as the starting value, so it is also the answer when there is no pane
// or the pane leaves the number unchanged.
int32_t paneGet(ObjectBase* o, int32_t param, int32_t stored) {
  int32_t value = stored;
  if (SubPane* pane = paneOf(o)) pane->GetMirroredField(paneField(param), value);
  return value;
}

// Updates the pane only; the calling setter writes the control's own field afterwards, which is
// what remains once the pane is gone.
void paneSet(ObjectBase* o, int32_t param, int32_t value) {
  if (SubPane* pane = paneOf(o)) {
    pane->SetMirroredField(paneField(param), value);
    pane->InvalidatePane();
  }
}

} // namespace

void MoveControlBy(RuntimeControl* c, int32_t dx, int32_t dy) {
  ui::Rect r = c->m_rBounds;
  // The upper bound leaves room for the width, so a move stops at the edge and never shrinks the
  // control. With left 32700, width 100 and dx 50, 32750 is limited to 32667 and the right edge
  // lands on 32767.
  int32_t left = std::clamp(r.left + dx, int32_t(INT16_MIN), int32_t(INT16_MAX) - r.width());
  int32_t top = std::clamp(r.top + dy, int32_t(INT16_MIN), int32_t(INT16_MAX) - r.height());
  // The members of Rect come in the order top, left, bottom, right, so the vertical value stands
  // first.
  r = ui::Rect{int16_t(top), int16_t(left), int16_t(top + r.height()), int16_t(left + r.width())};
  if (r == c->m_rBounds) return;
  c->m_rBounds = r;
  if (c->paneInstance) c->paneInstance->MovePane(r, false);
}

} // namespace velt::controls

using namespace velt::controls;

extern "C" {

// The selector is 0 for left, 1 for top, 2 for width; any other number answers the height, whereas
// the setter ignores numbers above 3.
int32_t VELT_CDECL ctlPosGetter(ObjectBase* o, int32_t which) {
  const velt::ui::Rect& r = ctl(o)->m_rBounds;
  return which == 0 ? r.left : which == 1 ? r.top : which == 2 ? r.width() : r.height();
}

/* Left and Top move the rectangle, Width and Height move its right or bottom edge; a value that
** would put an edge beyond the 16-bit range is clamped (a size to 0 at least). */
void VELT_CDECL ctlPosSetter(ObjectBase* o, int32_t which, int32_t value) {
  RuntimeControl* c = ctl(o);
  velt::ui::Rect r = c->m_rBounds;
  int32_t width = r.width(), height = r.height();
  switch (which) {
    // The left edge is limited first and the right edge is then derived from it, so the width
    // survives. With width 100, a value of 32700 gives left 32667 and right 32767.
    case 0: r.left = clamp16(std::min(value, int32_t(INT16_MAX) - width)), r.right = clamp16(r.left + width); break;
    case 1: r.top = clamp16(std::min(value, int32_t(INT16_MAX) - height)), r.bottom = clamp16(r.top + height); break;
    case 2: r.right = clamp16(r.left + std::max(value, 0)); break;
    case 3: r.bottom = clamp16(r.top + std::max(value, 0)); break;
    default: return;
  }
  // Setting the current value again ends here, without moving or repainting the pane.
  if (r == c->m_rBounds) return;
  c->m_rBounds = r;
  if (c->paneInstance) c->paneInstance->MovePane(r, true);
}

int32_t VELT_CDECL controlVisibleGetter(ObjectBase* o, int32_t) { return ctl(o)->mVisible; }

void VELT_CDECL ControlVisibleSetter(ObjectBase* o, int32_t, int32_t value) {
  ctl(o)->mVisible = value != 0;
  // Actions 7 and 8 show and hide the pane. The flag is stored first, so it also holds for a pane
  // created later, whose CreatePane routine reads it.
  if (SubPane* pane = paneOf(o)) pane->HandleAction(value ? 7 : 8);
}

int32_t VELT_CDECL controlEnabledGetter(ObjectBase* o, int32_t) { return ctl(o)->mEnabled; }

void VELT_CDECL controlEnabledSetter(ObjectBase* o, int32_t, int32_t value) {
  ctl(o)->mEnabled = value != 0;
  // Actions 5 and 6 are the enabling counterparts of 7 and 8; the getter answers the stored flag
  // and does not ask the pane.
  if (SubPane* pane = paneOf(o)) pane->HandleAction(value ? 5 : 6);
}

// The locks are plain stored flags normalised to 0 or 1. No pane is told, so changing one moves
// nothing by itself.
#define VELT_LOCK_ACCESSORS(getter, setter, field)                                                  \
  int32_t VELT_CDECL getter(ObjectBase* o, int32_t) { return ctl(o)->field; }                     \
  void VELT_CDECL setter(ObjectBase* o, int32_t, int32_t value) { ctl(o)->field = value != 0; }
VELT_LOCK_ACCESSORS(controlLockLeftGetter, controlLockLeftSetter, m_bLockLeft)
VELT_LOCK_ACCESSORS(controlLockTopGetter, controlLockTopSetter, m_bLockTop)
VELT_LOCK_ACCESSORS(controlLockRightGetter, controlLockRightSetter, m_bLockRight)
VELT_LOCK_ACCESSORS(controlLockBottomGetter, controlLockBottomSetter, m_bLockBottom)
#undef VELT_LOCK_ACCESSORS

void VELT_CDECL controlBalloonHelpSetter(ObjectBase* o, int32_t, stringStorage* value) {
  velt::replaceString(ctl(o)->mBalloonHelp, value);
  if (SubPane* pane = paneOf(o)) pane->setBalloonHelp(textOf(value));
}

void VELT_CDECL controlDisabledBalloonHelpSetter(ObjectBase* o, int32_t, stringStorage* value) {
  velt::replaceString(ctl(o)->mDisabledBalloonHelp, value);
  if (SubPane* pane = paneOf(o)) pane->setDisabledBalloonHelp(textOf(value));
}

void VELT_CDECL controlMouseCursorSetter(ObjectBase* o, int32_t, ObjectBase* cursor) {
  RuntimeControl* c = ctl(o);
  // The new cursor is locked before the old one is unlocked: if both are the same object and the
  // control holds its only reference, the reverse order would destroy it before it is stored
  // again.
  RuntimeLockObject(cursor);
  RuntimeUnlockObject(c->mCursor);
  c->mCursor = cursor;
  if (SubPane* pane = paneOf(o))
    pane->setMouseCursor(cursor ? HCURSOR(static_cast<MouseCursorObject*>(cursor)->cursor) : nullptr);
}

// Coordinates are relative to the client area of the window, not to the control. 0 is also the
// answer without a native window or when the cursor position can't be read, so it does not prove
// the mouse is at the edge.
static int32_t mouse(ObjectBase* o, bool x) {
  velt::ui::Window* w = windowOf(ctl(o));
  POINT p;
  if (!w || !GetCursorPos(&p)) return 0;
  ScreenToClient(w->mWnd, &p);
  return x ? p.x : p.y;
}
int32_t VELT_CDECL controlMouseXGetter(ObjectBase* o, int32_t) { return mouse(o, true); }
int32_t VELT_CDECL controlMouseYGetter(ObjectBase* o, int32_t) { return mouse(o, false); }

// The caller gets its own reference to the window and has to release it.
ObjectBase* VELT_CDECL controlWindowGetter(ObjectBase* o, int32_t) { return RuntimeLockObject(ctl(o)->m_view); }

int32_t VELT_CDECL controlMacControlHandleGetter(ObjectBase*, int32_t) { return 0; }

void VELT_CDECL RuntimeControlRefresh(ObjectBase* o) {
  // Uses the pane's rectangle, not the control's, because refresh expects the coordinates the pane
  // occupies in its window.
  if (o && ctl(o)->paneInstance) refresh(ctl(o), ctl(o)->paneInstance->m_rBounds);
}

/* The rectangle is relative to the control's top-left corner. */
void VELT_CDECL RuntimeControlRefreshRect(ObjectBase* o, int32_t left, int32_t top, int32_t width, int32_t height) {
  if (!o || !ctl(o)->paneInstance) return;
  const velt::ui::Rect& b = ctl(o)->paneInstance->m_rBounds;
  // With the pane at left 20, top 10, a request of (5, 5, 30, 10) starts at x 25, y 15 and ends at
  // x 55, y 25.
  int32_t x = b.left + left, y = b.top + top;
  refresh(ctl(o), velt::ui::Rect{clamp16(y), clamp16(x), clamp16(y + std::max(height, 0)), clamp16(x + std::max(width, 0))});
}

int32_t VELT_CDECL paneIntGetter(ObjectBase* o, int32_t param) {
  return paneGet(o, param, *velt::fieldAt<int32_t>(o, controlOffset(param)));
}
void VELT_CDECL paneIntSetter(ObjectBase* o, int32_t param, int32_t value) {
  paneSet(o, param, value);
  *velt::fieldAt<int32_t>(o, controlOffset(param)) = value;
}
int32_t VELT_CDECL paneShortGetter(ObjectBase* o, int32_t param) {
  return paneGet(o, param, *velt::fieldAt<int16_t>(o, controlOffset(param)));
}
void VELT_CDECL paneShortSetter(ObjectBase* o, int32_t param, int32_t value) {
  // Pane and field receive the same narrowed number, so both agree whichever one the getter
  // answers from: 70000 becomes 4464 in both.
  paneSet(o, param, int16_t(value));
  *velt::fieldAt<int16_t>(o, controlOffset(param)) = int16_t(value);
}
int32_t VELT_CDECL paneBoolGetter(ObjectBase* o, int32_t param) {
  // The comparison applies to the pane's answer too, so the result is 0 or 1 whatever number the
  // pane keeps.
  return paneGet(o, param, *velt::fieldAt<uint8_t>(o, controlOffset(param))) != 0;
}
void VELT_CDECL paneBoolSetter(ObjectBase* o, int32_t param, int32_t value) {
  paneSet(o, param, value != 0);
  *velt::fieldAt<uint8_t>(o, controlOffset(param)) = value != 0;
}
/* Panes hold no strings or objects of the language: these serve the control's field and redraw. */
stringStorage* VELT_CDECL paneStringGetter(ObjectBase* o, int32_t param) { return stringGetter(o, controlOffset(param)); }
// Only the offset bits of the parameter count here; they are cut out because the general string
// accessor takes a bare byte offset. The field is written before the pane is invalidated, so the
// repaint finds the new text.
void VELT_CDECL paneStringSetter(ObjectBase* o, int32_t param, stringStorage* value) {
  stringSetter(o, controlOffset(param), value);
  if (SubPane* pane = paneOf(o)) pane->InvalidatePane();
}
ObjectBase* VELT_CDECL paneObjGetter(ObjectBase* o, int32_t param) { return objGetter(o, controlOffset(param)); }
// Works like paneStringSetter: store first, then invalidate, which leaves the painting for later
// instead of forcing it as refresh does.
void VELT_CDECL paneObjSetter(ObjectBase* o, int32_t param, ObjectBase* value) {
  objSetter(o, controlOffset(param), value);
  if (SubPane* pane = paneOf(o)) pane->InvalidatePane();
}

static void acceptDrop(ObjectBase* o, const std::string& type, bool file) {
  SubPane* pane = o ? paneOf(o) : nullptr;
  // The request is not remembered in the control: made before the pane exists, it is lost and has
  // to be repeated once there is one.
  if (!pane) return;
  if (file) pane->acceptFileDrop(type);
  else pane->acceptTypeDrop(type);
  AcceptDrops(GetSubPaneWindow(pane));  // the window is the system's drop target for its panes
}
void VELT_CDECL controlAcceptTextDrop(ObjectBase* o) { acceptDrop(o, "TEXT", false); }
void VELT_CDECL controlAcceptPictureDrop(ObjectBase* o) { acceptDrop(o, "PICT", false); }
void VELT_CDECL controlAcceptMacDataDrop(ObjectBase* o, stringStorage* type) { acceptDrop(o, textOf(type), false); }
void VELT_CDECL controlAcceptFileDrop(ObjectBase* o, stringStorage* type) { acceptDrop(o, textOf(type), true); }

} // extern "C"
