/* list_box_parts.cpp: a list box's bound parts: "SelectionProvider" (a row is selected; the first
** selected row's text) and "ColumnValueProvider" + column (that row's cell in the column). A part
** holds its list; receivers added through it are the list's own, told after each selection change. */
#include <cctype>
#include <string>

#include "abi/classlib.h"
#include "controls/list_box.h"
#include "library/numbers/numbers.h"
#include "library/strings/string_routines.h"
#include "library/strings/upper_map.h"

namespace velt::controls {

namespace {

/* mColumn exists only in "listColumnValueProvider". */
struct ListPartObject : ObjectBase {
  ObjectBase* mList;
  int32_t mColumn;
};
static_assert(sizeof(void*) != 4 || (sizeof(ListPartObject) == classlib::find("listColumnValueProvider")->size &&
                                     sizeof(ObjectBase) + 4 == classlib::find("listSelectionProvider")->size),
              "the layouts of the list's bound parts");

constexpr std::string_view kSelectionPart = "SelectionProvider", kColumnPart = "ColumnValueProvider";

ListPartObject* part(ObjectBase* o) { return static_cast<ListPartObject*>(o); }

RuntimeListbox* listOfPart(ObjectBase* o) { return static_cast<RuntimeListbox*>(paneOf(part(o)->mList)); }

void VELT_CDECL ListPartDestructor(ObjectBase* o, ObjectDefinition*) { RuntimeUnlockObject(part(o)->mList); }

/* The column a "ColumnValueProvider" name gives: its decimal digits after the prefix; -1 when
** the name is not one. */
int32_t columnOfName(std::string_view name) {
  if (name.size() < kColumnPart.size() || !namesEqual(name.substr(0, kColumnPart.size()), kColumnPart)) return -1;
  std::string_view digits = name.substr(kColumnPart.size());
  if (digits.size() > 2) return -1;
  int32_t column = 0;
  for (char ch : digits) {
    if (!std::isdigit(static_cast<unsigned char>(ch))) return -1;
    column = column * 10 + (ch - '0');
  }
  return column < kMaxColumns ? column : -1;
}

ObjectBase* newPart(ObjectBase* list, ControlKind& kind, int32_t column) {
  auto* p = part(CreateInstance(&kind.definition));
  p->mList = RuntimeLockObject(list);
  if (&kind == &listColumnValueProviderKind) p->mColumn = column;
  return p;
}

/* The first selected row, or -1 (also without the list's pane). */
int32_t selectedRow(ObjectBase* o) {
  RuntimeListbox* list = listOfPart(o);
  return list ? list->firstSelected() : -1;
}

stringStorage* selectedCell(ObjectBase* o, int32_t column) {
  int32_t row = selectedRow(o);
  CellEntry* cell = row >= 0 ? listOfPart(o)->cell(row, column, false) : nullptr;
  if (!cell) return nullptr;
  RuntimeLockString(cell->text);
  return cell->text;
}

} // namespace

ControlKind listSelectionProviderKind{"listSelectionProvider", nullptr, ListPartDestructor, nullptr, {}};
ControlKind listColumnValueProviderKind{"listColumnValueProvider", nullptr, ListPartDestructor, nullptr, {}};

} // namespace velt::controls

using namespace velt::controls;

extern "C" {

void VELT_CDECL listSelectionSetter(ObjectBase* o, int32_t, int32_t row);

ObjectBase* VELT_CDECL listGetBoundPart(ObjectBase* o, stringStorage* nameText) {
  std::string name = textOf(nameText);
  if (velt::namesEqual(name, kSelectionPart)) return newPart(o, listSelectionProviderKind, 0);
  int32_t column = columnOfName(name);
  return column >= 0 ? newPart(o, listColumnValueProviderKind, column) : nullptr;
}

bool VELT_CDECL listPartDataAvailable(ObjectBase* o) { return selectedRow(o) >= 0; }

stringStorage* VELT_CDECL listSelectionGetString(ObjectBase* o) { return selectedCell(o, 0); }

/* False clears the selection; True selects the first row when no row is selected. */
void VELT_CDECL listSelectionSetBoolean(ObjectBase* o, int32_t value) {
  if (bool(value) == listPartDataAvailable(o)) return;
  listSelectionSetter(part(o)->mList, 0, value ? 0 : -1);
}

stringStorage* VELT_CDECL listColumnValueGetString(ObjectBase* o) { return selectedCell(o, part(o)->mColumn); }

/* Receivers need the list: before the window built it (and after it closed) they are ignored. */
void VELT_CDECL listPartAddDNR(ObjectBase* o, ObjectBase* receiver) {
  if (RuntimeListbox* list = listOfPart(o)) list->mDataReceivers.AddHandler(receiver);
}

void VELT_CDECL listPartRemoveDNR(ObjectBase* o, ObjectBase* receiver) {
  if (RuntimeListbox* list = listOfPart(o)) list->mDataReceivers.RemoveHandler(receiver);
}

} // extern "C"
