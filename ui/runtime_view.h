/* runtime_view.h: the language's "Window" object and the framework window under it. A window
** object (RuntimeView) is built from a stored description by RuntimeCreateWindow: its properties,
** its controls (instances of their classes, kept in the control map under their names) and its
** events. Its native side, RuntimeViewWindow, turns framework calls into the window's language
** events. Controls reach their window through the control layer's fields (RuntimeControl). */
#pragma once
#include <vector>

#include "objects/objects.h"
#include "ui/window.h"

namespace velt::ui {

class RuntimeViewWindow;
struct InitControl;
class StringMap;

/* The "Window" object; compiled subclasses put their fields after it. */
struct RuntimeView : ObjectBase {
  uint8_t m_bVisible, m_bCloseBox, m_bGrowIcon, m_bZoomIcon;
  RuntimeViewWindow* m_wnd;
  ObjectBase* mGraphics;
  Rect m_rBounds, m_rOldBounds;  // client area in screen coordinates
  stringStorage* m_title;
  ObjectBase* mBackdrop;
  int32_t mBackdropGeneration;
  int32_t m_nFrame, m_placement;
  int32_t mBackColor;
  int16_t mMinWidth, mMinHeight, mMaxWidth, mMaxHeight;
  ObjectBase* mCursor;
  stringStorage* mBalloonHelp;
  uint8_t mHasBackColor;
  stringStorage* mFloaterProcess;
  int32_t mMacProcID;
  void* mControls;          // the control map (ControlMap in runtime_view.cpp)
  InitControl* mControlTemplates;
};
inline constexpr int32_t kRuntimeViewSize = 112;
static_assert(sizeof(void*) != 4 || sizeof(RuntimeView) == kRuntimeViewSize, "Window objects share their layout");

/* The base fields of every control object (the class "Control"); the control classes extend it. */
struct RuntimeControl : ObjectBase {
  void* next;
  SubPane* paneInstance;
  stringStorage* m_name;
  int32_t mIndex;
  int32_t mTabPanelIndex;
  uint8_t mVisible, mEnabled, m_mouseEntered, m_bRuntime, m_bDynamic;
  uint8_t m_bLockLeft, m_bLockTop, m_bLockRight, m_bLockBottom;
  Rect m_rBounds;
  RuntimeViewWindow* m_form;
  RuntimeView* m_view;
  ObjectBase* mCursor;
  stringStorage* mBalloonHelp, *mDisabledBalloonHelp;
  RuntimeControl* mParent;
};
inline constexpr int32_t kRuntimeControlSize = 88;
static_assert(sizeof(void*) != 4 || sizeof(RuntimeControl) == kRuntimeControlSize, "control objects share their layout");

/* The window pane a control's pane is made in (its window's framework window), or null. */
ContainerPane* ControlWindowPane(const RuntimeControl* c);

/* The "Control" class, once the window layer registered it (for type tests of the control layer). */
extern ObjectDefinition controlClass;
extern ObjectDefinition windowClass;

/* Registers "Window", "Applet", "Dialog", "Control", "RectControl" and "Graphics". */
void CreateWindowClasses();
/* The window object of a framework window the language layer made, or null. */
RuntimeView* ViewOfWindow(Window* w);
/* The framework window of a window object, or null once it is closed. */
Window* WindowOfView(RuntimeView* v);
/* The window object of the window that carries the menu bar, or null. */
ObjectBase* MenuWindowView();
/* Raises view's EnableMenuItems event. */
void raiseWindowEnableMenuItems(ObjectBase* view);
/* Asks every runtime window's CancelClose; false as soon as one refuses. */
bool AskWindowsToClose();
/* Shuts the application down at the next pass of the event loop (set by the loader). */
extern void (*gSignalShutdown)();

/* True while a runtime window is open (the main loop ends when none is). */
bool AnyRuntimeWindow();
/* Closes every runtime window, newest first (at shutdown). */
void FireCloseEvents();

/* Called for each control and part (a timer) of a window that closes, before the window lets it
** go; set by the control layer. */
extern void (*gWindowPartDetached)(ObjectBase* part);

/* The window's controls in map order, each held until ReleaseControls gives them back (the
** program's handlers run while they are walked may change the map). */
std::vector<RuntimeControl*> HoldControls(RuntimeView* v);
void ReleaseControls(const std::vector<RuntimeControl*>& held);
/* Set by the control layer: a tab panel's selected page counted from 1; 0 for other controls. */
extern int32_t (*gTabPanelPage)(const RuntimeControl* c);
/* Tab pages: every other control of the panel's window whose pane lies inside the panel's pane
** shows (tab-panel-visible) when its TabPanelIndex is page, and hides otherwise. */
void TabPanelEnforceTabs(RuntimeControl* panel, int32_t page);
/* Every tab panel of the window enforces its selected page. */
void EnforceAllRunViewTabPanels(RuntimeView* v);

/* A pane delegate that serves one control. */
class RuntimePaneDelegate final : public PaneDelegate {
public:
  explicit RuntimePaneDelegate(RuntimeControl* ctl) : mCtl(ctl) {}
  void PaneClosing(Pane*) override;
  void PaneClipToBounds(Pane*, Rect& r) override;
  RuntimeControl* mCtl;
};

} // namespace velt::ui
