/* nu_listbox.cpp: the list pane's selection runs, scrolling, drawing loop, mouse and keys
** (nu_listbox.h). The pane is a windowed pane: its rows draw in its own native window, its vertical
** scroll bar is a native child shown while the rows do not fit. */
#include "controls/panes/nu_listbox.h"

#include <algorithm>
#include <cstdlib>

namespace velt::ui {

namespace {

// syncScrollBar takes the bar's left edge from this width, measured back from the frame's inner
// right edge.
constexpr int32_t kScrollBarWidth = 16;

// The native bar keeps no scroll position of its own for the list: it passes each scroll code to
// HandleScroll, and syncScrollBar writes the resulting position back to it.
class ListScrollBar final : public Win32Control {
public:
  ListScrollBar(NuListbox* list, const Rect& r)
      : Win32Control(list, list->mTabPanelIndex, r, nullptr, "SCROLLBAR", SBS_VERT, 0, nullptr), mList(list) {}
  void HandleVScroll(int32_t code) override { mList->HandleScroll(code); }
  NuListbox* mList;
};

/* Runs covering exactly the rows from a to b (either order). */
std::vector<SelectionRun> rangeRuns(int32_t a, int32_t b) {
  // Swapping first lets callers pass the anchor and the pointer's row as they come: 7 and 4 give
  // the run {4, 4}, rows 4 to 7.
  if (a > b) std::swap(a, b);
  return {SelectionRun{a, b - a + 1}};
}

/* The runs with row added or taken out, still ascending, disjoint and not touching. */
std::vector<SelectionRun> withRow(const std::vector<SelectionRun>& runs, int32_t row, bool on) {
  // Rebuilds the list in ascending order through push, which joins a run to the one before it when
  // they touch or overlap. Adding row 4 to {2,2},{5,1} pushes {2,2}, then 4, then {5,1}, and ends
  // as {2,4}. Taking row 3 out of {2,3} leaves {2,1},{4,1}.
  std::vector<SelectionRun> out;
  auto push = [&out](int32_t first, int32_t count) {
    if (count <= 0) return;
    // An end equal to first means the runs touch, so >= joins them too. The max keeps the longer
    // end when a row already inside the run is added again.
    if (!out.empty() && out.back().first + out.back().count >= first) {
      int32_t end = std::max(out.back().first + out.back().count, first + count);
      out.back().count = end - out.back().first;
    } else {
      out.push_back(SelectionRun{first, count});
    }
  };
  // When a row is taken out there is nothing to place, so the insertion steps are skipped from the
  // start.
  bool placed = !on;
  for (const SelectionRun& r : runs) {
    if (!placed && row < r.first) push(row, 1), placed = true;
    if (!on && row >= r.first && row < r.first + r.count) {
      push(r.first, row - r.first);
      push(row + 1, r.first + r.count - row - 1);
    } else {
      push(r.first, r.count);
    }
  }
  // The row comes after the start of the last run, or there are no runs; push still joins it if it
  // touches or lies inside that run.
  if (!placed) push(row, 1);
  return out;
}

} // namespace

NuListbox::NuListbox(NuListboxDelegate* delegate, ContainerPane* parent, int32_t tabPanelIndex, const Rect& r)
    : ContainerPane(parent, tabPanelIndex, r, nullptr, "VT_Pane", 0, 0), mListDelegate(delegate) {}

NuListbox::~NuListbox() = default;

// The part of the pane that rows draw in: inside the one-pixel frame, below the heading and left
// of a visible scroll bar. The result changes when the bar is shown or hidden, so callers take it
// afresh.
Rect NuListbox::rowArea() const {
  Rect a = m_rBounds;
  a.top += 1 + mHeadingHeight, a.left += 1, a.bottom -= 1, a.right -= 1;
  if (mScrollBar && mScrollBar->mVisible) a.right -= 15;
  if (a.bottom < a.top) a.bottom = a.top;
  return a;
}

// Counts whole rows, and at least one, so that paging still moves in a pane lower than a single
// row.
int32_t NuListbox::visibleRows() const { return std::max(1, rowArea().height() / mRowHeight); }

// Gives -1 above the rows (frame or heading) and below the last row; HandleClick treats the two
// cases differently and tests for the first itself.
int32_t NuListbox::rowAt(int32_t y) const {
  Rect a = rowArea();
  if (y < a.top) return -1;
  int32_t row = mFirstVisible + (y - a.top) / mRowHeight;
  return row < mRowCount ? row : -1;
}

Rect NuListbox::rowRect(int32_t row) const {
  Rect a = rowArea();
  int32_t top = a.top + (row - mFirstVisible) * mRowHeight;
  // Rect holds 16-bit coordinates. A row far outside the view would wrap round to a false
  // position, so its edges are clamped first.
  return Rect{int16_t(std::clamp(top, -32000, 32000)), a.left, int16_t(std::clamp(top + mRowHeight, -32000, 32000)),
              a.right};
}

// Several changes before a paint ask for it once. Redraw clears the flag; if it did not, later
// changes would no longer repaint the list.
void NuListbox::InvalidateList() {
  if (mPendingPaint) return;
  mPendingPaint = true;
  InvalidatePane();
}

void NuListbox::InvalidateRow(int32_t row) {
  // The test is > and not >= because one more row may show in part below the whole ones. A pending
  // full paint covers the row anyway.
  if (row < mFirstVisible || row > mFirstVisible + visibleRows() || mPendingPaint) return;
  InvalidatePaneRect(rowRect(row));
}

void NuListbox::Redraw(Graphics* g) {
  mPendingPaint = false;
  // Must come before rowArea and the row loop: it may show or hide the bar, which changes the
  // rows' width, and may lower mFirstVisible.
  if (mScrollDirty) syncScrollBar();
  const Rect& r = m_rBounds;
  COLORREF before = g->mForeColour;
  g->ForeColor(GetSysColor(COLOR_WINDOW));
  g->FillRect(Rect{int16_t(r.top + 1), int16_t(r.left + 1), int16_t(r.bottom - 1), int16_t(r.right - 1)});
  g->ForeColor(mEnabled ? RGB(0, 0, 0) : RGB(0x55, 0x55, 0x55));
  g->MoveTo(r.left, r.top);
  g->LineTo(r.right - 1, r.top);
  g->LineTo(r.right - 1, r.bottom - 1);
  g->LineTo(r.left, r.bottom - 1);
  g->LineTo(r.left, r.top);
  Rect a = rowArea();
  HDC dc = g->SelectGraphics();
  // The last row may reach past the bottom; the clip keeps the delegate's drawing off the frame
  // and the heading.
  if (dc) IntersectClipRect(dc, a.left, a.top, a.right, a.bottom);
  for (int32_t row = mFirstVisible, y = a.top; row < mRowCount && y < a.bottom; ++row, y += mRowHeight)
    mListDelegate->ListDrawRow(this, g, row, rowRect(row), isSelected(row));
  dc = g->SelectGraphics();
  if (dc) {
    SelectClipRgn(dc, nullptr);
    if (GetFocusPane() == this && mFocusRow >= mFirstVisible && mFocusRow < mFirstVisible + visibleRows() &&
        mFocusRow < mRowCount) {
      Rect f = rowRect(mFocusRow);
      // The clip is gone by now, so the bottom is limited by hand. RECT takes left, top, right,
      // bottom, while Rect starts with top, left.
      RECT n{a.left, f.top, a.right, std::min<int32_t>(f.bottom, a.bottom)};
      DrawFocusRect(dc, &n);
    }
  }
  g->ForeColor(before);
}

void NuListbox::MovePane(const Rect& r, bool invalidate) {
  ContainerPane::MovePane(r, invalidate);
  // The bar is not moved here but at the next Redraw, which sees the flag; this way several
  // changes of size or rows cost one update.
  mScrollDirty = true;
  InvalidateList();
}

void NuListbox::setRowHeight(int32_t h) {
  // Row positions and page sizes divide by this height, so it must not reach zero.
  mRowHeight = std::max(1, h);
  mScrollDirty = true;
  InvalidateList();
}

void NuListbox::setHeadingHeight(int32_t h) {
  mHeadingHeight = h;
  mScrollDirty = true;
  InvalidateList();
}

/* The scroll bar follows the rows: shown while they do not fit, its page one screen of rows. */
void NuListbox::syncScrollBar() {
  mScrollDirty = false;
  // Works from the bounds and not from rowArea, whose width depends on whether the bar is already
  // visible.
  Rect a = m_rBounds;
  a.top += 1 + mHeadingHeight, a.bottom -= 1, a.right -= 1;
  a.left = int16_t(a.right - kScrollBarWidth);
  int32_t page = std::max(1, (a.height()) / mRowHeight);
  bool needed = mRowCount > page;
  // The bar is made the first time the rows do not fit; afterwards it is hidden and shown again,
  // not made anew.
  if (needed && !mScrollBar) mScrollBar = new ListScrollBar(this, a);
  if (!mScrollBar) return;
  if (mScrollBar->m_rBounds != a) mScrollBar->MovePane(a, true);
  if (mScrollBar->mVisible != needed) mScrollBar->ShowPane(needed);
  int32_t maxFirst = std::max(0, mRowCount - page);
  // Set directly and not through ScrollTo, which would mark the bar dirty again and ask for
  // another paint during this one.
  if (mFirstVisible > maxFirst) mFirstVisible = maxFirst;
  // The host lets the position run to maximum - page + 1, which equals maxFirst: 100 rows with a
  // page of 10 give the range 0 to 99 and a last position of 90.
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, mRowCount - 1), UINT(page), mFirstVisible, 0};
  SetScrollInfo(mScrollBar->mWnd, SB_CTL, &si, TRUE);
}

void NuListbox::ScrollTo(int32_t first) {
  int32_t maxFirst = std::max(0, mRowCount - visibleRows());
  // Callers may pass any row number, such as mRowCount for the end or a negative one after a page
  // up; the clamp settles it here.
  first = std::clamp(first, 0, maxFirst);
  if (first == mFirstVisible) return;
  mFirstVisible = first;
  mScrollDirty = true;
  InvalidateList();
}

void NuListbox::ScrollIntoView(int32_t row) {
  if (row < 0 || row >= mRowCount) return;
  if (row < mFirstVisible) ScrollTo(row);
  else if (row >= mFirstVisible + visibleRows()) ScrollTo(row - visibleRows() + 1);
}

void NuListbox::HandleScroll(int32_t code) {
  int32_t page = visibleRows();
  switch (code) {
    case SB_LINEUP: ScrollTo(mFirstVisible - 1); break;
    case SB_LINEDOWN: ScrollTo(mFirstVisible + 1); break;
    case SB_PAGEUP: ScrollTo(mFirstVisible - page); break;
    case SB_PAGEDOWN: ScrollTo(mFirstVisible + page); break;
    case SB_TOP: ScrollTo(0); break;
    case SB_BOTTOM: ScrollTo(mRowCount); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // The tracking position is asked of the bar because the scroll code alone does not carry it.
      SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
      if (mScrollBar && GetScrollInfo(mScrollBar->mWnd, SB_CTL, &si)) ScrollTo(si.nTrackPos);
      break;
    }
    default: break;
  }
}

bool NuListbox::isSelected(int32_t row) const {
  for (const SelectionRun& r : mSelection) {
    // Runs ascend, so once the row lies before a run no later one can hold it.
    if (row < r.first) return false;
    if (row < r.first + r.count) return true;
  }
  return false;
}

int32_t NuListbox::lastSelected() const {
  return mSelection.empty() ? -1 : mSelection.back().first + mSelection.back().count - 1;
}

int32_t NuListbox::selectedCount() const {
  int32_t n = 0;
  for (const SelectionRun& r : mSelection) n += r.count;
  return n;
}

/* Reports the change before and after it; the delegate may close the pane meanwhile. */
void NuListbox::changeSelection(const std::vector<SelectionRun>& runs) {
  // Both calls may run code that closes the pane, so nothing of it is touched after the first
  // unless the watcher still holds it, and the second comes last. Callers that go on afterwards
  // need a watcher of their own.
  SubPaneWatcher watch(this);
  mListDelegate->ListSelectionChanging(this);
  if (!watch.mCurrentPane) return;
  mSelection = runs;
  InvalidateList();
  mListDelegate->ListSelectionChanged(this);
}

void NuListbox::SelectOnly(int32_t row) {
  if (row < 0 || row >= mRowCount) {
    changeSelection({});
    return;
  }
  mFocusRow = row;
  // Focus and scrolling are settled before the delegate hears of the change, since the pane may be
  // gone after that.
  ScrollIntoView(row);
  changeSelection({SelectionRun{row, 1}});
}

void NuListbox::SetSelected(int32_t row, bool on) {
  if (row < 0 || row >= mRowCount) return;
  // A single-selection list must replace its row, not add a second; taking a row out goes the same
  // way for both kinds.
  if (!mMultiple && on) {
    SelectOnly(row);
    return;
  }
  changeSelection(withRow(mSelection, row, on));
}

// Turns one flag per row into runs without telling the delegate: flags 0,1,1,0,1 become
// {1,2},{4,1}.
void NuListbox::KeepSelection(const std::vector<bool>& selected) {
  mSelection.clear();
  for (int32_t i = 0; i < int32_t(selected.size()); ++i) {
    if (!selected[size_t(i)]) continue;
    if (!mSelection.empty() && mSelection.back().first + mSelection.back().count == i) ++mSelection.back().count;
    else mSelection.push_back(SelectionRun{i, 1});
  }
  InvalidateList();
}

// Selected rows stay selected under their new numbers and the new rows are not selected, so the
// delegate is not told. Inserting 3 rows at 4 into {2,4} gives {2,2},{7,2}. Rows put in right
// after a run leave it as it is.
void NuListbox::RowsInserted(int32_t at, int32_t count) {
  mRowCount += count;
  for (SelectionRun& r : mSelection) {
    if (r.first >= at) r.first += count;
    else if (r.first + r.count > at) {  // a run split by the new rows keeps its rows selected
      std::vector<SelectionRun> runs;
      for (const SelectionRun& s : mSelection) {
        if (&s == &r) {
          runs.push_back(SelectionRun{s.first, at - s.first});
          runs.push_back(SelectionRun{at + count, s.first + s.count - at});
        } else {
          runs.push_back(SelectionRun{s.first >= at ? s.first + count : s.first, s.count});
        }
      }
      // This replaces the vector the outer loop walks, so the loop must end here; the inner loop
      // has already shifted the later runs.
      mSelection = runs;
      break;
    }
  }
  if (mFocusRow >= at) mFocusRow += count;
  mScrollDirty = true;
  InvalidateList();
}

void NuListbox::RowsRemoved(int32_t at, int32_t count) {
  bool hadSelected = false;
  std::vector<SelectionRun> runs;
  for (const SelectionRun& r : mSelection) {
    int32_t first = r.first, end = r.first + r.count;
    int32_t cutFirst = std::max(first, at), cutEnd = std::min(end, at + count);
    if (cutFirst < cutEnd) hadSelected = true;
    // Adds the surviving rows a to b - 1 under their new numbers. With {2,6} and 2 rows removed at
    // 4, the parts 2-3 and 6-7 become 2-3 and 4-5, which touch and are joined to {2,4}.
    auto keep = [&](int32_t a, int32_t b) {
      if (a >= b) return;
      int32_t na = a >= at + count ? a - count : a;
      int32_t nb = b > at + count ? b - count : std::min(b, at);
      if (na < nb) {
        if (!runs.empty() && runs.back().first + runs.back().count >= na)
          runs.back().count = std::max(runs.back().first + runs.back().count, nb) - runs.back().first;
        else
          runs.push_back(SelectionRun{na, nb - na});
      }
    };
    keep(first, std::min(end, at));
    keep(std::max(first, at + count), end);
  }
  mRowCount -= count;
  // The focus row moves up with the rows below the gap, or is lost when its own row was removed.
  if (mFocusRow >= at + count) mFocusRow -= count;
  else if (mFocusRow >= at) mFocusRow = -1;
  if (mFirstVisible > 0 && mFirstVisible > mRowCount - visibleRows()) mFirstVisible = std::max(0, mRowCount - visibleRows());
  mScrollDirty = true;
  InvalidateList();
  // The delegate is told when selected rows went away; a mere renumbering is stored silently.
  if (hadSelected) changeSelection(runs);
  else mSelection = runs;
}

void NuListbox::RemoveAllRows() {
  bool hadSelected = !mSelection.empty();
  mRowCount = 0;
  mFirstVisible = 0;
  mFocusRow = mAnchor = -1;
  mScrollDirty = true;
  InvalidateList();
  if (hadSelected) changeSelection({});
}

// Answers true when the click was inside the enabled pane, even if it selects nothing. The steps
// run in order: focus, the delegate's first say, double click, then selection. After the calls
// that may close the pane, the watcher is asked before going on.
bool NuListbox::HandleClick(int32_t x, int32_t y, int32_t modifiers) {
  if (!PtInRect(y, x, m_rBounds) || !mEnabled) return false;
  mPressRow = -1;
  SubPaneWatcher watch(this);
  SetFocus();
  if (!watch.mCurrentPane) return true;
  if (y < rowArea().top) return true;
  int32_t row = rowAt(y);
  // Empty space below the last row clears the selection.
  if (row < 0) {
    changeSelection({});
    return true;
  }
  if (mListDelegate->ListClickRow(this, row, rowRect(row), x, y) || !watch.mCurrentPane) return true;
  DWORD now = GetTickCount();
  bool command = (modifiers & (8 | 2)) != 0, shift = (modifiers & 1) != 0;
  // A second click counts as double when it hits the same row with the same modifiers in time and
  // the row is still selected; a click that has just deselected its row cannot start one.
  if (isSelected(row) && row == mLastClickRow && modifiers == mLastClickModifiers &&
      now - mLastClickTime <= GetDoubleClickTime()) {
    mLastClickTime = 0;
    mListDelegate->ListDoubleClick(this);
    return true;
  }
  // Must be read before mLastClickRow is overwritten below. A single selected row is the anchor,
  // so keyboard moves count; otherwise it is the row clicked last.
  int32_t anchor = selectedCount() == 1 ? firstSelected() : mLastClickRow;
  mLastClickTime = now, mLastClickRow = row, mLastClickModifiers = modifiers;
  mFocusRow = row;
  if (mMultiple && command) {
    mAnchor = row;
    changeSelection(withRow(mSelection, row, !isSelected(row)));
  } else if (mMultiple && shift && anchor >= 0 && anchor < mRowCount) {
    mAnchor = anchor;
    // Shift adds the range to what is selected already: with row 5 selected, a shift-click on row
    // 8 gives {5,4}, and other runs stay.
    std::vector<SelectionRun> runs = mSelection;
    for (const SelectionRun& r : rangeRuns(anchor, row))
      for (int32_t i = r.first; i < r.first + r.count; ++i) runs = withRow(runs, i, true);
    changeSelection(runs);
  } else {
    mAnchor = row;
    changeSelection({SelectionRun{row, 1}});
  }
  if (!watch.mCurrentPane) return true;
  // A pressed row is remembered when rows may be dragged; otherwise -1 makes HandleMouseDrag
  // extend the selection.
  mPressRow = mDragRows ? row : -1, mPressX = x, mPressY = y;
  CaptureMouse(this);
  return true;
}

/* Dragging with the button down extends the selection from the anchor, scrolling at the edges;
** on a list whose rows may be dragged it drags the pressed row instead. */
void NuListbox::HandleMouseDrag(int32_t x, int32_t y) {
  if (mPressRow >= 0 && mPressRow < mRowCount) {
    if (std::abs(x - mPressX) <= GetSystemMetrics(SM_CXDRAG) && std::abs(y - mPressY) <= GetSystemMetrics(SM_CYDRAG))
      return;
    int32_t row = mPressRow;
    // Cleared and released before the delegate runs, so that further mouse moves do not start the
    // same drag again.
    mPressRow = -1;
    ReleaseMouse();
    mListDelegate->ListDragRow(this, row);
    return;
  }
  Rect a = rowArea();
  if (y < a.top) ScrollTo(mFirstVisible - 1);
  else if (y >= a.bottom) ScrollTo(mFirstVisible + 1);
  // A pointer above or below the rows counts as on the nearest edge row, so the selection follows
  // the scrolling.
  int32_t row = std::clamp(mFirstVisible + (std::clamp<int32_t>(y, a.top, a.bottom - 1) - a.top) / mRowHeight, 0,
                           mRowCount - 1);
  if (row < 0 || mAnchor < 0 || mAnchor >= mRowCount) return;
  // Unlike a shift-click, dragging replaces the selection: anchor 6 and pointer on row 3 give
  // {3,4}.
  std::vector<SelectionRun> runs = mMultiple ? rangeRuns(mAnchor, row) : rangeRuns(row, row);
  // Mouse moves within one row change nothing and are not reported. The sizes are compared first,
  // so an empty selection is not indexed.
  if (runs.size() == mSelection.size() && runs[0].first == mSelection[0].first && runs[0].count == mSelection[0].count)
    return;
  mFocusRow = row;
  changeSelection(runs);
}

bool NuListbox::HandleKeyPress(int32_t code, int32_t, int32_t modifiers) {
  bool shift = (modifiers & 1) != 0;
  int32_t first = firstSelected(), last = lastSelected(), count = selectedCount();
  switch (code) {
    // Codes 1, 4, 11 and 12 scroll to the start, to the end, a page up and a page down, leaving
    // selection and focus row alone.
    case 1: ScrollTo(0); return true;
    case 4: ScrollTo(mRowCount); return true;
    case 11: ScrollTo(mFirstVisible - visibleRows()); return true;
    case 12: ScrollTo(mFirstVisible + visibleRows()); return true;
    case 30:
    case 31: {
      bool up = code == 30;
      if (mRowCount == 0) return true;
      int32_t target;
      // With shift the selection grows by one row beyond its first or last row; it does not shrink
      // when the direction is reversed.
      if (mMultiple && shift && count > 0) {
        target = up ? first - 1 : last + 1;
        if (target < 0 || target >= mRowCount) return true;
        mFocusRow = target;
        ScrollIntoView(target);
        SetSelected(target, true);
        return true;
      }
      // With nothing selected either arrow picks row 0. Several rows collapse to the end in the
      // arrow's direction: from rows 3 to 6, down selects 6 and up selects 3. A single row moves
      // by one and stops at the ends.
      if (count == 0) target = 0;
      else if (count > 1) target = up ? first : last;
      else target = up ? first - 1 : last + 1;
      if (target < 0 || target >= mRowCount) return true;
      SelectOnly(target);
      return true;
    }
    default: return false;
  }
}

} // namespace velt::ui
