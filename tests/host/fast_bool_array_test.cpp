// The compact Boolean array: the bound, positions checked for each operation (insert accepting
// one past the end), moves on insert and remove, redim zero-filling what comes back, and
// appending in amortised constant time.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "library/fast_bool_array.h"

namespace {

// Drives the array through its runtime calls and compares the contents as a string of 0 and 1, one
// character for each position. The string is read through the checked read up to the current
// bound, so it tests the bound and the values together. Operations that take a position return
// whether it was inside, and a refused one must leave the array as it was. Each test disposes of
// the handle it created.
std::string bitsOf(velt::Handle a) {
  std::string s;
  for (int32_t i = 0; i <= RuntimeFastArrayUBound(a); ++i) {
    bool v = false;
    EXPECT_TRUE(velt::readFastBool(a, i, &v));
    s += v ? '1' : '0';
  }
  return s;
}

TEST(FastBoolArray, CreateAndBound) {
  struct Case {
    int32_t bound, ubound;
  } cases[] = {{4, 4}, {0, 0}, {-1, -1}, {-7, -1}, {INT_MIN, -1}};
  for (const Case& c : cases) {
    velt::Handle a = RuntimeCreateFastBooleanArray(c.bound);
    EXPECT_EQ(RuntimeFastArrayUBound(a), c.ubound) << c.bound;
    // A bound of -1 means no elements, so the expected text has length 0.
    EXPECT_EQ(bitsOf(a), std::string(size_t(c.ubound + 1), '0'));
    RuntimeDisposeFastBooleanArray(a);
  }
  EXPECT_EQ(RuntimeFastArrayUBound(nullptr), -1);
  RuntimeDisposeFastBooleanArray(nullptr);
}

TEST(FastBoolArray, CheckedOperations) {
  velt::Handle a = RuntimeCreateFastBooleanArray(3);
  struct Step {
    char op;  // w write, i insert, r remove, a append
    int32_t position, value;
    bool inside;
    const char* after;
  } steps[] = {
      {'w', 1, 1, true, "0100"},    {'w', 3, 0x100, true, "0100"},  // only the low byte counts
      {'w', 3, 0x102, true, "0101"}, {'w', 4, 1, false, "0101"},    {'w', -1, 1, false, "0101"},
      {'i', 4, 1, true, "01011"},   {'i', 0, 1, true, "101011"},    {'i', 7, 1, false, "101011"},
      {'i', INT_MIN, 1, false, "101011"}, {'r', 0, 0, true, "01011"}, {'r', 5, 0, false, "01011"},
      {'r', 4, 0, true, "0101"},    {'a', 0, 1, true, "01011"},     {'a', 0, 0, true, "010110"},
  };
  // The steps share one array, and each starts from what the previous one left. A refused step
  // therefore repeats the text before it. Append returns nothing, so ok keeps its starting value
  // of true.
  for (const Step& s : steps) {
    bool ok = true;
    if (s.op == 'w') ok = velt::writeFastBool(a, s.position, s.value);
    if (s.op == 'i') ok = velt::insertFastBool(a, s.position, s.value);
    if (s.op == 'r') ok = velt::removeFastBool(a, s.position);
    if (s.op == 'a') RuntimeFastBooleanArrayAppend(a, s.value);
    EXPECT_EQ(ok, s.inside) << s.op << s.position;
    EXPECT_EQ(bitsOf(a), s.after) << s.op << s.position;
  }
  // Starting from true shows that a failed read also clears the result. Position 6 is one past the
  // end of the six elements left by the steps.
  bool v = true;
  EXPECT_FALSE(velt::readFastBool(a, 6, &v));
  EXPECT_FALSE(v);
  EXPECT_FALSE(velt::readFastBool(nullptr, 0, &v));
  RuntimeDisposeFastBooleanArray(a);
}

TEST(FastBoolArray, RedimZeroFillsWhatComesBack) {
  velt::Handle a = RuntimeCreateFastBooleanArray(4);
  ASSERT_TRUE(velt::writeFastBool(a, 4, 1));
  ASSERT_TRUE(velt::writeFastBool(a, 1, 1));
  RuntimeRedimFastBoolArray(a, 2);
  EXPECT_EQ(bitsOf(a), "010");
  RuntimeRedimFastBoolArray(a, 6);
  EXPECT_EQ(bitsOf(a), "0100000");
  // Removing leaves no stale byte behind the end either.
  ASSERT_TRUE(velt::writeFastBool(a, 6, 1));
  ASSERT_TRUE(velt::removeFastBool(a, 0));
  RuntimeFastBooleanArrayAppend(a, 0);
  // Traced through: 0100001 loses its first element and becomes 100001, then the append gives
  // 1000010. Had the append only uncovered the old byte at position 6, the last digit would be 1.
  EXPECT_EQ(bitsOf(a), "1000010");
  RuntimeRedimFastBoolArray(a, -1);
  EXPECT_EQ(RuntimeFastArrayUBound(a), -1);
  RuntimeDisposeFastBooleanArray(a);
}

TEST(FastBoolArray, AppendingIsAmortised) {
  velt::Handle a = RuntimeCreateFastBooleanArray(-1);
  int32_t reallocations = 0, size = 0;
  for (int32_t i = 0; i < 300000; ++i) {
    RuntimeFastBooleanArrayAppend(a, i % 3 == 0);
    // The handle's size changes only when room is added, not on each append, so counting the
    // changes counts the reallocations.
    if (velt::GetHandleSize(a) != size) {
      ++reallocations;
      size = velt::GetHandleSize(a);
    }
  }
  EXPECT_EQ(RuntimeFastArrayUBound(a), 299999);
  // Doubling from one byte passes 300000 after 19 steps, and growing by half takes about 32.
  // Growth by a fixed amount would need far more unless that amount were very large.
  EXPECT_LT(reallocations, 35);
  bool v = false;
  ASSERT_TRUE(velt::readFastBool(a, 299997, &v));
  EXPECT_TRUE(v);
  RuntimeDisposeFastBooleanArray(a);
}

} // namespace
