// String functions on a single-byte (Windows-1252) system: lengths, substrings at every kind of
// position, searching, replacing and fields with letter case ignored, trimming, letter case,
// character codes, both comparisons, and the DBCS routines acting as their byte routines.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "library/strings/dbcs.h"
#include "library/strings/string_functions.h"
#include "tests/host/string_values.h"

namespace {

using velt_test::sharesStorage;
using velt_test::take;
using velt_test::Text;

// Pins down the string functions on a single-byte system, mostly by tables of arguments and
// expected results that a loop runs through. take() gives the contents of a returned string for
// comparing, while sharesStorage() checks that a routine gave back its argument's own storage, as
// expected where the result is the whole text. The extreme numbers kMin and kMax stand beside
// ordinary positions to catch arithmetic that leaves 32 bits. The last test gives the DBCS
// routines the same arguments as the byte routines and expects equal results.
constexpr int32_t kMin = INT32_MIN, kMax = INT32_MAX;
const std::string kEmpty;

TEST(StringLength, CountsBytesZerosIncluded) {
  const struct { std::string text; int32_t length; } cases[] = {{"", 0}, {"abc", 3}, {std::string("a\0b", 3), 3}, {std::string(300, 'x'), 300}};
  for (const auto& c : cases) EXPECT_EQ(StringLen(*Text(c.text)), c.length) << c.text;
  EXPECT_EQ(StringLen(nullptr), 0);
}

// One row serves Left, Right and Mid2, which share a signature. expected is compared in rows where
// shares is false; in the others the storage itself is checked.
struct SubstringCase {
  const char* name;
  stringStorage* (*routine)(stringStorage*, int32_t);
  std::string text;
  int32_t n;
  std::string expected;
  bool shares;  // the result is the argument's own storage
};

TEST(StringSubstring, LeftRightMid2AtEveryKindOfPosition) {
  // Left and Right treat a count below 1 as nothing and a count of 3 or more as all of "abc". Mid2
  // takes a start instead: 1 or less gives the whole text, and 4, one past the end, gives nothing.
  const SubstringCase cases[] = {
      {"Left", StringLeft, "abc", 2, "ab", false},      {"Left", StringLeft, "abc", 3, "abc", true},
      {"Left", StringLeft, "abc", kMax, "abc", true},   {"Left", StringLeft, "abc", 0, "", false},
      {"Left", StringLeft, "abc", -1, "", false},       {"Left", StringLeft, "abc", kMin, "", false},
      {"Left", StringLeft, "", 5, "", false},           {"Right", StringRight, "abc", 2, "bc", false},
      {"Right", StringRight, "abc", 3, "abc", true},    {"Right", StringRight, "abc", kMax, "abc", true},
      {"Right", StringRight, "abc", 0, "", false},      {"Right", StringRight, "abc", kMin, "", false},
      {"Mid2", StringMid2, "abc", 4, "", false},        {"Mid2", StringMid2, "abc", -5, "abc", true},
      {"Mid2", StringMid2, "abc", 1, "abc", true},      {"Mid2", StringMid2, "abc", 2, "bc", false},
      {"Mid2", StringMid2, "abc", 3, "c", false},       {"Mid2", StringMid2, "abc", kMin, "abc", true},
      {"Mid2", StringMid2, "abc", kMax, "", false},     {"Mid2", StringMid2, "", 1, "", false},
  };
  for (const SubstringCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.name << "(" << c.text << ", " << c.n << ")");
    Text text(c.text);
    if (c.shares) EXPECT_TRUE(sharesStorage(c.routine(*text, c.n), text));
    else EXPECT_EQ(take(c.routine(*text, c.n)), c.expected);
  }
}

TEST(StringSubstring, Mid3CountsOffPositionsBeforeTheText) {
  // The count runs from start even where start lies before the text: -5 with count 10 covers -5 to
  // 4, which leaves abcd, and -2 with count 3 stops at 0 and leaves nothing. kMin with kMax ends
  // before the text too, while 2 with kMax would overflow if added in 32 bits.
  const struct { int32_t start, count; std::string expected; } cases[] = {
      {0, 3, "ab"}, {-1, 3, "a"}, {5, 10, "ef"}, {2, 3, "bcd"}, {6, 1, "f"}, {7, 1, ""}, {3, 0, ""},
      {3, -1, ""}, {-2, 3, ""}, {2, kMax, "bcdef"}, {kMin, kMax, ""}, {kMin, kMin, ""}, {kMax, kMax, ""},
      {kMax, kMin, ""}, {1, kMin, ""}, {-5, 10, "abcd"},
  };
  Text text("abcdef");
  for (const auto& c : cases) EXPECT_EQ(take(StringMid3(*text, c.start, c.count)), c.expected) << c.start << ", " << c.count;
  EXPECT_TRUE(sharesStorage(StringMid3(*text, 1, 6), text));
  EXPECT_TRUE(sharesStorage(StringMid3(*text, 0, kMax), text));
  EXPECT_EQ(take(StringMid3(nullptr, 1, 1)), "");
}

struct InStrCase {
  int32_t start;
  std::string base, search;
  int32_t expected;
};

TEST(StringSearch, InStrIgnoresLetterCaseAndClampsTheStart) {
  // An empty search string gives start - 1 whatever the length of the text, so kMax gives kMax -
  // 1; kMin stays kMin, as one less does not fit. An empty base gives 0 even then. In "aaab" the
  // match of "aab" fails at the third letter and must be retried from the very next byte, which
  // gives 2.
  const InStrCase cases[] = {
      {1, "abc", "", 0},          {3, "abc", "", 2},           {1, "", "x", 0},            {1, "Hello", "LL", 3},
      {4, "abcabc", "ABC", 4},    {5, "abcabc", "abc", 0},     {0, "abc", "a", 1},         {-7, "abc", "c", 3},
      {kMin, "abc", "b", 2},      {kMax, "abc", "b", 0},       {4, "abc", "c", 0},         {1, "abc", "abcd", 0},
      {1, "ab", "b", 2},          {kMin, "abc", "", kMin},     {kMax, "abc", "", kMax - 1}, {1, "", "", 0},
      {1, "\xC9t\xE9", "\xE9T\xC9", 1},  // é and É are one letter in Windows-1252
      {1, "stra\xDF" "e", "SS", 0},     {1, "x\xFF", "\x9F", 2},  {1, "aaab", "aab", 2},
      {1, std::string("a\0b", 3), std::string("\0B", 2), 2},
  };
  for (const InStrCase& c : cases)
    EXPECT_EQ(StringInStr(c.start, *Text(c.base), *Text(c.search)), c.expected) << c.start << " " << c.base << " " << c.search;
}

struct ReplaceCase {
  std::string text, substring, replacement, first, all;
};

TEST(StringReplace, FirstOrEveryOccurrenceWithoutRescanning) {
  // Searching goes on behind each replacement. "hello" with l and LL gives heLLLLo, though LL
  // would match l again, and "aaaa" with aa and a gives aa, where a repeated search would find one
  // more match.
  const ReplaceCase cases[] = {
      {"aXbxc", "x", "-", "a-bxc", "a-b-c"},   {"aaa", "a", "aa", "aaaa", "aaaaaa"},
      {"aaaa", "aa", "a", "aaa", "aa"},        {"abc", "ABC", "x", "x", "x"},
      {"abc", "c", "", "ab", "ab"},            {"xxx", "x", "", "xx", ""},
      {"", "a", "b", "", ""},                  {"abab", "AB", "ab", "abab", "abab"},
      {"hello", "l", "LL", "heLLlo", "heLLLLo"}, {"\xE9t\xE9", "\xC9", "e", "et\xE9", "ete"},
  };
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(c.text + " / " + c.substring + " / " + c.replacement);
    Text text(c.text), sub(c.substring), rep(c.replacement);
    EXPECT_EQ(take(StringReplace(*text, *sub, *rep)), c.first);
    EXPECT_EQ(take(StringReplaceAll(*text, *sub, *rep)), c.all);
  }
}

TEST(StringReplace, NothingFoundGivesTheTextItself) {
  Text text("abc"), empty(""), x("x"), y("y");
  // An empty substring counts as not found, so nothing is inserted between the characters.
  EXPECT_TRUE(sharesStorage(StringReplace(*text, *empty, *y), text));
  EXPECT_TRUE(sharesStorage(StringReplaceAll(*text, *empty, *y), text));
  EXPECT_TRUE(sharesStorage(StringReplace(*text, *x, *y), text));
  EXPECT_TRUE(sharesStorage(StringReplaceAll(*text, *x, *y), text));
}

struct FieldCase {
  std::string text, separator;
  int32_t count;
  std::vector<std::pair<int32_t, std::string>> fields;  // item and expected field
};

TEST(StringFields, CountAndNthFieldIgnoreLetterCase) {
  // A separator at the end adds an empty field, so "a,,b," has 4, while an empty text has 0.
  // Separators are taken from the left: ":::" with "::" gives an empty field and then ":". An item
  // out of range also gives "", so StringCountFields is needed to tell it from an empty field.
  const FieldCase cases[] = {
      {"", ",", 0, {{1, ""}, {0, ""}}},
      {"abc", "", 1, {{1, ""}, {2, ""}}},
      {"a,,b,", ",", 4, {{1, "a"}, {2, ""}, {3, "b"}, {4, ""}, {5, ""}}},
      {"a,,b", ",", 3, {{2, ""}, {3, "b"}, {4, ""}, {0, ""}, {-1, ""}, {kMin, ""}, {kMax, ""}}},
      {"a,b,", ",", 3, {{3, ""}}},
      {"aXbxc", "x", 3, {{1, "a"}, {2, "b"}, {3, "c"}}},
      {"a::b::c", "::", 3, {{2, "b"}, {3, "c"}}},
      {":::", "::", 2, {{1, ""}, {2, ":"}}},
      {"oneANDtwoandthree", "And", 3, {{1, "one"}, {2, "two"}, {3, "three"}}},
      {"abc", ",", 1, {{1, "abc"}, {2, ""}}},
      {",", ",", 2, {{1, ""}, {2, ""}}},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.text + " / " + c.separator);
    Text text(c.text), sep(c.separator);
    EXPECT_EQ(StringCountFields(*text, *sep), c.count);
    for (const auto& [item, field] : c.fields) EXPECT_EQ(take(StringNthField(*text, *sep, item)), field) << item;
  }
  Text whole("abc"), comma(",");
  // Without a separator in the text, field 1 is the text itself and no copy is made.
  EXPECT_TRUE(sharesStorage(StringNthField(*whole, *comma, 1), whole));
}

struct TrimCase {
  std::string text, both, left, right;
};

TEST(StringTrim, WhiteSpaceIsSpaceOrBlankOfTheCodePage) {
  // Blanks inside the text stay. A zero byte is not white space, so in the last case it stops the
  // trimming from the left.
  const TrimCase cases[] = {
      {" \t  \t", "", "", ""},
      {"\t a b \n", "a b", "a b \n", "\t a b"},
      {"\r\n\v\fx\xA0", "x", "x\xA0", "\r\n\v\fx"},  // 0xA0: the no-break space
      {"", "", "", ""},
      {"x", "x", "x", "x"},
      {std::string("\0 x ", 4), std::string("\0 x", 3), std::string("\0 x ", 4), std::string("\0 x", 3)},
  };
  for (const TrimCase& c : cases) {
    Text text(c.text);
    EXPECT_EQ(take(runTrim(*text)), c.both) << c.text;
    EXPECT_EQ(take(runLTrim(*text)), c.left) << c.text;
    EXPECT_EQ(take(runRTrim(*text)), c.right) << c.text;
  }
  Text plain("a b");
  EXPECT_TRUE(sharesStorage(runTrim(*plain), plain));
  EXPECT_TRUE(sharesStorage(runLTrim(*plain), plain));
  EXPECT_TRUE(sharesStorage(runRTrim(*plain), plain));
}

struct CaseCase {
  std::string text, lower, upper, title;
};

TEST(StringLetterCase, LowerUpperAndTitleInWindows1252) {
  // A word starts after white space: the tab in "a\tb" leads to a capital B, while the apostrophe
  // in o'neil and the hyphen before smith start no word. In 1st the digit takes the first place,
  // so s stays small. 0xFF and 0x9F are the two cases of one letter; the four bytes beginning with
  // 0xDF stay as they are.
  const CaseCase cases[] = {
      {"Hello World!", "hello world!", "HELLO WORLD!", "Hello World!"},
      {"o'neil", "o'neil", "O'NEIL", "O'neil"},
      {"HELLO world", "hello world", "HELLO WORLD", "Hello World"},
      {"1st", "1st", "1ST", "1st"},
      {"  a\tb", "  a\tb", "  A\tB", "  A\tB"},
      {"mcDONALD-smith", "mcdonald-smith", "MCDONALD-SMITH", "Mcdonald-smith"},
      {"\xE9" "cole \xC9T\xC9", "\xE9" "cole \xE9t\xE9", "\xC9" "COLE \xC9T\xC9", "\xC9" "cole \xC9t\xE9"},
      {"\xFF\x9F\x9A\x8A", "\xFF\xFF\x9A\x9A", "\x9F\x9F\x8A\x8A", "\x9F\xFF\x9A\x9A"},
      {"\xDF\xB5\xD7\xF7", "\xDF\xB5\xD7\xF7", "\xDF\xB5\xD7\xF7", "\xDF\xB5\xD7\xF7"},
      {"", "", "", ""},
  };
  for (const CaseCase& c : cases) {
    Text text(c.text);
    EXPECT_EQ(take(StringLCase(*text)), c.lower) << c.text;
    EXPECT_EQ(take(StringUCase(*text)), c.upper) << c.text;
    EXPECT_EQ(take(StringTitleCase(*text)), c.title) << c.text;
  }
}

TEST(StringCharacterCodes, AscAndChrOfTheLowByte) {
  const struct { std::string text; int32_t code; } asc[] = {{"", 0}, {"A", 65}, {"\xFF", 255}, {std::string("\0x", 2), 0}, {"\x81\x40", 0x81}};
  for (const auto& c : asc) {
    EXPECT_EQ(StringAsc(*Text(c.text)), c.code) << c.text;
    EXPECT_EQ(StringDBCSAsc(*Text(c.text)), c.code) << c.text;
  }
  // 321 is 0x141: StringChr keeps the low byte, 0x41, and StringDBCSChr writes 0x01 and 0x41.
  // 0x10041 gives two bytes with a leading zero, though its low 16 bits equal 65, which gives one
  // byte. So the choice rests on the whole code, not its low 16 bits, and the negative codes here
  // give one byte.
  const struct { int32_t code; std::string byteText, dbcsText; } chr[] = {
      {321, "A", "\x01" "A"}, {65, "A", "A"}, {0, std::string(1, '\0'), std::string(1, '\0')},
      {-1, "\xFF", "\xFF"}, {256, std::string(1, '\0'), std::string("\x01\0", 2)},
      {0x8140, "\x40", "\x81\x40"}, {0x10041, "A", std::string("\0A", 2)}, {kMin, std::string(1, '\0'), std::string(1, '\0')},
  };
  for (const auto& c : chr) {
    EXPECT_EQ(take(StringChr(c.code)), c.byteText) << c.code;
    EXPECT_EQ(take(StringDBCSChr(c.code)), c.dbcsText) << c.code;
  }
}

TEST(StringCompare, BinaryAndLocaleOrders) {
  // By bytes "a" (0x61) comes after "B" (0x42); in the locale order it comes before. "a" and "A"
  // are equal when case is ignored; with case the small letter comes first, the reverse of the
  // byte order.
  const struct { std::string a, b; int32_t binary, ignoringCase, withCase; } cases[] = {
      {"a", "B", 1, -1, -1},   {"a", "A", 1, 0, -1},    {"", "", 0, 0, 0},          {"", "a", -1, -1, -1},
      {"a", "", 1, 1, 1},      {"ab", "abc", -1, -1, -1}, {"abc", "ab", 1, 1, 1},   {"\xE9", "\xC9", 1, 0, -1},
      {std::string("a\0b", 3), std::string("a\0c", 3), -1, -1, -1}, {"same", "same", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a + " / " + c.b);
    Text a(c.a), b(c.b);
    EXPECT_EQ(StringStrCompare(*a, *b, 0), c.binary);
    EXPECT_EQ(RuntimeStringCompare(*a, *b), c.ignoringCase);
    EXPECT_EQ(StringStrCompare(*a, *b, 1), c.withCase);
    // -7 acts like 1, so the mode is not a plain choice between 0 and 1.
    EXPECT_EQ(StringStrCompare(*a, *b, -7), c.withCase);
  }
}

TEST(StringDBCS, SingleByteSystemGivesTheByteRoutinesResults) {
  ASSERT_FALSE(velt::CheckDBCSSystem());
  // On a double-byte system 0x81 0x40 would be one character; here the last text has a length of
  // 3.
  const std::string texts[] = {"", "a", "abcdef", "\x81\x40\x82"};
  const int32_t numbers[] = {kMin, -3, -1, 0, 1, 2, 3, 5, 7, kMax};
  for (const std::string& s : texts) {
    Text text(s);
    EXPECT_EQ(StringDBCSLen(*text), StringLen(*text));
    EXPECT_EQ(StringDBCSAsc(*text), StringAsc(*text));
    for (int32_t n : numbers) {
      SCOPED_TRACE(::testing::Message() << s << " " << n);
      EXPECT_EQ(take(StringDBCSLeft(*text, n)), take(StringLeft(*text, n)));
      EXPECT_EQ(take(StringDBCSRight(*text, n)), take(StringRight(*text, n)));
      EXPECT_EQ(take(StringDBCSMid2(*text, n)), take(StringMid2(*text, n)));
      EXPECT_EQ(StringDBCSInStr(n, *text, *Text("b")), StringInStr(n, *text, *Text("b")));
      EXPECT_EQ(StringDBCSInStr(n, *text, *Text("")), StringInStr(n, *text, *Text("")));
      for (int32_t count : numbers) EXPECT_EQ(take(StringDBCSMid3(*text, n, count)), take(StringMid3(*text, n, count))) << count;
    }
  }
}

} // namespace
