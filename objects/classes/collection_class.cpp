/* collection_class.cpp: the "Collection" class, its member table and the members that never raise
** (collection_routines.cpp has the numbered ones). An item leaves the Array before its value is
** unlocked, so a destructor that runs then sees the collection without it. */
#include "objects/classes/collection_class.h"

#include <new>
#include <string_view>

#include "library/allocator.h"
#include "library/strings/upper_map.h"
#include "objects/accessors.h"
#include "objects/classes/class_library.h"
#include "objects/classes/variant.h"

ObjectDefinition collectionClass;

namespace {

CollectionObject* asCollection(ObjectBase* o) { return static_cast<CollectionObject*>(o); }

int32_t itemCount(ObjectBase* collection) {
  velt::Array* e = asCollection(collection)->elements;
  return e ? e->GetCount() : 0;
}

/* Item i, 0-based; the caller checks the range. */
CollectionItem* itemAt(ObjectBase* collection, int32_t i) {
  return asCollection(collection)->elements->GetElement<CollectionItem*>(i);
}

/* The 0-based position of the first item whose key equals key, or -1. */
int32_t findKey(ObjectBase* collection, stringStorage* key) {
  std::string_view wanted(velt::stringText(key), velt::stringLength(key));
  for (int32_t i = 0; i < itemCount(collection); ++i) {
    const velt::string& k = itemAt(collection, i)->key;
    if (velt::namesEqual(std::string_view(k.CString(), size_t(k.Length())), wanted)) return i;
  }
  return -1;
}

/* Takes item i (0-based, in range) out of the collection, then unlocks its value and frees it. */
void removeAt(ObjectBase* collection, int32_t i) {
  CollectionItem* item = itemAt(collection, i);
  asCollection(collection)->elements->RemoveElement(i);
  ObjectBase* value = item->value;
  item->~CollectionItem();
  velt::doOSfreelen(item, sizeof(CollectionItem));
  RuntimeUnlockObject(value);
}

bool validNumber(ObjectBase* collection, int32_t v) { return v >= 1 && v <= itemCount(collection); }

} // namespace

void CreateCollectionClass() {
  static bool created = false;
  if (created) return;
  created = true;
  collectionClass.destructor = collectionDestructor;
  DefineLibraryClass(&collectionClass, "Collection");
}

namespace velt {

bool collectionValueAt(ObjectBase* collection, int32_t v, ObjectBase** value) {
  *value = nullptr;
  if (!validNumber(collection, v)) return false;
  *value = RuntimeLockObject(itemAt(collection, v - 1)->value);
  return true;
}

bool removeCollectionItem(ObjectBase* collection, int32_t v) {
  if (!validNumber(collection, v)) return false;
  removeAt(collection, v - 1);
  return true;
}

} // namespace velt

extern "C" {

int32_t VELT_CDECL collectionCount(ObjectBase* collection, int32_t) { return itemCount(collection); }

void VELT_CDECL collectionAdd(ObjectBase* collection, ObjectBase* value, stringStorage* key) {
  CollectionObject* c = asCollection(collection);
  if (!c->elements) c->elements = velt::newArray(int32_t(sizeof(CollectionItem*)));
  auto* item = new (velt::doOSalloclen(sizeof(CollectionItem))) CollectionItem{velt::string(key), value};
  RuntimeLockObject(value);
  c->elements->AppendItem(item);
}

ObjectBase* VELT_CDECL collectionItem(ObjectBase* collection, stringStorage* key) {
  int32_t i = findKey(collection, key);
  return i < 0 ? nullptr : RuntimeLockObject(itemAt(collection, i)->value);
}

void VELT_CDECL collectionKeyRemove(ObjectBase* collection, stringStorage* key) {
  int32_t i = findKey(collection, key);
  if (i >= 0) removeAt(collection, i);
}

void VELT_CDECL collectionDestructor(ObjectBase* collection, ObjectDefinition*) {
  CollectionObject* c = asCollection(collection);
  while (itemCount(collection) > 0) removeAt(collection, itemCount(collection) - 1);
  velt::deleteArray(c->elements);
  c->elements = nullptr;
}

} // extern "C"
