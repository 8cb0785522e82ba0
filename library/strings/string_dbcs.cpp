/* string_dbcs.cpp: the DBCS routines that count characters (see string_functions.h): on a DBCS
** system each turns character numbers into byte positions with the character walk of dbcs.h and
** then applies its byte routine; on a single-byte system it is its byte routine. */
#include <algorithm>

#include "library/strings/dbcs.h"
#include "library/strings/string_functions.h"
#include "library/strings/strings.h"

namespace {

/* A character number worked out in 64 bits, as the walk takes it: beyond the 32-bit range it
** stands past every text (or before it), which is what its value means. */
int32_t clamped(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

} // namespace

extern "C" {

int32_t StringDBCSLen(stringStorage* base) {
  const velt::CharTables& t = velt::charTables();
  if (!t.hasDBCS) return StringLen(base);
  return velt::dbcsCharCount(t, velt::textOf(base));
}

stringStorage* StringDBCSLeft(stringStorage* base, int32_t len) {
  const velt::CharTables& t = velt::charTables();
  if (!t.hasDBCS) return StringLeft(base, len);
  return StringLeft(base, velt::DBCSCharIndexR(t, velt::textOf(base), len));
}

stringStorage* StringDBCSRight(stringStorage* base, int32_t len) {
  const velt::CharTables& t = velt::charTables();
  if (!t.hasDBCS) return StringRight(base, len);
  std::string_view text = velt::textOf(base);
  int32_t count = velt::dbcsCharCount(t, text);
  if (len >= count) return velt::string(base).ExtractStringStorage();
  if (len <= 0) return nullptr;
  int32_t first = velt::DBCSCharIndexL(t, text, count - len + 1);
  return StringRight(base, int32_t(text.size()) - first + 1);
}

stringStorage* StringDBCSMid2(stringStorage* base, int32_t start) {
  const velt::CharTables& t = velt::charTables();
  if (!t.hasDBCS) return StringMid2(base, start);
  return StringMid2(base, velt::DBCSCharIndexL(t, velt::textOf(base), start));
}

stringStorage* StringDBCSMid3(stringStorage* base, int32_t start, int32_t count) {
  const velt::CharTables& t = velt::charTables();
  if (!t.hasDBCS) return StringMid3(base, start, count);
  std::string_view text = velt::textOf(base);
  int32_t a = velt::DBCSCharIndexL(t, text, start);
  int32_t b = velt::DBCSCharIndexR(t, text, clamped(int64_t(start) + count - 1));
  return StringMid3(base, a, b - a + 1);
}

int32_t StringDBCSAsc(stringStorage* base) {
  const velt::CharTables& t = velt::charTables();
  std::string_view text = velt::textOf(base);
  if (t.hasDBCS && text.size() >= 2 && t.dbcsTable[uint8_t(text[0])]) return uint8_t(text[0]) * 256 + uint8_t(text[1]);
  return StringAsc(base);
}

stringStorage* StringDBCSChr(int32_t asciiValue) {
  if (asciiValue <= 255) return StringChr(asciiValue);
  velt::string s;
  s.ConstructFromBuffer(nullptr, 2);
  s[0] = uint8_t(asciiValue >> 8);
  s[1] = uint8_t(asciiValue);
  return s.ExtractStringStorage();
}

} // extern "C"
