/* string_functions.cpp: lengths, substrings, character codes and comparison (see
** string_functions.h). Substrings go through the framework's 0-based functions, which share the
** argument when the result is all of it; positions are widened to 64 bits before any arithmetic. */
#include "library/strings/string_functions.h"

#include <algorithm>
#include <cstring>

#include "library/strings/strings.h"
#include "platform/charset.h"

namespace {

/* A value for the framework's 32-bit positions: every value beyond them acts as they do. */
int32_t clamped(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

int32_t sign(int v) { return (v > 0) - (v < 0); }

} // namespace

extern "C" {

int32_t StringLen(stringStorage* base) { return int32_t(velt::stringLength(base)); }

stringStorage* StringLeft(stringStorage* base, int32_t len) {
  return velt::left(velt::string(base), len).ExtractStringStorage();
}

stringStorage* StringRight(stringStorage* base, int32_t len) {
  return velt::right(velt::string(base), len).ExtractStringStorage();
}

stringStorage* StringMid2(stringStorage* base, int32_t start) {
  return velt::mid(velt::string(base), clamped(int64_t(start) - 1)).ExtractStringStorage();
}

stringStorage* StringMid3(stringStorage* base, int32_t start, int32_t count) {
  int64_t first = int64_t(start) - 1, n = count;
  if (first < 0) {  // the bytes before the text are counted off, as mid does, without overflow
    n += first;
    first = 0;
  }
  return velt::mid(velt::string(base), clamped(first), clamped(n)).ExtractStringStorage();
}

int32_t StringAsc(stringStorage* base) {
  return velt::stringLength(base) ? uint8_t(velt::stringText(base)[0]) : 0;
}

stringStorage* StringChr(int32_t asciiValue) {
  velt::string s;
  s.ConstructFromBuffer(nullptr, 1);
  s[0] = uint8_t(asciiValue);
  return s.ExtractStringStorage();
}

int32_t RuntimeStringCompare(stringStorage* lss, stringStorage* rss) {
  return velt::hostCompareText(velt::textOf(lss), velt::textOf(rss), true);
}

int32_t StringStrCompare(stringStorage* a, stringStorage* b, int32_t compareMode) {
  std::string_view x = velt::textOf(a), y = velt::textOf(b);
  if (compareMode != 0) return velt::hostCompareText(x, y, false);
  int c = std::memcmp(x.data(), y.data(), std::min(x.size(), y.size()));  // unsigned bytes
  if (c != 0) return sign(c);
  return x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0;
}

} // extern "C"
