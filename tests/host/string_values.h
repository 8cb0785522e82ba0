// String values for the tests of the string routines: a storage made from test text, and the
// text of a routine's result, checked for the ownership contract and released.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "library/strings/string_routines.h"
#include "library/strings/strings.h"

namespace velt_test {

/* A storage holding text (null for ""), released when the holder goes away. */
struct Text {
  velt::string s;
  explicit Text(const std::string& text) { s.ConstructFromBuffer(text.data(), int32_t(text.size())); }
  /* The storage, borrowed from the holder as compiled code borrows its arguments. */
  stringStorage* operator*() const {
    stringStorage* p = s.ExtractStringStorage();
    RuntimeUnlockString(p);
    return p;
  }
};

/* The text of a result the caller owns, which is released here. An empty result must be null; a
** result that shares an argument's storage has that holder's reference besides the caller's. */
inline std::string take(stringStorage* result) {
  if (!result) return "";
  EXPECT_GT(result->actualLength, 0);
  EXPECT_GE(result->usageCount, 1);
  std::string text(velt::stringText(result), velt::stringLength(result));
  RuntimeUnlockString(result);
  return text;
}

/* Whether result is argument's own storage (released here either way). */
inline bool sharesStorage(stringStorage* result, const Text& argument) {
  bool same = result != nullptr && result == *argument;
  RuntimeUnlockString(result);
  return same;
}

} // namespace velt_test
