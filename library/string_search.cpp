/* string_search.cpp: the case-insensitive search and its routines StringInStr and StringDBCSInStr
** (see string_search.h). Single-byte candidates are found by their first byte with memchr when
** at most two byte values map to it, so long texts are scanned at memory speed. */
#include "library/string_search.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "library/numbers.h"
#include "library/string_functions.h"
#include "platform/charset.h"

namespace velt {

namespace {

/* The first byte in [p, end) equal to a or b, or end. memchr looks through a window at a time, so a
** value that is rare or absent costs no more than one that is frequent. */
const uint8_t* findEither(const uint8_t* p, const uint8_t* end, uint8_t a, uint8_t b) {
  constexpr size_t kWindow = 512;
  while (p < end) {
    size_t size = std::min(kWindow, size_t(end - p));
    auto hit = static_cast<const uint8_t*>(std::memchr(p, a, size));
    if (a != b) {
      size_t before = hit ? size_t(hit - p) : size;
      if (auto other = static_cast<const uint8_t*>(std::memchr(p, b, before))) hit = other;
    }
    if (hit) return hit;
    p += size;
  }
  return end;
}

int64_t findSingleByte(const CharTables& tables, size_t from, std::string_view text, std::string_view search) {
  const uint8_t* upper = tables.upperTable;
  auto t = reinterpret_cast<const uint8_t*>(text.data());
  auto s = reinterpret_cast<const uint8_t*>(search.data());
  const size_t m = search.size();
  const uint8_t* last = t + (text.size() - m);  // the last candidate
  const uint8_t first = upper[s[0]];
  auto matchesAt = [&](const uint8_t* at) {
    for (size_t k = 1; k < m; ++k)
      if (upper[at[k]] != upper[s[k]]) return false;
    return true;
  };
  const int count = tables.upperSourceCount[first];
  const uint8_t* values = tables.upperSources[first];
  const uint8_t second = count == 2 ? values[1] : values[0];
  for (const uint8_t* at = t + from; at <= last; ++at) {
    if (count > 2) {
      if (upper[*at] != first) continue;
    } else if ((at = findEither(at, last + 1, values[0], second)) > last) {
      return -1;
    }
    if (matchesAt(at)) return at - t;
  }
  return -1;
}

int64_t findDoubleByte(const CharTables& tables, size_t from, std::string_view text, std::string_view search) {
  const size_t m = search.size();
  for (size_t at = from; at + m <= text.size(); at += charStep(tables, text, uint32_t(at)))
    if (std::memcmp(text.data() + at, search.data(), m) == 0) return int64_t(at);
  return -1;
}

} // namespace

SearchText::SearchText(const CharTables& tables, std::string_view text) : original(text), upperCased(tables.hasDBCS) {
  if (!upperCased) return;
  copy.assign(text);
  hostUpperBytes(copy.data(), uint32_t(copy.size()));
}

int64_t findPrepared(const CharTables& tables, int64_t from, std::string_view text, std::string_view search) {
  if (from < 0) from = 0;
  if (from >= int64_t(text.size()) || text.size() - size_t(from) < search.size()) return -1;
  if (tables.hasDBCS) return findDoubleByte(tables, size_t(from), text, search);
  return findSingleByte(tables, size_t(from), text, search);
}

int64_t InStr(const CharTables& tables, int64_t from, std::string_view text, std::string_view search) {
  if (text.empty()) return -1;
  if (search.empty()) return from - 1;
  if (!tables.hasDBCS) return findPrepared(tables, from, text, search);
  SearchText preparedText(tables, text), preparedSearch(tables, search);
  return findPrepared(tables, from, preparedText.bytes(), preparedSearch.bytes());
}

} // namespace velt

namespace {

/* The 1-based result of a search from 1-based position start: the 0-based answer plus one, which
** for an empty search (start - 1) stops at INT32_MIN instead of wrapping. */
int32_t inStr(const velt::CharTables& tables, int32_t start, stringStorage* base, stringStorage* search) {
  int64_t p = velt::InStr(tables, int64_t(start) - 1, velt::textOf(base), velt::textOf(search)) + 1;
  return p < INT32_MIN ? INT32_MIN : int32_t(p);
}

} // namespace

extern "C" {

int32_t StringInStr(int32_t start, stringStorage* base, stringStorage* search) {
  return velt::withoutExceptions([&] { return inStr(velt::charTables(), start, base, search); });
}

int32_t StringDBCSInStr(int32_t start, stringStorage* base, stringStorage* search) {
  return velt::withoutExceptions([&] {
    const velt::CharTables& tables = velt::charTables();
    if (!tables.hasDBCS) return StringInStr(start, base, search);
    std::string_view text = velt::textOf(base);
    int32_t p = inStr(tables, velt::DBCSCharIndexL(tables, text, start), base, search);
    return p == 0 ? 0 : velt::dbcsCharNumberAt(tables, text, p);
  });
}

} // extern "C"
