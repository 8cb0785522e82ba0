// Language arrays through their routines and the checking work behind the raising ones: bounds and
// lazy storage, one- and multi-index access (nested accesses of one array included), append,
// insert, remove, redim and dispose with the references of String and object elements, the sorts,
// and index arithmetic at the ends of the 32-bit range.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "library/strings/string_functions.h"
#include "library/strings/string_routines.h"
#include "objects/arrays/runtime_array.h"
#include "objects/classes/variant.h"

namespace {

/* A new array with the given upper bounds. */
RuntimeArray* arrayOf(std::initializer_list<int32_t> bounds) {
  RuntimeArray* a = RuntimeCreateArray();
  for (int32_t b : bounds) RuntimeArrayCreateAddIndex(a, 0, b);
  return a;
}

/* A storage of text with one reference, the caller's. */
stringStorage* newText(const std::string& text) {
  velt::string s;
  s.ConstructFromBuffer(text.data(), int32_t(text.size()));
  return s.ExtractStringStorage();
}

std::string textOf(stringStorage* s) { return std::string(velt::stringText(s), velt::stringLength(s)); }

int32_t readInt(RuntimeArray* a, int32_t i) {
  int32_t v = -1;
  EXPECT_TRUE(velt::readDirect(a, i, &v)) << i;
  return v;
}

std::vector<int32_t> intsOf(RuntimeArray* a) {
  std::vector<int32_t> v;
  for (int32_t i = 0; i <= RuntimeUBound(a); ++i) v.push_back(readInt(a, i));
  return v;
}

TEST(RuntimeArray, BoundsAndLazyStorage) {
  RuntimeArray* a = arrayOf({18});
  EXPECT_EQ(RuntimeUBound(a), 18);
  struct Case {
    int32_t index;
    bool inside;
  } cases[] = {{0, true}, {18, true}, {19, false}, {-1, false}, {INT_MAX, false}, {INT_MIN, false}};
  for (const Case& c : cases) {
    int32_t v = -1;
    EXPECT_EQ(velt::readDirect(a, c.index, &v), c.inside) << c.index;
    EXPECT_EQ(v, 0) << c.index;
    EXPECT_EQ(velt::writeDirect(a, c.index, int32_t(0)), c.inside) << c.index;
  }
  RuntimeDisposeIntArray(a);

  a = arrayOf({18});
  int32_t v = 0;
  ASSERT_TRUE(velt::readDirect(a, 18, &v));
  EXPECT_EQ(a->topLevel.GetAllocCount(), 0);  // reads allocate nothing
  EXPECT_FALSE(velt::writeDirect(a, 19, int32_t(1)));
  EXPECT_EQ(a->topLevel.GetAllocCount(), 0);
  // A write grows the storage to min(bound + 1, index + 16).
  ASSERT_TRUE(velt::writeDirect(a, 1, int32_t(5)));
  EXPECT_EQ(a->topLevel.GetCount(), 17);
  ASSERT_TRUE(velt::writeDirect(a, 17, int32_t(6)));
  EXPECT_EQ(a->topLevel.GetCount(), 19);
  EXPECT_EQ(readInt(a, 1), 5);
  EXPECT_EQ(readInt(a, 17), 6);
  EXPECT_EQ(readInt(a, 18), 0);
  RuntimeDisposeIntArray(a);
}

TEST(RuntimeArray, NoDimensionsAndNull) {
  RuntimeArray* a = RuntimeCreateArray();
  EXPECT_EQ(RuntimeUBound(a), -1);
  int32_t v = 0;
  EXPECT_FALSE(velt::readDirect(a, 0, &v));
  EXPECT_FALSE(velt::startAccess(a, 0, true));
  RuntimeIntArrayAppend(a, 1);  // only one-dimensional arrays take appends
  EXPECT_EQ(RuntimeUBound(a), -1);
  RuntimeDisposeIntArray(a);

  EXPECT_EQ(RuntimeUBound(nullptr), -1);
  EXPECT_FALSE(velt::readDirect<int32_t>(nullptr, 0, &v));
  EXPECT_FALSE(velt::writeDirect<double>(nullptr, 0, 1.0));
  EXPECT_FALSE(velt::insertElement<int32_t>(nullptr, 0, 1));
  RuntimeIntArrayAppend(nullptr, 1);
  RuntimeIntArraySort(nullptr);
  RuntimeRedimIntArrayLevel(nullptr, 0, 3);
  RuntimeDisposeStringArray(nullptr);
}

TEST(RuntimeArray, AppendInsertRemove) {
  RuntimeArray* a = arrayOf({-1});
  RuntimeIntArrayAppend(a, 42);
  EXPECT_EQ(RuntimeUBound(a), 0);
  EXPECT_EQ(intsOf(a), (std::vector<int32_t>{42}));

  struct Step {
    char op;  // a append, i insert, r remove
    int32_t index, value;
    bool inside;
    std::vector<int32_t> after;
  } steps[] = {
      {'a', 0, 7, true, {42, 7}},         {'i', 0, 1, true, {1, 42, 7}},        {'i', 2, 3, true, {1, 42, 3, 7}},
      {'i', 4, 9, true, {1, 42, 3, 7, 9}}, {'i', 6, 9, false, {1, 42, 3, 7, 9}}, {'i', -1, 9, false, {1, 42, 3, 7, 9}},
      {'r', 4, 0, true, {1, 42, 3, 7}},   {'r', 1, 0, true, {1, 3, 7}},         {'r', 3, 0, false, {1, 3, 7}},
      {'r', INT_MIN, 0, false, {1, 3, 7}}, {'r', 2, 0, true, {1, 3}},
  };
  for (const Step& s : steps) {
    bool ok = true;
    if (s.op == 'a') RuntimeIntArrayAppend(a, s.value);
    if (s.op == 'i') ok = velt::insertElement(a, s.index, s.value);
    if (s.op == 'r') ok = velt::removeElement<int32_t>(a, s.index);
    EXPECT_EQ(ok, s.inside) << s.op << s.index;
    EXPECT_EQ(intsOf(a), s.after) << s.op << s.index;
  }
  RuntimeDisposeIntArray(a);

  // Beyond the storage: an insert grows it first, a remove only moves the bound.
  a = arrayOf({9});
  ASSERT_TRUE(velt::insertElement(a, 6, int32_t(8)));
  EXPECT_EQ(RuntimeUBound(a), 10);
  EXPECT_EQ(intsOf(a), (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0}));
  ASSERT_TRUE(velt::removeElement<int32_t>(a, 9));
  EXPECT_EQ(RuntimeUBound(a), 9);
  RuntimeDisposeIntArray(a);
}

TEST(RuntimeArray, EveryElementType) {
  RuntimeArray* a = arrayOf({3});
  ASSERT_TRUE(velt::writeDirect(a, 2, 2.5f));
  float f = 0;
  ASSERT_TRUE(velt::readDirect(a, 2, &f));
  EXPECT_EQ(f, 2.5f);
  RuntimeSingleArrayAppend(a, -1.0f);
  ASSERT_TRUE(velt::readDirect(a, 4, &f));
  EXPECT_EQ(f, -1.0f);
  RuntimeDisposeIntArray(a);

  a = arrayOf({3});
  ASSERT_TRUE(velt::writeDirect(a, 3, 1e300));
  RuntimeDoubleArrayAppend(a, -0.5);
  double d = 0;
  ASSERT_TRUE(velt::readDirect(a, 3, &d));
  EXPECT_EQ(d, 1e300);
  ASSERT_TRUE(velt::readDirect(a, 4, &d));
  EXPECT_EQ(d, -0.5);
  ASSERT_TRUE(velt::insertElement(a, 0, 7.25));
  ASSERT_TRUE(velt::readDirect(a, 4, &d));
  EXPECT_EQ(d, 1e300);
  RuntimeDisposeIntArray(a);
}

TEST(RuntimeArray, StringReferences) {
  stringStorage* texts[5];
  for (int i = 0; i < 5; ++i) texts[i] = newText("s" + std::to_string(i));
  RuntimeArray* a = arrayOf({-1});
  for (stringStorage* s : texts) RuntimeStringArrayAppend(a, s);
  for (stringStorage* s : texts) EXPECT_EQ(s->usageCount, 2);

  // Reads hand out a reference of their own.
  stringStorage* r = nullptr;
  ASSERT_TRUE(velt::readDirect(a, 3, &r));
  EXPECT_EQ(r, texts[3]);
  EXPECT_EQ(texts[3]->usageCount, 3);
  RuntimeUnlockString(r);

  // Removing index 3 releases that string and moves 4 down; the bound becomes 3.
  ASSERT_TRUE(velt::removeElement<stringStorage*>(a, 3));
  EXPECT_EQ(texts[3]->usageCount, 1);
  EXPECT_EQ(RuntimeUBound(a), 3);
  ASSERT_TRUE(velt::readDirect(a, 3, &r));
  EXPECT_EQ(textOf(r), "s4");
  RuntimeUnlockString(r);

  // A write releases the old string after referencing the new one, even when they are the same.
  ASSERT_TRUE(velt::writeDirect(a, 0, texts[1]));
  EXPECT_EQ(texts[0]->usageCount, 1);
  EXPECT_EQ(texts[1]->usageCount, 3);
  ASSERT_TRUE(velt::writeDirect(a, 0, texts[1]));
  EXPECT_EQ(texts[1]->usageCount, 3);
  ASSERT_TRUE(velt::writeDirect(a, 0, static_cast<stringStorage*>(nullptr)));
  EXPECT_EQ(texts[1]->usageCount, 2);

  // Redim down to bound 1 releases what is cut off (index 2: s2; index 3: s4).
  RuntimeRedimStringArrayLevel(a, 0, 1);
  EXPECT_EQ(RuntimeUBound(a), 1);
  EXPECT_EQ(texts[2]->usageCount, 1);
  EXPECT_EQ(texts[4]->usageCount, 1);
  EXPECT_EQ(a->topLevel.GetCount(), 2);
  // Growing again reads empty strings where they were.
  RuntimeRedimStringArrayLevel(a, 0, 5);
  ASSERT_TRUE(velt::readDirect(a, 3, &r));
  EXPECT_EQ(r, nullptr);

  RuntimeDisposeStringArray(a);
  for (stringStorage* s : texts) {
    EXPECT_EQ(s->usageCount, 1);
    RuntimeUnlockString(s);
  }
}

TEST(RuntimeArray, ObjectLocks) {
  CreateApplicationClass();
  ObjectBase* objects[3] = {intToVariant(0), intToVariant(1), intToVariant(2)};
  RuntimeArray* a = arrayOf({2, 2});
  for (int32_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(velt::startAccess(a, i, true));
    ASSERT_TRUE(velt::writeAccess(a, 2 - i, objects[i]));
  }
  for (ObjectBase* o : objects) EXPECT_EQ(o->refCount, 2);
  ObjectBase* r = nullptr;
  ASSERT_TRUE(velt::startAccess(a, 1, false));
  ASSERT_TRUE(velt::readAccess(a, 1, &r));
  EXPECT_EQ(r, objects[1]);
  RuntimeUnlockObject(r);
  ASSERT_TRUE(velt::startAccess(a, 1, false));
  ASSERT_TRUE(velt::readAccess(a, 0, &r));
  EXPECT_EQ(r, nullptr);

  // Redim of the second dimension cuts the rows: index 2 of row 0 goes.
  RuntimeRedimObjectArrayLevel(a, 1, 1);
  EXPECT_EQ(objects[0]->refCount, 1);
  EXPECT_EQ(objects[1]->refCount, 2);
  // Redim of the first dimension frees whole rows.
  RuntimeRedimObjectArrayLevel(a, 0, 1);
  EXPECT_EQ(objects[2]->refCount, 1);
  EXPECT_EQ(a->topLevel.GetCount(), 2);
  RuntimeDisposeObjectArray(a);
  for (ObjectBase* o : objects) {
    EXPECT_EQ(o->refCount, 1);
    RuntimeUnlockObject(o);
  }
}

TEST(RuntimeArray, MultiIndexStorageIsMadeOnlyOnTheWrittenPath) {
  RuntimeArray* a = arrayOf({4, 5, 6});
  int32_t v = -1;
  ASSERT_TRUE(velt::startAccess(a, 3, false));
  ASSERT_TRUE(velt::addAccessIndex(a, 4, false));
  ASSERT_TRUE(velt::readAccess(a, 6, &v));
  EXPECT_EQ(v, 0);
  EXPECT_EQ(a->topLevel.GetAllocCount(), 0);

  ASSERT_TRUE(velt::startAccess(a, 3, true));
  ASSERT_TRUE(velt::addAccessIndex(a, 4, true));
  ASSERT_TRUE(velt::writeAccess(a, 6, int32_t(11)));
  ASSERT_EQ(a->topLevel.GetCount(), 4);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(a->topLevel.GetElement<velt::Array*>(i), nullptr);
  velt::Array* row = a->topLevel.GetElement<velt::Array*>(3);
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->GetCount(), 5);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(row->GetElement<velt::Array*>(i), nullptr);
  velt::Array* leaf = row->GetElement<velt::Array*>(4);
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(leaf->GetCount(), 7);

  ASSERT_TRUE(velt::startAccess(a, 3, false));
  ASSERT_TRUE(velt::addAccessIndex(a, 4, false));
  ASSERT_TRUE(velt::readAccess(a, 6, &v));
  EXPECT_EQ(v, 11);
  EXPECT_EQ(a->accesses.GetCount(), 0);
  RuntimeDisposeIntArray(a);
}

/* Every index is checked against its own dimension, whether or not storage exists there, and an
** access with the wrong number of indexes is refused; a refused step ends the access. */
TEST(RuntimeArray, MultiIndexChecks) {
  RuntimeArray* a = arrayOf({2, 3});
  struct Case {
    const char* what;
    int32_t first;
    std::vector<int32_t> middle;
    int32_t last;
    bool inside;
  } cases[] = {
      {"both inside", 2, {}, 3, true},        {"first too large", 3, {}, 0, false},
      {"first negative", -1, {}, 0, false},   {"last too large", 0, {}, 4, false},
      {"last INT_MIN", 0, {}, INT_MIN, false}, {"last INT_MAX", 0, {}, INT_MAX, false},
      {"one index too many", 0, {1}, 1, false},
  };
  for (bool write : {false, true})
    for (const Case& c : cases) {
      bool ok = velt::startAccess(a, c.first, write);
      for (int32_t i : c.middle) ok = ok && velt::addAccessIndex(a, i, write);
      int32_t v = 0;
      if (ok) ok = write ? velt::writeAccess(a, c.last, int32_t(1)) : velt::readAccess(a, c.last, &v);
      EXPECT_EQ(ok, c.inside) << c.what << (write ? " (write)" : " (read)");
      EXPECT_EQ(a->accesses.GetCount(), 0) << c.what;
    }
  // Too few indexes: the last one arrives while a dimension is still open.
  RuntimeArray* b = arrayOf({2, 2, 2});
  ASSERT_TRUE(velt::startAccess(b, 0, false));
  int32_t v = 0;
  EXPECT_FALSE(velt::readAccess(b, 0, &v));
  EXPECT_EQ(b->accesses.GetCount(), 0);
  // A one-dimensional array takes no multi-index access, a multi-dimensional one no direct access.
  RuntimeArray* c = arrayOf({2});
  EXPECT_FALSE(velt::startAccess(c, 0, true));
  EXPECT_FALSE(velt::writeDirect(a, 0, int32_t(1)));
  EXPECT_FALSE(velt::readAccess(a, 0, &v));  // no access in progress
  RuntimeDisposeIntArray(a);
  RuntimeDisposeIntArray(b);
  RuntimeDisposeIntArray(c);
}

/* a(i, a(j, k)) as compiled code calls it: the outer access starts, the inner one runs to its end
** and its value becomes the outer access's last index. */
TEST(RuntimeArray, NestedAccessOfOneArray) {
  RuntimeArray* a = arrayOf({3, 3});
  auto put = [&](int32_t i, int32_t j, int32_t v) {
    ASSERT_TRUE(velt::startAccess(a, i, true));
    ASSERT_TRUE(velt::writeAccess(a, j, v));
  };
  put(1, 0, 10);
  put(1, 2, 12);
  put(2, 3, 2);  // a(2, 3) = 2

  int32_t inner = -1, outer = -1;
  ASSERT_TRUE(velt::startAccess(a, 1, false));  // a(1, ...
  ASSERT_TRUE(velt::startAccess(a, 2, false));  //   a(2, ...
  ASSERT_TRUE(velt::readAccess(a, 3, &inner));  //   ... 3) = 2
  EXPECT_EQ(inner, 2);
  ASSERT_TRUE(velt::readAccess(a, inner, &outer));  // ... 2) = a(1, 2)
  EXPECT_EQ(outer, 12);

  // The same shape in a write: a(1, a(2, 3)) = 5 writes a(1, 2).
  ASSERT_TRUE(velt::startAccess(a, 1, true));
  ASSERT_TRUE(velt::startAccess(a, 2, false));
  ASSERT_TRUE(velt::readAccess(a, 3, &inner));
  ASSERT_TRUE(velt::writeAccess(a, inner, int32_t(5)));
  ASSERT_TRUE(velt::startAccess(a, 1, false));
  ASSERT_TRUE(velt::readAccess(a, 2, &outer));
  EXPECT_EQ(outer, 5);

  // An inner access refused half way leaves the outer one intact.
  ASSERT_TRUE(velt::startAccess(a, 1, false));
  EXPECT_FALSE(velt::startAccess(a, 9, false));
  ASSERT_TRUE(velt::readAccess(a, 0, &outer));
  EXPECT_EQ(outer, 10);
  EXPECT_EQ(a->accesses.GetCount(), 0);
  RuntimeDisposeIntArray(a);
}

TEST(RuntimeArray, MoreThanTwentyDimensions) {
  RuntimeArray* a = RuntimeCreateArray();
  for (int32_t d = 0; d < 25; ++d) EXPECT_EQ(RuntimeArrayCreateAddIndex(a, 0, d + 1), d);
  EXPECT_EQ(a->dimensions, 25);
  for (int32_t pass = 0; pass < 2; ++pass) {
    ASSERT_TRUE(velt::startAccess(a, 1, pass == 0));
    for (int32_t d = 1; d < 24; ++d) ASSERT_TRUE(velt::addAccessIndex(a, d + 1, pass == 0)) << d;
    int32_t v = 0;
    if (pass == 0) ASSERT_TRUE(velt::writeAccess(a, 25, int32_t(77)));
    else {
      ASSERT_TRUE(velt::readAccess(a, 25, &v));
      EXPECT_EQ(v, 77);
    }
  }
  ASSERT_TRUE(velt::startAccess(a, 0, false));
  for (int32_t d = 1; d < 23; ++d) ASSERT_TRUE(velt::addAccessIndex(a, 0, false));
  EXPECT_FALSE(velt::addAccessIndex(a, 25, false));  // dimension 23 has bound 24
  RuntimeDisposeIntArray(a);
}

TEST(RuntimeArray, IntegerSort) {
  struct Case {
    std::vector<int32_t> in, out;
  } cases[] = {
      {{3, -1, 3, 0}, {-1, 0, 3, 3}},
      {{}, {}},
      {{INT_MAX, INT_MIN, 0, -1}, {INT_MIN, -1, 0, INT_MAX}},
  };
  for (const Case& c : cases) {
    RuntimeArray* a = arrayOf({-1});
    for (int32_t v : c.in) RuntimeIntArrayAppend(a, v);
    RuntimeIntArraySort(a);
    EXPECT_EQ(intsOf(a), c.out);
    RuntimeDisposeIntArray(a);
  }
  // The unwritten tail takes part as zeros: storage grows to bound + 1 first.
  RuntimeArray* a = arrayOf({4});
  ASSERT_TRUE(velt::writeDirect(a, 0, int32_t(5)));
  a->topLevel.SetCount(1);
  RuntimeIntArraySort(a);
  EXPECT_EQ(a->topLevel.GetCount(), 5);
  EXPECT_EQ(intsOf(a), (std::vector<int32_t>{0, 0, 0, 0, 5}));
  RuntimeDisposeIntArray(a);
}

template <class T>
void appendAll(RuntimeArray* a, const std::vector<T>& values) {
  for (T v : values) {
    if constexpr (std::is_same_v<T, int32_t>) RuntimeIntArrayAppend(a, v);
    if constexpr (std::is_same_v<T, float>) RuntimeSingleArrayAppend(a, v);
    if constexpr (std::is_same_v<T, double>) RuntimeDoubleArrayAppend(a, v);
  }
}

template <class T>
std::vector<T> valuesOf(RuntimeArray* a) {
  std::vector<T> out;
  for (int32_t i = 0; i <= RuntimeUBound(a); ++i) {
    T v{};
    EXPECT_TRUE(velt::readDirect(a, i, &v));
    out.push_back(v);
  }
  return out;
}

template <class T>
void checkNumberSort(void (*sort)(RuntimeArray*), T scale) {
  std::mt19937 random(4);
  for (int32_t n : {0, 1, 2, 5, 6, 7, 13, 20, 1000, 4000}) {
    std::vector<std::vector<T>> inputs;
    std::vector<T> v(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) v[size_t(i)] = T(i) * scale;
    inputs.push_back(v);
    inputs.emplace_back(v.rbegin(), v.rend());
    for (auto& x : v) x = T(int32_t(random() % 7) - 3) * scale;
    inputs.push_back(v);
    for (auto& x : v) x = T(int32_t(random())) * scale;
    inputs.push_back(v);
    for (const auto& in : inputs) {
      RuntimeArray* a = arrayOf({-1});
      appendAll(a, in);
      sort(a);
      std::vector<T> expected = in;
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(valuesOf<T>(a), expected) << n;
      RuntimeDisposeIntArray(a);
    }
  }
}

TEST(RuntimeArray, NumberSortsAgainstStdSort) {
  checkNumberSort<int32_t>(RuntimeIntArraySort, 1);
  checkNumberSort<float>(RuntimeSingleArraySort, 0.5f);
  checkNumberSort<double>(RuntimeDoubleArraySort, 0.25);
}

/* Many equal integers sort in O(n log n). */
TEST(RuntimeArray, IntegerSortOfEqualElements) {
  RuntimeArray* a = arrayOf({999999});
  RuntimeIntArraySort(a);
  EXPECT_EQ(a->topLevel.GetCount(), 1000000);
  RuntimeDisposeIntArray(a);
}

TEST(RuntimeArray, StringSort) {
  std::mt19937 random(5);
  for (int32_t n : {0, 1, 4, 5, 6, 20, 300}) {
    std::vector<stringStorage*> texts;
    for (int32_t i = 0; i < n; ++i) {
      std::string t;
      for (int32_t k = int32_t(random() % 4); k > 0; --k) t += "aBb"[random() % 3];
      texts.push_back(newText(t));
    }
    RuntimeArray* a = arrayOf({-1});
    for (stringStorage* s : texts) RuntimeStringArrayAppend(a, s);
    RuntimeStringArraySort(a);
    std::vector<std::string> sorted, original;
    for (stringStorage* s : valuesOf<stringStorage*>(a)) {
      sorted.push_back(textOf(s));
      RuntimeUnlockString(s);
    }
    for (stringStorage* s : texts) original.push_back(textOf(s));
    for (size_t i = 1; i < sorted.size(); ++i) {
      stringStorage *x = newText(sorted[i - 1]), *y = newText(sorted[i]);
      EXPECT_LE(StringStrCompare(x, y, 1), 0) << sorted[i - 1] << " / " << sorted[i];
      RuntimeUnlockString(x);
      RuntimeUnlockString(y);
    }
    std::sort(sorted.begin(), sorted.end());
    std::sort(original.begin(), original.end());
    EXPECT_EQ(sorted, original);  // the same strings, each still referenced once by the array
    RuntimeDisposeStringArray(a);
    for (stringStorage* s : texts) {
      EXPECT_EQ(s ? s->usageCount : 1, 1);
      RuntimeUnlockString(s);
    }
  }
}

TEST(RuntimeArray, AppendingIsAmortised) {
  RuntimeArray* a = arrayOf({-1});
  int32_t reallocations = 0, capacity = 0;
  for (int32_t i = 0; i < 300000; ++i) {
    RuntimeIntArrayAppend(a, i);
    if (a->topLevel.GetAllocCount() != capacity) {
      ++reallocations;
      capacity = a->topLevel.GetAllocCount();
    }
  }
  EXPECT_EQ(RuntimeUBound(a), 299999);
  EXPECT_EQ(a->topLevel.GetCount(), 300000);
  EXPECT_LT(reallocations, 35);
  EXPECT_EQ(readInt(a, 123456), 123456);
  RuntimeDisposeIntArray(a);
}

TEST(RuntimeArray, BoundsAtTheEndsOfTheRange) {
  RuntimeArray* a = arrayOf({INT_MAX});
  EXPECT_EQ(RuntimeUBound(a), INT_MAX);
  int32_t v = -1;
  EXPECT_TRUE(velt::readDirect(a, INT_MAX, &v));
  EXPECT_EQ(v, 0);
  EXPECT_FALSE(velt::readDirect(a, INT_MIN, &v));
  EXPECT_TRUE(velt::writeDirect(a, 3, int32_t(1)));  // grows to index + 16, not to the bound
  EXPECT_EQ(a->topLevel.GetCount(), 19);
  RuntimeRedimIntArrayLevel(a, 0, INT_MAX);
  EXPECT_EQ(a->topLevel.GetCount(), 19);
  RuntimeRedimIntArrayLevel(a, 0, INT_MIN);
  EXPECT_EQ(RuntimeUBound(a), INT_MIN);
  EXPECT_EQ(a->topLevel.GetCount(), 0);
  EXPECT_FALSE(velt::readDirect(a, 0, &v));
  RuntimeDisposeIntArray(a);
}

} // namespace
