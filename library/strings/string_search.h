/* string_search.h: the search behind StringInStr and StringDBCSInStr, letter case ignored, and
** its 0-based form InStr for replacing and field splitting. Offsets are 0-based; -1: not found.
** On a single-byte system bytes match when upperTable maps them alike; on a DBCS system both
** texts are upper-cased copies (as StringUCase makes them), compared exactly, and a failed
** candidate that starts with a lead byte moves the scan on by two bytes. */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "library/strings/dbcs.h"

namespace velt {

/* A text as the search looks at it: the text itself on a single-byte system (the caller keeps
** those bytes alive), its upper-cased copy on a DBCS system. A text searched many times is
** prepared once. */
class SearchText {
public:
  SearchText() = default;
  SearchText(const CharTables& tables, std::string_view text);
  std::string_view bytes() const { return upperCased ? std::string_view(copy) : original; }

private:
  std::string_view original;
  std::string copy;
  bool upperCased = false;
};

/* First occurrence of search in text at or after offset from (from < 0 counts as 0), -1 if none;
** both texts prepared, neither empty. */
int64_t findPrepared(const CharTables& tables, int64_t from, std::string_view text, std::string_view search);

/* The 0-based search: an empty text gives -1, an empty search from - 1, otherwise findPrepared
** on the prepared texts. */
int64_t InStr(const CharTables& tables, int64_t from, std::string_view text, std::string_view search);

} // namespace velt
