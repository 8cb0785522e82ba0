/* window.h: a top-level window on the host window system: the root ContainerPane of a pane tree
** with one native window. Its kind (document, floating, modal …) fixes the native styles. Position
** and visibility are applied lazily: ShowWindow, MoveWindow and SizeWindow only record what is
** wanted, and AboutToYield (before the program yields to the host) brings every native window in
** line, so a window moved several times before a yield appears once, at its last place. */
#pragma once
#include "ui/pane.h"

namespace velt::ui {

enum WindowType : int32_t {
  documentWindow, floatingWindow, modalWindow, movableModal, plainBox, shadowBox, roundedWindow,
  floatingShadowBox, documentDialog, globalFloatingWindow
};

/* Native styles of a kind (style, extended style); a kind out of range has none. */
void WindowStyles(int32_t type, bool closeBox, bool sizable, bool zoomable, DWORD& style, DWORD& exStyle);
/* Kinds 2 to 7 behave as dialogs: they join the dialog chain that makes windows modal. */
bool IsDialogLike(int32_t type);
/* Offsets r (screen coordinates) for a placement: 2 and 3 centre it horizontally and put it a
** quarter of the free height down, 1 counts as 2, 4 moves it by (10, 50), others leave it. */
void WindowPlacement(Rect& r, int32_t placement, int32_t screenWidth, int32_t screenHeight);

class Window : public ContainerPane {
public:
  /* r: the client area wanted, in screen coordinates. The native window is made hidden. Inside the
  ** multiple-document frame the system chooses the place (the desired position takes it, in the
  ** coordinates of the frame's client window) and r gives only the size. A top-level window made
  ** with a menu bar carries it from the start, its frame enlarged for it. */
  Window(const char* title, const Rect& r, int32_t type, bool closeBox, bool sizable, bool zoomable,
         HMENU menuBar = nullptr);
  ~Window() override;
  HDC LockDC(int32_t& lockMode) override;
  void ReleaseDC(int32_t lockMode) override;
  bool HasSpecialBackground(COLORREF& colour) override;

  virtual void Activate();
  virtual void Deactivate();
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  virtual void Moved() {}
  virtual void Resized() {}
  virtual void CloseBoxClicked() {}
  /* The native window was destroyed by the system: forget it. */
  void NativeDestroyed();

  void ShowWindow() { m_bVisible = true; }
  void HideWindow();
  void SelectWindow();
  void MoveWindow(int32_t left, int32_t top, bool notify);
  void SizeWindow(int32_t width, int32_t height, bool notify);
  /* Reads the native client rectangle back into the desired position and bounds. */
  void RealisePosition();
  void SetTitle(const std::string& title);
  void SetBackgroundColour(COLORREF c);
  void UnsetBackgroundColour();
  SubPane* GetFocus();
  /* At most one push button shows the default border: the focused one when it takes the part of
  ** the default button, else the window's default button. */
  void UpdateDefaultPushButton();
  void Paint();
  /* Applies desired positions and visibility of every window (see the file comment). */
  static void AboutToYield();

  Window* mNextWindow = nullptr;
  int32_t m_windowType;
  Rect rDesiredPosition;
  bool m_bVisible = true, m_bGrowIcon, m_bActive = false, m_bNotifyLastSizeChange = false;
  bool mHasBackgroundColour = false;
  COLORREF m_backgroundColour = RGB(255, 255, 255);
  SubPane* m_savedFocus = nullptr;
  std::string mTitle;
  IDropTarget* mDropTarget = nullptr;  // registered by AcceptDrops (drop_target.h)
  bool mPainted = false;                // the window has been drawn on the screen once
  bool mDropsWanted = false;            // AcceptDrops came before that first drawing
};

/* Every window, newest first. */
extern Window* gWindowList;
/* The window carrying the menu bar outside the multiple-document interface, or null; set by the
** runtime window layer. */
extern Window* gMenuWindow;
/* The Window of a native window (its own or an ancestor's), or null. */
Window* GetWindowWindow(HWND hwnd);
/* Registers the native window classes, once. */
void RegisterWin32Windows();
/* The owner of a new window: the newest visible dialog-like window; without dialog-like windows
** the multiple-document frame, else the first document window, else none. */
HWND Win32DialogParent();
/* Calls callback with each window the system shows, front to back: the top-level windows, then
** (with the multiple-document interface) the document windows inside the frame. A false answer
** stops the walk and is returned. */
bool IterateWindowList(bool (*callback)(Window* w, void* param), void* param);
/* True while a visible dialog-like window other than w is open: w then refuses the mouse. */
bool WindowDialogDisabled(const Window* w);
/* The main loop's keyboard filter: shortcuts, keys to the focus pane, Tab and Shift+Tab, Return
** and Escape. True when the message was consumed. */
bool Win32MessageFilter(const MSG& msg);

/* Shows the cursor for the screen point over w: the capturing pane's, else the application's when it
** has one, else the one the pane under the point asks for, else the arrow. */
void Win32RefreshCursor(Window* w, POINT screen);
/* Chooses the cursor again where the mouse is, as the system does when the mouse moves, when it is
** over the client area of one of the windows. */
void RefreshCursorAtMouse();
/* The cursor the application shows over all its windows, or null; set by the runtime window layer. */
extern HCURSOR (*gApplicationCursor)();
/* Told the modifier keys of each key and mouse message the main loop takes, before it is handled:
** 1 Shift, 2 Control, 4 Alt (the Option key), 8 Command (Control again: the key Windows programs
** use for commands). Set by the runtime window layer. */
extern void (*gModifiersHandler)(int32_t modifiers);

/* The multiple-document interface: a visible frame window at the default place, with the caption,
** the outer size and the menu bar given, holding the client window in which every window of a kind
** without the pop-up style is made from then on (document windows, floating windows). Closing the
** frame asks gFrameCloseHandler. Once only, at start-up. */
void Win32MDIStartup(const std::string& caption, int32_t width, int32_t height, HMENU menuBar);
bool Win32UsingMDI();
/* Destroys the frame at shutdown; the menu bar is left to its owner. */
void Win32MDIShutdown();
/* Whether hwnd is a document window inside the frame (its class is "VT_MDICHILD"). */
bool Win32IsMDIChild(HWND hwnd);
/* The window whose menu handlers and EnableMenuItems take part in menu commands: the active
** document window inside the frame, else the window carrying the menu bar; or null. */
Window* Win32GetMenuWindow();
/* The system's keys of the frame (Ctrl+F4 closes the active document window, Ctrl+F6 activates the
** next one); true when the message was one of them. False without the frame. */
bool WinMDIMessageFilter(MSG& msg);
/* The user closed the frame: the application is asked whether it may quit. Set by the runtime
** window layer. */
extern void (*gFrameCloseHandler)();

/* Registers a shortcut ("Ctrl+Q") that runs a menu command when its key is pressed. */
void Win32MarkAccelerator(int32_t commandId, const std::string& shortcut);

/* A menu command chosen in a menu, and one whose shortcut was pressed; set by the menu layer. */
extern bool (*gMenuCommandHandler)(int32_t commandId);
extern bool (*gAcceleratorHandler)(int32_t commandId);
/* Runs before a menu of the bar opens; set by the menu layer. */
extern void (*gMenuEnableHandler)();
/* Offered each message of a top-level window before the window handles it, so that what shows in
** the window on its own (the movie players' controllers) takes its clicks and keys; a repaint
** reaches those through the panes' drawing instead. Set by the media layer. */
extern void (*gWindowMessageHook)(HWND window, const MSG& message);

} // namespace velt::ui
