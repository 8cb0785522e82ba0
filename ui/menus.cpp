/* menus.cpp: the menu bar (menus.h). Invariants: every item of every menu is in exactly one
** RunMenu's itemList and holds one command identifier; an item's "actual" flags say what the
** native menu shows, the plain flags what the program asked for, and AdjustMenuState brings the
** first in line with the second. */
#include "ui/menus.h"

#include <algorithm>
#include <vector>

#include "library/strings/string_routines.h"
#include "library/strings/upper_map.h"
#include "library/strings/string_storage.h"
#include "objects/classes/class_library.h"
#include "objects/handler_call.h"
#include "ui/menu_description.h"
#include "ui/runtime_view.h"
#include "ui/ui_hooks.h"
#include "ui/window.h"

namespace velt::ui {

// Builds the native menu bar with one object per item, keeps the two in step and routes chosen
// commands to their handlers. LoadMenuBar checks a description, then construct and AppendMenuItem
// create the objects and native entries. Before a menu opens, EnableMenus clears the enabled
// flags, lets handlers set them again and has AdjustMenuState carry the result to the native
// menus. HandleMenu finds the item by its command identifier and offers it to one receiver after
// another. All of this shares menubar and the identifier table, and CreateMenuClasses must run
// first, because it sets up the item classes, the events and the global handlers.
ObjectDefinition menuItemClass;
void (*gSignalShutdown)();

class RunMenu {
public:
  // Once appended to a parent menu this handle belongs to that parent, so deleting a RunMenu does
  // not destroy it; ClearMenuBar destroys the whole tree through the bar.
  HMENU mh = CreatePopupMenu();
  // Kept in menu order with hidden items included. The list holds one reference to each item,
  // given up in CloseMenuItem or ClearMenuBar.
  std::vector<RunMenuItem*> itemList;

  void AppendMenuItem(const DescribedMenuItem& d, RunMenu* submenu);
  void AdjustMenuState();
  void CloseMenuItem(RunMenuItem* item);
  void ChangeItemText(RunMenuItem* item);
};

namespace {

ObjectDefinition quitMenuItemClass;
ObjectHook *gActionEvent, *gEnableMenuEvent, *gQuitActionEvent;

struct RunMenuBar {
  std::vector<RunMenu*> menuList;
  HMENU mh = nullptr;
};
RunMenuBar* menubar;
// Entry i stands for identifier 1000 + i, so entry 5 is command 1005.
bool gCommandIds[1024];

std::string text(stringStorage* s) { return s ? std::string(stringText(s), size_t(s->actualLength)) : std::string(); }
// An empty string is stored as null, which text reads back as empty.
stringStorage* storage(const std::string& s) { return s.empty() ? nullptr : velt::string(s.c_str()).ExtractStringStorage(); }

template <class F>
void eachItem(F f) {
  if (!menubar) return;
  // The item list is copied because f may run program code that clones or closes items, and an
  // insert or erase would invalidate iterators into the original vector.
  for (RunMenu* m : menubar->menuList)
    for (RunMenuItem* item : std::vector<RunMenuItem*>(m->itemList)) f(item);
}

RunMenuItem* FindHit(int32_t id) {
  RunMenuItem* found = nullptr;
  eachItem([&](RunMenuItem* i) {
    // Identifier 0 is excluded because closed items, and items created when no identifier was
    // free, hold 0.
    if (!found && id && i->winCommandID == id) found = i;
  });
  return found;
}

bool nameIs(RunMenuItem* i, const std::string& name) { return velt::namesEqual(text(i->name), name); }

RunMenuItem* FindByName(const std::string& name, int32_t index) {
  RunMenuItem* found = nullptr;
  eachItem([&](RunMenuItem* i) {
    if (!found && nameIs(i, name) && i->mIndex == index) found = i;
  });
  return found;
}

// Later matches overwrite earlier ones, so the result is the last in eachItem's order: a menu's
// items come before those of its submenus.
RunMenuItem* FindLastByName(const std::string& name) {
  RunMenuItem* found = nullptr;
  eachItem([&](RunMenuItem* i) {
    if (nameIs(i, name)) found = i;
  });
  return found;
}

/* The native label: the text, and a tab and the shortcut text when there is one. */
std::string label(RunMenuItem* item) {
  std::string shortcut = menuShortcutText(text(item->mCommandKey));
  return shortcut.empty() ? text(item->text) : text(item->text) + "\t" + shortcut;
}

/* The built-in behaviour of "QuitMenuItem": it enables itself, and its Action asks the
** application's own Action handler first, then whether every window may close. */
void VELT_CDECL AutoEnableMenu(ObjectBase* item) { static_cast<RunMenuItem*>(item)->bEnabled = 1; }

// Returns 1 even when a window refuses to close, so HandleMenu treats the command as handled
// either way.
uint32_t VELT_CDECL QuitMenuAction(ObjectBase* item) {
  if (raiseBooleanEvent(item, gQuitActionEvent)) return 1;
  if (AskWindowsToClose() && gSignalShutdown) gSignalShutdown();
  return 1;
}

void VELT_CDECL MenuItemDestructor(ObjectBase* o, ObjectDefinition*) {
  auto* i = static_cast<RunMenuItem*>(o);
  for (stringStorage* s : {i->name, i->text, i->mBalloonHelp, i->mDisabledBalloonHelp, i->tag, i->mCommandKey})
    RuntimeUnlockString(s);
}

/* Menu handlers of the class itself (not its super classes) for the item; true when one answered
** nonzero. Items of a menu array pass their index. */
bool callClassMenuHandlers(ObjectDefinition* cls, ObjectBase* receiver, RunMenuItem* item) {
  for (ObjectMenuHandler* h = cls->menuHandlers; h; h = h->next) {
    if (!h->toc || !velt::namesEqual(velt::textOf(h->name), text(item->name))) continue;
    // INT32_MIN marks an item outside a menu array, whose handler is called without an index
    // argument.
    uint32_t result = item->mIndex == INT32_MIN ? callHandler(h->toc, receiver) : callHandler(h->toc, receiver, item->mIndex);
    // Only the low byte of the result is tested, so 0x100 counts as zero. After a zero answer the
    // search goes on to further handlers of the same name.
    if (uint8_t(result)) return true;
  }
  return false;
}

bool callMenuHandlers(ObjectBase* receiver, RunMenuItem* item) {
  return receiver && callClassMenuHandlers(receiver->classDef, receiver, item);
}

/* An accelerator runs its command only while its item could be clicked: enabled and shown. */
bool AcceleratorCommand(int32_t id) {
  // The flags may date from an earlier cycle, so they are recomputed first. The item is looked up
  // afterwards because handlers run by the cycle can close items.
  EnableMenus(false);
  RunMenuItem* item = FindHit(id);
  if (!item || !item->bEnabled || !item->bVisible) return false;
  return HandleMenu(false, id);
}

/* Debugging hook for tests: with VELT_MENU_LOG naming a file, each enabling cycle appends what
** the native menus of the bar show, one line per menu: its title, then its items separated by "|"
** (grey ones marked "~", checked ones "+", separators "-"). */
void logNativeMenus() {
  char path[MAX_PATH];
  if (!GetEnvironmentVariableA("VELT_MENU_LOG", path, sizeof path)) return;
  // Opened with append access only, so the write lands at the end of the file and earlier cycles
  // are kept.
  HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  std::string out;
  for (int i = 0, n = GetMenuItemCount(menubar->mh); i < n; ++i) {
    char title[256] = "";
    GetMenuStringA(menubar->mh, UINT(i), title, sizeof title, MF_BYPOSITION);
    out += std::string("menu ") + title + ":";
    HMENU menu = GetSubMenu(menubar->mh, i);
    for (int j = 0, m = menu ? GetMenuItemCount(menu) : 0; j < m; ++j) {
      char item[256] = "-";
      UINT state = GetMenuState(menu, UINT(j), MF_BYPOSITION);
      if (!(state & MF_SEPARATOR)) GetMenuStringA(menu, UINT(j), item, sizeof item, MF_BYPOSITION);
      out += std::string(j ? "|" : " ") + ((state & MF_GRAYED) ? "~" : "") + ((state & MF_CHECKED) ? "+" : "") + item;
    }
    out += "\r\n";
  }
  DWORD written = 0;
  WriteFile(file, out.data(), DWORD(out.size()), &written, nullptr);
  CloseHandle(file);
}

bool MenuCommand(int32_t id) { return HandleMenu(false, id); }
void MenuEnable() { EnableMenus(false); }

} // namespace

// Hands out the lowest free identifier, so a released one is soon used again.
int32_t AllocateNewCommandID() {
  for (int32_t i = 0; i < 1024; ++i)
    if (!gCommandIds[i]) {
      gCommandIds[i] = true;
      return 1000 + i;
    }
  return 0;
}

// Values outside the range are ignored, including the 0 that AllocateNewCommandID returns when it
// finds none free.
void FreeCommandID(int32_t id) {
  if (id >= 1000 && id < 2024) gCommandIds[id - 1000] = false;
}

void RunMenu::AppendMenuItem(const DescribedMenuItem& d, RunMenu* submenu) {
  auto* item = static_cast<RunMenuItem*>(CreateInstance(gClassDefinitions[d.classIndex]));
  item->name = storage(d.name);
  item->text = storage(d.text);
  item->mBalloonHelp = storage(d.balloonHelp);
  item->mDisabledBalloonHelp = storage(d.disabledBalloonHelp);
  item->mCommandKey = storage(d.commandKey);
  item->mIndex = d.index;
  item->menu = this;
  // All items are visible while the menu is being built, so the list size equals the native
  // position.
  item->index = int32_t(itemList.size());
  // The "actual" flags start at 1 because the native entry appended below is shown and enabled.
  item->bEnabled = item->bActualEnabled = item->bVisible = item->bActualVisible = 1;
  // Separators and submenu items take an identifier too, although their native entries do not
  // carry it.
  item->winCommandID = AllocateNewCommandID();
  std::string shortcut = menuShortcutText(d.commandKey);
  if (d.text == "-") {
    item->bSeparator = 1;
    AppendMenuA(mh, MF_SEPARATOR, 0, nullptr);
  } else if (submenu) {
    AppendMenuA(mh, MF_POPUP, UINT_PTR(submenu->mh), label(item).c_str());
  } else {
    if (!shortcut.empty()) Win32MarkAccelerator(item->winCommandID, shortcut);
    AppendMenuA(mh, MF_STRING, UINT_PTR(item->winCommandID), label(item).c_str());
  }
  itemList.push_back(item);
}

// Walks the items in order while position counts the native entries shown so far, so each index is
// right because everything before it is already adjusted. With A, B and C shown and B newly
// hidden, A keeps 0, B's entry is deleted at 1, and C moves from 2 to 1.
void RunMenu::AdjustMenuState() {
  int32_t position = 0;
  for (RunMenuItem* i : itemList) {
    if (!i->bVisible) {
      if (i->bActualVisible) DeleteMenu(mh, UINT(position), MF_BYPOSITION);
      i->bActualVisible = 0;
      // A hidden item keeps the position at which it would be inserted again.
      i->index = position;
      continue;
    }
    if (!i->bActualVisible) {
      InsertMenuA(mh, UINT(position), MF_BYPOSITION | (i->bSeparator ? MF_SEPARATOR : MF_STRING),
                  UINT_PTR(i->winCommandID), text(i->text).c_str());
      // A newly inserted entry is enabled, so recording that lets the comparison below grey it
      // when the program wants it disabled.
      i->bActualVisible = i->bActualEnabled = 1;
    }
    i->index = position++;
    if (i->bEnabled != i->bActualEnabled)
      EnableMenuItem(mh, UINT(i->index), MF_BYPOSITION | (i->bEnabled ? MF_ENABLED : MF_GRAYED));
    i->bActualEnabled = i->bEnabled;
    if (i->bChecked != i->bActualChecked)
      CheckMenuItem(mh, UINT(i->index), MF_BYPOSITION | (i->bChecked ? MF_CHECKED : MF_UNCHECKED));
    i->bActualChecked = i->bChecked;
  }
}

void RunMenu::CloseMenuItem(RunMenuItem* item) {
  auto at = std::find(itemList.begin(), itemList.end(), item);
  if (at == itemList.end()) return;
  // The index from the last adjustment still fits the native menu even after a clone joined the
  // list, since a clone has no native entry until AdjustMenuState inserts it.
  if (item->bActualVisible) DeleteMenu(mh, UINT(item->index), MF_BYPOSITION);
  itemList.erase(at);
  FreeCommandID(item->winCommandID);
  // The program may still hold the object, so identifier and menu are cleared before the list's
  // reference goes: FindHit no longer finds it, and closing it again does nothing.
  item->winCommandID = 0;
  item->menu = nullptr;
  RuntimeUnlockObject(item);
  // Renumbers the items after the removed one.
  AdjustMenuState();
}

void RunMenu::ChangeItemText(RunMenuItem* item) {
  // A hidden item has no native entry to change; AdjustMenuState uses its current text when it
  // inserts it again.
  if (item->bActualVisible && !item->bSeparator)
    ModifyMenuA(mh, UINT(item->index), MF_BYPOSITION | MF_STRING, UINT_PTR(item->winCommandID), text(item->text).c_str());
}

void CreateMenuClasses() {
  static bool created = false;
  if (created) return;
  created = true;
  DefineLibraryClass(&menuItemClass, "MenuItem");
  menuItemClass.destructor = MenuItemDestructor;
  DefineLibraryClass(&quitMenuItemClass, "QuitMenuItem");
  // Puts QuitMenuItem in the chain that checkClasses tests, so it is accepted as a menu item
  // class.
  quitMenuItemClass.super = &menuItemClass;
  gActionEvent = findEvent(&menuItemClass, "Action");
  gEnableMenuEvent = findEvent(&menuItemClass, "EnableMenu");
  gQuitActionEvent = quitMenuItemClass.hooks;
  // Two linked instances: "Action" comes first and its next pointer leads to "EnableMenu".
  quitMenuItemClass.hookInstances = new ObjectHookInstance{
      new ObjectHookInstance{nullptr, "EnableMenu", 0, reinterpret_cast<CodeAddress>(AutoEnableMenu)}, "Action", 0,
      reinterpret_cast<CodeAddress>(QuitMenuAction)};
  gMenuCommandHandler = MenuCommand;
  gAcceleratorHandler = AcceleratorCommand;
  gMenuEnableHandler = MenuEnable;
}

/* Fills menu from items; submenus become menus of their own (in menuList) hung on their item. */
static void construct(RunMenu* menu, const std::vector<DescribedMenuItem>& items) {
  for (const DescribedMenuItem& d : items) {
    if (d.type == kMenuEmptySlot) continue;
    RunMenu* submenu = nullptr;
    if (d.hasSubmenu) {
      // The submenu is built before its item, because AppendMenuItem needs the popup handle to
      // hang on the new entry.
      submenu = new RunMenu;
      menubar->menuList.push_back(submenu);
      construct(submenu, d.items);
    }
    menu->AppendMenuItem(d, submenu);
  }
}

/* Every item that will be built must be a menu item. */
static bool checkClasses(const std::vector<DescribedMenuItem>& items, std::string& why) {
  for (const DescribedMenuItem& d : items) {
    if (d.type == kMenuEmptySlot) continue;
    ObjectDefinition* cls = gClassDefinitions[d.classIndex];
    // AppendMenuItem casts the new instance to RunMenuItem without a test, so the class must
    // descend from menuItemClass.
    if (!cls || !classInChain(cls, &menuItemClass)) {
      why = "the class of the menu item " + d.name + " is not a menu item class";
      return false;
    }
    if (d.hasSubmenu && !checkClasses(d.items, why)) return false;
  }
  return true;
}

// Both checks come before ClearMenuBar, so a refused description leaves the present menu bar as it
// was.
bool LoadMenuBar(const uint8_t* data, uint32_t length, std::string& why) {
  MenuDescription d;
  if (!readMenuDescription(data, length, gClassCount, d, why)) return false;
  for (const DescribedMenuItem& m : d.menus)
    if (m.type == kMenuItemRecord && !checkClasses(m.items, why)) return false;
  ClearMenuBar();
  menubar = new RunMenuBar;
  menubar->mh = CreateMenu();
  for (const DescribedMenuItem& m : d.menus) {
    // Other top-level records are skipped together with their item lists. A top-level menu gets a
    // RunMenu but no item object of its own.
    if (m.type != kMenuItemRecord) continue;
    auto* menu = new RunMenu;
    menubar->menuList.push_back(menu);
    AppendMenuA(menubar->mh, MF_POPUP, UINT_PTR(menu->mh), m.text.c_str());
    construct(menu, m.items);
  }
  return true;
}

HMENU MenuBarHandle() { return menubar ? menubar->mh : nullptr; }

void EnableMenus(bool modal) {
  if (!menubar) return;
  // Items start disabled and must be enabled anew in each cycle, so one that nobody enables ends
  // up grey. A QuitMenuItem enables itself through its event, which a modal cycle does not raise.
  eachItem([](RunMenuItem* i) { i->bEnabled = 0; });
  if (!modal) eachItem([](RunMenuItem* i) { raiseEvent(i, gEnableMenuEvent); });
  if (SubPane* focus = GetFocusPane()) focus->EnableMenuOptions();
  if (ObjectBase* view = MenuWindowView()) raiseWindowEnableMenuItems(view);
  if (!modal && gApplicationObject) raiseEvent(gApplicationObject, ApplicationHooks[kAppEnableMenuItems].hook);
  // The native menus are touched only after the last handler has run, so they receive just the
  // final flags.
  for (RunMenu* m : menubar->menuList) m->AdjustMenuState();
  logNativeMenus();
}

bool HandleMenu(bool modal, int32_t commandId) {
  RunMenuItem* item = FindHit(commandId);
  if (!item) return false;
  // A handler may close the item; this extra reference keeps it alive until the dispatch is over.
  RuntimeLockObject(item);
  bool handled = false;
  // The order decides who wins: focus pane, then the menu window, then the application's menu
  // handlers, and the item's own Action last. The first to answer true ends the dispatch, and a
  // modal one stops after the window.
  if (SubPane* focus = GetFocusPane()) handled = focus->HandleRuntimeMenuCommand(item);
  if (!handled) handled = callMenuHandlers(MenuWindowView(), item);
  if (!handled && !modal) {
    handled = callMenuHandlers(gApplicationObject, item) || raiseBooleanEvent(item, gActionEvent);
  }
  RuntimeUnlockObject(item);
  return handled;
}

bool CallClassChainMenuHandlers(ObjectBase* receiver, RunMenuItem* item) {
  // Starts at the receiver's own class, so a subclass handler that answers nonzero keeps those of
  // its super classes from running. A null receiver gives false.
  for (ObjectDefinition* cls = receiver ? receiver->classDef : nullptr; cls; cls = cls->super)
    if (callClassMenuHandlers(cls, receiver, item)) return true;
  return false;
}

// Sets the flag only: the native menu follows at the next AdjustMenuState, and the next
// EnableMenus starts by clearing it.
void EnableMenuItemNamed(const std::string& name, bool enabled) {
  eachItem([&](RunMenuItem* i) {
    if (nameIs(i, name)) i->bEnabled = enabled;
  });
}

std::string MenuItemName(RunMenuItem* item) { return text(item->name); }

void ClearMenuBar() {
  if (!menubar) return;
  for (RunMenu* m : menubar->menuList) {
    for (RunMenuItem* i : m->itemList) {
      FreeCommandID(i->winCommandID);
      // Items the program still holds lose their menu here, so a later close or text change does
      // not reach the deleted RunMenu.
      i->menu = nullptr;
      RuntimeUnlockObject(i);
    }
    delete m;
  }
  // DestroyMenu also destroys the popups attached to the bar.
  if (menubar->mh) DestroyMenu(menubar->mh);
  delete menubar;
  menubar = nullptr;
}

} // namespace velt::ui

using namespace velt::ui;

extern "C" {

// INT32_MIN selects the item outside any menu array. The returned object carries a reference for
// the caller.
ObjectBase* VELT_CDECL RuntimeMenuReference(stringStorage* name) {
  return RuntimeLockObject(FindByName(text(name), INT32_MIN));
}

ObjectBase* VELT_CDECL RuntimeMenuArrayReference(stringStorage* name, int32_t index) {
  return RuntimeLockObject(FindByName(text(name), index));
}

/* A copy of the last item of that name, right after it, with the smallest free index. */
ObjectBase* VELT_CDECL RuntimeCloneMenu(stringStorage* nameText) {
  std::string name = text(nameText);
  RunMenuItem* model = FindLastByName(name);
  if (!model || !model->menu) return nullptr;
  // Tries indexes upwards from 0: with 0, 1 and 3 taken, the clone gets 2.
  int32_t index = 0;
  while (FindByName(name, index)) ++index;
  auto* clone = static_cast<RunMenuItem*>(CreateInstance(model->classDef));
  for (auto [to, from] : {std::pair{&clone->name, model->name}, std::pair{&clone->text, model->text},
                          std::pair{&clone->mBalloonHelp, model->mBalloonHelp},
                          std::pair{&clone->mDisabledBalloonHelp, model->mDisabledBalloonHelp}}) {
    // The clone shares the model's strings, and MenuItemDestructor unlocks them once per item, so
    // each needs a lock of its own. The command key is not among them.
    RuntimeLockString(from);
    *to = from;
  }
  clone->mIndex = index;
  clone->menu = model->menu;
  // bActualVisible is not set because no native entry is made here; AdjustMenuState inserts one
  // when it finds the item visible but not shown.
  clone->bEnabled = clone->bActualEnabled = clone->bVisible = 1;
  clone->bSeparator = model->bSeparator;
  clone->winCommandID = AllocateNewCommandID();
  auto& list = model->menu->itemList;
  list.insert(std::find(list.begin(), list.end(), model) + 1, clone);
  // One reference stays with the item list, and this second one is the caller's.
  return RuntimeLockObject(clone);
}

// An item already closed has no menu, so a second close has no effect.
void VELT_CDECL RuntimeCloseMenuItem(RunMenuItem* item) {
  if (item && item->menu) item->menu->CloseMenuItem(item);
}

void VELT_CDECL RuntimeEnableMenu(RunMenuItem* item) {
  if (item) item->bEnabled = 1;
}

stringStorage* VELT_CDECL menuItemTextGetter(RunMenuItem* item, int32_t) {
  // The caller receives a reference of its own, so the string outlives a later change of the
  // item's text.
  RuntimeLockString(item->text);
  return item->text;
}

void VELT_CDECL menuItemTextSetter(RunMenuItem* item, int32_t, stringStorage* value) {
  velt::replaceString(item->text, value);
  // The native label changes at once rather than at the next enabling cycle; an item without a
  // menu only stores the text.
  if (item->menu) item->menu->ChangeItemText(item);
}

/* Only stored: the shortcut registered when the item was built stays as it was. */
void VELT_CDECL menuItemCommandKeySetter(RunMenuItem* item, int32_t, stringStorage* value) {
  velt::replaceString(item->mCommandKey, value);
}

void VELT_CDECL enableMenuItems() {}

} // extern "C"
