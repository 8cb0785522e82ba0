// Folder-item paths: splitting into root, folder and name, parents (and that every chain of parents
// ends), joining a base with a second path, and which names stay inside their folder.
#include <gtest/gtest.h>

#include <string>

#include "files/paths/paths.h"

using velt::compositePath;
using velt::decomposePath;
using velt::parentPath;

TEST(Paths, Decompose) {
  struct Case { const char *path, *drive, *dir, *name; } cases[] = {
      {"C:\\a\\b.txt", "C:\\", "a\\", "b.txt"},
      {"C:", "C:", "", ""},
      {"C:\\", "C:\\", "", ""},
      {"b.txt", "", "", "b.txt"},
      {"\\\\srv\\share\\f", "\\\\srv\\", "share\\", "f"},
      {"\\\\srv", "\\\\srv", "", ""},
      {"\\x.txt", "", "\\", "x.txt"},
      {"a\\b\\", "", "a\\b\\", ""},
      {"C:x", "C:x", "", ""},  // a drive-relative path has no backslash: all root
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    velt::PathParts p = decomposePath(c.path);
    EXPECT_EQ(p.drive, c.drive) << c.path;
    EXPECT_EQ(p.dir, c.dir) << c.path;
    EXPECT_EQ(p.name, c.name) << c.path;
  }
}

TEST(Paths, Parents) {
  struct Case { const char *path, *parent; } cases[] = {
      {"C:\\a\\b.txt", "C:\\a"}, {"C:\\a", "C:"}, {"C:\\", "C:"}, {"\\\\srv\\share\\f", "\\\\srv\\share"},
      {"\\\\srv\\share", "\\\\srv"}, {"a\\b", "a"},
      // The top of each chain is its own parent, which ends it.
      {"C:", "C:"}, {"\\\\srv", "\\\\srv"}, {"b.txt", "b.txt"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(parentPath(c.path), c.parent) << c.path;
}

TEST(Paths, EveryParentChainEnds) {
  for (const char* start : {"C:\\a\\b\\c.txt", "\\\\srv\\share\\d\\e", "\\x\\y", "a\\b\\c", "C:x\\y", "\\\\"}) {
    std::string path = start;
    int steps = 0;
    for (std::string up = parentPath(path); up != path; up = parentPath(path)) {
      path = up;
      ASSERT_LT(++steps, 10) << start;
    }
  }
}

TEST(Paths, Composite) {
  struct Case { const char *base, *bit; bool adding; const char* result; } cases[] = {
      {"C:\\App", "drums.txt", true, "C:\\App\\drums.txt"},    // a name lands in the folder
      {"C:\\App", "D:\\x.txt", true, "D:\\x.txt"},             // an absolute path replaces the base
      {"C:\\App", "\\x.txt", true, "C:\\x.txt"},               // under the base's root
      {"C:\\App", "sub\\x.txt", true, "C:\\App\\sub\\x.txt"},
      {"C:\\a\\old.txt", "new.txt", false, "C:\\a\\new.txt"},  // a sibling
      {"C:\\a\\old.txt", "sub\\n.txt", false, "C:\\a\\sub\\n.txt"},
      {"C:\\old.txt", "sub\\n.txt", false, "C:\\sub\\n.txt"},
      {"\\\\srv\\share\\f", "\\g", false, "\\\\srv\\g"},
  };
  for (const auto& c : cases) EXPECT_EQ(compositePath(c.base, c.bit, c.adding), c.result) << c.base << " + " << c.bit;
}

TEST(Paths, PlainEntryNames) {
  for (const char* name : {"kick.wav", "a", "..a", "a..b", "console", "COM0", "LPT10", "nul_x"})
    EXPECT_TRUE(velt::isPlainEntryName(name)) << name;
  for (const char* name : {"", ".", "..", "..\\x", "a\\b", "a/b", "C:x", "*.txt", "a?", "a|b", "a<b", "a\"b",
                           "tab\there", "trailing.", "trailing ", "CON", "con.txt", "Nul", "aux .log", "COM1",
                           "lpt9.dat"})
    EXPECT_FALSE(velt::isPlainEntryName(name)) << name;
}
