/* win32_control.h: a pane that wraps one native control of the host (a button, an edit field, a
** list), and the routing of native notifications to it. The native window carries the property
** "VTInstance" naming its Win32Control, so the window procedure of whatever native window it sits
** in finds the pane a command, notification or scroll message comes from. */
#pragma once
#include "ui/graphics.h"
#include "ui/pane.h"

namespace velt::ui {

class Win32Control : public ContainerPane {
public:
  /* Creates the native control (class name, styles) at r; with a font, the native font for it is
  ** locked and given to the control. */
  Win32Control(ContainerPane* parent, int32_t tabPanelIndex, const Rect& r, const char* title, const char* className,
               DWORD style, DWORD exStyle, const FontStructure* font);
  ~Win32Control() override;

  /* What the native control reports: a command's notification code, a notification record,
  ** scroll codes, an owner-drawn item. Nothing at this level. */
  virtual void HandleCommand(int32_t) {}
  virtual void HandleNotify(NMHDR*) {}
  virtual void HandleHScroll(int32_t) {}
  virtual void HandleVScroll(int32_t) {}
  virtual void HandleDrawItem(DRAWITEMSTRUCT*) {}
  /* Messages to a subclassed control: the control's own procedure by default. */
  virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);

  /* Routes the native control's own messages through WindowProc (once). */
  void Subclass();
  void setTitle(const std::string& title);
  std::string getTitle() const;
  /* Locks the font's native font, gives it to the control with a redraw, unlocks the old one. */
  void setFont(const FontStructure& font);
  HWND getControlHandle() override { return mWnd; }
  /* The native control prints itself (and its native children) into g at its place. */
  void DrawIntoOffscreen(Graphics* g) override;

  /* The pane a native control belongs to, or null. */
  static Win32Control* FromHandle(HWND hwnd);

  HFONT mWinFont = nullptr;
  bool mSubclassed = false;
  WNDPROC oldproc = nullptr;
  int32_t mOldValue = 0;
};

/* The routing every window procedure of the runtime runs first: commands, notifications and
** scroll messages from native controls reach their panes (processing then continues: false);
** owner drawing is handled (true, result set). */
bool HandleCommonWin32Message(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

} // namespace velt::ui
