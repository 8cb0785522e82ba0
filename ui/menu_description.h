/* menu_description.h: the stored description of the menu bar (top-level menus with their item
** lists, nested for submenus) as encoded integers and strings, and the text of a menu shortcut.
** The reader takes a description whole or refuses it with a reason; the writer is veltc's. */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace velt {

enum MenuRecordType : int32_t { kMenuItemRecord = 0, kMenuPlaceholder = 1, kMenuEmptySlot = 2 };

struct DescribedMenuItem {
  int32_t type = kMenuItemRecord;
  std::string text, name;  // text "-" is a separator
  int32_t index = INT32_MIN;  // INT32_MIN: not an element of a menu array
  std::string commandKey, balloonHelp, disabledBalloonHelp;
  uint8_t flag = 0;
  bool hasSubmenu = false;
  int32_t classIndex = 0;
  std::vector<DescribedMenuItem> items;  // a top-level record's menu items, or a submenu's
};

struct MenuDescription {
  std::vector<DescribedMenuItem> menus;  // top-level records, each with its item list
};

/* Submenus nest at most this deep. */
inline constexpr int kMaxMenuDepth = 16;

/* Refuses a description cut short, with impossible counts, submenus nested too deep, class
** indexes outside 0..classCount-1 (on records that are built) or bytes left over. */
bool readMenuDescription(const uint8_t* data, uint32_t length, int32_t classCount, MenuDescription& out,
                         std::string& why);
std::string writeMenuDescription(const MenuDescription& description);

/* The shortcut text of a command key: "Q" gives "Ctrl+Q", "Shift-Control-S" and "Shift-S" give
** "Ctrl+Shft+S", "Option" adds nothing, an empty key gives no shortcut (empty). */
std::string menuShortcutText(const std::string& commandKey);

} // namespace velt
