/* menu_description.cpp: reading and writing the menu bar's description (menu_description.h).
** Layout: the top-level record count, then per top-level record its item record and its item
** list; an item list is a count and item records, each followed by its own list when its submenu
** byte is set. */
#include "ui/menu_description.h"

#include <cctype>

#include "library/encoded.h"

namespace velt {

namespace {

// Turns the stored bytes of a menu bar into a tree of DescribedMenuItem and back, and formats
// shortcut text. read goes through the bytes once, in order: record takes the fields of one entry,
// list recurses into submenus, and the first failure puts its reason in why and ends the walk.
// writeRecord and writeList follow the same field order, so a change on one side needs the same
// change on the other. menuShortcutText stands apart and needs only a command key.
class MenuReader {
public:
  MenuReader(ByteReader& in, int32_t classCount, std::string& why) : in_(in), classCount_(classCount), why_(why) {}

  bool read(MenuDescription& out) {
    int32_t count = 0;
    if (!counted(count, "menus")) return false;
    out.menus.resize(size_t(count));
    for (DescribedMenuItem& menu : out.menus)
      if (!record(menu, true) || !list(menu.items, 1)) return false;
    if (in_.remaining()) return fail(std::to_string(in_.remaining()) + " bytes follow its last menu");
    return true;
  }

private:
  bool fail(const std::string& reason) {
    why_ = reason;
    return false;
  }
  // Each record takes at least one byte, so a count above the bytes left is refused: with 3 bytes
  // left, a count of 4 is impossible. This bounds the resize that callers do next.
  bool counted(int32_t& n, const char* what) {
    if (!in_.readEncodedInt(n)) return fail(std::string("its count of ") + what + " is cut off");
    if (n < 0 || uint32_t(n) > in_.remaining()) return fail(std::string("its count of ") + what + " is impossible");
    return true;
  }
  bool record(DescribedMenuItem& item, bool topLevel) {
    uint8_t submenu = 0;
    // The reads are not checked one by one; ok() is asked once after the last, before any field is
    // interpreted.
    in_.readEncodedInt(item.type);
    in_.readEncodedString(item.text);
    in_.readEncodedString(item.name);
    in_.readEncodedInt(item.index);
    in_.readEncodedString(item.commandKey);
    in_.readEncodedString(item.balloonHelp);
    in_.readEncodedString(item.disabledBalloonHelp);
    in_.readByte(item.flag);
    in_.readByte(submenu);
    in_.readEncodedInt(item.classIndex);
    if (!in_.ok()) return fail("the menu record " + item.name + " is cut off");
    // Two more stored values count as "not an array element"; folding them into INT32_MIN leaves
    // later code one value to test.
    if (item.index == int32_t(0x80000010) || item.index == int32_t(0x80100000)) item.index = INT32_MIN;
    // The submenu byte of a top-level record is ignored, because read takes an item list after
    // such a record in any case.
    item.hasSubmenu = submenu != 0 && !topLevel;
    bool built = item.type == kMenuItemRecord || (topLevel && item.type == kMenuPlaceholder);
    if (item.type < kMenuItemRecord || item.type > kMenuEmptySlot) return fail("the menu record " + item.name + " is of an unknown type");
    if (built && item.type == kMenuItemRecord && !topLevel && (item.classIndex < 0 || item.classIndex >= classCount_))
      return fail("the class of the menu item " + item.name + " is outside the class table");
    return true;
  }
  bool list(std::vector<DescribedMenuItem>& items, int depth) {
    // A menu's own items are at depth 1, so a list at depth 16 is accepted and one at 17 refused,
    // which bounds the recursion.
    if (depth > kMaxMenuDepth) return fail("its submenus nest too deep");
    int32_t count = 0;
    if (!counted(count, "menu items")) return false;
    items.resize(size_t(count));
    for (DescribedMenuItem& item : items)
      if (!record(item, false) || (item.hasSubmenu && !list(item.items, depth + 1))) return false;
    return true;
  }

  ByteReader& in_;
  int32_t classCount_;
  std::string& why_;
};

void writeRecord(std::string& out, const DescribedMenuItem& item, bool topLevel) {
  writeEncodedInt(out, item.type);
  writeEncodedString(out, item.text);
  writeEncodedString(out, item.name);
  writeEncodedInt(out, item.index);
  writeEncodedString(out, item.commandKey);
  writeEncodedString(out, item.balloonHelp);
  writeEncodedString(out, item.disabledBalloonHelp);
  out.push_back(char(item.flag));
  out.push_back(char(!topLevel && item.hasSubmenu ? 1 : 0));
  writeEncodedInt(out, item.classIndex);
}

void writeList(std::string& out, const std::vector<DescribedMenuItem>& items) {
  writeEncodedInt(out, int32_t(items.size()));
  for (const DescribedMenuItem& item : items) {
    writeRecord(out, item, false);
    if (item.hasSubmenu) writeList(out, item.items);
  }
}

// Ignores letter case. The closing length test rejects longer words, so "Shifted" does not match
// "Shift".
bool sameWord(const std::string& a, const char* b) {
  size_t n = 0;
  for (; b[n]; ++n)
    if (n >= a.size() || std::toupper(static_cast<unsigned char>(a[n])) != std::toupper(static_cast<unsigned char>(b[n])))
      return false;
  return n == a.size();
}

} // namespace

bool readMenuDescription(const uint8_t* data, uint32_t length, int32_t classCount, MenuDescription& out,
                         std::string& why) {
  ByteReader in(data, length);
  // A refusal can leave out partly filled, so its content counts only when the result is true.
  out = MenuDescription{};
  return MenuReader(in, classCount, why).read(out);
}

std::string writeMenuDescription(const MenuDescription& d) {
  std::string out;
  writeEncodedInt(out, int32_t(d.menus.size()));
  for (const DescribedMenuItem& menu : d.menus) {
    writeRecord(out, menu, true);
    writeList(out, menu.items);
  }
  return out;
}

std::string menuShortcutText(const std::string& commandKey) {
  if (commandKey.empty()) return {};
  std::vector<std::string> fields(1);
  for (char c : commandKey) {
    if (c == '-') fields.emplace_back();
    else fields.back() += c;
  }
  // An empty last field means the key is the dash itself: "Shift--" splits into "Shift", "" and ""
  // and gives "Ctrl+Shft+-".
  std::string key = fields.back().empty() ? "-" : fields.back();
  // A one-character key implies Ctrl, while a longer one needs the word: "F5" stays "F5" and
  // "Control-F5" gives "Ctrl+F5".
  bool control = key.size() == 1, shift = false, alt = false;
  for (size_t i = 0; i + 1 < fields.size(); ++i) {
    control |= sameWord(fields[i], "Control");
    shift |= sameWord(fields[i], "Shift");
    alt |= sameWord(fields[i], "Alt");
  }
  return std::string(control ? "Ctrl+" : "") + (shift ? "Shft+" : "") + (alt ? "Alt+" : "") + key;
}

} // namespace velt
