/* window.cpp: top-level windows (window.h): native styles of each kind, placement, lazy
** position and visibility, activation and focus, the window procedures that hand host messages
** to panes, modality through the dialog chain, and the keyboard filter of the main loop. */
#include "ui/window.h"

#include <vector>

#include "ui/drop_target.h"
#include "ui/graphics.h"
#include "ui/win32_control.h"

namespace velt::ui {

Window* gWindowList;
Window* gMenuWindow;
void (*gFrameCloseHandler)();
bool (*gMenuCommandHandler)(int32_t);
bool (*gAcceleratorHandler)(int32_t);
void (*gMenuEnableHandler)();
HCURSOR (*gApplicationCursor)();
void (*gModifiersHandler)(int32_t);
void (*gWindowMessageHook)(HWND, const MSG&);

namespace {

const char kWindowClass[] = "VTWindow";
const char kPaneClass[] = "VT_Pane";
const char kMDIFrameClass[] = "VT_MDIFRAME";
const char kMDIChildClass[] = "VT_MDICHILD";

struct Win32Accelerator {
  int32_t commandId;
  std::string shortcut;
};
std::vector<Win32Accelerator> gAcceleratorList;  // newest first

/* Dialog-like windows, newest first: the first visible one is modal for all others. */
std::vector<Window*> gDialogList;

int32_t modifiers(WPARAM keys) { return ((keys & MK_SHIFT) ? 1 : 0) | ((keys & MK_CONTROL) ? 2 : 0); }

bool isInputMessage(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK);
}

/* The keys' state as of the message being handled (the system keeps it in step with the queue). */
int32_t languageModifiers() {
  int32_t control = GetKeyState(VK_CONTROL) < 0 ? 2 | 8 : 0;
  return (GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | control | (GetKeyState(VK_MENU) < 0 ? 4 : 0);
}

Window* firstVisibleDialog() {
  for (Window* w : gDialogList)
    if (w->mWnd && w->m_bVisible) return w;
  return nullptr;
}

/* The message being handled as the message loop would have taken it from the queue. */
MSG currentMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  DWORD pos = GetMessagePos();
  return MSG{hwnd, msg, wp, lp, DWORD(GetMessageTime()), POINT{short(LOWORD(pos)), short(HIWORD(pos))}};
}

/* The cursor over the client area of a window or a windowed pane. */
bool setCursor(HWND hwnd, LPARAM lp) {
  Window* w = GetWindowWindow(hwnd);
  POINT p;
  if (LOWORD(lp) != HTCLIENT || !w || !GetCursorPos(&p)) return false;
  Win32RefreshCursor(w, p);
  return true;
}

using DefaultProc = LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM);

/* The messages of a top-level window or a document window inside the frame; what is not consumed
** goes on to the system's default procedure for that kind of window. */
LRESULT windowMessage(Window* w, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, DefaultProc defaultProc) {
  LRESULT result = 0;
  if (gWindowMessageHook && msg != WM_PAINT) gWindowMessageHook(hwnd, currentMessage(hwnd, msg, wp, lp));
  if (HandleCommonWin32Message(msg, wp, lp, result)) return result;
  int32_t x = short(LOWORD(lp)), y = short(HIWORD(lp));
  switch (msg) {
    case WM_MOVE: w->RealisePosition(); w->Moved(); break;
    case WM_SIZE: w->RealisePosition(); w->Resized(); break;
    case WM_ACTIVATE:
      if (LOWORD(wp) != WA_INACTIVE) w->Activate();
      else w->Deactivate();
      return 0;
    case WM_MDIACTIVATE:
      if (HWND(lp) == hwnd) w->Activate();
      else if (HWND(wp) == hwnd) w->Deactivate();
      break;
    case WM_PAINT: w->Paint(); return 0;
    case WM_CLOSE: w->CloseBoxClicked(); return 0;
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(hwnd, &r);
      ::FillRect(HDC(wp), &r, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    case WM_MOUSEACTIVATE:
      if (WindowDialogDisabled(w)) {
        MessageBeep(0);
        return MA_NOACTIVATEANDEAT;
      }
      break;
    case WM_INITMENU:
      if (gMenuEnableHandler) gMenuEnableHandler();
      break;
    case WM_SETCURSOR:
      if (setCursor(hwnd, lp)) return TRUE;
      break;
    case WM_COMMAND:  // a document window's menu commands reach the frame, which runs them
      if (lp == 0 && gMenuCommandHandler && defaultProc != DefMDIChildProcA) gMenuCommandHandler(LOWORD(wp));
      break;
    case WM_LBUTTONDOWN: w->HandleClick(x, y, modifiers(wp)); return 0;
    case WM_RBUTTONDOWN: w->HandleCMMClick(x, y, modifiers(wp)); return 0;
    case WM_MOUSEMOVE:
      if (SubPane* p = GetCaptureMouse()) p->HandleMouseDrag(x, y);
      else w->HandleMouseMove(x, y);
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      if (SubPane* p = GetCaptureMouse()) {
        ReleaseMouse();
        p->HandleMouseUp(x, y);
      }
      break;
    case WM_DESTROY: w->NativeDestroyed(); break;
    default: break;
  }
  return defaultProc(hwnd, msg, wp, lp);
}

LRESULT CALLBACK VeltWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = GetWindowWindow(hwnd);
  if (!w || w->mWnd != hwnd) return DefWindowProcA(hwnd, msg, wp, lp);
  return windowMessage(w, hwnd, msg, wp, lp, DefWindowProcA);
}

/* The multiple-document frame, its client window, and the window whose document window is being
** made inside it: that window takes the native window at its first message, so that the messages
** of its creation already reach it. */
HWND gMDIFrame, gMDIClient;
Window* gCreatingChild;
constexpr UINT kFirstMDIChildId = 3000;

LRESULT CALLBACK MDIChildProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* w = reinterpret_cast<Window*>(GetWindowLongPtrA(hwnd, 0));
  if (!w && gCreatingChild && !gCreatingChild->mWnd) {
    w = gCreatingChild;
    w->mWnd = hwnd;
    SetWindowLongPtrA(hwnd, 0, LONG_PTR(w));
  }
  if (!w) return DefMDIChildProcA(hwnd, msg, wp, lp);
  return windowMessage(w, hwnd, msg, wp, lp, DefMDIChildProcA);
}

LRESULT CALLBACK MDIFrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE: {
      CLIENTCREATESTRUCT client{nullptr, kFirstMDIChildId};
      gMDIClient = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL,
                                   0, 0, 0, 0, hwnd, nullptr, GetModuleHandleA(nullptr), &client);
      break;
    }
    case WM_CLOSE:
      if (gFrameCloseHandler) gFrameCloseHandler();
      return 0;
    case WM_MOUSEACTIVATE:
      if (firstVisibleDialog()) {
        MessageBeep(0);
        return MA_NOACTIVATEANDEAT;
      }
      break;
    case WM_COMMAND:
      if (lp == 0 && gMenuCommandHandler) gMenuCommandHandler(LOWORD(wp));
      break;
    case WM_INITMENU:
      if (gMenuEnableHandler) gMenuEnableHandler();
      break;
    default: break;
  }
  return DefFrameProcA(hwnd, gMDIClient, msg, wp, lp);
}

/* Windowed sub-panes: clicks arrive in the pane's native coordinates and leave in window ones. */
LRESULT CALLBACK VeltPaneProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* pane = reinterpret_cast<SubPane*>(GetWindowLongPtrA(hwnd, 0));
  if (!pane) return DefWindowProcA(hwnd, msg, wp, lp);
  LRESULT result = 0;
  if (HandleCommonWin32Message(msg, wp, lp, result)) return result;
  int32_t x = short(LOWORD(lp)) + pane->m_rBounds.left, y = short(HIWORD(lp)) + pane->m_rBounds.top;
  switch (msg) {
    case WM_SETCURSOR:
      if (setCursor(hwnd, lp)) return TRUE;
      return DefWindowProcA(hwnd, msg, wp, lp);
    case WM_PAINT: pane->Refresh(); return 0;
    case WM_ERASEBKGND: {
      if (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TRANSPARENT) return 1;
      COLORREF c = GetSysColor(COLOR_BTNFACE);
      if (Window* w = GetSubPaneWindow(pane)) w->HasSpecialBackground(c);
      RECT r;
      GetClientRect(hwnd, &r);
      HBRUSH b = CreateSolidBrush(c);
      ::FillRect(HDC(wp), &r, b);
      DeleteObject(b);
      return 1;
    }
    case WM_LBUTTONDOWN: pane->HandleClick(x, y, modifiers(wp)); return 0;
    case WM_RBUTTONDOWN: pane->HandleCMMClick(x, y, modifiers(wp)); return 0;
    case kPanePostedMessage: pane->HandlePosted(int32_t(wp)); return 0;
    default: return DefWindowProcA(hwnd, msg, wp, lp);
  }
}

RECT clientToFrame(const Rect& r, DWORD style, DWORD exStyle, bool menuBar) {
  RECT n{r.left, r.top, r.right, r.bottom};
  AdjustWindowRectEx(&n, style, menuBar, exStyle);
  return n;
}

/* Positions of a window are in screen coordinates, those of a document window inside the frame in
** the frame's client window's: the space is the native parent of a child window, else the screen. */
HWND coordinateSpace(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : nullptr; }

RECT clientArea(HWND hwnd) {
  RECT c;
  GetClientRect(hwnd, &c);
  MapWindowPoints(hwnd, coordinateSpace(hwnd), reinterpret_cast<POINT*>(&c), 2);
  return c;
}

RECT frameArea(HWND hwnd) {
  RECT f;
  GetWindowRect(hwnd, &f);
  MapWindowPoints(nullptr, coordinateSpace(hwnd), reinterpret_cast<POINT*>(&f), 2);
  return f;
}

/* The native window of a new Window, hidden. Inside the frame, a kind without the pop-up style is a
** document window the frame's client makes at its default place (a floating one, with its extended
** style, is made directly inside the client); any other kind is a top-level window owned by
** Win32DialogParent, with menuBar if given. */
HWND createNative(Window* w, const char* title, DWORD style, DWORD exStyle, const RECT& frame, HMENU menuBar) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  int32_t width = frame.right - frame.left, height = frame.bottom - frame.top;
  if (!gMDIClient || (style & WS_POPUP))
    return CreateWindowExA(exStyle, kWindowClass, title, style | WS_CLIPCHILDREN, frame.left, frame.top, width, height,
                           Win32DialogParent(), menuBar, instance, nullptr);
  gCreatingChild = w;
  if (exStyle) {
    CreateWindowExA(exStyle | WS_EX_MDICHILD, kMDIChildClass, title, style | WS_CHILD | WS_CLIPCHILDREN, CW_USEDEFAULT,
                    CW_USEDEFAULT, width, height, gMDIClient, nullptr, instance, nullptr);
  } else {
    MDICREATESTRUCTA create{kMDIChildClass, title, instance, CW_USEDEFAULT, CW_USEDEFAULT, width, height,
                            style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0};
    SendMessageA(gMDIClient, WM_MDICREATE, 0, LPARAM(&create));
  }
  gCreatingChild = nullptr;
  if (w->mWnd) ::ShowWindow(w->mWnd, SW_HIDE);
  return w->mWnd;
}

/* A shown document window inside the frame becomes the active one, as one made visible would. */
void activateChild(HWND hwnd) {
  if (gMDIClient && Win32IsMDIChild(hwnd)) SendMessageA(gMDIClient, WM_MDIACTIVATE, WPARAM(hwnd), 0);
}

/* The shortcut text of a key, as menu shortcuts are written: "Ctrl+Shft+S", "F12", "Esc". */
std::string keyText(UINT vk) {
  std::string text;
  if (GetKeyState(VK_CONTROL) < 0) text += "Ctrl+";
  if (GetKeyState(VK_SHIFT) < 0) text += "Shft+";
  if (GetKeyState(VK_MENU) < 0) text += "Alt+";
  static const char* const named[] = {"Space", "PgUp", "PgDn",   "End",      "Home", "Left", "Up",   "Right",
                                      "Down",  "Select", "Print", "Execute", "Snapshot", "Ins", "Del", "Help"};
  if (vk >= VK_F1 && vk <= VK_F24) return text + "F" + std::to_string(vk - VK_F1 + 1);
  switch (vk) {
    case VK_BACK: return text + "Bsp";
    case VK_TAB: return text + "Tab";
    case VK_CLEAR: return text + "Clr";
    case VK_RETURN: return text + "Enter";
    case VK_ESCAPE: return text + "Esc";
    default: break;
  }
  if (vk >= 32 && vk <= 47) return text + named[vk - 32];
  return text + char(vk);
}

struct TabSearch {
  SubPane* focus;
  bool backward;
  bool passedFocus = false;
  SubPane* found = nullptr;   // forward: first after the focus; backward: last before it
  SubPane* wrap = nullptr;    // forward: first of all; backward: last of all
};

bool tabStep(SubPane* pane, void* param) {
  auto* s = static_cast<TabSearch*>(param);
  if (pane == s->focus) {
    s->passedFocus = true;
    return true;
  }
  if (!pane->effectivelyVisible() || !pane->mEnabled || !pane->AcceptFocus()) return true;
  if (s->backward) {
    if (!s->passedFocus) s->found = pane;
    s->wrap = pane;
  } else {
    if (!s->wrap) s->wrap = pane;
    if (s->passedFocus && !s->found) s->found = pane;
  }
  return true;
}

} // namespace

void WindowStyles(int32_t type, bool closeBox, bool sizable, bool zoomable, DWORD& style, DWORD& exStyle) {
  style = exStyle = 0;
  DWORD zoom = zoomable ? WS_MINIMIZEBOX | WS_MAXIMIZEBOX : 0, sys = closeBox ? WS_SYSMENU : 0;
  switch (type) {
    case documentWindow:
    case documentDialog: style = WS_CAPTION | (sizable ? WS_THICKFRAME : 0) | zoom | sys; break;
    case floatingWindow:
      style = WS_CAPTION | (sizable ? WS_THICKFRAME : 0) | zoom | sys;
      exStyle = WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE | WS_EX_TOPMOST;
      break;
    case modalWindow: style = WS_POPUP | WS_DLGFRAME; break;
    case movableModal: style = WS_POPUP | WS_CAPTION, exStyle = WS_EX_DLGMODALFRAME; break;
    case plainBox:
    case shadowBox:
    case floatingShadowBox: style = WS_POPUP | WS_BORDER; break;
    case roundedWindow: style = WS_CAPTION | zoom | sys; break;
    case globalFloatingWindow: style = WS_POPUP | (sizable ? WS_THICKFRAME : WS_BORDER) | sys | zoom; break;
    default: break;
  }
}

bool IsDialogLike(int32_t type) { return type >= modalWindow && type <= floatingShadowBox; }

void WindowPlacement(Rect& r, int32_t placement, int32_t screenWidth, int32_t screenHeight) {
  if (placement == 1) placement = 2;
  int32_t dx = 0, dy = 0;
  if (placement == 2 || placement == 3) {
    dx = (screenWidth - r.right) / 2;
    dy = (screenHeight - r.bottom) / 4;
  } else if (placement == 4) {
    dx = 10, dy = 50;
  }
  r.left = int16_t(r.left + dx), r.right = int16_t(r.right + dx);
  r.top = int16_t(r.top + dy), r.bottom = int16_t(r.bottom + dy);
}

void RegisterWin32Windows() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  WNDCLASSA wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = VeltWndProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = kWindowClass;
  RegisterClassA(&wc);
  wc.lpfnWndProc = VeltPaneProc;
  wc.cbWndExtra = sizeof(void*);
  wc.hCursor = nullptr;
  wc.lpszClassName = kPaneClass;
  RegisterClassA(&wc);
}

Window::Window(const char* title, const Rect& r, int32_t type, bool closeBox, bool sizable, bool zoomable,
               HMENU menuBar)
    : ContainerPane(nullptr, -1, Rect{0, 0, int16_t(r.height()), int16_t(r.width())}, nullptr, nullptr, 0, 0),
      m_windowType(type), rDesiredPosition(r), m_bGrowIcon(sizable && !IsDialogLike(type)), mTitle(title) {
  RegisterWin32Windows();
  DWORD style, exStyle;
  WindowStyles(type, closeBox, m_bGrowIcon, zoomable, style, exStyle);
  mNextWindow = gWindowList;
  gWindowList = this;
  mWnd = createNative(this, title, style, exStyle, clientToFrame(r, style, exStyle, menuBar != nullptr), menuBar);
  if (mWnd && Win32IsMDIChild(mWnd)) {
    RealisePosition();  // the place the frame's client chose
    SizeWindow(r.width(), r.height(), false);
  } else if (IsDialogLike(type)) {
    gDialogList.insert(gDialogList.begin(), this);
  }
}

Window::~Window() {
  for (Window** w = &gWindowList; *w; w = &(*w)->mNextWindow)
    if (*w == this) {
      *w = mNextWindow;
      break;
    }
  std::erase(gDialogList, this);
  StopDrops(this);
  if (!mWnd) return;
  HWND hwnd = mWnd;
  mWnd = nullptr;
  if (Win32IsMDIChild(hwnd)) {
    SetWindowLongPtrA(hwnd, 0, 0);  // its procedure no longer finds this window
    SendMessageA(gMDIClient, WM_MDIDESTROY, WPARAM(hwnd), 0);
  } else {
    DestroyWindow(hwnd);
  }
}

void Window::NativeDestroyed() {
  StopDrops(this);
  mWnd = nullptr;
}

HDC Window::LockDC(int32_t& lockMode) { return SubPane::LockDC(lockMode); }
void Window::ReleaseDC(int32_t lockMode) { SubPane::ReleaseDC(lockMode); }

bool Window::HasSpecialBackground(COLORREF& colour) {
  colour = GetSysColor(COLOR_BTNFACE);
  return true;
}

void Window::Activate() {
  m_bActive = true;
  SelectPane();
  HandleAction(1000);
  if (m_windowType != floatingWindow && m_windowType != floatingShadowBox) SetFocusPane(GetFocus());
}

void Window::Deactivate() {
  if (SubPane* f = GetFocusPane(); f && GetSubPaneWindow(f) == this) SetFocusPane(nullptr);
  m_bActive = false;
  HandleAction(1001);
}

SubPane* Window::GetFocus() {
  if (m_savedFocus && m_savedFocus->effectivelyVisible()) return m_savedFocus;
  m_savedFocus = nullptr;
  for (SubPane* c = m_children; c; c = c->m_nextChild)
    if (c->AcceptFocus()) return c;
  return this;
}

void Window::UpdateDefaultPushButton() {
  SubPane* f = GetFocusPane();
  markDefaultPane(f && GetSubPaneWindow(f) == this && f->overrideFocusPane() ? f : getDefaultPane());
}

void Window::HideWindow() {
  m_bVisible = false;
  if (mWnd) ::ShowWindow(mWnd, SW_HIDE);
}

void Window::SelectWindow() {
  AboutToYield();
  if (!mWnd) return;
  activateChild(mWnd);
  SetForegroundWindow(Win32IsMDIChild(mWnd) ? gMDIFrame : mWnd);
}

void Window::MoveWindow(int32_t left, int32_t top, bool notify) {
  int32_t w = rDesiredPosition.width(), h = rDesiredPosition.height();
  rDesiredPosition = Rect{int16_t(top), int16_t(left), int16_t(top + h), int16_t(left + w)};
  if (notify) Moved();
}

void Window::SizeWindow(int32_t w, int32_t h, bool notify) {
  rDesiredPosition.right = int16_t(rDesiredPosition.left + w);
  rDesiredPosition.bottom = int16_t(rDesiredPosition.top + h);
  m_rBounds = Rect{0, 0, int16_t(h), int16_t(w)};
  width = w, height = h;
  if (notify) m_bNotifyLastSizeChange = true;
}

void Window::RealisePosition() {
  if (!mWnd || IsIconic(mWnd)) return;
  RECT c = clientArea(mWnd);
  rDesiredPosition = Rect{int16_t(c.top), int16_t(c.left), int16_t(c.bottom), int16_t(c.right)};
  width = c.right - c.left, height = c.bottom - c.top;
  m_rBounds = Rect{0, 0, int16_t(height), int16_t(width)};
}

void Window::SetTitle(const std::string& title) {
  mTitle = title;
  if (mWnd) SetWindowTextA(mWnd, title.c_str());
}

void Window::SetBackgroundColour(COLORREF c) {
  if (!mHasBackgroundColour || c != m_backgroundColour) {
    m_backgroundColour = c;
    if (mWnd) InvalidateRect(mWnd, nullptr, TRUE);
  }
  mHasBackgroundColour = true;
}

void Window::UnsetBackgroundColour() {
  if (mHasBackgroundColour) InvalidatePane();
  mHasBackgroundColour = false;
}

void Window::Paint() {
  PAINTSTRUCT ps;
  Pane::AboutToYield();
  mDC = BeginPaint(mWnd, &ps);
  SetTextAlign(mDC, TA_BASELINE);
  Update();
  Pane::AboutToYield();
  EndPaint(mWnd, &ps);
  mDC = nullptr;
  if (!mPainted) {
    mPainted = true;
    if (mDropsWanted) AcceptDrops(this);
  }
}

void Window::AboutToYield() {
  for (Window* w = gWindowList; w; w = w->mNextWindow) {
    if (!w->mWnd) continue;
    SubPaneWatcher watch(w);
    RECT client = clientArea(w->mWnd);
    int32_t cw = client.right - client.left, ch = client.bottom - client.top;
    const Rect& d = w->rDesiredPosition;
    bool moved = client.left != d.left || client.top != d.top, sized = cw != d.width() || ch != d.height();
    if (moved || sized) {
      RECT frame = frameArea(w->mWnd);
      ::MoveWindow(w->mWnd, d.left - (client.left - frame.left), d.top - (client.top - frame.top),
                   d.width() + (frame.right - frame.left) - cw, d.height() + (frame.bottom - frame.top) - ch, TRUE);
      if (!watch.mCurrentPane) continue;
      if (sized && w->m_bNotifyLastSizeChange) {
        w->m_bNotifyLastSizeChange = false;
        w->Resized();
        if (!watch.mCurrentPane) continue;
      }
    }
    if (w->mWnd && w->m_bVisible && !IsWindowVisible(w->mWnd)) {
      ::ShowWindow(w->mWnd, SW_SHOW);
      activateChild(w->mWnd);
    }
  }
}

void Win32RefreshCursor(Window* w, POINT screen) {
  POINT p = screen;
  ScreenToClient(w->mWnd, &p);
  SubPane* capture = GetCaptureMouse();
  if (HCURSOR app = capture || !gApplicationCursor ? nullptr : gApplicationCursor()) {
    ::SetCursor(app);
    return;
  }
  if (capture ? capture->ChangeCursor(p.x, p.y) : w->ChangeCursor(p.x, p.y)) return;
  ::SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

void RefreshCursorAtMouse() {
  POINT p;
  if (!GetCursorPos(&p)) return;
  HWND under = WindowFromPoint(p);
  Window* w = GetWindowWindow(under);
  if (w && w->mWnd && SendMessageA(under, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)) == HTCLIENT) Win32RefreshCursor(w, p);
}

Window* GetWindowWindow(HWND hwnd) {
  for (; hwnd; hwnd = GetParent(hwnd))
    for (Window* w = gWindowList; w; w = w->mNextWindow)
      if (w->mWnd == hwnd) return w;
  return nullptr;
}

HWND Win32DialogParent() {
  if (gDialogList.empty() && gMDIFrame) return gMDIFrame;
  if (gDialogList.empty()) {
    for (Window* w = gWindowList; w; w = w->mNextWindow)
      if (w->mWnd && (w->m_windowType == documentWindow || w->m_windowType == documentDialog)) return w->mWnd;
    return nullptr;
  }
  Window* d = firstVisibleDialog();
  return d ? d->mWnd : nullptr;
}

namespace {

struct WindowWalk {
  bool (*callback)(Window*, void*);
  void* param;
  bool result = true;
};

BOOL CALLBACK walkStep(HWND hwnd, LPARAM param) {
  auto* walk = reinterpret_cast<WindowWalk*>(param);
  Window* w = GetWindowWindow(hwnd);
  if (!w || w->mWnd != hwnd || walk->callback(w, walk->param)) return TRUE;
  walk->result = false;
  return FALSE;
}

} // namespace

bool IterateWindowList(bool (*callback)(Window*, void*), void* param) {
  WindowWalk walk{callback, param};
  EnumWindows(walkStep, LPARAM(&walk));
  /* The frame's client lists its document windows front to back as well. */
  for (HWND h = gMDIClient ? GetWindow(gMDIClient, GW_CHILD) : nullptr; h && walk.result; h = GetWindow(h, GW_HWNDNEXT))
    walkStep(h, LPARAM(&walk));
  return walk.result;
}

void Win32MDIStartup(const std::string& caption, int32_t width, int32_t height, HMENU menuBar) {
  if (gMDIFrame) return;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc{};
  wc.lpfnWndProc = MDIFrameProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = HBRUSH(COLOR_APPWORKSPACE + 1);
  wc.lpszClassName = kMDIFrameClass;
  RegisterClassA(&wc);
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = MDIChildProc;
  wc.cbWndExtra = sizeof(void*);
  wc.hbrBackground = nullptr;
  wc.lpszClassName = kMDIChildClass;
  RegisterClassA(&wc);
  gMDIFrame = CreateWindowExA(0, kMDIFrameClass, caption.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                              CW_USEDEFAULT, width, height, nullptr, menuBar, instance, nullptr);
  if (gMDIFrame) ::ShowWindow(gMDIFrame, SW_SHOW);
}

bool Win32UsingMDI() { return gMDIFrame != nullptr; }

void Win32MDIShutdown() {
  if (!gMDIFrame) return;
  SetMenu(gMDIFrame, nullptr);  // the bar is not the frame's to destroy
  HWND frame = gMDIFrame;
  gMDIFrame = gMDIClient = nullptr;
  DestroyWindow(frame);
}

bool Win32IsMDIChild(HWND hwnd) {
  char cls[32] = "";
  return hwnd && GetClassNameA(hwnd, cls, sizeof cls) && lstrcmpiA(cls, kMDIChildClass) == 0;
}

Window* Win32GetMenuWindow() {
  if (!gMDIClient) return gMenuWindow;
  HWND active = HWND(SendMessageA(gMDIClient, WM_MDIGETACTIVE, 0, 0));
  Window* w = active ? GetWindowWindow(active) : nullptr;
  return w && w->mWnd == active ? w : nullptr;
}

bool WinMDIMessageFilter(MSG& msg) { return gMDIClient && TranslateMDISysAccel(gMDIClient, &msg); }

bool WindowDialogDisabled(const Window* w) {
  Window* d = firstVisibleDialog();
  return d && d != w;
}

void Win32MarkAccelerator(int32_t commandId, const std::string& shortcut) {
  gAcceleratorList.insert(gAcceleratorList.begin(), Win32Accelerator{commandId, shortcut});
}

bool Win32MessageFilter(const MSG& msg) {
  if (gModifiersHandler && isInputMessage(msg.message)) gModifiersHandler(languageModifiers());
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
  Window* w = GetWindowWindow(msg.hwnd);
  if (!w) return false;
  SubPaneWatcher window(w), focus(GetFocusPane());
  UINT vk = UINT(msg.wParam);
  std::string key = keyText(vk);
  for (const Win32Accelerator& a : gAcceleratorList)
    if (lstrcmpiA(a.shortcut.c_str(), key.c_str()) == 0) {
      if (gAcceleratorHandler) gAcceleratorHandler(a.commandId);
      return true;
    }
  int32_t mods = (GetKeyState(VK_CONTROL) < 0 ? 2 : 0) | (GetKeyState(VK_SHIFT) < 0 ? 1 : 0);
  if (focus.mCurrentPane) {
    int32_t code = vk == VK_PRIOR ? 11 : vk == VK_NEXT ? 12 : vk == VK_END ? 4 : vk == VK_HOME ? 1
                   : vk == VK_UP  ? 30 : vk == VK_DOWN ? 31 : int32_t(vk);
    if (focus.mCurrentPane->HandleKeyPress(code, 0, mods) || !window.mCurrentPane) return true;
  }
  if (!focus.mCurrentPane || focus.mCurrentPane != w) {
    if (window.mCurrentPane && w->HandleKeyPress(int32_t(vk & 0xFF), 0, mods)) return true;
    if (!window.mCurrentPane) return true;
  }
  if (vk == VK_RETURN) {
    SubPane* def = w->getDefaultPane();
    if (!def) return false;
    SubPane* f = GetFocusPane();
    (f && f->overrideFocusPane() ? f : def)->triggerPane();
    return true;
  }
  if (vk == VK_ESCAPE) {
    SubPane* cancel = w->getCancelPane();
    if (!cancel) return false;
    cancel->triggerPane();
    return true;
  }
  if (vk == VK_TAB && GetKeyState(VK_CONTROL) >= 0) {
    TabSearch s{GetFocusPane(), GetKeyState(VK_SHIFT) < 0};
    w->IterateChildren(tabStep, &s);
    SubPane* next = s.found ? s.found : s.wrap;
    if (next && next != s.focus) {
      next->TabbedInto();
      next->SetFocus();
      return true;
    }
  }
  return false;
}

} // namespace velt::ui
