/* string_fields.cpp: replace, replaceAll, countFields and nthField, and their routines (see
** string_fields.h). On a single-byte system a search only looks forward from its start, so
** replaceAll finds every occurrence in the original text and builds the result once; on a DBCS
** system the upper-cased copy depends on the whole text, so each search is made in the text as
** replaced so far. The field cache keeps a reference to its text and separator, which can then
** neither be freed (and their addresses reused) nor written (storage is only written while not
** shared). */
#include "library/strings/string_fields.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "library/allocator.h"
#include "library/numbers/numbers.h"
#include "library/strings/string_functions.h"
#include "library/strings/string_search.h"

namespace velt {

namespace {

/* bytes as a storage owned by the caller: null when empty, text's own when they are all of it. */
stringStorage* ownedBytes(stringStorage* text, std::string_view bytes) {
  if (bytes.empty()) return nullptr;
  if (bytes.size() == stringLength(text) && bytes.data() == stringText(text)) return shareStorage(text);
  stringStorage* r = newStringStorage(int32_t(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), r->m_stringData + 1);
  return r;
}

/* text with the bytes [p, p + removed) replaced by insert at each offset p of positions (ascending,
** not overlapping), owned by the caller; a result too long for the 32-bit lengths runs out of memory. */
stringStorage* spliced(std::string_view text, const std::vector<uint32_t>& positions, size_t removed,
                       std::string_view insert) {
  int64_t length = int64_t(text.size()) + int64_t(positions.size()) * (int64_t(insert.size()) - int64_t(removed));
  if (length > INT32_MAX - 2) outOfMemory();
  if (length == 0) return nullptr;
  stringStorage* r = newStringStorage(int32_t(length));
  uint8_t* out = r->m_stringData + 1;
  size_t from = 0;
  for (uint32_t p : positions) {
    out = std::copy(text.data() + from, text.data() + p, out);
    out = std::copy(insert.begin(), insert.end(), out);
    from = p + removed;
  }
  std::copy(text.data() + from, text.data() + text.size(), out);
  return r;
}

/* Each search made anew in the text as replaced so far (the DBCS way). */
stringStorage* replaceAllRescanning(const CharTables& tables, stringStorage* text, std::string_view substring,
                                    std::string_view replacement) {
  stringStorage* result = shareStorage(text);  // owned; null once empty
  int64_t base = 0;
  for (int64_t p; (p = InStr(tables, base, textOf(result), substring)) >= 0;) {
    stringStorage* next = spliced(textOf(result), {uint32_t(p)}, substring.size(), replacement);
    result->RemoveReference();
    result = next;
    base = p + int64_t(replacement.size());
  }
  return result;
}

/* Where the walk over the fields stands: field item starts at byte offset, and the separator that
** ends it is at separatorAt (-1: none; kUnsearched: not looked for yet). */
constexpr int64_t kUnsearched = -2;
struct FieldCursor {
  int32_t item = 1;
  int64_t offset = 0;
  int64_t separatorAt = kUnsearched;
};

/* Walks from cursor to field item (item >= cursor.item) and returns its bytes; the cursor is left
** where the walk stopped: at field item, or at the last field when the text has fewer. */
std::string_view walkToField(const CharTables& tables, std::string_view text, std::string_view prepared,
                             std::string_view separator, int32_t item, FieldCursor& cursor) {
  for (;;) {
    if (cursor.separatorAt == kUnsearched) cursor.separatorAt = findPrepared(tables, cursor.offset, prepared, separator);
    const int64_t p = cursor.separatorAt;
    if (cursor.item == item) {
      int64_t end = p >= 0 ? p : int64_t(text.size());
      return cursor.offset < end ? text.substr(size_t(cursor.offset), size_t(end - cursor.offset)) : std::string_view();
    }
    if (p < 0) return {};
    cursor = FieldCursor{cursor.item + 1, p + int64_t(separator.size()), kUnsearched};
  }
}

/* The last walk of this thread: its text and separator (one reference held to each, so neither
** can be freed, its address reused, or written), the tables they were prepared with, the prepared
** texts and where the walk stopped. */
struct FieldCache {
  stringStorage* text = nullptr;
  stringStorage* separator = nullptr;
  uint32_t generation = 0;
  SearchText prepared, preparedSeparator;
  FieldCursor cursor;

  FieldCache() = default;
  FieldCache(const FieldCache&) = delete;
  FieldCache& operator=(const FieldCache&) = delete;
  ~FieldCache() {
    hold(text, nullptr);
    hold(separator, nullptr);
  }

  static void hold(stringStorage*& held, stringStorage* s) {
    if (s) s->AddReference();
    if (held) held->RemoveReference();
    held = s;
  }
  bool serves(const CharTables& tables, stringStorage* s, stringStorage* sep, int32_t item) const {
    return text == s && separator == sep && generation == tables.generation && cursor.item <= item;
  }
  void start(const CharTables& tables, stringStorage* s, stringStorage* sep) {
    hold(text, s);
    hold(separator, sep);
    generation = tables.generation;
    prepared = SearchText(tables, textOf(s));
    preparedSeparator = SearchText(tables, textOf(sep));
    cursor = FieldCursor();
  }
};

thread_local FieldCache gFieldCache;

} // namespace

stringStorage* replace(stringStorage* text, stringStorage* substring, stringStorage* replacement) {
  const CharTables& tables = charTables();
  int64_t p = InStr(tables, 0, textOf(text), textOf(substring));
  if (p < 0) return shareStorage(text);
  return spliced(textOf(text), {uint32_t(p)}, stringLength(substring), textOf(replacement));
}

stringStorage* replaceAll(stringStorage* text, stringStorage* substring, stringStorage* replacement) {
  const CharTables& tables = charTables();
  std::string_view bytes = textOf(text), sub = textOf(substring);
  if (tables.hasDBCS) return replaceAllRescanning(tables, text, sub, textOf(replacement));
  std::vector<uint32_t> positions;
  for (int64_t p = InStr(tables, 0, bytes, sub); p >= 0; p = InStr(tables, p + int64_t(sub.size()), bytes, sub))
    positions.push_back(uint32_t(p));
  if (positions.empty()) return shareStorage(text);
  return spliced(bytes, positions, sub.size(), textOf(replacement));
}

int32_t countFields(stringStorage* text, stringStorage* separator) {
  const CharTables& tables = charTables();
  std::string_view bytes = textOf(text), sep = textOf(separator);
  if (bytes.empty()) return 0;
  if (sep.empty()) return 1;
  SearchText prepared(tables, bytes), preparedSeparator(tables, sep);
  int32_t count = 1;
  for (int64_t p = findPrepared(tables, 0, prepared.bytes(), preparedSeparator.bytes()); p >= 0;
       p = findPrepared(tables, p + int64_t(sep.size()), prepared.bytes(), preparedSeparator.bytes()))
    ++count;
  return count;
}

stringStorage* nthFieldUncached(stringStorage* text, stringStorage* separator, int32_t item) {
  const CharTables& tables = charTables();
  std::string_view bytes = textOf(text), sep = textOf(separator);
  if (bytes.empty() || sep.empty() || item < 1) return nullptr;
  SearchText prepared(tables, bytes), preparedSeparator(tables, sep);
  FieldCursor cursor;
  return ownedBytes(text, walkToField(tables, bytes, prepared.bytes(), preparedSeparator.bytes(), item, cursor));
}

stringStorage* nthField(stringStorage* text, stringStorage* separator, int32_t item) {
  const CharTables& tables = charTables();
  std::string_view bytes = textOf(text), sep = textOf(separator);
  if (bytes.empty() || sep.empty() || item < 1) return nullptr;
  FieldCache& cache = gFieldCache;
  if (!cache.serves(tables, text, separator, item)) cache.start(tables, text, separator);
  return ownedBytes(text, walkToField(tables, bytes, cache.prepared.bytes(), cache.preparedSeparator.bytes(), item,
                                      cache.cursor));
}

} // namespace velt

extern "C" {

stringStorage* StringReplace(stringStorage* aString, stringStorage* substring, stringStorage* replacementString) {
  return velt::withoutExceptions(
      [&] { return velt::replace(aString, substring, replacementString); });
}

stringStorage* StringReplaceAll(stringStorage* aString, stringStorage* substring, stringStorage* replacementString) {
  return velt::withoutExceptions(
      [&] { return velt::replaceAll(aString, substring, replacementString); });
}

int32_t StringCountFields(stringStorage* aString, stringStorage* separator) {
  return velt::withoutExceptions([&] { return velt::countFields(aString, separator); });
}

stringStorage* StringNthField(stringStorage* aString, stringStorage* separator, int32_t item) {
  return velt::withoutExceptions([&] { return velt::nthField(aString, separator, item); });
}

} // extern "C"
