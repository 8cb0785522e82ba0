/* contextual_menu.cpp: the language's contextual menu: a control without pane holding a native
** pop-up menu. Items get identifiers from 4000 in the order they are added; the menu is made on
** the first AddRow and destroyed by DeleteAllRows (the next items start at 4000 again). Open shows
** it at the mouse, owned by the control's window, and waits: a chosen item raises "Action" with
** its text; a menu closed without a choice raises nothing. */
#include <windows.h>

#include "abi/classlib.h"
#include "controls/callout.h"
#include "controls/runtime_control.h"
#include "library/numbers/numbers.h"
#include "library/strings/string_routines.h"
#include "objects/handler_call.h"
#include "ui/runtime_view.h"

namespace velt::controls {

namespace {

constexpr UINT kFirstItem = 4000;

struct ContextualMenuControl : RuntimeControl {
  uint8_t bUseCMM;
  HMENU hPopup;  // null until the first item
};
static_assert(sizeof(void*) != 4 || sizeof(ContextualMenuControl) == classlib::find("ContextualMenu")->size,
              "compiled subclasses of ContextualMenu put their fields after this layout");

ObjectHook* gAction;

ContextualMenuControl* menu(ObjectBase* o) { return static_cast<ContextualMenuControl*>(o); }

void resetContent(ContextualMenuControl* c) {
  if (c->hPopup) DestroyMenu(c->hPopup);
  c->hPopup = nullptr;
}

void append(ContextualMenuControl* c, UINT flags, const char* text) {
  if (!c->hPopup) c->hPopup = CreatePopupMenu();
  if (c->hPopup) AppendMenuA(c->hPopup, flags, kFirstItem + UINT(GetMenuItemCount(c->hPopup)), text);
}

void VELT_CDECL ContextualMenuDestructor(ObjectBase* o, ObjectDefinition*) { resetContent(menu(o)); }

void openMenu(ContextualMenuControl* c) {
  ui::ContainerPane* window = ui::ControlWindowPane(c);
  HWND owner = window ? window->mWnd : nullptr;
  if (!c->hPopup || !owner) return;
  POINT at;
  GetCursorPos(&at);
  UINT chosen = UINT(TrackPopupMenu(c->hPopup, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, 0, owner, nullptr));
  if (!chosen) return;
  char text[256] = {};
  GetMenuStringA(c->hPopup, chosen, text, sizeof text, MF_BYCOMMAND);
  if (!gAction) gAction = controlEvent("ContextualMenu", "Action");
  HeldObject hold(c);
  stringStorage* item = ownedStorage(text);
  raiseEvent(c, gAction, item);
  RuntimeUnlockString(item);
}

} // namespace

ControlKind contextualMenuKind{"ContextualMenu", nullptr, ContextualMenuDestructor, nullptr, {}};

} // namespace velt::controls

using namespace velt::controls;

extern "C" {

void VELT_CDECL contextualMenuResetContent(ObjectBase* o) { resetContent(menu(o)); }

void VELT_CDECL contextualMenuAddRow(ObjectBase* o, stringStorage* text) {
  append(menu(o), MF_STRING, textOf(text).c_str());
}

void VELT_CDECL contextualMenuAddSeparator(ObjectBase* o) { append(menu(o), MF_SEPARATOR, nullptr); }

void VELT_CDECL contextualMenuOpen(ObjectBase* o) { openMenu(menu(o)); }

} // extern "C"
