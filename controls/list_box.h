/* list_box.h: the language's list box: its object (laid out after RuntimeControl, its size as
** abi/classlib.def gives it) and RuntimeListbox, the list pane that holds the rows and their cells,
** draws them, keeps the column widths and heading buttons, sorts, and turns the pane's selection
** changes, clicks and keys into the control's events. Row operations need the pane: before the
** window builds the list (and after it closes) they do nothing; InitialValue gives the first rows. */
#pragma once
#include <string>
#include <vector>

#include "abi/classlib.h"
#include "controls/binding/notifiers.h"
#include "controls/panes/bevel_button.h"
#include "controls/panes/edit_panes.h"
#include "controls/panes/nu_listbox.h"
#include "controls/runtime_control.h"

namespace velt::controls {

class RuntimeListbox;

constexpr int32_t kMaxColumns = 64;

/* abi/classlib.def reads InitialValue at offset 104, EnableDrag at 125 and UseFocusRing at 127.
** mColumnTypes: the type of each column's cells that have none of their own (0 default, 2 check
** box, 3 editable). mInChange is set while the list's Change handler runs. */
struct ListboxControl : RuntimeControl {
  ObjFontStructure controlFont;
  stringStorage* mColumnWidths;
  stringStorage* mInitialValue;
  int32_t mColumnCount, mLastIndex, mSelectionType, mHeadingIndex;
  uint8_t mHierarchical, mEnableDrag, mHasHeading, mUseFocusRing;
  uint8_t mInChange, mReserved[3];
  uint8_t mColumnTypes[kMaxColumns];
  int8_t mColumnAlignments[kMaxColumns];
  int16_t mColumnOffsets[kMaxColumns];
};

static_assert(sizeof(void*) != 4 || sizeof(ListboxControl) == classlib::find("Listbox")->size,
              "compiled subclasses of the list box put their fields after this layout");

/* One cell: column 0's always exists (the row text, and the row's picture); others are made on
** first write. Style bits: bold 1, italic 2, underline 4. alignment -1 and offset -32768: the
** column's. The text and the picture hold one reference each. */
struct CellEntry {
  stringStorage* text = nullptr;
  ObjectBase* picture = nullptr;
  uint8_t column = 0, type = 0, check = 0, style = 0;
  int8_t alignment = -1;
  int16_t offset = -32768;
};

/* state: 0 plain row, 1 expanded folder, 2 collapsed folder; indent: nesting level. */
struct RowEntry {
  int16_t state = 0, indent = 0;
  std::vector<CellEntry> cells;
};

/* An editable cell (type 3) opens an edit field over itself on a click. Return, losing the focus
** and a click elsewhere in the list commit it (the text goes to the cell, then "CellAction");
** Escape cancels. The editor is closed only from the list's own posted message or click, never
** inside one of the editor's notifications. */
class RuntimeListbox final : public ui::NuListbox, ui::NuListboxDelegate, ui::BevelButtonDelegate,
                             ui::EditControlDelegate {
public:
  RuntimeListbox(ListboxControl* owner, ui::ContainerPane* window, const ui::Rect& r);
  ~RuntimeListbox() override;

  void ListSelectionChanged(ui::NuListbox*) override;
  void ListDoubleClick(ui::NuListbox*) override;
  void ListDrawRow(ui::NuListbox*, ui::Graphics* g, int32_t row, const ui::Rect& r, bool selected) override;
  bool ListClickRow(ui::NuListbox*, int32_t row, const ui::Rect& r, int32_t x, int32_t y) override;
  void ListDragRow(ui::NuListbox*, int32_t row) override;
  void BevelButtonClicked(ui::BevelButton* button) override;
  bool HandleKeyPress(int32_t code, int32_t, int32_t modifiers) override;
  void MovePane(const ui::Rect& r, bool invalidate) override;
  void EnablePane(bool enable, bool invalidate) override;
  void GainedFocus() override;
  void LostFocus() override;
  bool EditControlHandleKeyPress(ui::EditControl*, int32_t ch, int32_t, int32_t) override;
  void EditControlLostFocus(ui::EditControl*) override;
  void HandlePosted(int32_t what) override;
  void ListSelectionChanging(ui::NuListbox*) override;

  void setFont(const ui::FontStructure& font);
  /* Rows: text goes to column 0; inside an ExpandRow handler new rows become the expanding
  ** folder's last children. Returns the new row's index. */
  int32_t AddRow(stringStorage* text, bool folder);
  int32_t InsertRow(int32_t row, stringStorage* text);
  /* Removes the row with the rows nested below it. */
  void RemoveRow(int32_t row);
  void RemoveAll();
  /* The cell of that column, made when make is true (else null when missing). */
  CellEntry* cell(int32_t row, int32_t column, bool make);
  void SetCellText(int32_t row, int32_t column, stringStorage* text);
  RowEntry& row(int32_t r) { return mRows[size_t(r)]; }
  int32_t count() const { return int32_t(mRows.size()); }

  void SetExpanded(int32_t row, bool expand);
  void SortByColumn(int32_t column);
  void PressHeading(int32_t column);
  /* Column widths from the control's ColumnCount and ColumnWidths; heading buttons rebuilt. */
  void LayoutColumns();
  void setHeading(int32_t column, const std::string& text);
  const std::string& heading(int32_t column) const { return mHeadings[size_t(column)]; }
  void setHierarchical(bool on);
  void setHasHeading(bool on);
  int32_t columnWidth(int32_t column) const { return mWidths[size_t(column)]; }
  /* Commits (text to the cell, then CellAction) or cancels the open cell editor, if any. */
  void CloseCellEditor(bool commit);
  void setRowPicture(int32_t row, ObjectBase* picture);

  /* The receivers told "selectionChanging" and "selectionChanged". */
  NotifierHandler mSelectionListeners{};
  /* The receivers added through the list's bound parts, told "dataChanged" after the selection
  ** listeners. */
  NotifierHandler mDataReceivers{};

private:
  void rebuildHeadings();
  void openCellEditor(int32_t row, int32_t column, const ui::Rect& cell);
  void drawCell(ui::Graphics* g, const CellEntry* c, int32_t column, const ui::Rect& q);
  int32_t cellType(const CellEntry* c, int32_t column) const;
  int32_t column0Left(const RowEntry& r) const;
  /* The index just past row's nested rows. */
  int32_t endOfChildren(int32_t row) const;
  void updateRowHeight();

  ListboxControl* mOwner;
  std::vector<RowEntry> mRows;
  std::vector<std::string> mHeadings;
  std::vector<int16_t> mWidths;
  std::vector<ui::BevelButton*> mHeadingButtons;
  ui::FontStructure mListFont;
  int32_t mExpandingRow = -1, mSortColumn = -1;
  ui::EditControl* mEditor = nullptr;
  int32_t mEditRow = -1, mEditColumn = -1;
  int32_t mEditorSerial = 0;  // the editor's posts carry it: a later editor ignores an earlier one's
};

/* The list box and its bound parts ("listSelectionProvider", "listColumnValueProvider",
** list_box_parts.cpp). */
extern ControlKind listboxKind, listSelectionProviderKind, listColumnValueProviderKind;

} // namespace velt::controls
