/* string_search.cpp: the case-insensitive search and its routines StringInStr and StringDBCSInStr
** (see string_search.h). On a single-byte system candidates are found with memchr by the search's
** rarest byte (in either letter case), so long texts are scanned at memory speed. */
#include "library/strings/string_search.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "library/numbers/numbers.h"
#include "library/strings/string_functions.h"
#include "platform/charset.h"

namespace velt {

namespace {

/* How often each byte turns up in everyday text, roughly (larger: more often): the space, small
** letters by their frequency in English, digits, capitals, line ends, punctuation, then the rest. */
struct Commonness {
  uint8_t of[256];
  constexpr Commonness() : of() {
    constexpr const char* kLetters = "etaoinshrdlcumwfgypbvkjxqz";
    for (int b = 0; b < 256; ++b)
      of[b] = b >= 0x80 ? 10 : b == '\t' || (b > ' ' && b < 0x7F) ? 20 : 1;
    for (char c : {'\r', '\n', ',', '.'}) of[uint8_t(c)] = 50;
    for (int b = 'A'; b <= 'Z'; ++b) of[b] = 60;
    for (int b = '0'; b <= '9'; ++b) of[b] = 80;
    for (int i = 0; kLetters[i]; ++i) of[uint8_t(kLetters[i])] = uint8_t(200 - 4 * i);
    of[uint8_t(' ')] = 250;
  }
};
constexpr Commonness kCommonness;

/* Finds the next byte equal to either of two values (one when both are equal) with memchr. Each
** value keeps where it was last found, or how far it is known to be absent; the stretch looked at
** doubles each time nothing turns up, so a value that never occurs costs few calls, a frequent one
** short ones, and no byte is looked at twice for one value. */
class EitherByte {
public:
  EitherByte(const uint8_t* from, const uint8_t* end, uint8_t a, uint8_t b)
      : end_(end), a_{from, false, a}, b_{a == b ? end : from, a == b, b} {}
  /* The next occurrence at or after the last one skipped, or end. */
  const uint8_t* next() {
    for (;;) {
      Cursor& c = a_.at <= b_.at ? a_ : b_;
      if (c.found || c.at == end_) return c.at;
      look(c);
    }
  }
  /* Moves past the occurrence next() gave. */
  void skip() {
    Cursor& c = a_.at <= b_.at ? a_ : b_;
    ++c.at;
    c.found = false;
  }

private:
  struct Cursor {
    const uint8_t* at;  // the occurrence found, or where looking goes on
    bool found;
    uint8_t value;
  };
  void look(Cursor& c) {
    size_t size = std::min(window_, size_t(end_ - c.at));
    if (auto hit = static_cast<const uint8_t*>(std::memchr(c.at, c.value, size))) {
      c.at = hit, c.found = true;
    } else {
      c.at += size;
      window_ = std::min(window_ * 2, size_t(1) << 20);
    }
  }
  const uint8_t* end_;
  Cursor a_, b_;
  size_t window_ = 256;
};

/* The search byte to look for first: the one whose forms (the bytes upperTable maps alike, two at
** most) are rarest in everyday text. Returns its offset in search; -1 when every byte has three
** forms or more. */
int64_t anchorOffset(const CharTables& tables, std::string_view search) {
  int64_t best = -1;
  int bestCommonness = 1 << 30;
  for (size_t k = 0; k < search.size(); ++k) {
    uint8_t upper = tables.upperTable[uint8_t(search[k])];
    int count = tables.upperSourceCount[upper];
    if (count > 2) continue;
    int c = 0;
    for (int i = 0; i < count; ++i) c += kCommonness.of[tables.upperSources[upper][i]];
    if (c < bestCommonness) best = int64_t(k), bestCommonness = c;
  }
  return best;
}

int64_t findSingleByte(const CharTables& tables, size_t from, std::string_view text, std::string_view search) {
  const uint8_t* upper = tables.upperTable;
  auto t = reinterpret_cast<const uint8_t*>(text.data());
  auto s = reinterpret_cast<const uint8_t*>(search.data());
  const size_t m = search.size();
  const uint8_t* first = t + from;
  const uint8_t* last = t + (text.size() - m);  // the last candidate
  auto matchesAt = [&](const uint8_t* at) {
    for (size_t k = 0; k < m; ++k)
      if (upper[at[k]] != upper[s[k]]) return false;
    return true;
  };
  if (m == 1 && tables.upperSourceCount[upper[s[0]]] == 1) {  // one byte, one form: a separator
    auto hit = static_cast<const uint8_t*>(std::memchr(first, s[0], size_t(last + 1 - first)));
    return hit ? hit - t : -1;
  }
  int64_t k = anchorOffset(tables, search);
  if (k < 0) {
    for (const uint8_t* at = first; at <= last; ++at)
      if (matchesAt(at)) return at - t;
    return -1;
  }
  const uint8_t* forms = tables.upperSources[upper[s[k]]];
  const uint8_t other = tables.upperSourceCount[upper[s[k]]] == 2 ? forms[1] : forms[0];
  for (EitherByte anchor(first + k, last + k + 1, forms[0], other); anchor.next() <= last + k; anchor.skip())
    if (matchesAt(anchor.next() - k)) return anchor.next() - k - t;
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
