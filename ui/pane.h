/* pane.h: the pane tree beneath every window and control. A Pane has a rectangle in window
** coordinates (relative to its top-level window's client area, whatever native window it lives
** in) and a delegate it reports to; a SubPane has a parent, visibility, enabling and an optional
** native child window; a ContainerPane orders its children. This layer knows nothing of the
** language: controls listen through PaneDelegate. */
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "objects/exceptions/runtime_cleanup.h"

namespace velt::ui {

struct Rect {  // top, left, bottom, right
  int16_t top = 0, left = 0, bottom = 0, right = 0;
  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

/* r1 lies inside r2 (edges may coincide). */
bool InRect(const Rect& r1, const Rect& r2);
/* r1 is strictly narrower and strictly shorter than r2. */
bool SmallerRect(const Rect& r1, const Rect& r2);
bool PtInRect(int32_t v, int32_t h, const Rect& r);

class Pane;
class SubPane;
class ContainerPane;
class Window;
class Graphics;
struct RunMenuItem;

/* How a pane reports upward; the base answers nothing and handles nothing. */
class PaneDelegate {
public:
  virtual void PaneClosing(Pane*) {}
  virtual void PaneDropObject(Pane*, int32_t, int32_t) {}
  virtual bool PaneEstablishDrawingSurface(Pane*, Graphics*) { return false; }
  virtual bool PaneResetDrawingSurface(Pane*, Graphics*) { return false; }
  virtual void PaneClipToBounds(Pane*, Rect&) {}

protected:
  ~PaneDelegate() = default;
};

/* Placed on the stack by code that calls out while holding a pane: deleting the pane clears it.
** An exception of the program that unwinds past the watcher's frame unlinks it too. */
struct SubPaneWatcher {
  explicit SubPaneWatcher(SubPane* pane);
  ~SubPaneWatcher();
  SubPaneWatcher(const SubPaneWatcher&) = delete;
  SubPaneWatcher& operator=(const SubPaneWatcher&) = delete;
  SubPaneWatcher* mNext;
  SubPane* mCurrentPane;

private:
  static void unlink(void* watcher) noexcept;
  velt::RuntimeCleanup mCleanup;
};

class Pane {
public:
  explicit Pane(const Rect& r);
  virtual ~Pane() = default;
  virtual void EstablishDrawingSurface() {}
  virtual void EstablishFont() {}
  virtual void ResetDrawingSurface() {}
  virtual void Redraw(Graphics*) {}
  virtual bool isSubPane() const { return false; }
  virtual bool HandleClick(int32_t, int32_t, int32_t) { return false; }
  virtual bool HandleCMMClick(int32_t, int32_t, int32_t) { return false; }
  virtual void HandleMouseDrag(int32_t, int32_t) {}
  virtual void HandleMouseMove(int32_t, int32_t) {}
  virtual void HandleMouseUp(int32_t, int32_t) {}
  virtual bool HasSpecialBackground(COLORREF&) { return false; }
  /* A device context drawing in window coordinates; lockMode says how to give it back. */
  virtual HDC LockDC(int32_t& lockMode) = 0;
  virtual void ReleaseDC(int32_t lockMode) = 0;

  void addDelegate(PaneDelegate* d) { mDelegate = d; }
  PaneDelegate* delegate() const { return mDelegate; }
  /* Makes this pane the current drawing surface (see pane.cpp). */
  void SelectPane();
  /* Draws the pane now through a fresh drawing context. */
  void Update();
  /* Drops the cached drawing state before the program yields. */
  static void AboutToYield();

  PaneDelegate* mDelegate = nullptr;
  Rect m_rBounds;
  int32_t width = 0, height = 0;
  std::string mFont;
  int32_t mFontSize = 12;
  int32_t mFontStyle = 0;
};

/* The message PostToPane posts to a windowed pane's native window. */
inline constexpr UINT kPanePostedMessage = WM_APP + 1;

class SubPane : public Pane {
public:
  /* Creates the native child window unless className is empty (see pane.cpp). */
  SubPane(ContainerPane* parent, int32_t tabPanelIndex, const Rect& r, const char* title, const char* className,
          DWORD style, DWORD exStyle);
  ~SubPane() override;
  bool isSubPane() const override { return true; }
  HDC LockDC(int32_t& lockMode) override;
  void ReleaseDC(int32_t lockMode) override;

  virtual bool overrideFocusPane() { return false; }
  virtual void LostFocus() {}
  virtual void GainedFocus() {}
  virtual bool AcceptFocus() { return false; }
  virtual void MovePane(const Rect& r, bool invalidate);
  virtual bool HandleKeyPress(int32_t, int32_t, int32_t) { return false; }
  virtual void TabbedInto() {}
  virtual bool HandleAction(int32_t action);
  virtual void Close();
  virtual void EnablePane(bool enable, bool invalidate);
  virtual void ShowPane(bool show);
  virtual void SetTabPanelVisible(bool show);
  virtual void VisibilityChanged(bool show);
  virtual SubPane* getDefaultPane() { return nullptr; }
  virtual SubPane* getCancelPane() { return nullptr; }
  virtual void markDefaultPane(SubPane*) {}
  virtual void triggerPane() {}
  /* Calls callback on each leaf (a container without children counts as one) in child order;
  ** a false answer stops the walk and is returned. */
  virtual bool IterateChildren(bool (*callback)(SubPane*, void*), void* param) { return callback(this, param); }
  virtual HWND getControlHandle() { return nullptr; }
  /* A radio-like sibling was switched on in this pane's group (RadioBehaviour). */
  virtual void ResetRadio() {}
  /* Fields a pane keeps for its control's properties (a shape's colours, a scroll bar's steps),
  ** named by the number the property's accessor gives; false when the pane has no such field. */
  virtual bool GetMirroredField(int32_t, int32_t&) { return false; }
  virtual bool SetMirroredField(int32_t, int32_t) { return false; }
  /* Balloon texts: kept for controls that show them; this host shows none. */
  virtual void setBalloonHelp(const std::string&) {}
  virtual void setDisabledBalloonHelp(const std::string&) {}
  /* Menu commands the focus pane handles itself (edit fields: the editing items). */
  virtual void EnableMenuOptions() {}
  virtual bool HandleRuntimeMenuCommand(RunMenuItem*) { return false; }
  /* Shows the cursor chosen for (x, y), window coordinates, when this pane chooses one; false
  ** when it leaves the choice to others. */
  virtual bool ChangeCursor(int32_t, int32_t);
  /* Draws what the pane shows into g, another drawing context, at the pane's window coordinates
  ** (the caller moves g's origin to place the window): a pane with its own "VT_Pane" window draws
  ** itself (Redraw), native controls print themselves, containers add their visible children. */
  virtual void DrawIntoOffscreen(Graphics* g);
  /* The pane that takes the focus given to this one: itself, or the native control inside a
  ** container. */
  virtual SubPane* focusTarget() { return this; }
  /* What PostToPane(what) asked for, run by the event loop once the caller has returned. */
  virtual void HandlePosted(int32_t) {}

  ContainerPane* GetParent() const { return m_parent; }
  SubPane* NextChild() const { return m_nextChild; }
  bool effectivelyVisible() const { return mVisible && mTabPanelVisible; }
  /* Gives the pane the focus when it accepts it (now if its window is active). */
  void SetFocus();
  void InvalidatePane();
  void InvalidatePaneRect(const Rect& r);
  /* The rectangle converted to client coordinates of this pane's native window (or its host's). */
  RECT nativeRect(const Rect& r, HWND host) const;
  /* The paint handler of a windowed pane. */
  void Refresh();
  /* Posts what to the pane's own native window (windowed panes only): HandlePosted(what) runs
  ** later from the event loop, never inside the caller's notification; a pane closed meanwhile
  ** gets nothing (its native window went with it). */
  void PostToPane(int32_t what);
  /* The cursor shown over the pane (null: the container's or the arrow); re-evaluated at once. */
  void setMouseCursor(HCURSOR cursor);
  /* Drop types ("TEXT", "PICT", a file type's name) the pane takes, newest first; a type already
  ** there (letter case ignored) is not added again. The drag-and-drop layer reads them. */
  void acceptTypeDrop(const std::string& type);
  void acceptFileDrop(const std::string& type);
  bool SupportsDropType(const std::string& type) const;
  const std::vector<std::string>& acceptedFileTypes() const { return mAcceptFileList; }

  ContainerPane* m_parent;
  SubPane* m_nextChild = nullptr;
  int32_t mTabPanelIndex;
  bool mVisible = true, mTabPanelVisible = true, mEnabled = true, mClosing = false, mStructureOnly = false;
  HWND mWnd = nullptr;
  HDC mDC = nullptr;
  HDC mLockDC = nullptr;
  int32_t mDCLockCount = 0;
  HCURSOR mCursor = nullptr;
  std::vector<std::string> mAcceptTypeList, mAcceptFileList;

private:
  bool mOwnClass = false;  // mWnd is a "VT_Pane" window that points back at this pane
};

class ContainerPane : public SubPane {
public:
  using SubPane::SubPane;
  bool HandleClick(int32_t, int32_t, int32_t) override { return false; }
  void HandleMouseMove(int32_t x, int32_t y) override;
  bool HandleAction(int32_t action) override;
  void Close() override;
  void EnablePane(bool enable, bool invalidate) override;
  void ShowPane(bool show) override;
  void SetTabPanelVisible(bool show) override;
  SubPane* getDefaultPane() override;
  SubPane* getCancelPane() override;
  void markDefaultPane(SubPane* pane) override;
  bool IterateChildren(bool (*callback)(SubPane*, void*), void* param) override;
  bool ChangeCursor(int32_t x, int32_t y) override;
  void DrawIntoOffscreen(Graphics* g) override;
  /* The effectively visible children draw into g, in child order. */
  void DrawChildrenIntoOffscreen(Graphics* g);

  SubPane* GetFirstChild() const { return m_children; }
  /* The pane's rectangle as its delegate clips it. */
  static Rect clipped(SubPane* child);

  SubPane* m_children = nullptr;
};

/* The top-level window a pane belongs to (walking m_parent), or null. */
Window* GetSubPaneWindow(SubPane* pane);
/* Whether inner is pane or lies inside it. */
bool PaneContains(const SubPane* pane, const SubPane* inner);
/* The group of a radio-like pane, in child order, the pane among them: its siblings of its tab
** page inside the innermost sibling that encloses it, or all of them when none encloses it. */
std::vector<SubPane*> RadioGroup(SubPane* pane);
/* A radio-like pane was switched on: the other members of its group get ResetRadio. */
void RadioBehaviour(SubPane* pane);

/* Focus and capture, shared with the main loop. */
SubPane* GetFocusPane();
void SetFocusPane(SubPane* pane);
SubPane* GetCaptureMouse();
void CaptureMouse(SubPane* pane);
void ReleaseMouse();

/* The pane that draws, set by SelectPane; null outside drawing. */
extern Pane* currentPane;

} // namespace velt::ui
