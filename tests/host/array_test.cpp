// The element vector and its handle blocks: exact and amortised sizing, moves on insert and remove,
// widening, and indexes outside the count never reaching outside the block; and the sorter over
// every size up to 20 and large random input, against std::sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <random>
#include <vector>

#include "library/array.h"
#include "library/handles.h"
#include "library/sorter.h"

namespace {

std::vector<int32_t> elementsOf(const velt::Array& a) {
  std::vector<int32_t> v;
  for (int32_t i = 0; i < a.GetCount(); ++i) v.push_back(a.GetElement<int32_t>(i));
  return v;
}

TEST(Handles, SizesAndContents) {
  velt::Handle h = velt::NewHandleClear(10);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(velt::GetHandleSize(h), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ((*h)[i], 0);
  std::memcpy(*h, "0123456789", 10);
  velt::SetHandleSize(h, 4000);
  EXPECT_EQ(velt::GetHandleSize(h), 4000);
  EXPECT_EQ(std::memcmp(*h, "0123456789", 10), 0);
  velt::SetHandleSize(h, 3);
  EXPECT_EQ(std::memcmp(*h, "012", 3), 0);
  velt::SetHandleSize(h, -5);
  EXPECT_EQ(velt::GetHandleSize(h), 0);
  EXPECT_EQ(*h, nullptr);
  velt::DisposeHandle(h);
  EXPECT_EQ(velt::GetHandleSize(nullptr), 0);
  velt::DisposeHandle(nullptr);
}

TEST(Handles, GrownCapacity) {
  struct Case {
    int32_t have;
    int64_t need;
    int32_t max, expected;
  } cases[] = {
      {0, 1, 1000, 16},   {16, 17, 1000, 32},   {100, 101, 1000, 200}, {100, 400, 1000, 400},
      {900, 901, 1000, 1000}, {0, 1, 4, 4},
  };
  for (const Case& c : cases) EXPECT_EQ(velt::grownCapacity(c.have, c.need, c.max), c.expected) << c.have;
}

TEST(Array, SetCountIsExactAndZeroFills) {
  velt::Array a;
  EXPECT_EQ(a.GetCount(), 0);
  EXPECT_EQ(a.GetElementSize(), 4);
  a.SetCount(3);
  EXPECT_EQ(a.GetAllocCount(), 3);
  a.SetElement(2, int32_t(7));
  a.SetCount(10);
  EXPECT_EQ(a.GetAllocCount(), 10);
  EXPECT_EQ(elementsOf(a), (std::vector<int32_t>{0, 0, 7, 0, 0, 0, 0, 0, 0, 0}));
  a.SetCount(2);
  a.SetCount(3);
  EXPECT_EQ(a.GetElement<int32_t>(2), 0);  // cut off, then back as zero
  a.SetCount(-1);
  EXPECT_EQ(a.GetCount(), 0);
  EXPECT_EQ(a.GetAllocCount(), 0);
}

TEST(Array, AppendingGrowsGeometrically) {
  velt::Array a;
  int32_t reallocations = 0, capacity = 0;
  for (int32_t i = 0; i < 200000; ++i) {
    a.AppendItem(i);
    if (a.GetAllocCount() != capacity) {
      ++reallocations;
      capacity = a.GetAllocCount();
    }
  }
  EXPECT_EQ(a.GetCount(), 200000);
  EXPECT_LT(reallocations, 30);
  for (int32_t i = 0; i < 200000; i += 997) ASSERT_EQ(a.GetElement<int32_t>(i), i);
}

TEST(Array, InsertAndRemoveMoveTheOthers) {
  struct Step {
    char op;  // 'i' insert, 'r' remove
    int32_t index, value;
    std::vector<int32_t> after;
  } steps[] = {
      {'i', 0, 1, {1}},           {'i', 1, 3, {1, 3}},         {'i', 1, 2, {1, 2, 3}},
      {'i', 0, 0, {0, 1, 2, 3}},  {'i', 5, 9, {0, 1, 2, 3}},   {'i', -1, 9, {0, 1, 2, 3}},
      {'r', 1, 0, {0, 2, 3}},     {'r', 2, 0, {0, 2}},         {'r', 2, 0, {0, 2}},
      {'r', -1, 0, {0, 2}},       {'r', 0, 0, {2}},            {'r', 0, 0, {}},
  };
  velt::Array a;
  for (const Step& s : steps) {
    if (s.op == 'i') a.InsertItem(s.index, s.value);
    else a.RemoveElement(s.index);
    EXPECT_EQ(elementsOf(a), s.after) << s.op << " " << s.index;
  }
  // A removed slot is zero again when the count grows back over it.
  a.AppendItem(int32_t(5));
  a.AppendItem(int32_t(6));
  a.RemoveElement(1);
  a.ExtendCount(2);
  EXPECT_EQ(elementsOf(a), (std::vector<int32_t>{5, 0}));
}

TEST(Array, IndexesOutsideTheCountTouchNothing) {
  velt::Array a;
  a.SetCount(4);
  for (int32_t i : {-1, 4, 5, INT_MAX, INT_MIN}) {
    a.SetElement(i, int32_t(9));
    EXPECT_EQ(a.GetElement<int32_t>(i), 0) << i;
  }
  EXPECT_EQ(elementsOf(a), (std::vector<int32_t>{0, 0, 0, 0}));
  // A type wider than the elements is neither read nor written.
  a.SetElement(0, 1.5);
  EXPECT_EQ(a.GetElement<double>(0), 0.0);
  velt::Array empty;
  EXPECT_EQ(empty.GetElement<int32_t>(0), 0);
  EXPECT_EQ(empty.Elements<int32_t>(), nullptr);
}

TEST(Array, WideningKeepsEachElementsBytes) {
  velt::Array a;
  for (int32_t v : {10, -20, 30}) a.AppendItem(v);
  a.SetDoubleMode();
  EXPECT_EQ(a.GetElementSize(), 8);
  EXPECT_EQ(elementsOf(a), (std::vector<int32_t>{10, -20, 30}));
  a.SetElement(1, 2.25);
  EXPECT_EQ(a.GetElement<double>(1), 2.25);
  a.SetElementSize(4);  // narrowing does nothing
  EXPECT_EQ(a.GetElementSize(), 8);
  EXPECT_EQ(a.GetElement<double>(1), 2.25);
  EXPECT_EQ(a.Elements<int32_t>(), nullptr);
  ASSERT_NE(a.Elements<double>(), nullptr);
  EXPECT_EQ(a.Elements<double>()[1], 2.25);
}

/* Sorts v with sorter under before, the way the array routines drive it. */
template <class T, class Before>
void sortWith(std::vector<T>& v, Before before) {
  auto compare = [&](int32_t i, int32_t j) {
    bool forward = before(v[i], v[j]), backward = before(v[j], v[i]);
    return forward == backward ? 0 : forward ? -1 : 1;
  };
  velt::sorter(int32_t(v.size()), compare, [&](int32_t i, int32_t j) { return before(v[i], v[j]); },
               [&](int32_t i, int32_t j) { std::swap(v[i], v[j]); });
}

std::vector<std::vector<int32_t>> inputsOfSize(int32_t n, std::mt19937& random) {
  const size_t size = static_cast<size_t>(n);
  std::vector<int32_t> sorted(size), reversed, equal(size, 7), fewValues(size), spread(size);
  for (int32_t i = 0; i < n; ++i) sorted[size_t(i)] = i;
  reversed.assign(sorted.rbegin(), sorted.rend());
  for (auto& x : fewValues) x = int32_t(random() % 3) - 1;
  for (auto& x : spread) x = int32_t(random());
  return {sorted, reversed, equal, fewValues, spread};
}

TEST(Sorter, EverySizeUpToTwentyAndEveryShapeOfInput) {
  std::mt19937 random(1);
  for (int32_t n = 0; n <= 20; ++n)
    for (std::vector<int32_t> v : inputsOfSize(n, random)) {
      std::vector<int32_t> expected = v;
      std::sort(expected.begin(), expected.end());
      std::vector<int32_t> lessEqual = v, strictlyLess = v;
      sortWith(lessEqual, [](int32_t a, int32_t b) { return a <= b; });
      sortWith(strictlyLess, [](int32_t a, int32_t b) { return a < b; });
      EXPECT_EQ(lessEqual, expected) << n;
      EXPECT_EQ(strictlyLess, expected) << n;
    }
}

TEST(Sorter, LargeRandomInputAgainstStdSort) {
  std::mt19937 random(2);
  std::vector<double> v(200000);
  for (auto& x : v) x = double(int32_t(random() % 50000)) / 8;
  std::vector<double> expected = v;
  std::sort(expected.begin(), expected.end());
  sortWith(v, [](double a, double b) { return a <= b; });
  EXPECT_EQ(v, expected);
}

/* Many equal values are one pass each: half a million values drawn from three, and all equal. */
TEST(Sorter, ManyEqualValuesSortInLinearithmicTime) {
  std::mt19937 random(3);
  std::vector<double> few(500000), same(500000, 2.5);
  for (auto& x : few) x = double(random() % 3);
  for (std::vector<double>* v : {&few, &same}) {
    std::vector<double> expected = *v;
    std::sort(expected.begin(), expected.end());
    sortWith(*v, [](double a, double b) { return a <= b; });
    EXPECT_EQ(*v, expected);
  }
}

/* Which of two equal elements comes first is part of the result: in a short range the largest
** element is the last candidate that compares as not before the current largest. Keys 1, 1, 0
** tagged a, b, c: under "<=" the later 1 wins each selection, under "<" the earlier one. */
TEST(Sorter, OrderOfEqualElementsInAShortRange) {
  using Tagged = std::pair<int32_t, char>;
  std::vector<Tagged> lessEqual = {{1, 'a'}, {1, 'b'}, {0, 'c'}}, strictlyLess = lessEqual;
  sortWith(lessEqual, [](const Tagged& x, const Tagged& y) { return x.first <= y.first; });
  sortWith(strictlyLess, [](const Tagged& x, const Tagged& y) { return x.first < y.first; });
  EXPECT_EQ(lessEqual, (std::vector<Tagged>{{0, 'c'}, {1, 'a'}, {1, 'b'}}));
  EXPECT_EQ(strictlyLess, (std::vector<Tagged>{{0, 'c'}, {1, 'b'}, {1, 'a'}}));
}

} // namespace
