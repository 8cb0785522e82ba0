// String maps: names found without regard to case, replacing values, insertion-order iteration,
// and the hash agreeing with the name comparison for every byte that comparison folds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/string_map.h"
#include "library/strings/upper_map.h"

namespace {

std::vector<velt::StringMapValue> iterate(velt::StringMap* map) {
  std::vector<velt::StringMapValue> values;
  velt::StringMapIterator* it = velt::getStringMapIterator(map);
  EXPECT_EQ(velt::smIteratorValue(it), 0u);
  while (velt::smIteratorNext(it)) values.push_back(velt::smIteratorValue(it));
  EXPECT_FALSE(velt::smIteratorNext(it));
  EXPECT_EQ(velt::smIteratorValue(it), 0u);
  velt::smDisposeIterator(it);
  return values;
}

TEST(StringMap, NamesWithoutRegardToCase) {
  velt::StringMap* map = velt::newStringMap();
  EXPECT_EQ(velt::getStringMapEntry(map, "Button1"), 0u);
  EXPECT_TRUE(iterate(map).empty());
  velt::addStringMapEntry(map, "Button1", 1);
  velt::addStringMapEntry(map, "Field", 2);
  velt::addStringMapEntry(map, "", 3);
  struct Case {
    const char* key;
    velt::StringMapValue value;
  } cases[] = {{"Button1", 1}, {"BUTTON1", 1}, {"button1", 1}, {"Button", 0}, {"Button12", 0},
               {"fIELD", 2},   {"", 3},        {"Field ", 0}};
  for (const Case& c : cases) EXPECT_EQ(velt::getStringMapEntry(map, c.key), c.value) << c.key;

  velt::addStringMapEntry(map, "button1", 4);  // replaces, adds no entry
  EXPECT_EQ(velt::getStringMapEntry(map, "Button1"), 4u);
  EXPECT_EQ(iterate(map), (std::vector<velt::StringMapValue>{4, 2, 3}));
  velt::disposeStringMap(map);
  velt::disposeStringMap(nullptr);
}

TEST(StringMap, HashFormula) {
  struct Case {
    const char* key;
    int32_t hash;
  } cases[] = {
      {"", 0},
      {"A", 0x41},
      {"a", 0x41},
      {"AB", 0x41 << 2 ^ 0x42},
      {"\xFF", -1},                       // a byte above 0x7F counts as negative
      {"\x87", int32_t(int8_t(0xE7))},    // folded like the name comparison folds it
  };
  for (const Case& c : cases) EXPECT_EQ(velt::hashString(c.key), c.hash) << c.key;
}

/* Every pair of bytes the name comparison takes as equal hashes alike, so each key is found under
** every spelling the comparison accepts, including the letters folded beyond a-z. */
TEST(StringMap, EqualKeysShareTheirBucket) {
  velt::StringMap* map = velt::newStringMap();
  for (int c = 1; c < 256; ++c) {
    char key[] = {'k', char(c), 0};
    if (velt::getStringMapEntry(map, key) == 0) velt::addStringMapEntry(map, key, velt::StringMapValue(c));
  }
  for (int a = 1; a < 256; ++a)
    for (int b = 1; b < 256; ++b) {
      char x[] = {'k', char(a), 0}, y[] = {'k', char(b), 0};
      if (!velt::namesEqual(x, y)) continue;
      EXPECT_EQ(velt::hashString(x), velt::hashString(y)) << a << " " << b;
      EXPECT_EQ(velt::getStringMapEntry(map, x), velt::getStringMapEntry(map, y)) << a << " " << b;
    }
  // A pair that only the fold beyond a-z makes equal.
  ASSERT_TRUE(velt::namesEqual("k\x87", "k\xE7"));
  EXPECT_NE(velt::getStringMapEntry(map, "k\xE7"), 0u);
  EXPECT_EQ(velt::getStringMapEntry(map, "k\x87"), velt::getStringMapEntry(map, "k\xE7"));
  velt::disposeStringMap(map);
}

TEST(StringMap, ManyKeysInInsertionOrder) {
  velt::StringMap* map = velt::newStringMap();
  std::vector<velt::StringMapValue> expected;
  for (int i = 0; i < 5000; ++i) {
    velt::addStringMapEntry(map, "name" + std::to_string(i), velt::StringMapValue(i + 1));
    expected.push_back(velt::StringMapValue(i + 1));
  }
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(velt::getStringMapEntry(map, "NAME" + std::to_string(i)), velt::StringMapValue(i + 1));
  EXPECT_EQ(iterate(map), expected);
  velt::disposeStringMap(map);
}

} // namespace
