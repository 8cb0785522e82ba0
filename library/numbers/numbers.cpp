/* numbers.cpp: Double to text and back, radix text, Double and Integer conversion and the bitwise
** routines (see numbers.h). Decimal conversion goes through the C library's formatted output and
** strtod; on mingw the former is its own ANSI implementation, so both builds write the same bytes. */
#include "library/numbers/numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "library/strings/strings.h"
#include "platform/locale.h"

namespace velt {

namespace {

/* One double through a format of the printf family; out may be null when size is 0. */
int printDouble(char* out, size_t size, const char* format, double value) {
#if defined(__MINGW32__)
  return __mingw_snprintf(out, size, format, value);
#else
  return std::snprintf(out, size, format, value);
#endif
}

/* Removes c from the end of text as long as text ends with it. */
void dropTrailing(std::string& text, char c) {
  while (!text.empty() && text.back() == c) text.pop_back();
}

/* 0-9 give 0-9, A-Z and a-z give 10-35, every other byte -1. */
int digitValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return -1;
}

/* Bytes whose digit value is below accepted are digits of radix; the total wraps at 32 bits. */
int32_t radixValue(std::string_view digits, uint32_t radix, int accepted) {
  uint32_t total = 0;
  for (unsigned char c : digits) {
    int d = digitValue(c);
    if (d >= 0 && d < accepted) total = total * radix + uint32_t(d);
  }
  return int32_t(total);
}

/* The white space the C library's scanning skips. */
bool isScanSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

size_t digitsEnd(std::string_view text, size_t at) {
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  return at;
}

size_t signEnd(std::string_view text, size_t at) {
  return at < text.size() && (text[at] == '+' || text[at] == '-') ? at + 1 : at;
}

/* End of the longest decimal number starting at at (sign, digits and fraction with at least one
** digit between them, then an exponent only if it has a digit); at itself when none starts there. */
size_t numberEnd(std::string_view text, size_t at) {
  size_t mantissa = signEnd(text, at);
  size_t integerEnd = digitsEnd(text, mantissa);
  size_t end = integerEnd;
  size_t digitCount = integerEnd - mantissa;
  if (end < text.size() && text[end] == '.') {
    end = digitsEnd(text, end + 1);
    digitCount += end - integerEnd - 1;
  }
  if (digitCount == 0) return at;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    size_t exponent = signEnd(text, end + 1);
    size_t exponentEnd = digitsEnd(text, exponent);
    if (exponentEnd > exponent) end = exponentEnd;
  }
  return end;
}

double decimalValue(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && isScanSpace(text[start])) ++start;
  size_t end = numberEnd(text, start);
  if (end == start) return 0.0;
  std::string number(text.substr(start, end - start));
  return std::strtod(number.c_str(), nullptr);
}

double radixText(char selector, std::string_view digits) {
  switch (selector) {
  case 'H': case 'h': return HexVal(digits);
  case 'O': case 'o': return OctVal(digits);
  case 'B': case 'b': return BinVal(digits);
  default: return 0.0;
  }
}

/* Digits of value, bitsPerDigit bits each (3 or 4), most significant first, "0" for 0. */
std::string unsignedDigits(uint32_t value, unsigned bitsPerDigit) {
  std::string text;
  do {
    text.insert(text.begin(), "0123456789ABCDEF"[value & ((1u << bitsPerDigit) - 1)]);
    value >>= bitsPerDigit;
  } while (value != 0);
  return text;
}

/* Replaces every occurrence of from in text by to; an empty from matches nothing. */
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string result;
  for (size_t at = 0; at < text.size();) {
    if (text.substr(at, from.size()) == from) {
      result += to;
      at += from.size();
    } else {
      result += text[at++];
    }
  }
  return result;
}

} // namespace

std::string lowNumToStr(double value, bool exponent, int precision) {
  const std::string format = "%." + std::to_string(precision) + (exponent ? "e" : "f");
  char shortText[64];  // holds every result but those of huge values or precisions, in one pass
  int length = printDouble(shortText, sizeof shortText, format.c_str(), value);
  if (length < 0) outOfMemory();
  if (size_t(length) < sizeof shortText) return std::string(shortText, size_t(length));
  std::string text(size_t(length) + 1, '\0');
  printDouble(text.data(), text.size(), format.c_str(), value);
  text.pop_back();
  return text;
}

std::string doubleStr(double value) {
  if (value == 0) value = 0; // -0 compares equal to 0 and is written as 0
  double magnitude = std::fabs(value);
  bool fixed = value == 0 || std::isnan(value) || (magnitude >= 1e-5 && magnitude <= 1e6);
  std::string text = lowNumToStr(value, !fixed, 7);
  if (fixed) {
    dropTrailing(text, '0');
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  return text;
}

int32_t HexVal(std::string_view digits) { return radixValue(digits, 16, 36); }
int32_t OctVal(std::string_view digits) { return radixValue(digits, 8, 8); }
int32_t BinVal(std::string_view digits) { return radixValue(digits, 2, 2); }

double parseVal(std::string_view text) {
  if (text.size() >= 2 && text[0] == '&') return radixText(text[1], text.substr(2));
  return decimalValue(text);
}

std::string localizedDoubleStr(double value, std::string_view decimal) {
  std::string text = doubleStr(value);
  size_t point = text.find('.');
  if (point != std::string::npos) text.replace(point, 1, decimal);
  return text;
}

std::string delocalizedNumber(std::string_view text, std::string_view decimal, std::string_view thousands) {
  return replaceAll(replaceAll(text, thousands, ""), decimal, ".");
}

stringStorage* ownedStorage(std::string_view text) {
  string s;
  s.ConstructFromBuffer(text.data(), int32_t(text.size()));
  return s.ExtractStringStorage();
}

} // namespace velt

namespace {
std::string_view textOf(stringStorage* s) { return {velt::stringText(s), velt::stringLength(s)}; }
} // namespace

extern "C" {

stringStorage* StringStr(double value) {
  return velt::withoutExceptions([&] { return velt::ownedStorage(velt::doubleStr(value)); });
}

stringStorage* runCStr(double value) {
  return velt::withoutExceptions([&] {
    return velt::ownedStorage(velt::localizedDoubleStr(value, velt::localeDecimalSeparator()));
  });
}

double StringVal(stringStorage* text) {
  return velt::withoutExceptions([&] { return velt::parseVal(textOf(text)); });
}

double runCDbl(stringStorage* text) {
  return velt::withoutExceptions([&] {
    return velt::parseVal(velt::delocalizedNumber(textOf(text), velt::localeDecimalSeparator(),
                                                  velt::localeThousandsSeparator()));
  });
}

stringStorage* RuntimeHex(int32_t value) {
  return velt::withoutExceptions([&] { return velt::ownedStorage(velt::unsignedDigits(uint32_t(value), 4)); });
}

stringStorage* RuntimeOct(int32_t value) {
  return velt::withoutExceptions([&] { return velt::ownedStorage(velt::unsignedDigits(uint32_t(value), 3)); });
}

int32_t FPToInt(double value) {
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
  return int32_t(value);
}

double IntToFP(int32_t value) { return value; }

int32_t BitwiseAnd(int32_t a, int32_t b) { return a & b; }
int32_t BitwiseOr(int32_t a, int32_t b) { return a | b; }
int32_t BitwiseXor(int32_t a, int32_t b) { return a ^ b; }

} // extern "C"
