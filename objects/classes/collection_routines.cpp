/* collection_routines.cpp: the numbered members of "Collection" for compiled code, "Item" and
** "Remove" by number. Each raises "OutOfBoundsException" when the number is not 1 ... Count, owning
** nothing at that point. */
#include "objects/classes/collection_class.h"
#include "objects/exceptions/exceptions.h"

extern "C" {

ObjectBase* VELT_CDECL collectionIdxItem(ObjectBase* collection, int32_t v) {
  ObjectBase* value;
  if (!velt::collectionValueAt(collection, v, &value)) RaiseOutOfBoundsException();
  return value;
}

void VELT_CDECL collectionIdxRemove(ObjectBase* collection, int32_t v) {
  if (!velt::removeCollectionItem(collection, v)) RaiseOutOfBoundsException();
}

} // extern "C"
