// Number routines: the plain Double-to-text conversion, parsing of decimal and radix text, the
// locale forms, picture formatting (separators, padding, signs, exponents, huge numbers), hexadecimal
// and octal text, Double-to-Integer conversion, the bitwise operators and result ownership.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "library/numbers/number_format.h"
#include "library/numbers/numbers.h"
#include "library/strings/string_routines.h"
#include "library/strings/strings.h"

namespace {

/* The text of a routine's result, whose reference the test now releases; an empty result must
** be null. */
std::string take(stringStorage* result) {
  if (!result) return "";
  // The routine hands over the one reference there is. A higher count would mean that somebody
  // else still holds the text and the release below would not free it.
  EXPECT_EQ(result->usageCount, 1);
  EXPECT_GT(result->actualLength, 0);
  // The bytes are copied out before the release, which frees the storage.
  std::string text(velt::stringText(result), velt::stringLength(result));
  RuntimeUnlockString(result);
  return text;
}

/* A storage for text, released when the holder goes away. */
struct Text {
  velt::string s;
  explicit Text(const std::string& text) { s.ConstructFromBuffer(text.data(), int32_t(text.size())); }
  stringStorage* storage() const {
    // The extra reference from the extraction is given back at once, so the returned pointer lives
    // on the one that s holds. It must not be used after the Text is gone.
    stringStorage* p = s.ExtractStringStorage();
    RuntimeUnlockString(p);
    return p;
  }
};

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct StrCase {
  double value;
  const char* text;
};

TEST(NumberStr, WritesFixedOrExponentForm) {
  // Sizes from 0.00001 to 1000000 are written in fixed form with at most seven decimals and no
  // trailing zeros: 0.12345678 gives 0.1234568. Outside that range the exponent form keeps seven
  // decimals, so 1000001 gives 1.0000010e+06 and 0.0000099 gives 9.9000000e-06. Negative zero
  // loses its sign.
  const StrCase cases[] = {
      {1, "1"},
      {0.5, "0.5"},
      {1000000, "1000000"},
      {1000001, "1.0000010e+06"},
      {1000000.5, "1.0000005e+06"},
      {-1000000, "-1000000"},
      {1234567, "1.2345670e+06"},
      {0.00001, "0.00001"},
      {-0.00001, "-0.00001"},
      {0.000001, "1.0000000e-06"},
      {0.0000099, "9.9000000e-06"},
      {-2.25, "-2.25"},
      {1.0 / 3, "0.3333333"},
      {123.456, "123.456"},
      {0.12345678, "0.1234568"},
      {0, "0"},
      {-0.0, "0"},
      {10, "10"},
      {1e300, "1.0000000e+300"},
      {-1e-300, "-1.0000000e-300"},
      {kInf, "inf"},
      {-kInf, "-inf"},
  };
  for (const StrCase& c : cases) EXPECT_EQ(take(StringStr(c.value)), c.text) << c.value;
}

TEST(NumberStr, LowNumToStrWritesTwoExponentDigitsAtLeast) {
  // The exponent is padded to two digits, and a longer one such as -100 is written whole. The last
  // argument is the number of decimals.
  EXPECT_EQ(velt::lowNumToStr(5, true, 2), "5.00e+00");
  EXPECT_EQ(velt::lowNumToStr(5, false, 0), "5");
  EXPECT_EQ(velt::lowNumToStr(1e-100, true, 0), "1e-100");
}

struct ValCase {
  const char* text;
  double value;
};

TEST(NumberVal, ParsesDecimalAndRadixText) {
  // After a radix prefix, letters count beyond the radix: &HZ is 35 and &H1G is 16 + 16 = 32.
  // Other characters are passed over, so &B1021 reads as 101, which is 5. The sum wraps at 32 bits
  // and is signed: &H100000001 gives 1 and &HFFFFFFFF gives -1. A prefix after a space is not
  // recognised. Decimal text stops at the first character that does not fit, so an exponent
  // without digits is dropped and 1e+ is 1.
  const ValCase cases[] = {
      {"&h1F", 31},       {"&H1f", 31},         {"&O17", 15},        {"&o17", 15},
      {"&B101", 5},       {"&b101", 5},         {"&X1", 0},          {"&", 0},
      {"&H", 0},          {"&HFFFFFFFF", -1},   {"&H100000001", 1},  {"&HZ", 35},
      {"&H1G", 32},       {"&H 1-F", 31},       {"&O789", 7},        {"&B1021", 5},
      {"&O37777777777", -1},
      {"  42abc", 42},    {"", 0},              {"1e3", 1000},       {"1E-2", 0.01},
      {"-1.5e-2x", -0.015}, {"+3", 3},          {".5", 0.5},         {"5.", 5},
      {"-.25", -0.25},    {".", 0},             {"-", 0},            {"+.", 0},
      {"- 5", 0},         {"1e", 1},            {"1e+", 1},          {"2E+x", 2},
      {"\t\n\v\f\r 7", 7}, {"abc 5", 0},        {"1.5.5", 1.5},      {"1,234", 1},
      {"0x10", 0},        {"inf", 0},           {"nan", 0},          {"007", 7},
      {"1e400", kInf},    {"-1e400", -kInf},    {" &H10", 0},
  };
  for (const ValCase& c : cases) {
    Text text(c.text);
    EXPECT_EQ(StringVal(text.storage()), c.value) << '"' << c.text << '"';
  }
  EXPECT_EQ(StringVal(nullptr), 0.0);
}

TEST(NumberVal, StopsAtAnEmbeddedZeroByte) {
  // The literal is split so that \0 does not take the following 3 and 4 into an octal escape, and
  // the length 5 keeps the bytes after the zero.
  Text text(std::string("12\0" "34", 5));
  EXPECT_EQ(StringVal(text.storage()), 12);
}

TEST(NumberVal, ReadsBackWhatStrWrites) {
  for (double value : {1.0, -2.25, 1.0 / 3, 1234567.0, 0.000001, 1e300}) {
    stringStorage* text = StringStr(value);
    // The written digits are rounded, so the comparison allows an error in proportion to the
    // value; one fixed bound could not serve both 0.000001 and 1e300.
    EXPECT_NEAR(StringVal(text), value, std::fabs(value) * 1e-7) << value;
    RuntimeUnlockString(text);
  }
}

struct LocaleCase {
  const char* text;
  const char* decimal;
  const char* thousands;
  const char* plain;
};

TEST(NumberLocale, TurnsLocaleSeparatorsIntoThePlainForm) {
  // The thousands separator has to go before the decimal one becomes a point: 1.234,5 turns into
  // 1234,5 and then 1234.5. In the other order both would be points and the result would be 12345.
  const LocaleCase cases[] = {
      {"1.234,5", ",", ".", "1234.5"},
      {"1,234.5", ".", ",", "1234.5"},
      {"1 234 567,25", ",", " ", "1234567.25"},
      {"12,5", ",", "", "12.5"},
      {"1.2.3", "", ".", "123"},
      {"", ",", ".", ""},
  };
  for (const LocaleCase& c : cases) EXPECT_EQ(velt::delocalizedNumber(c.text, c.decimal, c.thousands), c.plain) << c.text;
  // Without the conversion the parser would stop at the comma and give 1.234.
  EXPECT_EQ(velt::parseVal(velt::delocalizedNumber("1.234,5", ",", ".")), 1234.5);
}

struct LocalizedStrCase {
  double value;
  const char* decimal;
  const char* text;
};

TEST(NumberLocale, WritesTheLocaleDecimalSeparator) {
  // The point is the one thing replaced, also within the exponent form, and the separator may be
  // longer than one character.
  const LocalizedStrCase cases[] = {
      {2.25, ",", "2,25"}, {1e7, ",", "1,0000000e+07"}, {5, ",", "5"}, {0.5, "::", "0::5"}, {-0.5, ".", "-0.5"},
  };
  for (const LocalizedStrCase& c : cases) EXPECT_EQ(velt::localizedDoubleStr(c.value, c.decimal), c.text) << c.value;
}

TEST(NumberLocale, NativeBuildsUseThePlainSeparators) {
  EXPECT_EQ(take(runCStr(-2.5)), "-2.5");
  Text text("1,234.5");
  // Unlike StringVal, which stops at the comma and reads 1,234 as 1, this conversion drops the
  // thousands separators first.
  EXPECT_EQ(runCDbl(text.storage()), 1234.5);
  EXPECT_EQ(runCDbl(nullptr), 0.0);
}

struct FormatCase {
  double value;
  const char* picture;
  const char* text;
};

TEST(NumberFormat, WritesByThePicture) {
  // A minus sign appears only where the picture asks for it, so -5 by # is 5. Semicolons part the
  // pictures for positive, negative and zero values, and zero uses the first when there is no
  // third. A percent sign multiplies by 100. A backslash writes the next character as it is, while
  // unescaped letters, spaces and the dollar sign are left out.
  const FormatCase cases[] = {
      {1234.5, "#,##0.00", "1,234.50"},
      {1234567, "#,##0", "1,234,567"},
      {5, "000", "005"},
      {5, "#,##0", "5"},
      {0.5, "#.##", "0.5"},
      {-5, "#", "5"},
      {-5, "-#", "-5"},
      {0.25, "#%", "25%"},
      {0.25, "0.0%", "25.0%"},
      {-3, "#;(#)", "(3)"},
      {3, "#;(#)", "3"},
      {0, "#;(#)", "0"},
      {0, "#;(#);\\z\\e\\r\\o", "zero"},
      {-0.0, "#;(#);nil", ""},
      {0, "0.00", "0.00"},
      {-0.0, "-0.00", "0.00"},
      {5, "+#", "+5"},
      {-5, "+#", "-5"},
      {0, "+#", "0"},
      {1234, "0,000,000", "0,001,234"},
      {1234, "0000000", "0001234"},
      {-1234567, "-#,##0", "-1,234,567"},
      {1e20, "#,##0", "100,000,000,000,000,000,000"},
      {100, "#.##", "100."},
      {1.5, ".00", ".50"},
      {7, "#\\", "7"},
      {7, "\\##", "#7"},
      {7, "$ #", "7"},
      {12.5, "0.0 \\m", "12.5m"},
      {1234.5, "#,##0.00", "1,234.50"},
      {12345, "Scientific", "1.234500E+04"},
      {-12345, "Scientific", "-1.234500E+04"},
      {12345, "sCiEnTiFiC", "1.234500E+04"},
      {0, "Scientific", "0.000000E+00"},
      {-0.0, "Scientific", "0.000000E+00"},
      {0.000123, "0.00E+", "1.23E-04"},
      {12345, "0.00e-", "1.23e04"},
      {0.000123, "0.00e-", "1.23e-04"},
      {12345, "0.00E", "1.23E+04"},
      {12345, "0E+00", "1E+04"},
      {-12345, "-0.0E+", "-1.2E+04"},
      {5, "", ""},
      {5, ";;", ""},
  };
  for (const FormatCase& c : cases)
    EXPECT_EQ(velt::formatNumber(c.value, c.picture, ".", ","), c.text) << c.value << " by " << c.picture;
}

TEST(NumberFormat, WritesTheGivenSeparators) {
  // The picture keeps its own point and comma whatever the separators are; these replace them in
  // the result alone.
  const FormatCase cases[] = {
      {1234567.5, "#,##0.00", "1.234.567,50"},
      {0.5, "0.0", "0,5"},
      {1234, "#,##0", "1.234"},
  };
  for (const FormatCase& c : cases)
    EXPECT_EQ(velt::formatNumber(c.value, c.picture, ",", "."), c.text) << c.value << " by " << c.picture;
  EXPECT_EQ(velt::formatNumber(1234567.5, "#,##0.0", "<>", "''"), "1''234''567<>5");
}

/* The digits the C library writes for value in fixed notation with precision decimals. */
std::string fixedDigits(double value, int precision) {
  // The first call has no buffer and returns the length. The text gets one byte more for the
  // closing zero, which pop_back then removes.
  int n = std::snprintf(nullptr, 0, "%.*f", precision, value);
  std::string text(size_t(n) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.*f", precision, value);
  text.pop_back();
  return text;
}

std::string withoutByte(std::string text, char c) {
  std::erase(text, c);
  return text;
}

TEST(NumberFormat, HugeNumbersAndLongPicturesKeepEveryDigit) {
  std::string largest = velt::formatNumber(1.7976931348623157e308, "#,##0.00", ".", ",");
  EXPECT_EQ(withoutByte(largest, ','), fixedDigits(1.7976931348623157e308, 2));
  // The largest Double has 309 digits before the point, which gives (309 - 1) / 3 = 102
  // separators.
  EXPECT_EQ(largest.size(), fixedDigits(1.7976931348623157e308, 2).size() + 102);

  std::string picture = "0." + std::string(400, '0');
  // With 400 decimals the result must match the C library digit for digit, far beyond the 17
  // digits that identify a Double.
  EXPECT_EQ(velt::formatNumber(1.0 / 3, picture, ".", ","), fixedDigits(1.0 / 3, 400));
  EXPECT_EQ(velt::formatNumber(1e-300, picture, ".", ","), fixedDigits(1e-300, 400));
}

TEST(NumberFormat, RoutineUsesTheLocaleAndGivesNullForNothing) {
  Text picture("#,##0.00");
  EXPECT_EQ(take(StringFormat(1234.5, picture.storage())), "1,234.50");
  EXPECT_EQ(take(StringFormat(5, nullptr)), "");
  Text letters("abc");
  // Letters leave no output and there is no place for a digit, so the result is empty and
  // therefore null.
  EXPECT_EQ(StringFormat(5, letters.storage()), nullptr);
}

struct RadixCase {
  int32_t value;
  const char* hex;
  const char* oct;
};

TEST(NumberRadix, WritesHexAndOctDigits) {
  // Negative values are written as their unsigned 32 bits. In octal the eleventh digit covers just
  // the top two bits, so -1 starts with 3. There is no prefix and no padding.
  const RadixCase cases[] = {
      {0, "0", "0"},
      {255, "FF", "377"},
      {8, "8", "10"},
      {4096, "1000", "10000"},
      {-1, "FFFFFFFF", "37777777777"},
      {INT32_MAX, "7FFFFFFF", "17777777777"},
      {INT32_MIN, "80000000", "20000000000"},
      {0xABCDEF, "ABCDEF", "52746757"},
  };
  for (const RadixCase& c : cases) {
    EXPECT_EQ(take(RuntimeHex(c.value)), c.hex) << c.value;
    EXPECT_EQ(take(RuntimeOct(c.value)), c.oct) << c.value;
  }
}

struct ToIntCase {
  double value;
  int32_t result;
};

TEST(NumberConversion, FPToIntTruncatesTowardZero) {
  // The fraction is cut before the range matters: 2147483647.9 still fits and gives INT32_MAX.
  // From 2147483648 on, below INT32_MIN, and for infinities and NaN the result is INT32_MIN, so
  // that value alone does not tell an overflow from a true minimum.
  const ToIntCase cases[] = {
      {2.9, 2},           {-2.9, -2},          {0.0, 0},           {-0.0, 0},
      {0.999, 0},         {-0.999, 0},         {2147483647.9, INT32_MAX}, {-2147483648.9, INT32_MIN},
      {2147483648.0, INT32_MIN}, {-2147483649.0, INT32_MIN}, {1e300, INT32_MIN}, {-1e300, INT32_MIN},
      {kInf, INT32_MIN},  {-kInf, INT32_MIN},  {kNaN, INT32_MIN},  {-123456.5, -123456},
  };
  for (const ToIntCase& c : cases) EXPECT_EQ(FPToInt(c.value), c.result) << c.value;
}

TEST(NumberConversion, IntToFPIsExact) {
  for (int32_t value : {0, 1, -1, 123456789, INT32_MAX, INT32_MIN}) {
    EXPECT_EQ(IntToFP(value), double(value));
    // A Double has 53 bits of precision, so any 32-bit Integer makes the round trip unchanged.
    EXPECT_EQ(FPToInt(IntToFP(value)), value);
  }
}

struct BitwiseCase {
  int32_t a, b, andResult, orResult, xorResult;
};

TEST(NumberBitwise, CombinesThe32BitValues) {
  // The signed values are combined bit by bit: -1 has all bits set, so it returns the other
  // operand under And and its complement under Xor.
  const BitwiseCase cases[] = {
      {0, 0, 0, 0, 0},
      {12, 10, 8, 14, 6},
      {-1, 0x1234, 0x1234, -1, ~0x1234},
      {INT32_MIN, -1, INT32_MIN, -1, INT32_MAX},
      {0x0F0F0F0F, int32_t(0xF0F0F0F0), 0, -1, -1},
  };
  for (const BitwiseCase& c : cases) {
    EXPECT_EQ(BitwiseAnd(c.a, c.b), c.andResult);
    EXPECT_EQ(BitwiseOr(c.a, c.b), c.orResult);
    EXPECT_EQ(BitwiseXor(c.a, c.b), c.xorResult);
  }
}

} // namespace
