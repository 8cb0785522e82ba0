/* edit_control_pane.cpp: the host's edit field: a container pane holding one native "EDIT" (plain
** single-line) or rich edit (every other kind). Every text change the host makes or reports reaches
** the delegate once; selection changes of a rich host, and those the pane makes, reach it too.
** Password mode invariant: the host shows exactly one "*" per character of the hidden text, and
** every edit (typed keys, Delete, paste, undo, the editing commands) goes through the hidden text. */
#include "controls/panes/edit_panes.h"

#include <windows.h>
#include <richedit.h>

#include <algorithm>

#include "controls/panes/native_container.h"
#include "ui/menus.h"

namespace velt::ui {

namespace {

const char* const kEditItems[] = {"EditCut", "EditCopy", "EditPaste", "EditClear"};

const char* hostClass(const EditKind& kind) {
  if (!kind.styled && !kind.multiLine) return "EDIT";
  static bool loaded = false;
  if (!loaded) loaded = LoadLibraryA("RICHED32.DLL") != nullptr;
  return "RICHEDIT";
}

DWORD hostStyle(const EditKind& kind) {
  DWORD scroll = kind.scrollBar ? WS_VSCROLL : 0;
  if (kind.multiLine) return WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | scroll;
  return WS_TABSTOP | ES_AUTOHSCROLL | (kind.styled ? scroll : 0);
}

bool clipboardHasText() { return IsClipboardFormatAvailable(CF_TEXT); }

std::string clipboardText(HWND owner) {
  std::string text;
  if (!OpenClipboard(owner)) return text;
  if (HANDLE h = GetClipboardData(CF_TEXT)) {
    if (const char* p = static_cast<const char*>(GlobalLock(h))) {
      text = p;
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  return text;
}

int32_t rgbOf(COLORREF c) { return int32_t(GetRValue(c)) << 16 | int32_t(GetGValue(c)) << 8 | GetBValue(c); }
COLORREF colorRefOf(int32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

class Win32EditControl final : public Win32Control {
public:
  Win32EditControl(EditControl* owner, EditControlDelegate* delegate, const FontStructure& font,
                   int32_t tabPanelIndex, const Rect& r, const EditKind& kind)
      : Win32Control(owner, tabPanelIndex, r, "", hostClass(kind), hostStyle(kind),
                     kind.border ? WS_EX_CLIENTEDGE : 0, &font),
        mOwner(owner), mDelegate(delegate), mRich(kind.styled || kind.multiLine) {
    Subclass();
    if (mRich && mWnd) SendMessageA(mWnd, EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_SELCHANGE);
  }

  /* --- what the host reports --- */
  void HandleCommand(int32_t code) override {
    if (code == EN_CHANGE) textChanged();
  }
  void HandleNotify(NMHDR* header) override {
    if (header->code == EN_SELCHANGE) selectionChanged();
  }
  void textChanged() {
    ++mChanges;
    if (!mQuiet) mDelegate->EditControlTextChange(mOwner);
  }
  /* The delegate hears the change, then the editing items are enabled afresh. */
  void selectionChanged() {
    if (mQuiet) return;
    SubPaneWatcher watch(this);
    mDelegate->EditControlSelChange(mOwner);
    if (!watch.mCurrentPane || GetFocusPane() != this) return;
    for (const char* name : kEditItems) EnableMenuItemNamed(name, false);
    enableEditItems();
  }

  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    switch (msg) {
      case WM_SETFOCUS: {
        SubPaneWatcher watch(this);
        LRESULT result = Win32Control::WindowProc(msg, wp, lp);
        if (watch.mCurrentPane && GetFocusPane() != this) SetFocus();  // focused by a click
        return result;
      }
      case WM_CHAR: {
        SubPaneWatcher watch(this);
        bool discard = mDelegate->EditControlHandleKeyPress(mOwner, int32_t(wp & 0xFF), int32_t((lp >> 16) & 0xFF), 0);
        if (discard || !watch.mCurrentPane) return 0;
        if (mPassword) {
          hiddenChar(uint8_t(wp));
          return 0;
        }
        break;
      }
      case WM_CUT:
      case WM_COPY:
      case WM_CONTEXTMENU:
        if (mPassword) return 0;  // the host's own menu would edit the mask, not the hidden text
        break;
      case WM_PASTE:
        if (mPassword) {
          hiddenPaste();
          return 0;
        }
        break;
      case WM_CLEAR:
        if (mPassword) {
          hiddenDeleteSelection();
          return 0;
        }
        break;
      case WM_UNDO:
      case EM_UNDO:
        if (mPassword) {
          hiddenUndo();
          return 1;
        }
        break;
      default: break;
    }
    return Win32Control::WindowProc(msg, wp, lp);
  }

  /* Keys that type no character: arrows, Home, End, pages (as the window's filter codes them) and
  ** Delete reach KeyDown as one character; in password mode the editing shortcuts are the pane's. */
  bool HandleKeyPress(int32_t code, int32_t, int32_t mods) override {
    int32_t ch = code == VK_LEFT ? 28 : code == VK_RIGHT ? 29 : code == VK_DELETE ? 127 : code;
    bool navigation = ch == 1 || ch == 4 || ch == 11 || ch == 12 || (ch >= 28 && ch <= 31) || ch == 127;
    if (navigation) {
      SubPaneWatcher watch(this);
      if (mDelegate->EditControlHandleKeyPress(mOwner, ch, 0, 0) || !watch.mCurrentPane) return true;
    }
    if (!mPassword) return false;
    bool ctrl = mods & 2, shift = mods & 1;
    if (code == VK_DELETE && !shift && !ctrl) hiddenDelete(false);
    else if ((code == 'V' && ctrl) || (code == VK_INSERT && shift)) hiddenPaste();
    else if ((code == 'Z' || code == 'Y') && ctrl) hiddenUndo();
    else if (code == 'A' && ctrl) select(0, int32_t(mHidden.size()));
    else if (!((code == 'X' || code == 'C') && ctrl) && !(code == VK_INSERT && ctrl) && !(code == VK_DELETE))
      return false;
    return true;  // cut and copy of hidden text do nothing
  }

  bool AcceptFocus() override { return mEnabled && effectivelyVisible(); }
  void GainedFocus() override { mDelegate->EditControlGainedFocus(mOwner); }
  void LostFocus() override { mDelegate->EditControlLostFocus(mOwner); }

  /* --- the Edit menu --- */
  void enableEditItems() {
    bool selection = hasSelection(), readOnly = isReadOnly();
    if (selection) {
      if (!readOnly && !mPassword) EnableMenuItemNamed("EditCut", true);
      if (!readOnly) EnableMenuItemNamed("EditClear", true);
      if (!mPassword) EnableMenuItemNamed("EditCopy", true);
    }
    if (!readOnly && clipboardHasText()) EnableMenuItemNamed("EditPaste", true);
  }
  void EnableMenuOptions() override {
    enableEditItems();
    mDelegate->EditControlEnableMenuOptions(mOwner);
  }
  bool HandleRuntimeMenuCommand(RunMenuItem* item) override {
    SubPaneWatcher watch(this);
    if (mDelegate->EditControlHandleRuntimeMenuCommand(mOwner, item)) return true;
    if (!watch.mCurrentPane) return false;
    std::string name = MenuItemName(item);
    auto is = [&](const char* n) { return lstrcmpiA(name.c_str(), n) == 0; };
    bool selection = hasSelection(), readOnly = isReadOnly();
    if (is("EditCut") && selection && !readOnly && !mPassword) cut();
    else if (is("EditCopy") && selection && !mPassword) copy();
    else if (is("EditClear") && selection && !readOnly) clear();
    else if (is("EditPaste") && !readOnly && clipboardHasText()) paste();
    else return false;
    return true;
  }

  /* --- text and selection --- */
  std::string text() { return mPassword ? mHidden : getTitle(); }
  void setText(const std::string& t) {
    int32_t before = mChanges;
    if (mPassword) {
      mHidden = t;
      mUndo.reset();
    }
    if (!mPassword && !mRich && mWnd && getTitle() == t) showTextAgain();
    else setTitle(mPassword ? masked(t) : t);
    if (mChanges == before) textChanged();  // the host may stay silent about a change by code
  }
  /* What the plain host does when given the text it already shows (the caret at the start and
  ** scrolled into view, nothing to undo, not modified), without measuring the text again. */
  void showTextAgain() {
    SendMessageA(mWnd, EM_SETSEL, 0, 0);
    SendMessageA(mWnd, EM_SCROLLCARET, 0, 0);
    SendMessageA(mWnd, EM_EMPTYUNDOBUFFER, 0, 0);
    SendMessageA(mWnd, EM_SETMODIFY, FALSE, 0);
  }
  void selection(int32_t& start, int32_t& end) {
    start = end = 0;
    if (!mWnd) return;
    if (mRich) {
      CHARRANGE range{};
      SendMessageA(mWnd, EM_EXGETSEL, 0, LPARAM(&range));
      start = range.cpMin, end = range.cpMax;
    } else {
      DWORD s = 0, e = 0;
      SendMessageA(mWnd, EM_GETSEL, WPARAM(&s), LPARAM(&e));
      start = int32_t(s), end = int32_t(e);
    }
    if (end < start) std::swap(start, end);
  }
  bool hasSelection() {
    int32_t s, e;
    selection(s, e);
    return e > s;
  }
  void select(int32_t start, int32_t end) {
    if (!mWnd) return;
    if (mRich) {
      CHARRANGE range{start, end};
      SendMessageA(mWnd, EM_EXSETSEL, 0, LPARAM(&range));
    } else {
      SendMessageA(mWnd, EM_SETSEL, WPARAM(start), LPARAM(end));
    }
  }
  std::string selText() {
    int32_t s, e;
    selection(s, e);
    std::string all = text();
    s = std::min<int32_t>(s, int32_t(all.size()));
    return all.substr(size_t(s), size_t(std::min<int32_t>(e, int32_t(all.size())) - s));
  }
  /* Replaces the selection as one undoable step; the text change reaches the delegate once. */
  void replaceSelection(const std::string& t) {
    if (mPassword) {
      int32_t s, e;
      selection(s, e);
      hiddenReplace(s, e, t);
      return;
    }
    int32_t before = mChanges;
    bool changed = !t.empty() || hasSelection();
    SendMessageA(mWnd, EM_REPLACESEL, TRUE, LPARAM(t.c_str()));
    if (changed && mChanges == before) textChanged();
  }
  /* Runs a host editing command; a text change the host keeps quiet about is told. */
  void command(UINT msg) {
    int32_t before = mChanges;
    std::string old = msg == WM_COPY ? std::string() : text();
    SendMessageA(mWnd, msg, 0, 0);
    if (msg != WM_COPY && mChanges == before && text() != old) textChanged();
  }
  void cut() { command(WM_CUT); }
  void copy() { command(WM_COPY); }
  void paste() { command(WM_PASTE); }
  void clear() { command(WM_CLEAR); }
  bool isReadOnly() const { return mReadOnly; }

  /* --- password mode --- */
  /* One mark for every character, control characters included, so positions match. */
  static std::string masked(const std::string& t) { return std::string(t.size(), '*'); }
  void setPasswordMode(bool on) {
    if (on == mPassword) return;
    std::string current = text();
    mPassword = on;
    mHidden = on ? current : std::string();
    mUndo.reset();
    int32_t before = mChanges;
    mQuiet = true;  // the text the program reads stays the same
    setTitle(on ? masked(current) : current);
    mQuiet = false;
    mChanges = before;
  }
  /* Replaces (s, e) of the hidden text and of the host, within the length limit. */
  void hiddenReplace(int32_t s, int32_t e, std::string t) {
    s = std::clamp<int32_t>(s, 0, int32_t(mHidden.size()));
    e = std::clamp<int32_t>(e, s, int32_t(mHidden.size()));
    if (mLimit > 0) {
      int32_t room = std::max<int32_t>(0, mLimit - (int32_t(mHidden.size()) - (e - s)));
      if (int32_t(t.size()) > room) t.resize(size_t(room));
    }
    if (t.empty() && s == e) return;
    mUndo = Undo{mHidden, s, e, true};
    std::string stars(t.size(), '*');
    mHidden.replace(size_t(s), size_t(e - s), t);
    int32_t before = mChanges;
    select(s, e);
    SendMessageA(mWnd, EM_REPLACESEL, FALSE, LPARAM(stars.c_str()));
    if (mChanges == before) textChanged();
  }
  void hiddenDeleteSelection() {
    int32_t s, e;
    selection(s, e);
    hiddenReplace(s, e, {});
  }
  /* Backspace deletes before the caret, Delete after it; either deletes a selection. */
  void hiddenDelete(bool backward) {
    int32_t s, e;
    selection(s, e);
    if (s == e) {
      if (backward) --s;
      else ++e;
    }
    if (s >= 0 && e <= int32_t(mHidden.size())) hiddenReplace(s, e, {});
  }
  /* Printable characters replace the selection; Backspace deletes; Ctrl-V pastes and Ctrl-Z
  ** undoes; other control characters (Return, Escape, Tab, cut, copy) change nothing. */
  void hiddenChar(uint8_t ch) {
    if (ch == 8) hiddenDelete(true);
    else if (ch == 0x16) hiddenPaste();
    else if (ch == 0x1A) hiddenUndo();
    else if (ch == 0x01) select(0, int32_t(mHidden.size()));
    else if (ch > 31 && ch != 127) hiddenReplace(selStart(), selEnd(), std::string(1, char(ch)));
  }
  /* A single-line field keeps the clipboard's first line, as the host would. */
  void hiddenPaste() {
    if (!clipboardHasText()) return;
    std::string t = clipboardText(mWnd);
    if (!(GetWindowLongA(mWnd, GWL_STYLE) & ES_MULTILINE)) t = t.substr(0, t.find_first_of("\r\n"));
    replaceSelection(t);
  }
  /* Undo swaps the hidden text with the one before the last edit (a second undo redoes) and
  ** selects the range that edit replaced. */
  void hiddenUndo() {
    if (!mUndo.valid) return;
    mHidden.swap(mUndo.text);
    int32_t before = mChanges;
    setTitle(masked(mHidden));
    if (mChanges == before) textChanged();
    int32_t length = int32_t(mHidden.size());
    select(std::min(mUndo.start, length), std::min(mUndo.end, length));
  }
  int32_t selStart() {
    int32_t s, e;
    selection(s, e);
    return s;
  }
  int32_t selEnd() {
    int32_t s, e;
    selection(s, e);
    return e;
  }

  EditControl* mOwner;
  EditControlDelegate* mDelegate;
  bool mRich;
  bool mPassword = false, mQuiet = false, mReadOnly = false;
  std::string mHidden;
  struct Undo {
    std::string text;
    int32_t start = 0, end = 0;
    bool valid = false;
    void reset() { *this = Undo{}; }
  } mUndo;
  int32_t mLimit = 0, mChanges = 0;
};

class Win32EditContainer final : public NativeContainer<EditControl, Win32EditControl> {
public:
  Win32EditContainer(EditControlDelegate* delegate, const FontStructure& font, ContainerPane* window,
                     int32_t tabPanelIndex, const Rect& r, const EditKind& kind)
      : NativeContainer(window, tabPanelIndex, r, WS_EX_TRANSPARENT) {
    ctl = new Win32EditControl(this, delegate, font, tabPanelIndex, r, kind);
  }

  std::string GetText() override { return ctl->text(); }
  void SetText(const std::string& text) override { ctl->setText(text); }
  void setTitle(const std::string& text) override { ctl->setText(text); }
  void GetSelection(int32_t& start, int32_t& end) override { ctl->selection(start, end); }
  void SetSelection(int32_t start, int32_t end) override {
    ctl->select(start, end);
    if (!ctl->mRich) ctl->selectionChanged();  // a rich host reports it itself
  }
  std::string GetSelText() override { return ctl->selText(); }
  void SetSelText(const std::string& text) override { edited([&] { ctl->replaceSelection(text); }); }
  void EditCut() override { edited([&] { ctl->cut(); }); }
  void EditCopy() override { ctl->copy(); }
  void EditPaste() override { edited([&] { ctl->paste(); }); }
  void EditClear() override { edited([&] { ctl->clear(); }); }
  void SetReadOnly(bool on) override {
    ctl->mReadOnly = on;
    if (ctl->mWnd) SendMessageA(ctl->mWnd, EM_SETREADONLY, on, 0);
  }
  void setPasswordMode(bool on) override { ctl->setPasswordMode(on); }
  void setLimitText(int32_t limit) override {
    ctl->mLimit = std::max(0, limit);
    if (!ctl->mWnd) return;
    if (ctl->mRich) SendMessageA(ctl->mWnd, EM_EXLIMITTEXT, 0, limit > 0 ? limit : 0x7FFFFFFE);
    else SendMessageA(ctl->mWnd, EM_LIMITTEXT, WPARAM(std::max(0, limit)), 0);
  }
  void setBackgroundColor(int32_t rgb) override {
    if (ctl->mRich && ctl->mWnd) SendMessageA(ctl->mWnd, EM_SETBKGNDCOLOR, 0, LPARAM(colorRefOf(rgb)));
  }
  SelectionStyle getSelectionStyle() override {
    SelectionStyle style;
    if (!ctl->mRich || !ctl->mWnd) return style;
    CHARFORMATA cf{};
    cf.cbSize = sizeof cf;
    SendMessageA(ctl->mWnd, EM_GETCHARFORMAT, SCF_SELECTION, LPARAM(&cf));
    auto uniformly = [&](DWORD mask, DWORD effect) { return (cf.dwMask & mask) && (cf.dwEffects & effect); };
    style.bold = uniformly(CFM_BOLD, CFE_BOLD);
    style.italic = uniformly(CFM_ITALIC, CFE_ITALIC);
    style.underline = uniformly(CFM_UNDERLINE, CFE_UNDERLINE);
    const DWORD three = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE;
    style.plain = (cf.dwMask & three) == three && !(cf.dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE));
    if (cf.dwMask & CFM_FACE) style.font = cf.szFaceName;
    if (cf.dwMask & CFM_SIZE) style.size = int32_t(cf.yHeight / 16);
    if (cf.dwMask & CFM_COLOR) style.colour = rgbOf(cf.crTextColor);
    return style;
  }
  /* Character heights are sixteen units to the point here. */
  void setSelectionStyle(StyleField field, const SelectionStyle& value) override {
    if (!ctl->mRich || !ctl->mWnd) return;
    CHARFORMATA cf{};
    cf.cbSize = sizeof cf;
    switch (field) {
      case StyleField::kBold: cf.dwMask = CFM_BOLD, cf.dwEffects = value.bold ? CFE_BOLD : 0; break;
      case StyleField::kItalic: cf.dwMask = CFM_ITALIC, cf.dwEffects = value.italic ? CFE_ITALIC : 0; break;
      case StyleField::kUnderline: cf.dwMask = CFM_UNDERLINE, cf.dwEffects = value.underline ? CFE_UNDERLINE : 0; break;
      case StyleField::kPlain: cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE; break;
      case StyleField::kFont: cf.dwMask = CFM_FACE, lstrcpynA(cf.szFaceName, value.font.c_str(), 31); break;
      case StyleField::kSize: cf.dwMask = CFM_SIZE, cf.yHeight = value.size * 16; break;
      case StyleField::kColour: cf.dwMask = CFM_COLOR, cf.crTextColor = colorRefOf(value.colour); break;
    }
    SendMessageA(ctl->mWnd, EM_SETCHARFORMAT, SCF_SELECTION, LPARAM(&cf));
  }

  /* Starts quiet: the initial text and limit reach no delegate. The host is made editable. */
  void initialise(const std::string& text, bool readOnly, int32_t limit) {
    ctl->mQuiet = true;
    if (readOnly) SetReadOnly(true);
    ctl->setText(text);
    setLimitText(limit);
    ctl->mQuiet = false;
  }

private:
  /* An editing command the pane runs reports the text change (once, by the host or here) and then
  ** the selection change. */
  template <class F>
  void edited(F f) {
    SubPaneWatcher watch(this);
    f();
    if (watch.mCurrentPane && !ctl->mRich) ctl->selectionChanged();
  }
};

} // namespace

EditControl* newEditControl(EditControlDelegate* delegate, const FontStructure& font, ContainerPane* window,
                            int32_t tabPanelIndex, const Rect& r, const EditKind& kind, const std::string& text,
                            bool readOnly, int32_t limit) {
  auto* pane = new Win32EditContainer(delegate, font, window, tabPanelIndex, r, kind);
  pane->initialise(text, readOnly, limit);
  return pane;
}

} // namespace velt::ui
