/* edit_field.cpp: the language's edit field: its pane (made from the stored settings, quietly: an
** initial text raises no TextChange), its router (TextChange and SelChange guarded against their
** own handlers, KeyDown able to discard a key, focus events, the field's menu handlers before its
** own editing items) and its members. Without a pane every setter only stores its value. */
#include <cstddef>

#include "controls/callout.h"
#include "controls/edit_field.h"
#include "library/strings/string_routines.h"
#include "library/strings/strings.h"
#include "objects/handler_call.h"
#include "ui/menus.h"

namespace velt::controls {

namespace {

/* Plain single inheritance: offsets within the object are well defined for this compiler. */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(EditFieldControl, mBackColor) == 116 && offsetof(EditFieldControl, mTextColor) == 120 &&
                  offsetof(EditFieldControl, mStyled) == 127 && offsetof(EditFieldControl, mAcceptTabs) == 128 &&
                  offsetof(EditFieldControl, mLiveUpdate) == 129 && offsetof(EditFieldControl, mUseFocusRing) == 130,
              "abi/classlib.def reads these fields at these offsets");
#pragma GCC diagnostic pop

struct Events {
  ObjectHook *keyDown, *gotFocus, *lostFocus, *selChange, *textChange, *enableMenuItems;
};

// The six lookups run on the first call, not at program start, and their results are kept, so
// every edit field shares one table and later events cost no lookup by name.
const Events& events() {
  static const Events e{controlEvent("EditField", "KeyDown"),   controlEvent("EditField", "GotFocus"),
                        controlEvent("EditField", "LostFocus"), controlEvent("EditField", "SelChange"),
                        controlEvent("EditField", "TextChange"), controlEvent("EditField", "EnableMenuItems")};
  return e;
}

// Neither cast is checked: o must already be known to be an edit field, which is why KeepEditText
// tests the class before it uses them. paneOfField gives null while the field has no pane.
EditFieldControl* field(ObjectBase* o) { return static_cast<EditFieldControl*>(o); }
ui::EditControl* paneOfField(ObjectBase* o) { return static_cast<ui::EditControl*>(paneOf(o)); }

// The length is passed along, so the text need not end at a zero byte. The caller owns the result:
// it either hands it on as a getter's return value or releases it with RuntimeUnlockString.
stringStorage* storageOf(const std::string& text) {
  velt::string s;
  s.ConstructFromBuffer(text.data(), int32_t(text.size()));
  return s.ExtractStringStorage();
}

// Sets the defaults that are not zero: border, scroll bar and focus ring on, background white
// (0xFFFFFF).
void VELT_CDECL EditFieldConstructor(ObjectBase* o, ObjectDefinition*) {
  EditFieldControl* c = field(o);
  c->controlFont.setDefault();
  c->m_border = c->m_scroller = c->mUseFocusRing = 1;
  c->mBackColor = 0xFFFFFF;
}

void VELT_CDECL EditFieldDestructor(ObjectBase* o, ObjectDefinition*) {
  EditFieldControl* c = field(o);
  // The pane goes before the router, because it was made with a pointer to the router and may
  // still call it while closing. The text and the font are released once no pane can use them.
  closePane(c);
  delete c->mRouter;
  c->mRouter = nullptr;
  RuntimeUnlockString(c->m_text);
  c->controlFont.release();
}

/* Builds the host control from the stored settings; neither TextChange nor SelChange runs. */
void VELT_CDECL EditFieldCreatePane(ObjectBase* o) {
  EditFieldControl* c = field(o);
  ui::ContainerPane* window = ui::ControlWindowPane(c);
  // Without a window there is nothing to put the control in, and a field that already has its pane
  // keeps it, so a repeated call changes nothing.
  if (!window || c->paneInstance) return;
  // The router belongs to the control, not to the pane: it is made once, kept until the destructor
  // and used again if another pane is made.
  if (!c->mRouter) c->mRouter = new RuntimeEditRouter(c);
  ui::EditKind kind;
  kind.styled = c->mStyled, kind.multiLine = c->m_multiLine, kind.border = c->m_border, kind.scrollBar = c->m_scroller;
  // Raising both flags makes EditControlTextChange and EditControlSelChange return at once, so
  // whatever the pane reports while it receives its first text and its colour reaches no handler.
  // They must be lowered again below, or the field would never raise either event.
  c->mInTextChange = c->mInSelChange = 1;
  ui::EditControl* pane = ui::newEditControl(c->mRouter, c->controlFont.getFont(), window, c->mTabPanelIndex,
                                             c->m_rBounds, kind, textOf(c->m_text), c->mReadOnly, c->mLimitText);
  c->paneInstance = pane;
  pane->setBackgroundColor(int32_t(c->mBackColor));
  c->mInTextChange = c->mInSelChange = 0;
  pane->setPasswordMode(c->mPassword);
  // Only departures are passed on: action 6 when mEnabled is zero, action 8 when mVisible is zero.
  // With both set, the new pane is left as it was made.
  if (!c->mEnabled) pane->HandleAction(6);
  if (!c->mVisible) pane->HandleAction(8);
}

int32_t selStart(ObjectBase* o) {
  int32_t start = 0, end = 0;
  if (ui::EditControl* pane = paneOfField(o)) pane->GetSelection(start, end);
  return start;
}

// The end lies one past the last selected character, so a selection from 3 to 8 has length 5.
// Without a pane both ends stay 0 and so does the length.
int32_t selLength(ObjectBase* o) {
  int32_t start = 0, end = 0;
  if (ui::EditControl* pane = paneOfField(o)) pane->GetSelection(start, end);
  return end - start;
}

// Without a pane the result is a default style, so the style getters below still have something to
// read.
ui::SelectionStyle selectionStyle(ObjectBase* o) {
  ui::EditControl* pane = paneOfField(o);
  return pane ? pane->getSelectionStyle() : ui::SelectionStyle{};
}

// Callers often fill just one member of value and leave the others at their defaults; which tells
// the pane the member that counts. Without a pane the request is dropped, not stored.
void setStyle(ObjectBase* o, ui::StyleField which, const ui::SelectionStyle& value) {
  if (ui::EditControl* pane = paneOfField(o)) pane->setSelectionStyle(which, value);
}

// All three flags are flipped, but which names the one to apply. With bold on and italic off,
// kBold sends bold off and italic on, and only the bold part is meant to take effect.
void toggle(ObjectBase* o, ui::StyleField which) {
  ui::SelectionStyle s = selectionStyle(o);
  s.bold = !s.bold, s.italic = !s.italic, s.underline = !s.underline;
  setStyle(o, which, s);
}

} // namespace

// No detach function is given, so the loop over the kinds in partDetached passes edit fields by;
// their text is saved by its direct call of KeepEditText.
ControlKind editFieldKind{"EditField", EditFieldConstructor, EditFieldDestructor, EditFieldCreatePane, {}};

// partDetached calls this for parts of every class, so the class test has to come first: it guards
// the unchecked casts. Typing changes only the pane's text, and without this copy into m_text the
// Text property would fall back to an older value once the pane is gone.
void KeepEditText(ObjectBase* o) {
  if (!classInChain(o->classDef, &editFieldKind.definition) || !paneOfField(o)) return;
  stringStorage* live = storageOf(paneOfField(o)->GetText());
  velt::replaceString(field(o)->m_text, live);
  RuntimeUnlockString(live);
}

// A TextChange handler that sets the text again may bring the pane back here; the flag is then
// still up, so the new text stands but no second event is raised. hold is declared before busy and
// so is destroyed after it: the flag inside the control is lowered while the control is still
// held.
void RuntimeEditRouter::EditControlTextChange(ui::EditControl*) {
  if (mOwner->mInTextChange) return;
  HeldObject hold(mOwner);
  BusyFlag busy(mOwner->mInTextChange);
  raiseEvent(mOwner, events().textChange);
}

// This flag is separate from the one for TextChange, so a selection moved by a TextChange handler
// can still raise SelChange; only SelChange within SelChange is suppressed.
void RuntimeEditRouter::EditControlSelChange(ui::EditControl*) {
  if (mOwner->mInSelChange) return;
  HeldObject hold(mOwner);
  BusyFlag busy(mOwner->mInSelChange);
  raiseEvent(mOwner, events().selChange);
}

// The focus events have no busy flag, so a handler that moves the focus can cause further ones
// before it returns. The hold keeps the control alive until the handler is done.
void RuntimeEditRouter::EditControlGainedFocus(ui::EditControl*) {
  HeldObject hold(mOwner);
  raiseEvent(mOwner, events().gotFocus);
}

void RuntimeEditRouter::EditControlLostFocus(ui::EditControl*) {
  HeldObject hold(mOwner);
  raiseEvent(mOwner, events().lostFocus);
}

/* KeyDown gets the character as a one-character string; True keeps it out of the field. */
bool RuntimeEditRouter::EditControlHandleKeyPress(ui::EditControl*, int32_t ch, int32_t, int32_t) {
  HeldObject hold(mOwner);
  // Character 65 arrives as "A". The string is this method's own reference, so the answer is saved
  // first and the string released before returning.
  stringStorage* key = storageOf(std::string(1, char(ch)));
  bool discard = raiseBooleanEvent(mOwner, events().keyDown, key);
  RuntimeUnlockString(key);
  return discard;
}

void RuntimeEditRouter::EditControlEnableMenuOptions(ui::EditControl*) {
  HeldObject hold(mOwner);
  raiseEvent(mOwner, events().enableMenuItems);
}

// The answer of the handlers goes back to the pane unchanged, which lets it tell a command that
// was dealt with from one still open.
bool RuntimeEditRouter::EditControlHandleRuntimeMenuCommand(ui::EditControl*, ui::RunMenuItem* item) {
  HeldObject hold(mOwner);
  return ui::CallClassChainMenuHandlers(mOwner, item);
}

} // namespace velt::controls

using namespace velt::controls;
using velt::ui::StyleField;

extern "C" {

// The pane's text wins because m_text is not updated as the user types. Both paths give the caller
// a reference of its own: new storage from the pane, or the stored string with one more lock.
stringStorage* VELT_CDECL editTextGetter(ObjectBase* o, int32_t) {
  if (velt::ui::EditControl* pane = paneOfField(o)) return storageOf(pane->GetText());
  RuntimeLockString(field(o)->m_text);
  return field(o)->m_text;
}

// The text is stored first, so it is there for a pane made later. SetText comes last because it
// may run the TextChange handler; the field is not touched after it.
void VELT_CDECL editTextSetter(ObjectBase* o, int32_t, stringStorage* value) {
  velt::replaceString(field(o)->m_text, value);
  if (velt::ui::EditControl* pane = paneOfField(o)) pane->SetText(textOf(value));
}

void VELT_CDECL editSetString(ObjectBase* o, stringStorage* value) { editTextSetter(o, 0, value); }

// The style argument is ignored: only the text is set.
void VELT_CDECL editSetTextAndStyle(ObjectBase* o, stringStorage* text, stringStorage*) { editTextSetter(o, 0, text); }

stringStorage* VELT_CDECL editTextStyleDataGetter(ObjectBase*, int32_t) { return nullptr; }

// Border, multi-line and scroll bar are read only when EditFieldCreatePane fills in the pane's
// kind. Setting one while a pane exists changes the stored value but not the pane on screen. Any
// nonzero value is stored as 1.
int32_t VELT_CDECL editBorderGetter(ObjectBase* o, int32_t) { return field(o)->m_border; }
void VELT_CDECL editBorderSetter(ObjectBase* o, int32_t, int32_t v) { field(o)->m_border = v != 0; }
int32_t VELT_CDECL editMultiLineGetter(ObjectBase* o, int32_t) { return field(o)->m_multiLine; }
void VELT_CDECL editMultiLineSetter(ObjectBase* o, int32_t, int32_t v) { field(o)->m_multiLine = v != 0; }
int32_t VELT_CDECL editScrollBarGetter(ObjectBase* o, int32_t) { return field(o)->m_scroller; }
void VELT_CDECL editScrollBarSetter(ObjectBase* o, int32_t, int32_t v) { field(o)->m_scroller = v != 0; }

// Unlike the three settings above, read-only, password mode, text limit and background colour are
// stored and also passed to an existing pane at once.
int32_t VELT_CDECL editReadOnlyGetter(ObjectBase* o, int32_t) { return field(o)->mReadOnly; }
void VELT_CDECL editReadOnlySetter(ObjectBase* o, int32_t, int32_t v) {
  field(o)->mReadOnly = v != 0;
  if (velt::ui::EditControl* pane = paneOfField(o)) pane->SetReadOnly(v != 0);
}

int32_t VELT_CDECL editPasswordGetter(ObjectBase* o, int32_t) { return field(o)->mPassword; }
void VELT_CDECL editPasswordSetter(ObjectBase* o, int32_t, int32_t v) {
  field(o)->mPassword = v != 0;
  if (velt::ui::EditControl* pane = paneOfField(o)) pane->setPasswordMode(v != 0);
}

int32_t VELT_CDECL editLimitTextGetter(ObjectBase* o, int32_t) { return field(o)->mLimitText; }
void VELT_CDECL editLimitTextSetter(ObjectBase* o, int32_t, int32_t v) {
  field(o)->mLimitText = v;
  if (velt::ui::EditControl* pane = paneOfField(o)) pane->setLimitText(v);
}

// There is no getter beside this setter: abi/classlib.def reads mBackColor directly at its offset,
// which the assertion at the top of the file pins down.
void VELT_CDECL editBackColorSetter(ObjectBase* o, int32_t, int32_t v) {
  field(o)->mBackColor = uint32_t(v);
  if (velt::ui::EditControl* pane = paneOfField(o)) pane->setBackgroundColor(v);
}

/* The host keeps its own text colour: the value is stored for the program to read back. */
void VELT_CDECL editTextColorSetter(ObjectBase* o, int32_t, int32_t v) { field(o)->mTextColor = uint32_t(v); }

VELT_FONT_ROUTINES(edit, EditFieldControl, velt::ui::EditControl)

int32_t VELT_CDECL editSelStartGetter(ObjectBase* o, int32_t) { return selStart(o); }

/* The new start keeps the selection's end: (s, end), or (end, s) when s is past it. */
void VELT_CDECL editSelStartSetter(ObjectBase* o, int32_t, int32_t s) {
  // The selection lives in the pane alone, so without one the selection setters do nothing and
  // store nothing. With 3 to 8 selected, a new start of 5 gives 5 to 8, and 10 gives 8 to 10; a
  // start of 8 leaves an empty selection at 8.
  velt::ui::EditControl* pane = paneOfField(o);
  if (!pane) return;
  int32_t start, end;
  pane->GetSelection(start, end);
  if (s < end) pane->SetSelection(s, end);
  else pane->SetSelection(end, s);
}

int32_t VELT_CDECL editSelLengthGetter(ObjectBase* o, int32_t) { return selLength(o); }

void VELT_CDECL editSelLengthSetter(ObjectBase* o, int32_t, int32_t n) {
  velt::ui::EditControl* pane = paneOfField(o);
  if (!pane) return;
  // The start stays and the end moves: with the start at 3, a length of 4 selects 3 to 7, and 0
  // leaves just the insertion point at 3.
  int32_t start = selStart(o);
  pane->SetSelection(start, start + n);
}

stringStorage* VELT_CDECL editSelTextGetter(ObjectBase* o, int32_t) {
  velt::ui::EditControl* pane = paneOfField(o);
  return pane ? storageOf(pane->GetSelText()) : nullptr;
}

// Only the pane's text changes here; m_text keeps its older value until the Text setter or
// KeepEditText replaces it.
void VELT_CDECL editSelTextSetter(ObjectBase* o, int32_t, stringStorage* value) {
  if (velt::ui::EditControl* pane = paneOfField(o)) pane->SetSelText(textOf(value));
}

int32_t VELT_CDECL editSelBoldGetter(ObjectBase* o, int32_t) { return selectionStyle(o).bold; }
int32_t VELT_CDECL editSelItalicGetter(ObjectBase* o, int32_t) { return selectionStyle(o).italic; }
int32_t VELT_CDECL editSelUnderlineGetter(ObjectBase* o, int32_t) { return selectionStyle(o).underline; }
int32_t VELT_CDECL editSelPlainGetter(ObjectBase* o, int32_t) { return selectionStyle(o).plain; }

void VELT_CDECL editSelBoldSetter(ObjectBase* o, int32_t, int32_t v) {
  // Only the member named by the StyleField is filled in, here and in the setters below; the other
  // members are defaults and are not meant to reach the text.
  velt::ui::SelectionStyle s;
  s.bold = v != 0;
  setStyle(o, StyleField::kBold, s);
}
void VELT_CDECL editSelItalicSetter(ObjectBase* o, int32_t, int32_t v) {
  velt::ui::SelectionStyle s;
  s.italic = v != 0;
  setStyle(o, StyleField::kItalic, s);
}
void VELT_CDECL editSelUnderlineSetter(ObjectBase* o, int32_t, int32_t v) {
  velt::ui::SelectionStyle s;
  s.underline = v != 0;
  setStyle(o, StyleField::kUnderline, s);
}
/* Setting True removes bold, italic and underline; False changes nothing. */
void VELT_CDECL editSelPlainSetter(ObjectBase* o, int32_t, int32_t v) {
  if (v) setStyle(o, StyleField::kPlain, {});
}

stringStorage* VELT_CDECL editSelTextFontGetter(ObjectBase* o, int32_t) { return storageOf(selectionStyle(o).font); }
void VELT_CDECL editSelTextFontSetter(ObjectBase* o, int32_t, stringStorage* v) {
  velt::ui::SelectionStyle s;
  s.font = textOf(v);
  setStyle(o, StyleField::kFont, s);
}
int32_t VELT_CDECL editSelTextSizeGetter(ObjectBase* o, int32_t) { return selectionStyle(o).size; }
void VELT_CDECL editSelTextSizeSetter(ObjectBase* o, int32_t, int32_t v) {
  velt::ui::SelectionStyle s;
  s.size = v;
  setStyle(o, StyleField::kSize, s);
}
int32_t VELT_CDECL editSelTextColorGetter(ObjectBase* o, int32_t) { return selectionStyle(o).colour; }
void VELT_CDECL editSelTextColorSetter(ObjectBase* o, int32_t, int32_t v) {
  velt::ui::SelectionStyle s;
  s.colour = v;
  setStyle(o, StyleField::kColour, s);
}

// Without a pane, toggle flips a default style that setStyle then drops, so nothing happens.
void VELT_CDECL editToggleSelectionBold(ObjectBase* o) { toggle(o, StyleField::kBold); }
void VELT_CDECL editToggleSelectionItalic(ObjectBase* o) { toggle(o, StyleField::kItalic); }
void VELT_CDECL editToggleSelectionUnderline(ObjectBase* o) { toggle(o, StyleField::kUnderline); }

/* Outline, shadow, condensed and extended styles do not exist on this host: accepted, read False,
** toggled to no effect. */
#define VELT_ABSENT_STYLE(Name)                                                  \
  int32_t VELT_CDECL editSel##Name##Getter(ObjectBase*, int32_t) { return 0; } \
  void VELT_CDECL editSel##Name##Setter(ObjectBase*, int32_t, int32_t) {}      \
  void VELT_CDECL editToggleSelection##Name(ObjectBase*) {}
// Each use defines three exported functions, here editSelOutlineGetter, editSelOutlineSetter and
// editToggleSelectionOutline.
VELT_ABSENT_STYLE(Outline)
VELT_ABSENT_STYLE(Shadow)
VELT_ABSENT_STYLE(Condense)
VELT_ABSENT_STYLE(Extend)

} // extern "C"
