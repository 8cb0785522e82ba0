// String functions on a simulated double-byte system (lead bytes of code page 932): characters
// of two bytes counted as one, trail bytes that look like letters or separators never matched,
// cased or split, and out-of-range character positions.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "library/strings/dbcs.h"
#include "library/strings/string_functions.h"
#include "platform/charset_host.h"
#include "tests/host/string_values.h"

namespace {

using velt_test::sharesStorage;
using velt_test::take;
using velt_test::Text;

// Runs the string functions with the host posing as a double-byte system. SetUp switches the mode
// on and TearDown switches it off, each time dropping the character tables so that those of the
// other mode are not used again. Most tests loop over a table of cases, many on the same text X,
// and compare positions, contents or the storage returned. The bytes are chosen so that a routine
// working byte by byte would often give another answer.
constexpr int32_t kMin = INT32_MIN, kMax = INT32_MAX;

// Characters of two bytes: K's trail byte is "A", T's is "a", S is the double-byte space.
const std::string K = "\x83\x41", T = "\x82\x61", S = "\x81\x40", J = "\x82\xA0";
// 5 characters in 7 bytes: a K b T c
const std::string X = "a" + K + "b" + T + "c";

class DoubleByteSystem : public ::testing::Test {
protected:
  void SetUp() override {
    velt::setHostDoubleByteSystem(true);
    velt::forgetCharTables();
  }
  void TearDown() override {
    velt::setHostDoubleByteSystem(false);
    // GoogleTest runs TearDown after a failed assertion too, so later tests get the single-byte
    // mode back.
    velt::forgetCharTables();
  }
};

TEST_F(DoubleByteSystem, CharacterWalk) {
  ASSERT_TRUE(velt::CheckDBCSSystem());
  const velt::CharTables& t = velt::charTables();
  // left and right are the 1-based bytes where a character begins and ends: character 2 is K,
  // bytes 2 to 3. An index past the last character gives 8, one past the 7 bytes, and an index
  // below 1 gives 0.
  const struct { int32_t index, left, right; } cases[] = {
      {1, 1, 1}, {2, 2, 3}, {3, 4, 4}, {4, 5, 6}, {5, 7, 7}, {6, 8, 8}, {kMax, 8, 8}, {0, 0, 0}, {kMin, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(velt::DBCSCharIndexL(t, X, c.index), c.left) << c.index;
    EXPECT_EQ(velt::DBCSCharIndexR(t, X, c.index), c.right) << c.index;
  }
  EXPECT_EQ(velt::DBCSCharIndexL(t, "", 1), 0);
  EXPECT_EQ(velt::DBCSCharIndexR(t, "", 1), 0);
  // A lead byte in the last place starts a character that ends past the text.
  EXPECT_EQ(velt::DBCSCharIndexR(t, "a\x83", 2), 3);
  // The cut-off character 2 is counted as bytes 2 and 3, so the place past the end is 4 although
  // the text has 2 bytes.
  EXPECT_EQ(velt::DBCSCharIndexL(t, "a\x83", 3), 4);
  EXPECT_EQ(StringDBCSLen(*Text("a\x83")), 2);
}

TEST_F(DoubleByteSystem, LengthsAndSubstringsCountCharacters) {
  Text x(X);
  EXPECT_EQ(StringDBCSLen(*x), 5);
  EXPECT_EQ(StringLen(*x), 7);
  const struct { const char* name; stringStorage* (*routine)(stringStorage*, int32_t); int32_t n; std::string expected; } cases[] = {
      {"Left", StringDBCSLeft, 2, "a" + K},        {"Left", StringDBCSLeft, 1, "a"},
      {"Left", StringDBCSLeft, 0, ""},             {"Left", StringDBCSLeft, kMin, ""},
      {"Left", StringDBCSLeft, 4, "a" + K + "b" + T}, {"Right", StringDBCSRight, 2, T + "c"},
      {"Right", StringDBCSRight, 4, K + "b" + T + "c"}, {"Right", StringDBCSRight, 0, ""},
      {"Right", StringDBCSRight, kMin, ""},         {"Mid2", StringDBCSMid2, 2, K + "b" + T + "c"},
      {"Mid2", StringDBCSMid2, 4, T + "c"},         {"Mid2", StringDBCSMid2, 6, ""},
      {"Mid2", StringDBCSMid2, kMax, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(take(c.routine(*x, c.n)), c.expected) << c.name << " " << c.n;
  // From 5 characters on the whole text is wanted, and the argument's own storage comes back
  // instead of a copy.
  for (int32_t n : {5, 6, kMax}) {
    EXPECT_TRUE(sharesStorage(StringDBCSLeft(*x, n), x)) << n;
    EXPECT_TRUE(sharesStorage(StringDBCSRight(*x, n), x)) << n;
  }
  for (int32_t n : {kMin, -1, 0, 1}) EXPECT_TRUE(sharesStorage(StringDBCSMid2(*x, n), x)) << n;
  EXPECT_EQ(take(StringDBCSRight(*Text(""), 1)), "");
  EXPECT_EQ(take(StringDBCSRight(*Text(""), -1)), "");
}

TEST_F(DoubleByteSystem, Mid3CountsCharacters) {
  // Positions before the text use up the count: start 0 with count 3 covers 0, 1 and 2, which
  // leaves a and K. Start 4 plus count kMax does not fit in 32 bits, so the end cannot be found by
  // a plain int32_t sum.
  const struct { int32_t start, count; std::string expected; } cases[] = {
      {2, 2, K + "b"}, {0, 3, "a" + K}, {-1, 3, "a"}, {4, kMax, T + "c"}, {4, 10, T + "c"}, {5, 1, "c"},
      {6, 1, ""}, {2, 0, ""}, {2, -1, ""}, {kMax, kMax, ""}, {kMin, kMax, ""}, {kMin, kMin, ""}, {kMax, kMin, ""},
  };
  Text x(X);
  for (const auto& c : cases) EXPECT_EQ(take(StringDBCSMid3(*x, c.start, c.count)), c.expected) << c.start << ", " << c.count;
  EXPECT_TRUE(sharesStorage(StringDBCSMid3(*x, 1, 5), x));
}

TEST_F(DoubleByteSystem, SearchNeverMatchesTrailBytes) {
  // The same start goes to both routines, as a byte for StringInStr and as a character for
  // StringDBCSInStr. From 2, "A" is not found although K's second byte is 0x41; T is found at byte
  // 5, which is character 4.
  const struct { int32_t start; std::string base, search; int32_t bytes, characters; } cases[] = {
      {1, X, "A", 1, 1}, {2, X, "A", 0, 0},  {1, X, "b", 4, 3},   {1, X, "C", 7, 5},  {1, X, T, 5, 4},
      {1, X, K + "B", 2, 2}, {3, X, "c", 7, 5}, {1, X, "", 0, 0}, {1, "", "a", 0, 0}, {1, K, "a", 0, 0},
      {kMin, X, "c", 7, 5}, {kMax, X, "c", 0, 0}, {1, J + J + "x", J + "X", 3, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << " " << c.base << " / " << c.search);
    Text base(c.base), search(c.search);
    EXPECT_EQ(StringInStr(c.start, *base, *search), c.bytes);
    EXPECT_EQ(StringDBCSInStr(c.start, *base, *search), c.characters);
  }
  // A start given in characters: character 4 is T, behind the b.
  EXPECT_EQ(StringDBCSInStr(4, *Text(X), *Text("B")), 0);
  // The b is character 3 but byte 4, so a start taken as a byte would have found it from 4 as
  // well.
  EXPECT_EQ(StringDBCSInStr(3, *Text(X), *Text("B")), 3);
}

TEST_F(DoubleByteSystem, ReplaceAndFieldsKeepCharactersWhole) {
  Text x(X), a("a"), dash("-");
  EXPECT_EQ(take(StringReplaceAll(*x, *a, *dash)), "-" + K + "b" + T + "c");
  EXPECT_EQ(take(StringReplace(*Text(K + "xa"), *Text("A"), *dash)), K + "x-");
  // The search goes on behind the inserted text: three matches give six letters, where rescanning
  // would never end.
  EXPECT_EQ(take(StringReplaceAll(*Text("aAa"), *a, *Text("aa"))), "aaaaaa");
  EXPECT_EQ(take(StringReplaceAll(*Text(J + "x" + J), *Text(J), *Text(""))), "x");
  EXPECT_TRUE(sharesStorage(StringReplaceAll(*x, *Text("z"), *dash), x));

  Text line(K + "xAy");
  // The A behind x is the separator. If K's trail byte 0x41 counted as well, there would be 3
  // fields.
  EXPECT_EQ(StringCountFields(*line, *a), 2);
  EXPECT_EQ(take(StringNthField(*line, *a, 1)), K + "x");
  EXPECT_EQ(take(StringNthField(*line, *a, 2)), "y");
  Text jLine(J + J + "x" + J), j(J);
  EXPECT_EQ(StringCountFields(*jLine, *j), 4);
  EXPECT_EQ(take(StringNthField(*jLine, *j, 3)), "x");
  EXPECT_EQ(take(StringNthField(*jLine, *j, 4)), "");
}

TEST_F(DoubleByteSystem, TrimmingByCharacters) {
  const struct { std::string text, both, left, right; } cases[] = {
      {S + " a" + S, "a", "a" + S, S + " a"},
      {S + S, "", "", ""},
      {" \x83", "\x83", "\x83", " \x83"},  // a lone lead byte at the end is kept
      {K + " ", K, K + " ", K},
      {"\t" + T, T, T, "\t" + T},
  };
  for (const auto& c : cases) {
    Text text(c.text);
    EXPECT_EQ(take(runTrim(*text)), c.both) << c.text;
    EXPECT_EQ(take(runLTrim(*text)), c.left) << c.text;
    EXPECT_EQ(take(runRTrim(*text)), c.right) << c.text;
  }
}

TEST_F(DoubleByteSystem, LetterCaseLeavesDoubleByteCharactersAlone) {
  // In title case S starts a new word, so c becomes C, but K and T do not: the b behind K stays
  // small.
  const struct { std::string text, lower, upper, title; } cases[] = {
      {X, "a" + K + "b" + T + "c", "A" + K + "B" + T + "C", "A" + K + "b" + T + "c"},
      {"ab" + S + "cd", "ab" + S + "cd", "AB" + S + "CD", "Ab" + S + "Cd"},
      {"A" + K + "B", "a" + K + "b", "A" + K + "B", "A" + K + "b"},
      {"x\x83", "x\x83", "X\x83", "X\x83"},
  };
  for (const auto& c : cases) {
    Text text(c.text);
    EXPECT_EQ(take(StringLCase(*text)), c.lower) << c.text;
    EXPECT_EQ(take(StringUCase(*text)), c.upper) << c.text;
    EXPECT_EQ(take(StringTitleCase(*text)), c.title) << c.text;
  }
}

TEST_F(DoubleByteSystem, CharacterCodes) {
  // The first byte is the high one: 0x83 * 256 + 0x41 = 0x8341.
  EXPECT_EQ(StringDBCSAsc(*Text(K + "b")), 0x8341);
  EXPECT_EQ(StringDBCSAsc(*Text("\x83")), 0x83);
  EXPECT_EQ(StringDBCSAsc(*Text("b")), 98);
  EXPECT_EQ(StringDBCSAsc(*Text("")), 0);
  EXPECT_EQ(take(StringDBCSChr(0x8140)), S);
  EXPECT_EQ(take(StringDBCSChr(65)), "A");
}

} // namespace
