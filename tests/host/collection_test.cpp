// The "Collection" class: registration with its members, items in insertion order under keys found
// without regard to case (the first of equal keys wins), numbered access checked against 1 ...
// Count, and the locks on the values: taken by Add and Item, given back by Remove and destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/strings/string_routines.h"
#include "objects/classes/collection_class.h"
#include "objects/classes/variant.h"

namespace {

stringStorage* newText(const std::string& text) {
  velt::string s;
  s.ConstructFromBuffer(text.data(), int32_t(text.size()));
  return s.ExtractStringStorage();
}

struct Collection : ::testing::Test {
  void SetUp() override {
    CreateApplicationClass();
    collection = CreateInstance(&collectionClass);
  }
  void TearDown() override {
    RuntimeUnlockObject(collection);
    for (ObjectBase* v : values) {
      EXPECT_EQ(v->refCount, 1);  // the collection gave back every lock
      RuntimeUnlockObject(v);
    }
  }
  /* Adds a new integer variant under key (null: no key). */
  ObjectBase* add(int32_t n, const char* key) {
    ObjectBase* v = intToVariant(n);
    values.push_back(v);
    stringStorage* k = key ? newText(key) : nullptr;
    collectionAdd(collection, v, k);
    RuntimeUnlockString(k);
    return v;
  }
  /* The value under key, its lock released. */
  ObjectBase* item(const char* key) {
    stringStorage* k = newText(key);
    ObjectBase* v = collectionItem(collection, k);
    RuntimeUnlockString(k);
    if (v) {
      EXPECT_GE(v->refCount, 3);  // the test's, the collection's and the result's
    }
    RuntimeUnlockObject(v);
    return v;
  }
  void removeKey(const char* key) {
    stringStorage* k = newText(key);
    collectionKeyRemove(collection, k);
    RuntimeUnlockString(k);
  }
  std::vector<ObjectBase*> items() {
    std::vector<ObjectBase*> out;
    for (int32_t v = 1; v <= collectionCount(collection, 0); ++v) {
      ObjectBase* value = nullptr;
      EXPECT_TRUE(velt::collectionValueAt(collection, v, &value));
      RuntimeUnlockObject(value);
      out.push_back(value);
    }
    return out;
  }

  ObjectBase* collection = nullptr;
  std::vector<ObjectBase*> values;
};

TEST_F(Collection, IsARegisteredBuiltinClassWithItsMembers) {
  EXPECT_EQ(getIntrinsicClass("collection"), &collectionClass);
  EXPECT_EQ(collectionClass.objectSize, 28);
  EXPECT_TRUE(collectionClass.bExternalCreatable);
  ASSERT_NE(collectionClass.instance, nullptr);
  EXPECT_TRUE(collectionClass.instance->fieldName == "Count");
  EXPECT_EQ(collectionClass.instance->setter, nullptr);
  struct Member {
    const char* name;
    void* routine;
  } expected[] = {{"Item", reinterpret_cast<void*>(collectionIdxItem)},
                  {"Item", reinterpret_cast<void*>(collectionItem)},
                  {"Add", reinterpret_cast<void*>(collectionAdd)},
                  {"Remove", reinterpret_cast<void*>(collectionIdxRemove)},
                  {"Remove", reinterpret_cast<void*>(collectionKeyRemove)}};
  const ObjectMethod* m = collectionClass.methods;
  for (const Member& e : expected) {
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->name == e.name) << e.name;
    EXPECT_EQ(m->decl.reader.toc, e.routine) << e.name;
    m = m->next;
  }
  EXPECT_EQ(m, nullptr);
}

TEST_F(Collection, ItemsInOrderAndByNumber) {
  EXPECT_EQ(collectionCount(collection, 0), 0);
  ObjectBase* value = reinterpret_cast<ObjectBase*>(1);
  EXPECT_FALSE(velt::collectionValueAt(collection, 1, &value));
  EXPECT_EQ(value, nullptr);
  ObjectBase* a = add(1, nullptr);
  ObjectBase* b = add(2, "b");
  ObjectBase* c = add(3, "");
  EXPECT_EQ(collectionCount(collection, 0), 3);
  EXPECT_EQ(items(), (std::vector<ObjectBase*>{a, b, c}));
  EXPECT_EQ(a->refCount, 2);
  for (int32_t v : {0, 4, -1, INT32_MIN, INT32_MAX}) {
    EXPECT_FALSE(velt::collectionValueAt(collection, v, &value)) << v;
    EXPECT_FALSE(velt::removeCollectionItem(collection, v)) << v;
  }
  EXPECT_EQ(collectionCount(collection, 0), 3);
  ASSERT_TRUE(velt::removeCollectionItem(collection, 2));
  EXPECT_EQ(b->refCount, 1);
  EXPECT_EQ(items(), (std::vector<ObjectBase*>{a, c}));
}

TEST_F(Collection, KeysWithoutRegardToCase) {
  ObjectBase* first = add(1, "A");
  ObjectBase* second = add(2, "a");
  ObjectBase* other = add(3, "Zone\x87");
  EXPECT_EQ(item("A"), first);
  EXPECT_EQ(item("a"), first);
  EXPECT_EQ(item("zone\xE7"), other);
  EXPECT_EQ(item("b"), nullptr);
  EXPECT_EQ(item(""), nullptr);
  removeKey("a");  // only the first
  EXPECT_EQ(first->refCount, 1);
  EXPECT_EQ(items(), (std::vector<ObjectBase*>{second, other}));
  EXPECT_EQ(item("A"), second);
  removeKey("missing");
  EXPECT_EQ(collectionCount(collection, 0), 2);
}

TEST_F(Collection, NilValues) {
  collectionAdd(collection, nullptr, nullptr);
  EXPECT_EQ(collectionCount(collection, 0), 1);
  EXPECT_EQ(items(), (std::vector<ObjectBase*>{nullptr}));
  EXPECT_EQ(item(""), nullptr);
}

TEST_F(Collection, DestructionUnlocksEveryValue) {
  for (int i = 0; i < 100; ++i) add(i, i % 2 ? "odd" : nullptr);
  EXPECT_EQ(values[7]->refCount, 2);
  // TearDown destroys the collection and checks each value is back to the test's own lock.
}

} // namespace
