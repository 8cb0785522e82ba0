// String functions against the system's own character set in the en-US locale with code page
// 1252: the Windows-1252 model that native builds stand in with, the locale's comparison, letter
// case of accented letters, trimming by the system's character types, the routine table's
// entries, and the message box answered through VELT_MSGBOX_LOG.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

#include "abi/routines.h"
#include "library/strings/dbcs.h"
#include "library/strings/string_functions.h"
#include "library/strings/string_routines.h"
#include "library/strings/strings.h"
#include "loader/relocentry.h"
#include "objects/globals/message_box.h"
#include "platform/charset.h"
#include "platform/charset_1252.h"
#include "tests/host/string_values.h"

namespace {

/* The results below are those of a Western European system; elsewhere the tests say so and skip. */
#define REQUIRE_EN_US_1252()                                                                        \
  if (GetACP() != 1252 || LANGIDFROMLCID(GetUserDefaultLCID()) != 0x409)                            \
  GTEST_SKIP() << "needs the en-US user locale (0x409) and ANSI code page 1252; this system has "   \
               << std::hex << GetUserDefaultLCID() << " and code page " << std::dec << GetACP()

using velt_test::take;
using velt_test::Text;

TEST(StringCharset, Windows1252ModelIsTheSystemsOwn) {
  REQUIRE_EN_US_1252();
  // The loop below feeds single bytes as whole characters, which only makes sense where no byte
  // can be the first half of a double-byte character.
  ASSERT_FALSE(velt::CheckDBCSSystem());
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    char c = char(b);
    // Converts the byte in place, so c is set again from b before each further call.
    velt::hostUpperBytes(&c, 1);
    EXPECT_EQ(uint8_t(c), velt::cp1252Upper(uint8_t(b)));
    c = char(b);
    velt::hostLowerBytes(&c, 1);
    EXPECT_EQ(uint8_t(c), velt::cp1252Lower(uint8_t(b)));
    c = char(b);
    // Only these three bits are compared; the system may report further type bits for a byte, and
    // the mask keeps them from failing the test.
    const uint16_t type = velt::hostCharType(&c, 1) & (velt::kCharUpper | velt::kCharSpace | velt::kCharBlank);
    EXPECT_EQ(type, velt::cp1252CharType(uint8_t(b)));
    EXPECT_FALSE(velt::hostIsLeadByte(uint8_t(b)));
  }
}

TEST(StringCompareLocale, OrdersAsTheUserLocaleDoes) {
  REQUIRE_EN_US_1252();
  // The three results part ways where locale order differs from byte order. For "a" and "B" the
  // locale puts a first (-1), but 0x61 is above 0x42, so the binary result is 1. For "Zone 10" and
  // "zone 10" the locale ignoring case gives 0, with case it puts the small letter first (1), and
  // by bytes 0x5A is below 0x7A (-1).
  const struct { std::string a, b; int32_t ignoringCase, withCase, binary; } cases[] = {
      {"a", "A", 0, -1, 1},           {"a", "B", -1, -1, 1},          {"B", "a", 1, 1, -1},
      {"", "", 0, 0, 0},              {"", "a", -1, -1, -1},          {"abc", "ab", 1, 1, 1},
      {"\xE9", "f", -1, -1, 1},       {"e\xE9", "E\xC9", 0, -1, 1},   {"\xE9", "e", 1, 1, 1},
      {"Zone 10", "zone 10", 0, 1, -1}, {"same", "same", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a + " / " + c.b);
    Text a(c.a), b(c.b);
    EXPECT_EQ(RuntimeStringCompare(*a, *b), c.ignoringCase);
    // The last argument selects the comparison: 1 is the locale's order with case, 0 the order of
    // the byte values.
    EXPECT_EQ(StringStrCompare(*a, *b, 1), c.withCase);
    EXPECT_EQ(StringStrCompare(*a, *b, 0), c.binary);
  }
}

TEST(StringLetterCaseLocale, AccentedLettersOfWindows1252) {
  REQUIRE_EN_US_1252();
  // The second row holds pairs that do not lie 0x20 apart as ASCII letters do: 0xFF and 0x9F
  // differ by 0x60, 0x9A and 0x8A by 0x10. The third row shows what starts a word for the title
  // form: a no-break space or a tab does, an apostrophe does not, hence O'neil but Mc and Donald.
  // When adding rows, keep the letters a to f and digits from directly following a hex escape,
  // which would swallow them.
  const struct { std::string text, lower, upper, title; } cases[] = {
      {"\xC9t\xE9 \xE0 Z\xDCRICH", "\xE9t\xE9 \xE0 z\xFCrich", "\xC9T\xC9 \xC0 Z\xDCRICH", "\xC9t\xE9 \xC0 Z\xFCrich"},
      {"\xFF\x9F\x9A\x8A\x9C\x8C", "\xFF\xFF\x9A\x9A\x9C\x9C", "\x9F\x9F\x8A\x8A\x8C\x8C", "\x9F\xFF\x9A\x9A\x9C\x9C"},
      {"o'neil\xA0mc\tDONALD", "o'neil\xA0mc\tdonald", "O'NEIL\xA0MC\tDONALD", "O'neil\xA0Mc\tDonald"},
  };
  for (const auto& c : cases) {
    Text text(c.text);
    EXPECT_EQ(take(StringLCase(*text)), c.lower) << c.text;
    EXPECT_EQ(take(StringUCase(*text)), c.upper) << c.text;
    EXPECT_EQ(take(StringTitleCase(*text)), c.title) << c.text;
  }
}

TEST(StringTrimLocale, WhiteSpaceOfTheSystemsCharacterTypes) {
  REQUIRE_EN_US_1252();
  // In the first row the no-break space 0xA0 is trimmed along with tab, space and line ends, while
  // the space between x and y stays. In the second everything is white, so all three trims must
  // end with an empty string.
  const struct { std::string text, both, left, right; } cases[] = {
      {"\xA0\t x y \r\n", "x y", "x y \r\n", "\xA0\t x y"},
      {" \t\xA0 ", "", "", ""},
      {"\x85x\x85", "\x85x\x85", "\x85x\x85", "\x85x\x85"},  // 0x85 is the ellipsis here
  };
  for (const auto& c : cases) {
    Text text(c.text);
    EXPECT_EQ(take(runTrim(*text)), c.both) << c.text;
    EXPECT_EQ(take(runLTrim(*text)), c.left) << c.text;
    EXPECT_EQ(take(runRTrim(*text)), c.right) << c.text;
  }
}

TEST(StringRoutineTable, EntriesAreTheRoutines) {
  const struct { const char* name; void* code; } routines[] = {
      {"StringLen", reinterpret_cast<void*>(&StringLen)},         {"StringLeft", reinterpret_cast<void*>(&StringLeft)},
      {"StringRight", reinterpret_cast<void*>(&StringRight)},     {"StringMid2", reinterpret_cast<void*>(&StringMid2)},
      {"StringMid3", reinterpret_cast<void*>(&StringMid3)},       {"StringLCase", reinterpret_cast<void*>(&StringLCase)},
      {"StringUCase", reinterpret_cast<void*>(&StringUCase)},     {"StringTitleCase", reinterpret_cast<void*>(&StringTitleCase)},
      {"StringInStr", reinterpret_cast<void*>(&StringInStr)},     {"StringReplace", reinterpret_cast<void*>(&StringReplace)},
      {"StringReplaceAll", reinterpret_cast<void*>(&StringReplaceAll)},
      {"StringCountFields", reinterpret_cast<void*>(&StringCountFields)},
      {"StringNthField", reinterpret_cast<void*>(&StringNthField)}, {"runTrim", reinterpret_cast<void*>(&runTrim)},
      {"runLTrim", reinterpret_cast<void*>(&runLTrim)},           {"runRTrim", reinterpret_cast<void*>(&runRTrim)},
      {"StringAsc", reinterpret_cast<void*>(&StringAsc)},         {"StringChr", reinterpret_cast<void*>(&StringChr)},
      {"RuntimeStringCompare", reinterpret_cast<void*>(&RuntimeStringCompare)},
      {"StringStrCompare", reinterpret_cast<void*>(&StringStrCompare)},
      {"RuntimeMsgBox", reinterpret_cast<void*>(&RuntimeMsgBox)}, {"StringDBCSLen", reinterpret_cast<void*>(&StringDBCSLen)},
      {"StringDBCSLeft", reinterpret_cast<void*>(&StringDBCSLeft)}, {"StringDBCSRight", reinterpret_cast<void*>(&StringDBCSRight)},
      {"StringDBCSMid2", reinterpret_cast<void*>(&StringDBCSMid2)}, {"StringDBCSMid3", reinterpret_cast<void*>(&StringDBCSMid3)},
      {"StringDBCSInStr", reinterpret_cast<void*>(&StringDBCSInStr)}, {"StringDBCSAsc", reinterpret_cast<void*>(&StringDBCSAsc)},
      {"StringDBCSChr", reinterpret_cast<void*>(&StringDBCSChr)},
  };
  for (const auto& r : routines) {
    const RelocEntry* e = velt::findRelocEntry(r.name);
    // Has to stop the test, because the next line reads through e.
    ASSERT_NE(e, nullptr) << r.name;
    EXPECT_EQ(e->code, r.code) << r.name;
  }
}

// Gives an empty string when the file cannot be opened, so a log that was never written shows up
// as a failed comparison. Binary mode keeps line ends as they were written.
std::string fileText(const char* path) {
  std::string text;
  if (FILE* f = std::fopen(path, "rb")) {
    for (int c; (c = std::fgetc(f)) != EOF;) text.push_back(char(c));
    std::fclose(f);
  }
  return text;
}

TEST(StringMessageBox, ShowsTheTextUpToItsFirstZero) {
  const char* log = "msgbox_routine.log";
  // The log is compared as a whole, so lines left by an earlier run must not be able to mix in.
  std::remove(log);
  SetEnvironmentVariableA("VELT_MSGBOX_LOG", log);
  RuntimeMsgBox(*Text("Kit saved."));
  RuntimeMsgBox(nullptr);
  // The explicit length 12 (6 + 1 + 5) carries the zero byte into the string; without it the
  // literal would already end at "before" and the cut would go untested.
  RuntimeMsgBox(*Text(std::string("before\0after", 12)));
  // Cleared before the checks so that later tests in this process do not inherit the setting.
  SetEnvironmentVariableA("VELT_MSGBOX_LOG", nullptr);
  // One line per call: the empty line in the middle comes from the null string.
  EXPECT_EQ(fileText(log), "Kit saved.\n\nbefore\n");
  std::remove(log);
}

} // namespace
