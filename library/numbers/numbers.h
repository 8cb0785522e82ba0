/* numbers.h: the number routines of the runtime routine table (Double to text and back, picture
** formatting, hexadecimal and octal text, Double and Integer conversion, bitwise operators) and the
** conversions behind them. String arguments are borrowed; string results belong to the caller. */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "library/allocator.h"
#include "library/strings/string_storage.h"

namespace velt {

/* "%.<precision>f" (exponent false) or "%.<precision>e" of value, the same on every build: the
** exponent always has a sign and at least two digits. */
std::string lowNumToStr(double value, bool exponent, int precision);

/* The plain conversion: fixed notation without trailing zeros (nor a bare ".") for 0, NaN and
** 1e-5 <= |value| <= 1e6, otherwise exponent notation with 7 decimals; -0 is written as 0. */
std::string doubleStr(double value);

/* Digits of text in one radix, every other byte skipped, wrapping at 32 bits. HexVal takes 0-9 and
** letters A-Z/a-z as 10-35 (letters beyond F included), OctVal 0-7, BinVal 0-1. */
int32_t HexVal(std::string_view digits);
int32_t OctVal(std::string_view digits);
int32_t BinVal(std::string_view digits);

/* "&H", "&O" or "&B" (any letter case) and digits in that radix; "&" and another byte: 0. Other text:
** the longest decimal number after leading white space, 0 when there is none. */
double parseVal(std::string_view text);

/* doubleStr(value) with its first "." replaced by decimal. */
std::string localizedDoubleStr(double value, std::string_view decimal);
/* text without any thousands separator, then with every decimal separator turned into ".";
** an empty separator matches nothing. */
std::string delocalizedNumber(std::string_view text, std::string_view decimal, std::string_view thousands);

/* A new storage holding text, owned by the caller; null for the empty text. */
stringStorage* ownedStorage(std::string_view text);

/* Runs f for a routine compiled code calls: no exception leaves it, and the only ones the
** conversions can raise (memory exhausted, a string too long) end the process as out of memory. */
template <class F>
auto withoutExceptions(F f) noexcept {
  try {
    return f();
  } catch (...) {
    outOfMemory();
  }
}

} // namespace velt

extern "C" {

stringStorage* StringStr(double value);
/* StringStr with the user locale's decimal separator. */
stringStorage* runCStr(double value);
double StringVal(stringStorage* text);
/* StringVal after the user locale's separators are turned into the plain form. */
double runCDbl(stringStorage* text);
/* Picture formatting with the user locale's separators (see number_format.h). */
stringStorage* StringFormat(double value, stringStorage* formatSpec);
/* Upper-case hexadecimal and octal digits of the 32-bit pattern of value, "0" for 0. */
stringStorage* RuntimeHex(int32_t value);
stringStorage* RuntimeOct(int32_t value);
/* Truncation toward zero; NaN and values outside the 32-bit range give INT32_MIN. */
int32_t FPToInt(double value);
double IntToFP(int32_t value);
int32_t BitwiseAnd(int32_t a, int32_t b);
int32_t BitwiseOr(int32_t a, int32_t b);
int32_t BitwiseXor(int32_t a, int32_t b);

} // extern "C"
