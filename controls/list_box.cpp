/* list_box.cpp: RuntimeListbox (list_box.h): rows and cells, column widths, heading buttons,
** drawing of rows and cells, folders, sorting, the cell editor, and the events the list raises.
** Every change of the selection tells the selection receivers before and after it and runs
** "Change" unless a Change handler of the same list is running. Row changes only mark the list for
** one later repaint, so filling a list costs no drawing per row. */
#include "controls/list_box.h"

#include <algorithm>
#include <cstdlib>

#include "controls/callout.h"
#include "library/numbers/numbers.h"
#include "library/strings/string_functions.h"
#include "library/strings/string_routines.h"
#include "objects/exceptions/exceptions.h"
#include "files/dragdrop/drag_item.h"
#include "objects/handler_call.h"
#include "ui/pictures.h"

namespace velt::controls {

namespace {

// Height handed to the list for its heading strip; rebuildHeadings makes each button one pixel
// taller than this.
constexpr int32_t kHeadingHeight = 20;
// Taken off the list's width before the columns share it, whether or not a scroll bar shows, then
// given back to the last heading button alone.
constexpr int32_t kScrollBarAllowance = 17;

// The order must match kEventNames, since listEvent uses one number to index both the names and
// the cached hooks. A new event goes before kEventCount and into both lists at the same place.
enum ListEvent { kChange, kDoubleClick, kKeyDown, kExpandRow, kCollapseRow, kDragRow, kSortColumn, kCellAction,
                 kGotFocus, kLostFocus, kEventCount };
const char* const kEventNames[kEventCount] = {"Change",     "DoubleClick", "KeyDown",    "ExpandRow", "CollapseRow",
                                              "DragRow",    "SortColumn",  "CellAction", "GotFocus",  "LostFocus"};

// Looks up the event's hook by name on first use and keeps it in a static table shared by every
// list. An entry that is still null is looked up again on the next call.
ObjectHook* listEvent(ListEvent e) {
  static ObjectHook* hooks[kEventCount];
  if (!hooks[e]) hooks[e] = controlEvent("Listbox", kEventNames[e]);
  return hooks[e];
}

// An unchecked cast: the caller must already know that the object is a list box.
ListboxControl* lb(ObjectBase* o) { return static_cast<ListboxControl*>(o); }
// The list exists only between ListboxCreatePane and the closing of the pane, so callers test the
// result for null before using it.
RuntimeListbox* listOf(ObjectBase* o) { return static_cast<RuntimeListbox*>(paneOf(o)); }

// Gives back the references a row's cells own on their text and picture. Cells hold plain
// pointers, so erasing a row without calling this first would leak both.
void releaseRow(RowEntry& r) {
  for (CellEntry& c : r.cells) {
    RuntimeUnlockString(c.text);
    RuntimeUnlockObject(c.picture);
  }
  r.cells.clear();
}

/* The cell editor's posts: the editor's serial number, shifted, with the commit bit. */
constexpr int32_t kCommitBit = 1;

/* A new string for compiled code (one reference for the caller). */
stringStorage* lockedCopy(stringStorage* s) {
  RuntimeLockString(s);
  return s;
}

/* The text's key in the user locale's order, letter case ignored: keys compare as bytes the way
** the language compares the texts, so a sort asks the host once per row, not once per comparison. */
std::string sortKey(stringStorage* text) {
  std::string_view t = velt::textOf(text);
  if (t.empty()) return {};
  DWORD flags = LCMAP_SORTKEY | NORM_IGNORECASE;
  // The first call only asks for the key's size and the second fills it. If the system gives no
  // size, the key stays empty and the text sorts with the empty ones.
  int n = LCMapStringA(LOCALE_USER_DEFAULT, flags, t.data(), int(t.size()), nullptr, 0);
  std::string key(size_t(std::max(n, 0)), '\0');
  if (n > 0) LCMapStringA(LOCALE_USER_DEFAULT, flags, t.data(), int(t.size()), key.data(), n);
  return key;
}

} // namespace

// The list is its own delegate: it passes itself to NuListbox, which calls back into the List...
// methods. Headings start as Field1, Field2 and so on, with a slot for every possible column, so
// setHeading can store a title for a column not shown yet.
RuntimeListbox::RuntimeListbox(ListboxControl* owner, ui::ContainerPane* window, const ui::Rect& r)
    : NuListbox(this, window, owner->mTabPanelIndex, r), mOwner(owner), mHeadings(kMaxColumns) {
  for (int32_t i = 0; i < kMaxColumns; ++i) mHeadings[size_t(i)] = "Field" + std::to_string(i + 1);
}

RuntimeListbox::~RuntimeListbox() {
  for (RowEntry& r : mRows) releaseRow(r);
  mSelectionListeners.Clear();
  mDataReceivers.Clear();
  // The control outlives its pane. Clearing the pointer makes listOf return null from here on, and
  // the test leaves alone a pointer that no longer refers to this list.
  if (mOwner->paneInstance == this) mOwner->paneInstance = nullptr;
}

// Row height depends on the font, so it is measured again here; the heading buttons keep their own
// copy of the setting and need telling one by one.
void RuntimeListbox::setFont(const ui::FontStructure& font) {
  mListFont = font;
  for (ui::BevelButton* b : mHeadingButtons) b->setFont(font);
  updateRowHeight();
}

/* The font's line height; on a hierarchical list at least 18 pixels. */
void RuntimeListbox::updateRowHeight() {
  ui::Graphics g(this);
  g.TextFont(mListFont.fontName);
  g.TextSize(mListFont.fontSize);
  g.TextFace(mListFont.getMacStyle());
  int32_t h = g.FontHeight();
  g.Release();
  if (mOwner->mHierarchical) h = std::max(h, 18);
  setRowHeight(h);
}

// The row height follows because of the 18 pixel minimum, which leaves room for the 12 pixel
// folder triangle.
void RuntimeListbox::setHierarchical(bool on) {
  mOwner->mHierarchical = on;
  updateRowHeight();
}

// Stores the setting before rebuilding, because rebuildHeadings reads it from the control: with it
// off, the wanted count is 0 and every button is closed.
void RuntimeListbox::setHasHeading(bool on) {
  mOwner->mHasHeading = on;
  setHeadingHeight(on ? kHeadingHeight : 0);
  rebuildHeadings();
}

/* The widths share the list's width less the scroll bar; see ColumnWidths in docs/language.md. */
void RuntimeListbox::LayoutColumns() {
  // The stored count may come from the design without passing the setter's clamp, so it is limited
  // again here. At least one column is certain, which mWidths.back() below relies on.
  int32_t count = std::clamp(mOwner->mColumnCount, 1, 63);
  std::string list = textOf(mOwner->mColumnWidths);
  int32_t total = m_rBounds.width() - kScrollBarAllowance, remaining = total;
  mWidths.assign(size_t(count), 0);
  size_t pos = 0;
  for (int32_t i = 0; i < count; ++i) {
    // Without a usable entry a column gets an equal share of what is left. With 300 pixels, three
    // columns and "50%,,": the first takes 150, the second 150 / 2 = 75, the third the remaining
    // 75.
    int32_t w = remaining / (count - i);
    if (pos < list.size()) {
      size_t comma = list.find(',', pos);
      std::string token = list.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
      pos = comma == std::string::npos ? list.size() : comma + 1;
      if (!token.empty()) {
        w = std::max(0, int32_t(std::strtol(token.c_str(), nullptr, 10)));
        // A percentage is of the whole width, not of what remains; the 64-bit product keeps a
        // large number from overflowing before the division.
        if (token.back() == '%') w = int32_t(int64_t(w) * total / 100);
      }
    }
    // A column cannot take more than is left: "200,200" in 300 pixels gives 200 and 100, and any
    // later column gets 0.
    w = std::min(w, remaining);
    mWidths[size_t(i)] = int16_t(w);
    remaining -= w;
  }
  // Whatever the entries leave over goes to the last column, so the widths add up to the total:
  // "50,50" in 300 pixels becomes 50 and 250.
  mWidths.back() = int16_t(mWidths.back() + remaining);
  rebuildHeadings();
  InvalidateList();
}

/* One button per column while headings are shown: existing ones retitled and moved, missing ones
** made, surplus ones closed. The last is 17 pixels wider (over the scroll bar). */
void RuntimeListbox::rebuildHeadings() {
  // Every button stands for the column of the same index, and BevelButtonClicked finds the column
  // by that position, so buttons are added and removed only at the end.
  size_t wanted = mOwner->mHasHeading ? mWidths.size() : 0;
  while (mHeadingButtons.size() > wanted) {
    mHeadingButtons.back()->Close();
    mHeadingButtons.pop_back();
  }
  int32_t x = m_rBounds.left;
  for (size_t i = 0; i < wanted; ++i) {
    int32_t w = mWidths[i] + (i + 1 == wanted ? kScrollBarAllowance : 0);
    ui::Rect r{m_rBounds.top, int16_t(x), int16_t(m_rBounds.top + kHeadingHeight + 1), int16_t(x + w)};
    if (i < mHeadingButtons.size()) {
      mHeadingButtons[i]->setTitle(mHeadings[i]);
      // Moving only when the rectangle differs spares buttons that are already in place a needless
      // repaint.
      if (mHeadingButtons[i]->m_rBounds != r) mHeadingButtons[i]->MovePane(r, true);
    } else {
      mHeadingButtons.push_back(new ui::BevelButton(this, mListFont, mHeadings[i], this, mTabPanelIndex, r));
    }
    // The pressed look comes from the stored heading index, so an index set before the list had a
    // pane shows once its buttons are made.
    mHeadingButtons[i]->setValue(int32_t(i) == mOwner->mHeadingIndex);
    x += mWidths[i];
  }
}

// The title is kept even while headings are hidden and appears when setHasHeading turns them on. A
// column out of range is ignored, which lets fillInitialValue pass on extra cells of a heading
// line unchecked.
void RuntimeListbox::setHeading(int32_t column, const std::string& text) {
  if (column < 0 || column >= kMaxColumns) return;
  mHeadings[size_t(column)] = text;
  if (mOwner->mHasHeading) rebuildHeadings();
}

// Column widths depend on the list's width and the buttons on its position, so both are worked out
// again after the base class has stored the new bounds.
void RuntimeListbox::MovePane(const ui::Rect& r, bool invalidate) {
  NuListbox::MovePane(r, invalidate);
  LayoutColumns();
}

// ListDrawRow draws a disabled list with grey text and no fill, so every row needs repainting when
// the state changes.
void RuntimeListbox::EnablePane(bool enable, bool invalidate) {
  NuListbox::EnablePane(enable, invalidate);
  InvalidateList();
}

// Finds the index just past the rows nested below a row, which are the following rows with a
// deeper indent. With indents 0, 1, 2, 1, 0 the end for row 0 is 4, and for row 1 it is 3. A row
// without children gives row + 1.
int32_t RuntimeListbox::endOfChildren(int32_t row) const {
  int32_t end = row + 1;
  while (end < count() && mRows[size_t(end)].indent > mRows[size_t(row)].indent) ++end;
  return end;
}

// Adds at the end, except while an ExpandRow handler runs: then the row becomes the last child of
// the folder being expanded. If folder 3 has indent 1 and children at 4 and 5, the new row goes in
// at 6 with indent 2. This is how a handler fills a folder using plain add calls.
int32_t RuntimeListbox::AddRow(stringStorage* text, bool folder) {
  int32_t at = count();
  if (mExpandingRow >= 0) CloseCellEditor(false);  // rows below the folder move
  int16_t indent = 0;
  if (mExpandingRow >= 0 && mExpandingRow < count()) {
    at = endOfChildren(mExpandingRow);
    indent = int16_t(mRows[size_t(mExpandingRow)].indent + 1);
  }
  RowEntry e;
  // State 0 is a plain row, 2 a closed folder and 1 an open one; a new folder starts closed.
  e.state = folder ? 2 : 0;
  e.indent = indent;
  // The cell takes its own reference, so the caller keeps and releases its own. The entry's column
  // is left at its default, as for the first column.
  e.cells.push_back(CellEntry{lockedCopy(text)});
  if (at == count()) mRows.push_back(std::move(e));
  else mRows.insert(mRows.begin() + at, std::move(e));
  mOwner->mLastIndex = at;
  // The base class is told only after mRows holds the row, so its row numbers match the data when
  // it asks for drawing.
  RowsInserted(at, 1);
  return at;
}

// Out-of-range positions are pulled in, not refused: in a list of five rows, -1 inserts at 0 and
// 99 appends at 5. The editor closes first without committing, because mEditRow would no longer
// point at its row.
int32_t RuntimeListbox::InsertRow(int32_t row, stringStorage* text) {
  CloseCellEditor(false);
  int32_t at = std::clamp(row, 0, count());
  RowEntry e;
  e.cells.push_back(CellEntry{lockedCopy(text)});
  mRows.insert(mRows.begin() + at, std::move(e));
  mOwner->mLastIndex = at;
  RowsInserted(at, 1);
  return at;
}

/* A folder goes with the rows nested below it: none of them is left without its parent. */
void RuntimeListbox::RemoveRow(int32_t row) {
  CloseCellEditor(false);
  int32_t end = endOfChildren(row);
  for (int32_t i = row; i < end; ++i) releaseRow(mRows[size_t(i)]);
  mRows.erase(mRows.begin() + row, mRows.begin() + end);
  RowsRemoved(row, end - row);  // last: it may run the program's Change handler
}

// The data goes before the base class is told, so count() is already 0 in anything that call sets
// off.
void RuntimeListbox::RemoveAll() {
  CloseCellEditor(false);
  for (RowEntry& r : mRows) releaseRow(r);
  mRows.clear();
  RemoveAllRows();
}

// Cells are stored sparsely in the order they were made, so a lookup is a search by column and not
// an index. With make false a missing cell gives null. The pointer refers into the row's vector
// and is good only until a cell or row is added or removed. The row is not checked here.
CellEntry* RuntimeListbox::cell(int32_t row, int32_t column, bool make) {
  std::vector<CellEntry>& cells = mRows[size_t(row)].cells;
  for (CellEntry& c : cells)
    if (c.column == column) return &c;
  if (!make) return nullptr;
  CellEntry c;
  c.column = uint8_t(column);
  cells.push_back(c);
  return &cells.back();
}

// Makes the cell if needed and marks the row for repaint; no event is raised, so CloseCellEditor
// raises CellAction itself after calling this.
void RuntimeListbox::SetCellText(int32_t row, int32_t column, stringStorage* text) {
  replaceString(cell(row, column, true)->text, text);
  InvalidateRow(row);
}

// A cell's own type wins and 0 means "use the column's". In a column of type 2 a cell without a
// type draws a check box, while a cell of type 3 in the same column is editable.
int32_t RuntimeListbox::cellType(const CellEntry* c, int32_t column) const {
  if (c && c->type) return c->type;
  return column < kMaxColumns ? mOwner->mColumnTypes[column] : 0;
}

// Where the first cell's content starts, measured from the row's left edge. In a hierarchical list
// 20 pixels clear the triangle and each level adds 12, so indent 2 starts at 44. Drawing and
// clicking both use it and so agree.
int32_t RuntimeListbox::column0Left(const RowEntry& r) const {
  return mOwner->mHierarchical ? 20 + 12 * r.indent : 4;
}

void RuntimeListbox::ListDrawRow(ui::NuListbox*, ui::Graphics* g, int32_t row, const ui::Rect& p, bool selected) {
  const RowEntry& e = mRows[size_t(row)];
  if (mOwner->mHierarchical) {  // shows only on a disabled list, whose rows are not filled
    g->ForeColor(RGB(255, 255, 255));
    g->FillRect(ui::Rect{int16_t(p.bottom - 1), p.left, p.bottom, p.right});
  }
  COLORREF text = RGB(0x88, 0x88, 0x88);
  if (mEnabled) {
    g->ForeColor(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    g->FillRect(p);
    text = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  }
  // The triangle sits in a 12 pixel box, 4 pixels in and centred in the row: with an 18 pixel row
  // it starts 3 pixels down. ListClickRow computes the same box for its hit test, so the two must
  // change together.
  if (mOwner->mHierarchical && e.state != 0) {
    int32_t x0 = p.left + 4, y0 = p.top + (p.height() - 12) / 2;
    POINT right[3] = {{x0 + 2, y0}, {x0 + 7, y0 + 5}, {x0 + 2, y0 + 10}};
    POINT down[3] = {{x0, y0 + 2}, {x0 + 10, y0 + 2}, {x0 + 5, y0 + 7}};
    const POINT* tri = e.state == 1 ? down : right;
    g->ForeColor(GetSysColor(COLOR_BTNHIGHLIGHT));
    g->Polygon(tri, 3, true);
    g->ForeColor(RGB(0, 0, 0));
    // The outline repeats the first point to close the shape, since it is drawn as an unfilled
    // line.
    POINT closed[4] = {tri[0], tri[1], tri[2], tri[0]};
    g->Polygon(closed, 4, false);
  }
  int32_t x = p.left;
  for (size_t i = 0; i < mWidths.size(); ++i) {
    ui::Rect q{p.top, int16_t(x), p.bottom, int16_t(x + mWidths[i])};
    // Only the left edge moves in for the indent; the right edge stays, so a deeper row has a
    // narrower first cell and the other columns stay lined up.
    if (i == 0) q.left = int16_t(q.left + column0Left(e));
    const CellEntry* c = nullptr;
    for (const CellEntry& k : e.cells)
      if (k.column == i) c = &k;
    g->ForeColor(text);
    // The cell being edited is left blank because the editor pane lies over it.
    if (row != mEditRow || int32_t(i) != mEditColumn) drawCell(g, c, int32_t(i), q);
    x += mWidths[i];
  }
}

/* A cell: its check box (type 2), then its text placed by its alignment (see docs/language.md). */
void RuntimeListbox::drawCell(ui::Graphics* g, const CellEntry* c, int32_t column, const ui::Rect& q) {
  int32_t type = cellType(c, column), x = 0;
  // The colour chosen by ListDrawRow is saved here, since drawing the check box changes the
  // foreground colour before the text is drawn.
  COLORREF text = g->mForeColour;
  if (type == 2) {
    int32_t side = q.height() - 2;
    ui::Rect b{int16_t(q.top + 1), q.left, int16_t(q.top + 1 + side), int16_t(q.left + side)};
    g->ForeColor(RGB(255, 255, 255));
    g->FillRect(b);
    g->ForeColor(RGB(0, 0, 0));
    g->MoveTo(b.left, b.top);
    g->LineTo(b.right - 1, b.top);
    g->LineTo(b.right - 1, b.bottom - 1);
    g->LineTo(b.left, b.bottom - 1);
    g->LineTo(b.left, b.top);
    if (c && c->check) {
      g->MoveTo(b.left, b.top);
      g->LineTo(b.right - 1, b.bottom - 1);
      g->MoveTo(b.right - 1, b.top);
      g->LineTo(b.left, b.bottom - 1);
    }
    // The content after a check box or a picture moves 20 pixels to the right, so x adds up to 40
    // when a cell has both.
    x += 20;
  }
  if (auto* picture = static_cast<ui::PictureObject*>(c ? c->picture : nullptr); picture && picture->image) {
    int32_t w = picture->image->width(), h = picture->image->height();
    // The picture is centred on a point 8 pixels in: one 16 pixels wide starts exactly at x, while
    // one 32 wide starts 8 pixels before it.
    int32_t left = q.left + x + 8 - w / 2, top = q.top + (q.height() - h) / 2;
    RECT src{0, 0, w, h}, dst{left, top, left + w, top + h};
    picture->image->DrawPiece(g->SelectGraphics(), dst, src, true);
    x += 20;
  }
  if (!c || !c->text) return;
  std::string s = textOf(c->text);
  g->ForeColor(text);
  g->TextFont(mListFont.fontName);
  g->TextSize(mListFont.fontSize);
  // The cell's style bits are added to the list's font style, so a cell can add bold to a plain
  // list but cannot remove it from a bold one.
  g->TextFace(mListFont.getMacStyle() | c->style);
  int32_t baseline = q.top + (q.height() - g->FontHeight()) / 2 + g->FontAscent();
  // An offset of -32768 marks "not set". A cell with only an offset keeps the column's alignment
  // but uses its own offset; a cell with only an alignment gets offset 0, not the column's.
  bool ownAlignment = c->alignment > 0 || c->offset != -32768;
  int32_t alignment = c->alignment > 0 ? c->alignment : column < kMaxColumns ? mOwner->mColumnAlignments[column] : 0;
  int32_t o = ownAlignment ? (c->offset == -32768 ? 0 : c->offset)
                           : (column < kMaxColumns ? mOwner->mColumnOffsets[column] : 0);
  int32_t w = q.width() - 4, left = q.left + x;
  // Editable cells ignore alignment and offset: their text starts at the left, where
  // openCellEditor also places the editor.
  if (type == 3) {
    g->DrawString(s, left, baseline);
  } else if (alignment <= 1) {
    g->DrawConstrainedString(s, left + o, baseline, w - o);
  } else if (alignment == 2) {
    g->DrawString(s, left + o + (w - g->StringWidth(s)) / 2, baseline);
  } else {
    size_t point = alignment == 4 ? s.find('.') : std::string::npos;
    // For alignment 4 only the part before the point counts, so the points of a column line up. If
    // w is 100, the offset 0 and "12" is 14 pixels wide, "12.5" starts at 86 and its point falls
    // at 100. Text without a point ends there instead, as with right alignment.
    int32_t before = point == std::string::npos ? g->StringWidth(s) : g->StringWidth(s.substr(0, point));
    g->DrawString(s, left + o + w - before, baseline);
  }
}

// Tries the open editor, the folder triangle and then the cell under the mouse, and returns true
// when one of them has used the click. The order matters: committing the editor runs CellAction,
// which may close the list or remove the row, so both are checked before the row is touched.
bool RuntimeListbox::ListClickRow(ui::NuListbox*, int32_t row, const ui::Rect& p, int32_t x, int32_t y) {
  if (mEditor) {
    ui::SubPaneWatcher watch(this);
    CloseCellEditor(true);
    if (!watch.mCurrentPane || row >= count()) return true;  // the CellAction handler changed the list
  }
  RowEntry& e = mRows[size_t(row)];
  if (mOwner->mHierarchical && e.state != 0) {
    int32_t x0 = p.left + 4, y0 = p.top + (p.height() - 12) / 2;
    if (x >= x0 && x < x0 + 12 && y >= y0 && y < y0 + 12) {
      // State 2 is a closed folder, so a click opens a closed one and closes an open one.
      SetExpanded(row, e.state == 2);
      return true;
    }
  }
  int32_t left = p.left;
  for (size_t i = 0; i < mWidths.size(); ++i) {
    int32_t cellLeft = left + (i == 0 ? column0Left(e) : 0);
    if (x >= left && x < left + mWidths[i]) {
      // Looked up without making the cell, so that a click alone leaves no empty entries behind.
      int32_t type = cellType(cell(row, int32_t(i), false), int32_t(i));
      if (type == 3) {
        openCellEditor(row, int32_t(i), ui::Rect{p.top, int16_t(cellLeft), p.bottom, int16_t(left + mWidths[i])});
        return true;
      }
      // A click more than 16 pixels into a check box cell is not for the box and is passed on, as
      // is a click in a cell that is neither type 2 nor 3.
      if (type != 2 || x >= cellLeft + 16) return false;
      // The cell may not exist yet, because its type can come from the column; the check state
      // needs an entry to be stored in.
      CellEntry* c = cell(row, int32_t(i), true);
      c->check = !c->check;
      InvalidateRow(row);
      HeldObject hold(mOwner);
      raiseEvent(mOwner, listEvent(kCellAction), row, int32_t(i));
      return true;
    }
    left += mWidths[i];
  }
  return false;
}

// Runs before the selection changes, so the receivers can still read the old one. The hold keeps
// the control alive while they run.
void RuntimeListbox::ListSelectionChanging(ui::NuListbox*) {
  HeldObject hold(mOwner);
  SelectionChanging(mSelectionListeners);
}

/* The receivers are told also when the change came from the Change handler itself. */
void RuntimeListbox::ListSelectionChanged(ui::NuListbox*) {
  HeldObject hold(mOwner);
  ui::SubPaneWatcher watch(this);
  // A Change handler that alters the selection of its own list would otherwise start Change again
  // inside itself. The flag lies in the control, and the hold above outlives it, so it can still
  // be reset if the handler closes the list.
  if (!mOwner->mInChange) {
    BusyFlag busy(mOwner->mInChange);
    raiseEvent(mOwner, listEvent(kChange));
  }
  // The receiver lists are members of this pane, so once a handler or a receiver has closed it
  // they must not be used; hence the test before each call.
  if (!watch.mCurrentPane) return;
  SelectionChanged(mSelectionListeners);
  if (watch.mCurrentPane) DataChanged(mDataReceivers);
}

/* The selection is cleared; the editor, a child of the list, takes the cell's place with the
** cell's text all selected, vertically centred on the row, and the focus. */
void RuntimeListbox::openCellEditor(int32_t row, int32_t column, const ui::Rect& cellRect) {
  ui::SubPaneWatcher watch(this);
  // Clearing the selection may run the Change handler, which can close the list or remove rows.
  // The pane and the row are therefore checked again before anything is built.
  if (selectedCount() > 0) SelectOnly(-1);
  if (!watch.mCurrentPane || row >= count()) return;
  ui::Graphics g(this);
  g.TextFont(mListFont.fontName);
  g.TextSize(mListFont.fontSize);
  g.TextFace(mListFont.getMacStyle());
  int32_t height = g.FontHeight() + 4;
  g.Release();
  int32_t top = cellRect.top + (cellRect.height() - height) / 2;
  ui::Rect r{int16_t(top), cellRect.left, int16_t(top + height), cellRect.right};
  const CellEntry* c = cell(row, column, false);
  std::string text = c ? textOf(c->text) : std::string();
  ui::EditKind kind;
  kind.scrollBar = false;
  mEditor = ui::newEditControl(this, mListFont, this, mTabPanelIndex, r, kind, text, false, 0);
  mEditRow = row, mEditColumn = column;
  // Each editor gets a new number, so a post sent for an earlier one no longer matches in
  // HandlePosted.
  ++mEditorSerial;
  if (mOwner->mHierarchical) mEditor->setBackgroundColor(0xEEEEEE);
  mEditor->SetSelection(0, int32_t(text.size()));
  InvalidateRow(row);
  mEditor->focusTarget()->SetFocus();
}

// Everything needed is read before the editor closes: its text, its cell and whether it had the
// focus. With commit the text goes into the cell and CellAction runs; without it the text is
// dropped. Calling this with no editor open does nothing, so row changes call it freely.
void RuntimeListbox::CloseCellEditor(bool commit) {
  if (!mEditor) return;
  ui::EditControl* editor = mEditor;
  int32_t row = mEditRow, column = mEditColumn;
  std::string text = editor->GetText();
  mEditor = nullptr;  // its focus leaving as it closes posts nothing
  mEditRow = mEditColumn = -1;
  bool hadFocus = ui::GetFocusPane() == editor->focusTarget();
  editor->Close();
  if (row >= count()) return;
  InvalidateRow(row);
  // The focus returns to the list only if the editor had it; when the user has moved on to another
  // control, it stays there.
  if (hadFocus) SetFocus();
  if (!commit) return;
  stringStorage* s = ownedStorage(text);
  SetCellText(row, column, s);
  RuntimeUnlockString(s);
  HeldObject hold(mOwner);
  // Raised last, because the handler may change the rows or close the list.
  raiseEvent(mOwner, listEvent(kCellAction), row, column);
}

/* Return and Escape are the editor's own: kept from the field and acted on once it returned. */
bool RuntimeListbox::EditControlHandleKeyPress(ui::EditControl*, int32_t ch, int32_t, int32_t) {
  if (ch != '\r' && ch != 27) return false;
  // Posting lets the editor's key routine return before the editor is closed. With serial 5,
  // Return posts 5 << 1 | 1 = 11 and Escape posts 10; HandlePosted shifts back to 5 and reads the
  // low bit as commit.
  PostToPane(mEditorSerial << 1 | (ch == '\r' ? kCommitBit : 0));
  return true;
}

void RuntimeListbox::EditControlLostFocus(ui::EditControl*) {
  // Leaving the editor commits it, like Return. An editor closed by CloseCellEditor has already
  // cleared mEditor and so posts nothing.
  if (mEditor) PostToPane(mEditorSerial << 1 | kCommitBit);
}

/* A post of an editor closed since (committed by a click, cancelled by a row change) is stale. */
void RuntimeListbox::HandlePosted(int32_t what) {
  if (mEditor && what >> 1 == mEditorSerial) CloseCellEditor((what & kCommitBit) != 0);
}

/* A new drag item goes to DragRow; the drag starts when the handler answers True. */
void RuntimeListbox::ListDragRow(ui::NuListbox*, int32_t row) {
  HeldObject hold(mOwner);
  ObjectBase* drag = controlNewDragItem(mOwner);
  HeldObject holdDrag(drag);
  RuntimeUnlockObject(drag);  // the hold keeps it while DragRow runs
  if (raiseBooleanEvent(mOwner, listEvent(kDragRow), drag, row)) DragItemDrag(static_cast<DragItemObject*>(drag));
}

void RuntimeListbox::ListDoubleClick(ui::NuListbox*) {
  HeldObject hold(mOwner);
  raiseEvent(mOwner, listEvent(kDoubleClick));
}

/* Each key goes to KeyDown first; the arrows left and right collapse and expand the selected
** folder of a hierarchical list; the rest move the selection (NuListbox). */
bool RuntimeListbox::HandleKeyPress(int32_t code, int32_t, int32_t modifiers) {
  ui::SubPaneWatcher watch(this);
  HeldObject hold(mOwner);
  stringStorage* key = ownedStorage(std::string(1, char(code)));
  bool consumed = raiseBooleanEvent(mOwner, listEvent(kKeyDown), key);
  RuntimeUnlockString(key);
  // True is returned also when the handler closed the list, so that nothing below touches a pane
  // that is gone.
  if (consumed || !watch.mCurrentPane) return true;
  int32_t selected = firstSelected();
  if (mOwner->mHierarchical && (code == VK_LEFT || code == VK_RIGHT || code == 28 || code == 29)) {
    // Both arrow codes for the right expand and both for the left collapse. On a plain row, or
    // with nothing selected, the key is still used up and does not move the selection.
    if (selected >= 0 && mRows[size_t(selected)].state != 0) SetExpanded(selected, code == VK_RIGHT || code == 29);
    return true;
  }
  return NuListbox::HandleKeyPress(code, 0, modifiers);
}

// Opens a closed folder or closes an open one; any other combination does nothing, so repeated
// calls are harmless. Opening has ExpandRow add the children, and closing deletes them, so a
// folder is filled afresh each time it opens.
void RuntimeListbox::SetExpanded(int32_t row, bool expand) {
  int16_t state = mRows[size_t(row)].state;
  ui::SubPaneWatcher watch(this);
  HeldObject hold(mOwner);
  if (expand && state == 2) {
    // The state changes before the event, so a handler that asks sees the folder as open and
    // expanding the same row again has no effect.
    mRows[size_t(row)].state = 1;
    InvalidateRow(row);
    // While the handler runs, AddRow puts rows under this folder. The previous value is kept so
    // that a handler may expand a second folder inside the first and then go on adding to the
    // first.
    int32_t outer = mExpandingRow;
    mExpandingRow = row;
    raiseEvent(mOwner, listEvent(kExpandRow), row);
    if (watch.mCurrentPane) mExpandingRow = outer;
  } else if (!expand && state == 1) {
    raiseEvent(mOwner, listEvent(kCollapseRow), row);
    // Unlike opening, closing raises its event first, while the children still exist. The handler
    // may have closed the list, removed the row or collapsed it already, so all three are checked
    // before rows are deleted.
    if (!watch.mCurrentPane || row >= count() || mRows[size_t(row)].state != 1) return;
    mRows[size_t(row)].state = 2;
    InvalidateRow(row);
    int32_t end = endOfChildren(row);
    if (end > row + 1) {
      CloseCellEditor(false);
      for (int32_t i = row + 1; i < end; ++i) releaseRow(mRows[size_t(i)]);
      mRows.erase(mRows.begin() + row + 1, mRows.begin() + end);
      // Told last and with the count of deleted rows: for folder 2 with children at 3 and 4, three
      // is the first row and two the count.
      RowsRemoved(row + 1, end - row - 1);
    }
  }
}

/* Groups (a top-level row with the rows nested below it) ordered by the column's text. */
void RuntimeListbox::SortByColumn(int32_t column) {
  // The rows are about to move, so an editor tied to a row number cannot stay open.
  CloseCellEditor(false);
  mSortColumn = column;
  {
    ui::SubPaneWatcher watch(this);
    HeldObject hold(mOwner);
    // A SortColumn handler that answers True has taken over the ordering; the rows are then only
    // repainted, as the handler may have rearranged them.
    if (raiseBooleanEvent(mOwner, listEvent(kSortColumn), column) || !watch.mCurrentPane) {
      if (watch.mCurrentPane) InvalidateList();
      return;
    }
  }
  // One top-level row with its nested rows, as the range first up to but not including end, and
  // the key of the top-level row alone. Nested rows keep their order within the group.
  struct Group {
    int32_t first, end;
    std::string key;
  };
  std::vector<Group> groups;
  for (int32_t i = 0; i < count();) {
    // Indents 0, 1, 1, 0 give the groups 0 to 3 and 3 to 4, so every row falls into exactly one
    // group.
    int32_t end = i + 1;
    while (end < count() && mRows[size_t(end)].indent > 0) ++end;
    const CellEntry* c = cell(i, column, false);
    // A missing cell gets an empty key and so sorts before all texts with a key.
    groups.push_back(Group{i, end, sortKey(c ? c->text : nullptr)});
    i = end;
  }
  // Always ascending. Groups with equal keys may come out in either order, since std::sort does
  // not keep the original one.
  std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.key < b.key; });
  std::vector<RowEntry> sorted;
  sorted.reserve(mRows.size());
  std::vector<bool> selected;
  selected.reserve(mRows.size());
  for (const Group& g : groups)
    for (int32_t i = g.first; i < g.end; ++i) {
      // Moving a row hands its text and picture references to the new vector, so nothing is locked
      // or released. The selected flag is read by the old row number and stored at the new
      // position, which lets KeepSelection follow the rows.
      sorted.push_back(std::move(mRows[size_t(i)]));
      selected.push_back(isSelected(i));
    }
  mRows.swap(sorted);
  KeepSelection(selected);
  InvalidateList();
}

// Reached from a click on a heading and from code setting the heading index; both sort. A column
// outside the shown ones, such as -1, only releases the buttons and stores the index.
void RuntimeListbox::PressHeading(int32_t column) {
  mOwner->mHeadingIndex = column;
  for (size_t i = 0; i < mHeadingButtons.size(); ++i) mHeadingButtons[i]->setValue(int32_t(i) == column);
  if (column >= 0 && column < int32_t(mWidths.size())) SortByColumn(column);
}

void RuntimeListbox::BevelButtonClicked(ui::BevelButton* button) {
  for (size_t i = 0; i < mHeadingButtons.size(); ++i)
    if (mHeadingButtons[i] == button) PressHeading(int32_t(i));
}

void RuntimeListbox::setRowPicture(int32_t row, ObjectBase* picture) {
  CellEntry* c = cell(row, 0, true);
  // The new picture is locked before the old one is released, so setting the same picture again
  // cannot free it in between.
  RuntimeLockObject(picture);
  RuntimeUnlockObject(c->picture);
  c->picture = picture;
  InvalidateRow(row);
}

// The base class finishes its own focus work first, because the handler may move the focus or
// close the list.
void RuntimeListbox::GainedFocus() {
  NuListbox::GainedFocus();
  HeldObject hold(mOwner);
  raiseEvent(mOwner, listEvent(kGotFocus));
}

void RuntimeListbox::LostFocus() {
  NuListbox::LostFocus();
  HeldObject hold(mOwner);
  raiseEvent(mOwner, listEvent(kLostFocus));
}

namespace {

// The -1 values mean that no row has been added yet and no heading is pressed; 0 would name the
// first row or column.
void VELT_CDECL ListboxConstructor(ObjectBase* o, ObjectDefinition*) {
  ListboxControl* c = lb(o);
  c->controlFont.setDefault();
  c->mColumnCount = 1;
  c->mLastIndex = -1;
  c->mHeadingIndex = -1;
  for (int32_t i = 0; i < kMaxColumns; ++i) c->mColumnAlignments[i] = 0, c->mColumnOffsets[i] = 0;
}

void VELT_CDECL ListboxDestructor(ObjectBase* o, ObjectDefinition*) {
  ListboxControl* c = lb(o);
  // The pane goes first, as its own destructor still reads this control and clears its
  // paneInstance.
  closePane(c);
  RuntimeUnlockString(c->mColumnWidths);
  RuntimeUnlockString(c->mInitialValue);
  c->controlFont.release();
}

/* The designed rows: a carriage return ends a row, a tab a cell; with headings the first line
** gives them. The text is consumed. */
void fillInitialValue(ListboxControl* c, RuntimeListbox* list) {
  std::string all = textOf(c->mInitialValue);
  RuntimeUnlockString(c->mInitialValue);
  c->mInitialValue = nullptr;
  bool headings = c->mHasHeading;
  size_t pos = 0;
  // With headings, "Name\tSize\rA\t10" sets two titles and adds one row with the cells "A" and
  // "10". A return at the very end adds no row, while an empty line in the middle adds a row with
  // empty text.
  while (pos < all.size()) {
    size_t cr = all.find('\r', pos);
    std::string line = all.substr(pos, cr == std::string::npos ? std::string::npos : cr - pos);
    pos = cr == std::string::npos ? all.size() : cr + 1;
    int32_t row = -1;
    size_t start = 0;
    for (int32_t i = 0;; ++i) {
      size_t tab = line.find('\t', start);
      std::string text = line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
      if (headings) {
        list->setHeading(i, text);
      } else {
        stringStorage* s = ownedStorage(text);
        // The first cell adds the row and the others are set in it. Cells past the last possible
        // column are dropped.
        if (i == 0) row = list->AddRow(s, false);
        else if (i < kMaxColumns) list->SetCellText(row, i, s);
        // The row holds its own reference by now, so this gives back only the one made above.
        RuntimeUnlockString(s);
      }
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    // Only the first line can be headings; from the second on, lines become rows.
    headings = false;
  }
}

// Builds the list once the control has a window; a second call finds the pane and does nothing.
// The stored settings are then applied one by one, since code may have set them before the window
// opened.
void VELT_CDECL ListboxCreatePane(ObjectBase* o) {
  ListboxControl* c = lb(o);
  ui::ContainerPane* window = ui::ControlWindowPane(c);
  if (!window || c->paneInstance) return;
  auto* list = new RuntimeListbox(c, window, c->m_rBounds);
  c->paneInstance = list;
  list->setFont(c->controlFont.getFont());
  list->setHierarchical(c->mHierarchical);
  list->setMultiple(c->mSelectionType == 1);
  list->setDragRows(c->mEnableDrag);
  list->setHasHeading(c->mHasHeading);
  if (!c->mEnabled) list->HandleAction(6);
  if (!c->mVisible) list->HandleAction(8);
  if (c->mInitialValue) fillInitialValue(c, list);
  // Comes last so that the widths and heading buttons are made with the font, heading setting and
  // titles already in place.
  list->LayoutColumns();
}

/* Done while the window still holds the list: the bound parts its receivers hold hold it too. */
void DropListReceivers(ObjectBase* o) {
  // The receiver lists are emptied here although the destructor does so too, because a cycle of
  // holds could keep that destructor from running.
  if (RuntimeListbox* list = listOf(o)) {
    list->mSelectionListeners.Clear();
    list->mDataReceivers.Clear();
  }
}

} // namespace

ControlKind listboxKind{"Listbox", ListboxConstructor, ListboxDestructor, ListboxCreatePane, {}, DropListReceivers};

} // namespace velt::controls

using namespace velt::controls;
using velt::ui::NuListbox;

namespace {

/* The list of a control whose row lies in 0 .. ListCount - 1; else the out-of-bounds exception. */
RuntimeListbox* listWithRow(ObjectBase* o, int32_t row) {
  // Having no pane counts as having no rows, so row calls raise the exception before the window
  // opens as well. The callers below use the result without a null test and rely on this.
  RuntimeListbox* list = listOf(o);
  if (!list || row < 0 || row >= list->count()) RaiseOutOfBoundsException();
  return list;
}

// For reading: gives null when the cell was never set, which the getters turn into 0 or an empty
// result, and adds no entry.
CellEntry* existingCell(ObjectBase* o, int32_t row, int32_t column) {
  return listWithRow(o, row)->cell(row, column, false);
}

// For writing: the row is marked for repaint before the caller changes the cell, which works
// because the mark only asks for a later repaint.
CellEntry* madeCell(ObjectBase* o, int32_t row, int32_t column) {
  RuntimeListbox* list = listWithRow(o, row);
  list->InvalidateRow(row);
  return list->cell(row, column, true);
}

} // namespace

extern "C" {

void VELT_CDECL RuntimeListEmpty(ObjectBase* o) {
  if (RuntimeListbox* list = listOf(o)) list->RemoveAll();
}

void VELT_CDECL RuntimeListAddRow(ObjectBase* o, stringStorage* text) {
  if (RuntimeListbox* list = listOf(o)) list->AddRow(text, false);
}

void VELT_CDECL RuntimeListAddParent(ObjectBase* o, stringStorage* text) {
  if (RuntimeListbox* list = listOf(o)) list->AddRow(text, true);
}

void VELT_CDECL RuntimeListInsertRow(ObjectBase* o, int32_t row, stringStorage* text) {
  if (RuntimeListbox* list = listOf(o)) list->InsertRow(row, text);
}

void VELT_CDECL RuntimeRemoveRow(ObjectBase* o, int32_t row) {
  RuntimeListbox* list = listWithRow(o, row);
  // Removing a row can run the Change handler, which might drop the last reference to the control.
  HeldObject hold(o);
  list->RemoveRow(row);
}

stringStorage* VELT_CDECL RuntimeGetRow(ObjectBase* o, int32_t row) {
  // The caller receives its own reference to the string and must release it.
  return lockedCopy(listWithRow(o, row)->cell(row, 0, true)->text);
}

void VELT_CDECL RuntimeSetRow(ObjectBase* o, int32_t row, stringStorage* text) {
  listWithRow(o, row)->SetCellText(row, 0, text);
}

stringStorage* VELT_CDECL listGetCell(ObjectBase* o, int32_t row, int32_t column) {
  CellEntry* c = existingCell(o, row, column);
  return c ? lockedCopy(c->text) : nullptr;
}

void VELT_CDECL listSetCell(ObjectBase* o, int32_t row, int32_t column, stringStorage* text) {
  // The column is tested before the row, so a bad column is ignored silently even when the row is
  // also out of range.
  if (column < 0 || column >= kMaxColumns) return;
  listWithRow(o, row)->SetCellText(row, column, text);
}

int32_t VELT_CDECL listCountGetter(ObjectBase* o, int32_t) {
  RuntimeListbox* list = listOf(o);
  return list ? list->count() : 0;
}

// With several rows selected this is the first of them; -1 means none, as it does without a pane.
int32_t VELT_CDECL listSelectionGetter(ObjectBase* o, int32_t) {
  RuntimeListbox* list = listOf(o);
  return list ? list->firstSelected() : -1;
}

void VELT_CDECL listSelectionSetter(ObjectBase* o, int32_t, int32_t row) {
  // SelectOnly leads to the Change handler and the receivers, so the control is held until it
  // returns.
  HeldObject hold(o);
  if (RuntimeListbox* list = listOf(o)) list->SelectOnly(row);
}

stringStorage* VELT_CDECL listTextGetter(ObjectBase* o, int32_t) {
  RuntimeListbox* list = listOf(o);
  // No selection reads as an empty string and not as an exception, unlike the calls that take a
  // row number.
  if (!list || list->firstSelected() < 0) return nullptr;
  return lockedCopy(list->cell(list->firstSelected(), 0, true)->text);
}

void VELT_CDECL listTextSetter(ObjectBase* o, int32_t, stringStorage* text) {
  RuntimeListbox* list = listOf(o);
  if (list && list->firstSelected() >= 0) list->SetCellText(list->firstSelected(), 0, text);
}

int32_t VELT_CDECL listColumnCountGetter(ObjectBase* o, int32_t) { return lb(o)->mColumnCount; }

// Stored in the control whether or not the list exists; ListboxCreatePane lays the columns out
// from it later. Values are limited, so 0 becomes 1 and 100 becomes 63.
void VELT_CDECL listColumnCountSetter(ObjectBase* o, int32_t, int32_t value) {
  lb(o)->mColumnCount = std::clamp(value, 1, 63);
  if (RuntimeListbox* list = listOf(o)) list->LayoutColumns();
}

stringStorage* VELT_CDECL listColumnWidthsGetter(ObjectBase* o, int32_t) { return lockedCopy(lb(o)->mColumnWidths); }

void VELT_CDECL listColumnWidthsSetter(ObjectBase* o, int32_t, stringStorage* value) {
  velt::replaceString(lb(o)->mColumnWidths, value);
  if (RuntimeListbox* list = listOf(o)) list->LayoutColumns();
}

/* The computed width of a column (0 outside the columns), for programs that lay out beside it. */
int32_t VELT_CDECL listColumnWidthGetter(ObjectBase* o, int32_t column) {
  RuntimeListbox* list = listOf(o);
  // The same limits as in LayoutColumns, so that the test covers exactly the columns that were
  // given a width.
  if (!list || column < 0 || column >= std::clamp(lb(o)->mColumnCount, 1, 63)) return 0;
  return list->columnWidth(column);
}

int32_t VELT_CDECL listHierarchicalGetter(ObjectBase* o, int32_t) { return lb(o)->mHierarchical; }

void VELT_CDECL listHierarchicalSetter(ObjectBase* o, int32_t, int32_t value) {
  // Set here as well as in the list, so that the value is kept when there is no pane.
  lb(o)->mHierarchical = value != 0;
  if (RuntimeListbox* list = listOf(o)) list->setHierarchical(value != 0);
}

int32_t VELT_CDECL listLastIndexGetter(ObjectBase* o, int32_t) { return lb(o)->mLastIndex; }

int32_t VELT_CDECL listSelectionTypeGetter(ObjectBase* o, int32_t) { return lb(o)->mSelectionType; }

void VELT_CDECL listSelectionTypeSetter(ObjectBase* o, int32_t, int32_t value) {
  lb(o)->mSelectionType = value;
  // Only the value 1 allows several rows to be selected; every other value means one at a time.
  if (RuntimeListbox* list = listOf(o)) list->setMultiple(value == 1);
}

int32_t VELT_CDECL listSelCountGetter(ObjectBase* o, int32_t) {
  RuntimeListbox* list = listOf(o);
  return list ? list->selectedCount() : 0;
}

int32_t VELT_CDECL listHasHeadingGetter(ObjectBase* o, int32_t) { return lb(o)->mHasHeading; }

void VELT_CDECL listHasHeadingSetter(ObjectBase* o, int32_t, int32_t value) {
  lb(o)->mHasHeading = value != 0;
  if (RuntimeListbox* list = listOf(o)) list->setHasHeading(value != 0);
}

int32_t VELT_CDECL listHeadingIndexGetter(ObjectBase* o, int32_t) { return lb(o)->mHeadingIndex; }

void VELT_CDECL listHeadingIndexSetter(ObjectBase* o, int32_t, int32_t column) {
  HeldObject hold(o);
  // With a list, setting the index also sorts by that column and may run SortColumn; without one
  // the value is only kept for the buttons made later.
  if (RuntimeListbox* list = listOf(o)) list->PressHeading(column);
  else lb(o)->mHeadingIndex = column;
}

int32_t VELT_CDECL listGetSelected(ObjectBase* o, int32_t row) {
  RuntimeListbox* list = listOf(o);
  return list && list->isSelected(row);
}

void VELT_CDECL listSetSelected(ObjectBase* o, int32_t row, int32_t on) {
  HeldObject hold(o);
  if (RuntimeListbox* list = listOf(o)) list->SetSelected(row, on != 0);
}

// True only for an open folder; plain rows and closed folders both give False.
int32_t VELT_CDECL listGetExpanded(ObjectBase* o, int32_t row) { return listWithRow(o, row)->row(row).state == 1; }

void VELT_CDECL listSetExpanded(ObjectBase* o, int32_t row, int32_t on) {
  RuntimeListbox* list = listWithRow(o, row);
  list->SetExpanded(row, on != 0);
}

stringStorage* VELT_CDECL listGetHeading(ObjectBase* o, int32_t column) {
  RuntimeListbox* list = listOf(o);
  if (!list || column < 0 || column >= kMaxColumns) return nullptr;
  return velt::ownedStorage(list->heading(column));
}

void VELT_CDECL listSetHeading(ObjectBase* o, int32_t column, stringStorage* text) {
  if (RuntimeListbox* list = listOf(o)) list->setHeading(column, textOf(text));
}

// Makes a getter and a setter for one style bit. Changing one leaves the other bits as they are:
// with bold and italic on (3), turning bold off leaves 2.
#define VELT_CELL_STYLE_ROUTINES(Name, bit)                                                   \
  int32_t VELT_CDECL listGetCell##Name(ObjectBase* o, int32_t row, int32_t column) {          \
    CellEntry* c = existingCell(o, row, column);                                              \
    return c && (c->style & bit) != 0;                                                        \
  }                                                                                           \
  void VELT_CDECL listSetCell##Name(ObjectBase* o, int32_t row, int32_t column, int32_t on) { \
    CellEntry* c = madeCell(o, row, column);                                                  \
    c->style = uint8_t(on ? c->style | bit : c->style & ~bit);                                \
  }
VELT_CELL_STYLE_ROUTINES(Bold, 1)
VELT_CELL_STYLE_ROUTINES(Italic, 2)
VELT_CELL_STYLE_ROUTINES(Underline, 4)

int32_t VELT_CDECL listCellCheckGetter(ObjectBase* o, int32_t row, int32_t column) {
  CellEntry* c = existingCell(o, row, column);
  return c && c->check;
}

void VELT_CDECL listCellCheckSetter(ObjectBase* o, int32_t row, int32_t column, int32_t on) {
  // Setting the mark from code raises no CellAction; only a click on the box does.
  madeCell(o, row, column)->check = on != 0;
}

int32_t VELT_CDECL listCellTypeGetter(ObjectBase* o, int32_t row, int32_t column) {
  CellEntry* c = existingCell(o, row, column);
  // This is the cell's own setting: 0 means that the column's type applies, not that the cell has
  // none.
  return c ? c->type : 0;
}

void VELT_CDECL listCellTypeSetter(ObjectBase* o, int32_t row, int32_t column, int32_t type) {
  madeCell(o, row, column)->type = uint8_t(type);
}

int32_t VELT_CDECL listCellAlignmentGetter(ObjectBase* o, int32_t row, int32_t column) {
  CellEntry* c = existingCell(o, row, column);
  return c && c->alignment > 0 ? c->alignment : 0;
}

void VELT_CDECL listCellAlignmentSetter(ObjectBase* o, int32_t row, int32_t column, int32_t value) {
  // A value of 0 or less hands the choice back to the column, because drawCell takes a cell's
  // alignment only above 0.
  madeCell(o, row, column)->alignment = int8_t(value);
}

int32_t VELT_CDECL listCellAlignmentOffsetGetter(ObjectBase* o, int32_t row, int32_t column) {
  CellEntry* c = existingCell(o, row, column);
  return c && c->offset != -32768 ? c->offset : 0;
}

void VELT_CDECL listCellAlignmentOffsetSetter(ObjectBase* o, int32_t row, int32_t column, int32_t value) {
  // The lower limit is -32767 because -32768 is the mark for "not set"; a program asking for
  // -40000 gets -32767 and still has an offset of its own.
  madeCell(o, row, column)->offset = int16_t(std::clamp(value, -32767, 32767));
}

/* Column settings: columns 0 to 63, others ignored (0 read back). */
#define VELT_COLUMN_ROUTINES(Name, field, Type)                                              \
  int32_t VELT_CDECL listColumn##Name##Getter(ObjectBase* o, int32_t column) {               \
    return column >= 0 && column < kMaxColumns ? lb(o)->field[column] : 0;                   \
  }                                                                                          \
  void VELT_CDECL listColumn##Name##Setter(ObjectBase* o, int32_t column, int32_t value) {   \
    if (column < 0 || column >= kMaxColumns) return;                                         \
    lb(o)->field[column] = Type(value);                                                      \
    if (RuntimeListbox* list = listOf(o)) list->InvalidateList();                            \
  }
// These values live in the control, so they can be set before the list exists. They serve as
// defaults for cells without a setting of their own, and a change repaints the whole list.
VELT_COLUMN_ROUTINES(Type, mColumnTypes, uint8_t)
VELT_COLUMN_ROUTINES(Alignment, mColumnAlignments, int8_t)
VELT_COLUMN_ROUTINES(AlignmentOffset, mColumnOffsets, int16_t)

VELT_FONT_ROUTINES(list, ListboxControl, RuntimeListbox)

ObjectBase* VELT_CDECL listGetRowPicture(ObjectBase* o, int32_t row) {
  // Returns a reference of the caller's own, and the picture is that of the row's first cell.
  return RuntimeLockObject(listWithRow(o, row)->cell(row, 0, true)->picture);
}

void VELT_CDECL listSetRowPicture(ObjectBase* o, int32_t row, ObjectBase* picture) {
  listWithRow(o, row)->setRowPicture(row, picture);
}

void VELT_CDECL listEnableDragSetter(ObjectBase* o, int32_t, int32_t value) {
  // Kept in the control too, since ListboxCreatePane passes it on when the list is built later.
  lb(o)->mEnableDrag = value != 0;
  if (RuntimeListbox* list = listOf(o)) list->setDragRows(value != 0);
}

/* Receivers need the list: before the window built it (and after it closed) they are ignored. */
void VELT_CDECL listAddLSNR(ObjectBase* o, ObjectBase* receiver) {
  if (RuntimeListbox* list = listOf(o)) list->mSelectionListeners.AddHandler(receiver);
}

void VELT_CDECL listRemoveLSNR(ObjectBase* o, ObjectBase* receiver) {
  if (RuntimeListbox* list = listOf(o)) list->mSelectionListeners.RemoveHandler(receiver);
}

} // extern "C"
