/* nu_listbox.h: a self-drawn list of rows: row count, selection (runs of rows), scrolling, the
** keyboard and mouse selection, drawing rows through its delegate. It knows nothing of what a row
** holds. Every change of the selection is reported twice (changing, changed) unless a batch is
** open; changes of the row count only mark the pane for one later repaint, so that adding many
** rows in a row costs no drawing per row. */
#pragma once
#include <vector>

#include "ui/graphics.h"
#include "ui/win32_control.h"

namespace velt::ui {

class NuListbox;

class NuListboxDelegate {
public:
  virtual void ListSelectionChanging(NuListbox* list) = 0;
  virtual void ListSelectionChanged(NuListbox* list) = 0;
  virtual void ListDoubleClick(NuListbox* list) = 0;
  /* Draws row `row` in r (window coordinates), selected or not. */
  virtual void ListDrawRow(NuListbox* list, Graphics* g, int32_t row, const Rect& r, bool selected) = 0;
  /* A click at (x, y) on row `row` whose rectangle is r: true when the row handled it itself (a
  ** check box, a disclosure triangle), so the selection stays. */
  virtual bool ListClickRow(NuListbox* list, int32_t row, const Rect& r, int32_t x, int32_t y) = 0;
  /* The mouse pressed on row moved beyond the system's drag distance on a list whose rows may be
  ** dragged; once per press. */
  virtual void ListDragRow(NuListbox* list, int32_t row) = 0;

protected:
  ~NuListboxDelegate() = default;
};

/* A run of selected rows. */
struct SelectionRun {
  int32_t first, count;
};

class NuListbox : public ContainerPane {
public:
  NuListbox(NuListboxDelegate* delegate, ContainerPane* parent, int32_t tabPanelIndex, const Rect& r);
  ~NuListbox() override;

  void Redraw(Graphics* g) override;
  bool HandleClick(int32_t x, int32_t y, int32_t modifiers) override;
  void HandleMouseDrag(int32_t x, int32_t y) override;
  bool HandleKeyPress(int32_t code, int32_t, int32_t modifiers) override;
  bool AcceptFocus() override { return mEnabled; }
  void GainedFocus() override { InvalidateList(); }
  void LostFocus() override { InvalidateList(); }
  void MovePane(const Rect& r, bool invalidate) override;

  /* Rows: inserted at `at` (count of them) or removed; the selection follows its rows. */
  void RowsInserted(int32_t at, int32_t count);
  void RowsRemoved(int32_t at, int32_t count);
  void RemoveAllRows();
  int32_t rowCount() const { return mRowCount; }

  /* Selection. */
  bool isSelected(int32_t row) const;
  int32_t firstSelected() const { return mSelection.empty() ? -1 : mSelection.front().first; }
  int32_t lastSelected() const;
  int32_t selectedCount() const;
  /* The selection becomes exactly row (none when row is outside the rows), reported even when
  ** it was so already; the row is scrolled into view. */
  void SelectOnly(int32_t row);
  /* Adds or removes one row (rows outside are ignored), reported. */
  void SetSelected(int32_t row, bool on);
  /* The selection becomes the rows marked true, silently (the rows were reordered). */
  void KeepSelection(const std::vector<bool>& selected);
  void setMultiple(bool on) { mMultiple = on; }
  void setDragRows(bool on) { mDragRows = on; }
  bool multiple() const { return mMultiple; }

  /* Geometry: the area rows are drawn in, a row's height, scrolling. */
  void setRowHeight(int32_t h);
  int32_t rowHeight() const { return mRowHeight; }
  void setHeadingHeight(int32_t h);
  Rect rowArea() const;
  int32_t firstVisible() const { return mFirstVisible; }
  int32_t visibleRows() const;
  void ScrollTo(int32_t first);
  void ScrollIntoView(int32_t row);
  /* The row at y in the row area, or -1 below the last row. */
  int32_t rowAt(int32_t y) const;
  Rect rowRect(int32_t row) const;
  void InvalidateRow(int32_t row);
  /* Marks the whole list for repainting, once until it is painted. */
  void InvalidateList();
  void HandleScroll(int32_t code);

protected:
  NuListboxDelegate* mListDelegate;

private:
  void changeSelection(const std::vector<SelectionRun>& runs);
  void syncScrollBar();

  int32_t mRowCount = 0, mFirstVisible = 0, mRowHeight = 16, mHeadingHeight = 0;
  std::vector<SelectionRun> mSelection;  // ascending, disjoint, not touching
  bool mMultiple = false, mPendingPaint = false, mScrollDirty = false, mDragRows = false;
  int32_t mPressRow = -1, mPressX = 0, mPressY = 0;  // the row a drag would take, while pressed
  int32_t mAnchor = -1, mFocusRow = -1;
  DWORD mLastClickTime = 0;
  int32_t mLastClickRow = -1, mLastClickModifiers = 0;
  Win32Control* mScrollBar = nullptr;
};

} // namespace velt::ui
