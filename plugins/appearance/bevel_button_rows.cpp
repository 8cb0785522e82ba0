/* bevel_button_rows.cpp: the menu rows of BevelButton (0-based; separators count) and its action
** receivers. Rows and receivers each hold one reference to their text or object; changing the rows
** never redraws the button, the menu is built from them when it is shown. */
#include "plugins/appearance/bevel_button.h"
#include "plugins/appearance/controls.h"

using namespace appearance;
using namespace bevel;

namespace {

/* The link that points at row `index`, or at the end when there are fewer rows. */
Row** linkTo(void* control, int32_t index) {
  Row** link = &rowsOf(control);
  for (int32_t i = 0; i < index && *link; ++i) link = &(*link)->next;
  return link;
}

Row* rowAt(void* control, int32_t index) { return index < 0 ? nullptr : *linkTo(control, index); }

void insertAt(Row** link, void* text, bool separator) {
  lockString(text);
  *link = new Row{*link, text, uint8_t(separator)};
}

Row** endOf(void* control) {
  Row** link = &rowsOf(control);
  while (*link) link = &(*link)->next;
  return link;
}

} // namespace

namespace bevel {

void freeRows(void* control) {
  while (Row* row = rowsOf(control)) {
    rowsOf(control) = row->next;
    unlockString(row->text);
    delete row;
  }
}

void tellReceivers(void* control) {
  for (Receiver* r = receiversOf(control); r; r = r->next)
    if (void* perform = interfaceRoutine(r->receiver, "actionNotificationReceiver", "PerformAction"))
      reinterpret_cast<void (*)(void*)>(perform)(r->receiver);
}

} // namespace bevel

void bevelDeleteAllRows(void* control) { freeRows(control); }
void bevelAddRow(void* control, void* text) { insertAt(endOf(control), text, false); }
void bevelAddSeparator(void* control) { insertAt(endOf(control), nullptr, true); }

void bevelInsertRow(void* control, int32_t row, void* text) {
  insertAt(row <= 0 ? &rowsOf(control) : linkTo(control, row), text, false);
}

void bevelRemoveRow(void* control, int32_t row) {
  if (row < 0) return;
  Row** link = linkTo(control, row);
  if (Row* gone = *link) {
    *link = gone->next;
    unlockString(gone->text);
    delete gone;
  }
}

void* bevelListGetter(void* control, int32_t row) {
  Row* r = rowAt(control, row);
  if (!r) return nullptr;
  lockString(r->text);
  return r->text;
}

void bevelListSetter(void* control, int32_t row, void* text) {
  if (Row* r = rowAt(control, row)) {
    lockString(text);
    unlockString(r->text);
    r->text = text;
  }
}

void bevelAddReceiver(void* control, void* receiver) {
  receiversOf(control) = new Receiver{receiversOf(control), lockObject(receiver)};
}

void bevelRemoveReceiver(void* control, void* receiver) {
  for (Receiver** link = &receiversOf(control); *link; link = &(*link)->next)
    if ((*link)->receiver == receiver) {
      Receiver* gone = *link;
      *link = gone->next;
      releaseObject(gone->receiver);
      delete gone;
      return;
    }
}
