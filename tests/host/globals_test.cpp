/* globals_test.cpp: the portable parts of the built-in globals: the guess at a Japanese text's form
** and the conversions between the forms, and the random numbers from a known seed. */
#include <gtest/gtest.h>

#include <string>

#include "library/strings/japanese_text.h"
#include "objects/globals/globals.h"

namespace {

using velt::JapaneseForm;

TEST(JapaneseText, GuessesTheFormFromTheFirstTellingBytes) {
  struct Case {
    std::string text;
    JapaneseForm form;
  } cases[] = {
      {"plain ASCII", JapaneseForm::kNone},
      {"a\x82\xA0", JapaneseForm::kShiftJIS},
      {"\xB0\xA1", JapaneseForm::kNone},  // EUC-JP and Shift_JIS alike
      {"\xB0\xF0", JapaneseForm::kEUC},
      {"\x1B\x24\x42", JapaneseForm::kISO2022},
      {"\x1B\x4B", JapaneseForm::kISO2022},
      {"\x8E\xA1\xB0\xF0", JapaneseForm::kEUC},       // ambiguous kana, then EUC-JP
      {"\xB0\xE5\x41\x82", JapaneseForm::kShiftJIS},  // read on from an ambiguous pair
      {"\xB0\xE5\xFE", JapaneseForm::kEUC},
      {"\xB0", JapaneseForm::kShiftJIS},  // a lone byte at the end
      {"\xE0\x40", JapaneseForm::kShiftJIS},
      {"\xE0\xFD", JapaneseForm::kEUC},
  };
  for (const Case& c : cases) EXPECT_EQ(velt::guessJapaneseForm(c.text), c.form) << c.text;
}

TEST(JapaneseText, ConvertsBetweenTheForms) {
  // あ (row 4, cell 2), 漢 (row 0x34, cell 0x41: a lead byte past 0x9F), half-width ｱ, ASCII.
  const std::string sjis = "\x82\xA0\x8A\xBF\xB1" "A";
  const std::string euc = "\xA4\xA2\xB4\xC1\x8E\xB1" "A";
  const std::string iso = "\x1B$B\x24\x22\x34\x41\x1B(I\x31\x1B(BA";
  EXPECT_EQ(velt::shiftJISToEUC(sjis), euc);
  EXPECT_EQ(velt::eucToShiftJIS(euc), sjis);
  EXPECT_EQ(velt::shiftJISToISO2022(sjis), iso);
  EXPECT_EQ(velt::iso2022ToShiftJIS(iso), sjis);
  EXPECT_EQ(velt::shiftJISToEUC("\xF0\x40" "b"), "?b");  // user-defined rows have no JIS form
  EXPECT_EQ(velt::eucToShiftJIS("\x8F\xB0\xA1" "x"), "?x");  // JIS X 0212 has no Shift_JIS form
  // Every JIS X 0208 row and cell goes to Shift_JIS and back unchanged.
  std::string all;
  for (int row = 0x21; row <= 0x7E; ++row)
    for (int cell = 0x21; cell <= 0x7E; ++cell) all += char(row | 0x80), all += char(cell | 0x80);
  EXPECT_EQ(velt::shiftJISToEUC(velt::eucToShiftJIS(all)), all);
}

TEST(Random, FollowsTheMinimalStandardGeneratorFromASeed) {
  velt::seedRandom(42);
  EXPECT_DOUBLE_EQ(velt::nextRandom(), (705894 & 0xFFFFF) / 1048576.0);
  EXPECT_DOUBLE_EQ(velt::nextRandom(), (1126542223 & 0xFFFFF) / 1048576.0);
  velt::seedRandom(2147483646);  // the largest seed: the product needs 64 bits
  EXPECT_DOUBLE_EQ(velt::nextRandom(), ((2147483646LL * 16807 % 2147483647) & 0xFFFFF) / 1048576.0);
}

} // namespace
