/* collection_class.h: the built-in class "Collection": values (variants) kept in insertion order,
** each under an optional key; items are numbered from 1 and keys compared by the runtime name
** comparison (letter case ignored). No check stops two items from sharing a key. */
#pragma once
#include <cstdint>

#include "abi/classlib.h"
#include "library/array.h"
#include "library/strings/strings.h"
#include "objects/objects.h"

/* One item: its key and its value, locked once by the collection. */
struct CollectionItem {
  velt::string key;
  ObjectBase* value;
};

/* The instance: the header and elements, an Array of CollectionItem pointers made by the first
** "Add" (null before). */
struct CollectionObject : ObjectBase {
  velt::Array* elements;
};
inline constexpr int32_t kCollectionObjectSize = velt::classlib::find("Collection")->size;
static_assert(sizeof(void*) != 4 || sizeof(CollectionObject) == kCollectionObjectSize,
              "the instance layout of \"Collection\"");

extern ObjectDefinition collectionClass;

/* Fills in "Collection" with its members and registers it with the built-in classes, once. */
void CreateCollectionClass();

namespace velt {

/* The work of the numbered members, v counting from 1; false (nothing changed) unless
** 1 <= v <= Count: the routine then raises "OutOfBoundsException". The value comes locked. */
bool collectionValueAt(ObjectBase* collection, int32_t v, ObjectBase** value);
bool removeCollectionItem(ObjectBase* collection, int32_t v);

} // namespace velt

extern "C" {
/* "Count" (a property getter: param is unused). */
int32_t VELT_CDECL collectionCount(ObjectBase* collection, int32_t param);
/* Appends an item under key (empty when not given), locking value. */
void VELT_CDECL collectionAdd(ObjectBase* collection, ObjectBase* value, stringStorage* key);
/* "Item": by number (checked, see above) or the first item with an equal key (nil if none). */
ObjectBase* VELT_CDECL collectionIdxItem(ObjectBase* collection, int32_t v);
ObjectBase* VELT_CDECL collectionItem(ObjectBase* collection, stringStorage* key);
/* "Remove": by number (checked) or the first item with an equal key (nothing if none). */
void VELT_CDECL collectionIdxRemove(ObjectBase* collection, int32_t v);
void VELT_CDECL collectionKeyRemove(ObjectBase* collection, stringStorage* key);
/* Unlocks every value and frees the items. */
void VELT_CDECL collectionDestructor(ObjectBase* collection, ObjectDefinition* cls);
}
