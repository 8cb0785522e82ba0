// The menu bar's description and shortcut texts: round trip, the placeholder and empty-slot
// records, damaged descriptions, and the shortcut forms.
#include <gtest/gtest.h>

#include "ui/menu_description.h"

namespace {

using velt::DescribedMenuItem;
using velt::MenuDescription;

// Builds menu descriptions in memory, writes them to bytes and reads them back, then damages the
// bytes or the tree to see the reader refuse them. The helper item fills in a record with a class
// index of 1 unless told otherwise, and read supplies a class count of 3, so an ordinary record
// passes. The shortcut texts are tested on their own, without a description.
DescribedMenuItem item(const char* text, const char* name, const char* key = "", int32_t cls = 1) {
  DescribedMenuItem i;
  i.text = text, i.name = name, i.commandKey = key, i.classIndex = cls;
  return i;
}

bool read(const std::string& bytes, MenuDescription& d, std::string& why, int32_t classes = 3) {
  return velt::readMenuDescription(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()), classes, d, why);
}

TEST(MenuDescription, RoundTripWithSubmenus) {
  MenuDescription d;
  DescribedMenuItem placeholder = item("", "");
  placeholder.type = velt::kMenuPlaceholder;
  DescribedMenuItem file = item("File", "FileMenu");
  DescribedMenuItem recent = item("Recent", "FileRecent");
  recent.hasSubmenu = true;
  recent.items = {item("-", "RecentFile")};
  // Index 0 is a real index and must survive the trip; Quit, whose index is left at its default,
  // reads back as INT32_MIN.
  recent.items[0].index = 0;
  file.items = {item("Quit", "FileQuit", "Q", 2), recent};
  d.menus = {placeholder, file};
  std::string bytes = velt::writeMenuDescription(d);
  MenuDescription back;
  std::string why;
  ASSERT_TRUE(read(bytes, back, why)) << why;
  ASSERT_EQ(back.menus.size(), 2u);
  EXPECT_EQ(back.menus[0].type, velt::kMenuPlaceholder);
  ASSERT_EQ(back.menus[1].items.size(), 2u);
  EXPECT_EQ(back.menus[1].items[0].commandKey, "Q");
  EXPECT_EQ(back.menus[1].items[0].index, INT32_MIN);
  EXPECT_EQ(back.menus[1].items[0].classIndex, 2);
  ASSERT_TRUE(back.menus[1].items[1].hasSubmenu);
  EXPECT_EQ(back.menus[1].items[1].items[0].index, 0);

  // The two other spellings of "no index" read as INT32_MIN.
  for (int32_t stored : {int32_t(0x80000010), int32_t(0x80100000)}) {
    // d.menus[1].items[0] is Quit, so the loop stores another spelling in a record that was just
    // read correctly.
    d.menus[1].items[0].index = stored;
    ASSERT_TRUE(read(velt::writeMenuDescription(d), back, why)) << why;
    EXPECT_EQ(back.menus[1].items[0].index, INT32_MIN);
  }
}

TEST(MenuDescription, RefusesDamage) {
  MenuDescription d;
  DescribedMenuItem file = item("File", "FileMenu");
  file.items = {item("Quit", "FileQuit", "Q", 2)};
  d.menus = {file};
  std::string good = velt::writeMenuDescription(d);
  MenuDescription back;
  std::string why;
  // Cuts the description at each length from 0 to one byte short of the whole, so no proper prefix
  // may pass as complete.
  for (size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(read(good.substr(0, n), back, why)) << n;
  EXPECT_FALSE(read(good + "x", back, why));
  EXPECT_EQ(why, "1 bytes follow its last menu");
  // With two classes the valid indexes end at 1, so Quit's class 2 is refused; with the default of
  // three it was accepted.
  EXPECT_FALSE(read(good, back, why, 2));
  EXPECT_EQ(why, "the class of the menu item FileQuit is outside the class table");
  // Submenus nested without end are refused, not followed.
  DescribedMenuItem deep = item("x", "Deep");
  // Each round wraps the chain in one more submenu, which takes it past kMaxMenuDepth.
  for (int i = 0; i < velt::kMaxMenuDepth + 1; ++i) {
    DescribedMenuItem outer = item("x", "Deep");
    outer.hasSubmenu = true;
    outer.items = {deep};
    deep = outer;
  }
  file.items = {deep};
  d.menus = {file};
  EXPECT_FALSE(read(velt::writeMenuDescription(d), back, why));
  EXPECT_EQ(why, "its submenus nest too deep");
}

TEST(MenuShortcut, Texts) {
  // A letter gets Ctrl even when the key does not name it: Shift-S and Shift-Control-S both read
  // Ctrl+Shft+S. F5 stays without Ctrl and drops Option. In "Control-" the hyphen is itself the
  // key, hence Ctrl+-. The letter keeps its case.
  struct Case {
    const char* key;
    const char* text;
  } cases[] = {
      {"Q", "Ctrl+Q"},         {"Shift-Control-S", "Ctrl+Shft+S"}, {"Shift-S", "Ctrl+Shft+S"},
      {"control-shift-s", "Ctrl+Shft+s"}, {"F1", "F1"},            {"F12", "F12"},
      {"Option-F5", "F5"},     {"Alt-X", "Ctrl+Alt+X"},            {"Control-", "Ctrl+-"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(velt::menuShortcutText(c.key), c.text) << c.key;
}

} // namespace
