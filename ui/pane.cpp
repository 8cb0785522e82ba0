/* pane.cpp: the pane tree (pane.h): creating native child windows in the right host, routing
** through containers, visibility and enabling, focus, capture, watchers and drawing surfaces.
** Invariant: every rectangle is in window coordinates; only nativeRect converts to a native
** window's client coordinates. */
#include "ui/pane.h"

#include <vector>

#include "ui/graphics.h"
#include "ui/window.h"

namespace velt::ui {

// Not an owning pointer: SubPane::Close clears it through AboutToYield before the pane is deleted,
// so a later SelectPane does not reset a dead pane.
Pane* currentPane;

namespace {

// Head of the list threaded through mNext, newest watcher first; the SubPane destructor walks it.
SubPaneWatcher* gWatchers;
// Null while SetFocusPane is handing the focus over, so GetFocusPane can return null inside
// LostFocus.
SubPane* focusPane;
SubPane* mouseCapture;

} // namespace

// A rectangle lies inside itself, so siblings with equal bounds enclose each other.
bool InRect(const Rect& a, const Rect& b) {
  return a.left >= b.left && a.top >= b.top && a.right <= b.right && a.bottom <= b.bottom;
}

bool SmallerRect(const Rect& a, const Rect& b) { return a.width() < b.width() && a.height() < b.height(); }

// Takes the vertical coordinate first. Right and bottom are outside: with left 10 and right 20, h
// from 10 to 19 matches.
bool PtInRect(int32_t v, int32_t h, const Rect& r) { return h >= r.left && h < r.right && v >= r.top && v < r.bottom; }

// mNext takes the old head before the body makes this watcher the new one.
SubPaneWatcher::SubPaneWatcher(SubPane* pane) : mNext(gWatchers), mCurrentPane(pane), mCleanup(unlink, this) {
  gWatchers = this;
}

SubPaneWatcher::~SubPaneWatcher() { unlink(this); }

void SubPaneWatcher::unlink(void* watcher) noexcept {
  // Walking the links rather than the nodes lets the head be removed like any other. A watcher
  // that is no longer listed changes nothing, so a second call is harmless.
  for (SubPaneWatcher** w = &gWatchers; *w; w = &(*w)->mNext)
    if (*w == watcher) {
      *w = (*w)->mNext;
      break;
    }
}

Pane::Pane(const Rect& r) : m_rBounds(r), width(r.width()), height(r.height()) {}

/* One pane draws at a time: the previous one resets its surface before the new one sets up. */
void Pane::SelectPane() {
  DropCurrentGraphics();
  // A pane that is already current keeps its surface and font; after AboutToYield the same pane
  // sets both up again.
  if (currentPane == this) return;
  if (currentPane) currentPane->ResetDrawingSurface();
  EstablishDrawingSurface();
  EstablishFont();
  currentPane = this;
}

void Pane::Update() {
  Graphics* g = new Graphics(this);
  Redraw(g);
  g->Release();
}

void Pane::AboutToYield() {
  DropCurrentGraphics();
  if (currentPane) currentPane->ResetDrawingSurface();
  currentPane = nullptr;
}

/* The host: the last effectively visible sibling of the same tab page enclosing the rectangle,
** else the parent's native window. */
SubPane::SubPane(ContainerPane* parent, int32_t tabPanelIndex, const Rect& r, const char* title,
                 const char* className, DWORD style, DWORD exStyle)
    : Pane(r), m_parent(parent), mTabPanelIndex(tabPanelIndex) {
  // Without a class name the pane gets no native window and draws through its nearest ancestor
  // that has one.
  if (className && *className && parent) {
    HWND host = nullptr;
    // This pane is not linked in yet, so it cannot find itself. Later matches overwrite earlier
    // ones, which makes the last one win.
    for (SubPane* s = parent->m_children; s; s = s->m_nextChild)
      if (s->mWnd && s->effectivelyVisible() && s->mTabPanelIndex == tabPanelIndex && InRect(r, s->m_rBounds))
        host = s->mWnd;
    if (!host) {
      for (SubPane* p = parent; p && !host; p = p->m_parent) host = p->mWnd;
    }
    // nativeRect climbs m_parent, which the initializer list has already set.
    RECT n = nativeRect(r, host);
    int32_t h = n.bottom - n.top;
    // Windows counts the drop-down list in a combo box's height, so a 20 pixel box is created 220
    // high. m_rBounds keeps the height that was asked for.
    if (lstrcmpiA(className, "COMBOBOX") == 0) h += 200;
    mWnd = CreateWindowExA(exStyle, className, title ? title : "", style | WS_CHILD | WS_VISIBLE, n.left, n.top,
                           n.right - n.left, h, host, nullptr, GetModuleHandleA(nullptr), nullptr);
    mOwnClass = mWnd && lstrcmpiA(className, "VT_Pane") == 0;
    // Messages sent during CreateWindowExA arrive before this pointer is stored, so the window
    // procedure cannot find the pane for them.
    if (mOwnClass) SetWindowLongPtrA(mWnd, 0, LONG_PTR(this));
  }
  if (parent) {
    // Appending keeps children in creation order, which the host search, RadioGroup and the
    // default and cancel searches depend on.
    SubPane** tail = &parent->m_children;
    while (*tail) tail = &(*tail)->m_nextChild;
    *tail = this;
  }
}

SubPane::~SubPane() {
  // The walk does not stop at the first match, because several watchers may hold the same pane.
  for (SubPaneWatcher* w = gWatchers; w; w = w->mNext)
    if (w->mCurrentPane == this) w->mCurrentPane = nullptr;
  if (m_parent)
    for (SubPane** s = &m_parent->m_children; *s; s = &(*s)->m_nextChild)
      if (*s == this) {
        *s = m_nextChild;
        break;
      }
  // A device context still locked is given back while its native window exists.
  if (mLockDC && mWnd) ::ReleaseDC(mWnd, mLockDC);
  /* A closing ancestor with a native window destroys this one with its own, all at once. */
  bool goesWithAncestor = false;
  // Relies on ContainerPane::Close setting mClosing before it closes the children, and on a
  // container outliving them.
  for (SubPane* p = m_parent; p && !goesWithAncestor; p = p->m_parent) goesWithAncestor = p->mClosing && p->mWnd;
  if (mWnd && mOwnClass) SetWindowLongPtrA(mWnd, 0, 0);  // its procedure no longer finds this pane
  if (mWnd && !goesWithAncestor) DestroyWindow(mWnd);
}

// Converts by way of the screen. With the window's client origin at (100, 100) and the host's at
// (130, 150), dx is -30 and dy is -50, so left 40, top 60 becomes 10, 10.
RECT SubPane::nativeRect(const Rect& r, HWND host) const {
  Window* w = GetSubPaneWindow(const_cast<SubPane*>(this));
  if (w && host == w->mWnd) return RECT{r.left, r.top, r.right, r.bottom};  // the window's own coordinates
  POINT origin{0, 0};
  if (w && w->mWnd) ClientToScreen(w->mWnd, &origin);
  POINT hostOrigin{0, 0};
  if (host) ClientToScreen(host, &hostOrigin);
  int32_t dx = origin.x - hostOrigin.x, dy = origin.y - hostOrigin.y;
  return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

/* Window coordinates come out of the native window's own client coordinates by this offset. */
static POINT drawingOffset(SubPane* pane) {
  RECT n = pane->nativeRect(pane->m_rBounds, pane->mWnd);
  return POINT{pane->m_rBounds.left - n.left, pane->m_rBounds.top - n.top};
}

static void prepareDC(SubPane* pane, HDC dc) {
  POINT o = drawingOffset(pane);
  // For a pane at left 30 that fills its own native window the offset is 30, the viewport origin
  // becomes -30, and drawing at x 30 lands on client x 0.
  SetViewportOrgEx(dc, -o.x, -o.y, nullptr);
  // The y given to text output is then the baseline, not the top of the letters.
  SetTextAlign(dc, TA_BASELINE);
}

HDC SubPane::LockDC(int32_t& lockMode) {
  // During Refresh the paint context is lent out. Mode 0 tells ReleaseDC that there is nothing to
  // give back.
  if (mDC) {
    lockMode = 0;
    return mDC;
  }
  SubPane* owner = this;
  while (owner && !owner->mWnd) owner = owner->m_parent;
  if (!owner) {
    lockMode = 0;
    return nullptr;
  }
  // A pane without a native window borrows its owner's context, including the paint context if the
  // owner is being refreshed.
  if (owner != this) return owner->LockDC(lockMode);
  // Nested locks share one context: the first gets and prepares it, and the release that brings
  // the count back to 0 returns it.
  if (mDCLockCount++ == 0) {
    mLockDC = GetDC(mWnd);
    prepareDC(this, mLockDC);
  }
  lockMode = 1;
  return mLockDC;
}

void SubPane::ReleaseDC(int32_t lockMode) {
  if (!lockMode) return;
  // Finds the same owner as LockDC did, since the count and the context are kept there.
  SubPane* owner = this;
  while (owner && !owner->mWnd) owner = owner->m_parent;
  if (owner != this) {
    if (owner) owner->ReleaseDC(lockMode);
    return;
  }
  if (--mDCLockCount == 0 && mLockDC) {
    ::ReleaseDC(mWnd, mLockDC);
    mLockDC = nullptr;
  }
}

void SubPane::PostToPane(int32_t what) {
  if (mWnd) PostMessageA(mWnd, kPanePostedMessage, WPARAM(what), 0);
}

void SubPane::Refresh() {
  if (mClosing) return;
  // Cached drawing state is dropped first, so the drawing below sets itself up afresh on the paint
  // context.
  Window::AboutToYield();
  Pane::AboutToYield();
  PAINTSTRUCT ps;
  mDC = BeginPaint(mWnd, &ps);
  prepareDC(this, mDC);
  Update();
  EndPaint(mWnd, &ps);
  // The paint context is invalid after EndPaint; with mDC null, LockDC goes back to GetDC.
  mDC = nullptr;
  Pane::AboutToYield();
}

bool SubPane::HandleAction(int32_t action) {
  switch (action) {
    case 5: EnablePane(true, true); return true;
    case 6: EnablePane(false, true); return true;
    case 7: ShowPane(true); return true;
    case 8: ShowPane(false); return true;
    default: return false;
  }
}

void SubPane::EnablePane(bool enable, bool invalidate) {
  // A repeated call neither repaints nor touches the focus.
  if (mEnabled == enable) return;
  mEnabled = enable;
  if (invalidate && !mStructureOnly) InvalidatePane();
  if (!enable && focusPane == this) {
    // SetFocusPane does not touch m_savedFocus, so the window's memory of this pane is cleared
    // separately.
    if (Window* w = GetSubPaneWindow(this)) w->m_savedFocus = nullptr;
    SetFocusPane(nullptr);
  }
  // The top-level window itself is left out: disabling it natively would cut off input to
  // everything in it.
  if (mWnd && !dynamic_cast<Window*>(this)) EnableWindow(mWnd, enable);
}

void SubPane::ShowPane(bool show) {
  // Only the combination of both flags counts. ShowPane(true) on a hidden tab page just records
  // mVisible; the pane appears when SetTabPanelVisible(true) follows.
  bool before = mVisible && mTabPanelVisible, after = show && mTabPanelVisible;
  mVisible = show;
  if (before != after) VisibilityChanged(after);
}

void SubPane::SetTabPanelVisible(bool show) {
  bool before = mVisible && mTabPanelVisible, after = mVisible && show;
  mTabPanelVisible = show;
  if (before != after) VisibilityChanged(after);
}

void SubPane::VisibilityChanged(bool show) {
  // Needed when hiding too, so that whatever lies beneath is repainted.
  InvalidatePane();
  if (!show && focusPane == this) SetFocusPane(nullptr);
  // SW_SHOWNA shows the native window without activating it.
  if (mWnd && !dynamic_cast<Window*>(this)) ::ShowWindow(mWnd, show ? SW_SHOWNA : SW_HIDE);
}

void SubPane::MovePane(const Rect& r, bool invalidate) {
  SelectPane();
  if (r == m_rBounds) return;
  // The old area is invalidated before the bounds change and the new one after, so no stale image
  // stays behind.
  if (invalidate) InvalidatePane();
  m_rBounds = r;
  width = r.width();
  height = r.height();
  if (invalidate) InvalidatePane();
  if (mWnd) {
    // Converts for the actual native parent; a move does not choose a new host.
    RECT n = nativeRect(r, ::GetParent(mWnd));
    ::MoveWindow(mWnd, n.left, n.top, n.right - n.left, n.bottom - n.top, invalidate);
  }
}

void SubPane::InvalidatePane() { InvalidatePaneRect(m_rBounds); }

void SubPane::InvalidatePaneRect(const Rect& r) {
  Rect clip = r;
  // The delegate may alter the copy; the pane's own bounds stay as they are.
  if (mDelegate) mDelegate->PaneClipToBounds(this, clip);
  SubPane* owner = this;
  while (owner && !owner->mWnd) owner = owner->m_parent;
  if (!owner) return;
  RECT n = owner->nativeRect(clip, owner->mWnd);
  RedrawWindow(owner->mWnd, &n, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);  // native controls too
}

void SubPane::SetFocus() {
  if (!AcceptFocus()) return;
  Window* w = GetSubPaneWindow(this);
  if (!w) return;
  // In an inactive window the pane is only remembered here, and the current focus stays where it
  // is.
  w->m_savedFocus = this;
  if (w->m_bActive) SetFocusPane(this);
}

void SubPane::setMouseCursor(HCURSOR cursor) {
  mCursor = cursor;
  RefreshCursorAtMouse();
}

static void addType(std::vector<std::string>& list, const std::string& type) {
  for (const std::string& t : list)
    if (lstrcmpiA(t.c_str(), type.c_str()) == 0) return;
  list.insert(list.begin(), type);
}

void SubPane::acceptTypeDrop(const std::string& type) { addType(mAcceptTypeList, type); }
void SubPane::acceptFileDrop(const std::string& type) { addType(mAcceptFileList, type); }

bool SubPane::SupportsDropType(const std::string& type) const {
  // Looks only at types added by acceptTypeDrop; those from acceptFileDrop are kept in a separate
  // list.
  for (const std::string& t : mAcceptTypeList)
    if (lstrcmpiA(t.c_str(), type.c_str()) == 0) return true;
  return false;
}

bool SubPane::ChangeCursor(int32_t, int32_t) {
  if (!mCursor) return false;
  ::SetCursor(mCursor);
  return true;
}

void SubPane::Close() {
  // Set before anyone is notified, so a Refresh arriving during the close returns at once.
  mClosing = true;
  if (mDelegate) mDelegate->PaneClosing(this);
  // Capture, focus, drawing surface and saved focus must let go of the pane before it is deleted,
  // or they would point at freed memory.
  if (mouseCapture == this) ReleaseMouse();
  if (focusPane == this) SetFocusPane(nullptr);
  if (currentPane == this) Pane::AboutToYield();
  if (Window* w = GetSubPaneWindow(this); w && w->m_savedFocus == this) w->m_savedFocus = nullptr;
  // The pane must come from new, and nobody may touch it after Close returns.
  delete this;
}

void SubPane::DrawIntoOffscreen(Graphics* g) {
  if (mOwnClass) Redraw(g);
}

void ContainerPane::DrawIntoOffscreen(Graphics* g) {
  // The container draws first so that its children appear on top of it.
  SubPane::DrawIntoOffscreen(g);
  DrawChildrenIntoOffscreen(g);
}

void ContainerPane::DrawChildrenIntoOffscreen(Graphics* g) {
  for (SubPane* c = m_children; c; c = c->m_nextChild)
    if (c->effectivelyVisible()) c->DrawIntoOffscreen(g);
}

Rect ContainerPane::clipped(SubPane* child) {
  Rect r = child->m_rBounds;
  if (child->mDelegate) child->mDelegate->PaneClipToBounds(child, r);
  return r;
}

void ContainerPane::HandleMouseMove(int32_t x, int32_t y) {
  // Every visible child under the point is told, not just the first, so overlapping children all
  // follow the mouse.
  for (SubPane* c = m_children; c; c = c->m_nextChild)
    if (c->effectivelyVisible() && PtInRect(y, x, clipped(c))) c->HandleMouseMove(x, y);
}

bool ContainerPane::HandleAction(int32_t action) {
  bool handled = false;
  // The |= operator does not short-circuit, so each child gets the action even after one has
  // handled it.
  for (SubPane* c = m_children; c; c = c->m_nextChild) handled |= c->HandleAction(action);
  // The container's own call comes first in the expression and therefore runs whatever the
  // children answered. It reaches the children again through the virtual EnablePane or ShowPane,
  // where the base versions find nothing left to change.
  return SubPane::HandleAction(action) || handled;
}

void ContainerPane::Close() {
  mClosing = true;
  for (SubPane* c = m_children; c;) {
    // Read before Close, which deletes c.
    SubPane* next = c->m_nextChild;
    c->Close();
    c = next;
  }
  SubPane::Close();
}

void ContainerPane::EnablePane(bool enable, bool invalidate) {
  for (SubPane* c = m_children; c; c = c->m_nextChild) c->EnablePane(enable, invalidate);
  SubPane::EnablePane(enable, invalidate);
}

void ContainerPane::ShowPane(bool show) {
  for (SubPane* c = m_children; c; c = c->m_nextChild) c->ShowPane(show);
  SubPane::ShowPane(show);
}

void ContainerPane::SetTabPanelVisible(bool show) {
  for (SubPane* c = m_children; c; c = c->m_nextChild) c->SetTabPanelVisible(show);
  SubPane::SetTabPanelVisible(show);
}

SubPane* ContainerPane::getDefaultPane() {
  // Searches depth first in child order; the first pane that answers wins.
  for (SubPane* c = m_children; c; c = c->m_nextChild)
    if (SubPane* p = c->getDefaultPane()) return p;
  return nullptr;
}

SubPane* ContainerPane::getCancelPane() {
  for (SubPane* c = m_children; c; c = c->m_nextChild)
    if (SubPane* p = c->getCancelPane()) return p;
  return nullptr;
}

void ContainerPane::markDefaultPane(SubPane* pane) {
  for (SubPane* c = m_children; c; c = c->m_nextChild) c->markDefaultPane(pane);
}

bool ContainerPane::IterateChildren(bool (*callback)(SubPane*, void*), void* param) {
  if (!m_children) return callback(this, param);
  for (SubPane* c = m_children; c; c = c->m_nextChild)
    if (!c->IterateChildren(callback, param)) return false;
  return true;
}

bool ContainerPane::ChangeCursor(int32_t x, int32_t y) {
  // A cursor set on the container overrides those of its children.
  if (mCursor) return SubPane::ChangeCursor(x, y);
  // A child under the point that chooses no cursor does not end the search; an overlapping later
  // one may still choose.
  for (SubPane* c = m_children; c; c = c->m_nextChild)
    if (c->effectivelyVisible() && PtInRect(y, x, clipped(c)) && c->ChangeCursor(x, y)) return true;
  return false;
}

Window* GetSubPaneWindow(SubPane* pane) {
  while (pane && pane->m_parent) pane = pane->m_parent;
  // Null when the topmost ancestor is not a Window, and also for a null pane.
  return dynamic_cast<Window*>(pane);
}

bool PaneContains(const SubPane* pane, const SubPane* inner) {
  for (const SubPane* p = inner; p; p = p->m_parent)
    if (p == pane) return true;
  return false;
}

std::vector<SubPane*> RadioGroup(SubPane* pane) {
  ContainerPane* parent = pane->m_parent;
  if (!parent) return {pane};
  const SubPane* frame = nullptr;  // the first enclosing sibling, replaced by any strictly smaller one
  // A frame of 50 x 50 replaces one of 200 x 100, but 200 x 50 does not, being no narrower; the
  // earlier one then stays.
  for (SubPane* s = parent->m_children; s; s = s->m_nextChild)
    if (s != pane && s->mTabPanelIndex == pane->mTabPanelIndex && InRect(pane->m_rBounds, s->m_rBounds) &&
        (!frame || SmallerRect(s->m_rBounds, frame->m_rBounds)))
      frame = s;
  std::vector<SubPane*> group;
  // The frame passes this test as well, since it lies inside itself; ResetRadio does nothing for
  // panes that do not override it.
  for (SubPane* s = parent->m_children; s; s = s->m_nextChild)
    if (s == pane || (s->mTabPanelIndex == pane->mTabPanelIndex && (!frame || InRect(s->m_rBounds, frame->m_rBounds))))
      group.push_back(s);
  return group;
}

void RadioBehaviour(SubPane* pane) {
  ContainerPane* parent = pane->m_parent;
  std::vector<SubPane*> group = RadioGroup(pane);
  /* Resetting runs the program's receivers, which may close panes: each one is looked for again. */
  SubPaneWatcher watch(parent);
  for (SubPane* member : group) {
    // Null once the parent is deleted, when its child list can no longer be read. It is null from
    // the start for a pane without a parent, which has nobody to reset.
    if (!watch.mCurrentPane) return;
    if (member == pane) continue;
    for (SubPane* s = parent->m_children; s; s = s->m_nextChild)
      if (s == member) {
        s->ResetRadio();
        break;
      }
  }
}

SubPane* GetFocusPane() { return focusPane; }

void SetFocusPane(SubPane* pane) {
  if (focusPane == pane) return;
  SubPane* old = focusPane;
  // Cleared before LostFocus so that a nested SetFocusPane made by the handler can be noticed
  // below.
  focusPane = nullptr;
  if (old) {
    // LostFocus may delete the pane about to get the focus; the watcher then turns it into null.
    SubPaneWatcher watch(pane);
    old->LostFocus();
    pane = watch.mCurrentPane;
  }
  // If the handler gave the focus to another pane, that choice stands.
  if (focusPane || !pane) return;
  // Set before the native call, because ::SetFocus sends its messages at once and their handlers
  // should already see the new pane.
  focusPane = pane;
  if (HWND h = pane->getControlHandle()) ::SetFocus(h);
  else if (Window* w = GetSubPaneWindow(pane); w && w->mWnd) ::SetFocus(w->mWnd);
  pane->GainedFocus();
}

SubPane* GetCaptureMouse() { return mouseCapture; }

void CaptureMouse(SubPane* pane) {
  Window* w = pane ? GetSubPaneWindow(pane) : nullptr;
  if (!w || !w->mWnd) {
    ReleaseMouse();
    return;
  }
  mouseCapture = pane;
  // The top-level window takes the capture, not the pane's own native window, so mouse messages
  // arrive in window coordinates.
  SetCapture(w->mWnd);
}

void ReleaseMouse() {
  // Cleared first, because ReleaseCapture notifies the window before it returns.
  mouseCapture = nullptr;
  if (GetCapture()) ReleaseCapture();
}

} // namespace velt::ui
