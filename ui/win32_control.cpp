/* win32_control.cpp: native controls as panes (win32_control.h). Invariant: while the pane lives,
** its native window carries "VTInstance" pointing at it (and, subclassed, runs through its
** WindowProc); the destructor takes both back while the native window still exists. The panes
** are found through a copy of the property kept here: reading the property asks the window
** server, a round trip that every message of every subclassed control would pay. */
#include "ui/win32_control.h"

#include <unordered_map>

namespace velt::ui {

namespace {

const char kInstanceProperty[] = "VTInstance";

/* Native window to pane, as the windows' "VTInstance" properties say; user-interface thread only. */
std::unordered_map<HWND, Win32Control*>& instances() {
  static auto* map = new std::unordered_map<HWND, Win32Control*>;  // outlives static destruction
  return *map;
}

LRESULT CALLBACK subclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Win32Control* c = Win32Control::FromHandle(hwnd);
  return c ? c->WindowProc(msg, wp, lp) : DefWindowProcA(hwnd, msg, wp, lp);
}

} // namespace

Win32Control::Win32Control(ContainerPane* parent, int32_t tabPanelIndex, const Rect& r, const char* title,
                           const char* className, DWORD style, DWORD exStyle, const FontStructure* font)
    : ContainerPane(parent, tabPanelIndex, r, title, className, style, exStyle) {
  if (!mWnd) return;
  SetPropA(mWnd, kInstanceProperty, HANDLE(this));
  instances()[mWnd] = this;
  if (font) setFont(*font);
}

Win32Control::~Win32Control() {
  if (mWnd && IsWindow(mWnd)) {
    if (mSubclassed) SetWindowLongPtrA(mWnd, GWLP_WNDPROC, LONG_PTR(oldproc));
    RemovePropA(mWnd, kInstanceProperty);
  }
  if (auto at = instances().find(mWnd); at != instances().end() && at->second == this) instances().erase(at);
  if (mWinFont) UnlockWin32Font(mWinFont);
}

Win32Control* Win32Control::FromHandle(HWND hwnd) {
  auto at = instances().find(hwnd);
  return at != instances().end() ? at->second : nullptr;
}

LRESULT Win32Control::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  return CallWindowProcA(oldproc, mWnd, msg, wp, lp);
}

void Win32Control::Subclass() {
  if (mSubclassed || !mWnd) return;
  oldproc = WNDPROC(SetWindowLongPtrA(mWnd, GWLP_WNDPROC, LONG_PTR(subclassProc)));
  mSubclassed = true;
}

void Win32Control::setTitle(const std::string& title) {
  if (mWnd) SetWindowTextA(mWnd, title.c_str());
}

std::string Win32Control::getTitle() const {
  if (!mWnd) return {};
  std::string text(size_t(GetWindowTextLengthA(mWnd)) + 1, '\0');
  text.resize(size_t(GetWindowTextA(mWnd, text.data(), int(text.size()))));
  return text;
}

void Win32Control::setFont(const FontStructure& font) {
  HFONT old = mWinFont;
  mWinFont = LockWin32Font(font);
  if (mWnd) SendMessageA(mWnd, WM_SETFONT, WPARAM(mWinFont), TRUE);
  if (old) UnlockWin32Font(old);
}

/* The system's controls paint assuming their client's corner is the device context's origin, so
** the control prints into a bitmap of its own size (holding what lies under it first), which is
** then copied to its place in g. */
void Win32Control::DrawIntoOffscreen(Graphics* g) {
  HDC dc = g->SelectGraphics();
  int32_t w = m_rBounds.width(), h = m_rBounds.height();
  if (!dc || !mWnd || w <= 0 || h <= 0) return;
  HDC print = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
  HGDIOBJ old = SelectObject(print, bitmap);
  BitBlt(print, 0, 0, w, h, dc, m_rBounds.left, m_rBounds.top, SRCCOPY);
  SendMessageA(mWnd, WM_PRINT, WPARAM(print), PRF_CLIENT | PRF_NONCLIENT | PRF_CHILDREN);
  BitBlt(dc, m_rBounds.left, m_rBounds.top, w, h, print, 0, 0, SRCCOPY);
  SelectObject(print, old);
  DeleteObject(bitmap);
  DeleteDC(print);
}

bool HandleCommonWin32Message(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_COMMAND:
      if (Win32Control* c = Win32Control::FromHandle(HWND(lp))) c->HandleCommand(HIWORD(wp));
      return false;
    case WM_NOTIFY:
      if (auto* header = reinterpret_cast<NMHDR*>(lp))
        if (Win32Control* c = Win32Control::FromHandle(header->hwndFrom)) c->HandleNotify(header);
      return false;
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (Win32Control* c = Win32Control::FromHandle(HWND(lp))) {
        if (msg == WM_HSCROLL) c->HandleHScroll(LOWORD(wp));
        else c->HandleVScroll(LOWORD(wp));
      }
      return false;
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      Win32Control* c = item && item->CtlType == ODT_LISTBOX ? Win32Control::FromHandle(item->hwndItem) : nullptr;
      if (!c) return false;
      c->HandleDrawItem(item);
      result = 1;
      return true;
    }
    default: return false;
  }
}

} // namespace velt::ui
