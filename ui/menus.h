/* menus.h: the application's menu bar: native menus built from the stored description, one
** "MenuItem" object per item (compiled code names items, changes their text, enables, checks,
** hides, clones and closes them), command identifiers and shortcuts, the enabling cycle that runs
** before a menu opens, and the dispatch of a chosen command to its handlers. */
#pragma once
#include <windows.h>

#include <string>

#include "objects/objects.h"

namespace velt::ui {

class RunMenu;

struct RunMenuItem : ObjectBase {
  stringStorage* name;
  stringStorage* text;
  stringStorage* mBalloonHelp;
  stringStorage* mDisabledBalloonHelp;
  int32_t mIndex;
  stringStorage* tag;
  RunMenu* menu;
  int32_t index;  // position in the native menu (hidden items take none)
  stringStorage* mCommandKey;
  uint8_t bEnabled, bActualEnabled, bChecked, bActualChecked, bSeparator, bVisible, bActualVisible;
  int32_t winCommandID;
};
inline constexpr int32_t kRunMenuItemSize = 72;
static_assert(sizeof(void*) != 4 || sizeof(RunMenuItem) == kRunMenuItemSize, "menu items share their layout");

/* Registers "MenuItem" and "QuitMenuItem". */
void CreateMenuClasses();
/* Builds the menu bar from its description (the menu bar project object); false with why when
** the description is damaged. */
bool LoadMenuBar(const uint8_t* data, uint32_t length, std::string& why);
/* The native menu bar, or null when the application has none. */
HMENU MenuBarHandle();
/* Recomputes every item's state before a menu opens; modal skips the application's part. */
void EnableMenus(bool modal);
/* Offers a chosen command to the focus pane, the menu window, the application and the item's
** Action; true when one handled it. */
bool HandleMenu(bool modal, int32_t commandId);
/* Offers a chosen item to the menu handlers of receiver's class, then of its super classes; true
** when one answered nonzero. */
bool CallClassChainMenuHandlers(ObjectBase* receiver, RunMenuItem* item);
/* Enables or disables every item of that name (letter case ignored), as the program would. */
void EnableMenuItemNamed(const std::string& name, bool enabled);
std::string MenuItemName(RunMenuItem* item);
/* Releases the menu bar (at shutdown). */
void ClearMenuBar();

/* A free command identifier in 1000..2023 (0 when all are used), and its release. */
int32_t AllocateNewCommandID();
void FreeCommandID(int32_t id);

} // namespace velt::ui
