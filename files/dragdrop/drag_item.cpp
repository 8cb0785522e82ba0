/* drag_item.cpp: "DragItem" (see drag_item.h): its items' entries in one list, newest first. */
#include "files/dragdrop/drag_item.h"

#include <string>

#include "files/folders/folder_item.h"
#include "library/numbers/numbers.h"
#include "objects/classes/class_library.h"

// Keeps a drag's data as a linked list of entries, each keyed by an item number and a type and
// hanging from the drag object itself. The text and file accessors address the object's current
// item, while setDragItemData can fill an item of whatever number, which lets a drop store several
// files before anyone steps through them. A reader starts at item 1 and calls DragItemNextItem to
// move on. CreateDragItemClass must run before newDragItem, since it puts the destructor and the
// class registration in place.
ObjectDefinition dragItemClass;

/* One typed piece of data of one item. */
struct DragItemEntry {
  DragItemEntry* mNext;
  int32_t item;
  uint32_t type;
  std::string data;
};

namespace {

void VELT_CDECL DragItemDestructor(ObjectBase* o, ObjectDefinition*) {
  auto* drag = static_cast<DragItemObject*>(o);
  // The head moves on before the entry is freed, so the list never points at a deleted entry.
  while (DragItemEntry* e = drag->mDragItemList) {
    drag->mDragItemList = e->mNext;
    delete e;
  }
  RuntimeUnlockObject(drag->mCursor);
  drag->mCursor = nullptr;
}

// At most one entry can match, because setDragItemData looks here before it adds one.
DragItemEntry* findEntry(DragItemObject* drag, int32_t item, uint32_t type) {
  for (DragItemEntry* e = drag->mDragItemList; e; e = e->mNext)
    if (e->item == item && e->type == type) return e;
  return nullptr;
}

bool available(DragItemObject* drag, uint32_t type) { return findEntry(drag, drag->mCurrentItem, type) != nullptr; }

} // namespace

void CreateDragItemClass() {
  static bool created = false;
  if (created) return;
  created = true;
  dragItemClass.destructor = DragItemDestructor;
  DefineLibraryClass(&dragItemClass, "DragItem");
}

namespace velt {

DragItemObject* newDragItem() {
  auto* drag = static_cast<DragItemObject*>(CreateInstance(&dragItemClass));
  // The list head and the cursor are not set here, so the code relies on CreateInstance handing
  // back cleared fields.
  drag->mCurrentItem = 1;
  return drag;
}

void setDragItemData(DragItemObject* drag, int32_t item, uint32_t type, std::string_view data) {
  DragItemEntry* e = findEntry(drag, item, type);
  // The braces read the old head before the assignment replaces it, so the new entry links to the
  // rest of the list and becomes its head.
  if (!e) e = drag->mDragItemList = new DragItemEntry{drag->mDragItemList, item, type, {}};
  e->data = data;
}

// When there is no such entry, data keeps what the caller had in it.
bool dragItemData(DragItemObject* drag, uint32_t type, std::string& data) {
  DragItemEntry* e = findEntry(drag, drag->mCurrentItem, type);
  if (e) data = e->data;
  return e != nullptr;
}

} // namespace velt

extern "C" {

ObjectBase* VELT_CDECL formNewDragItem(ObjectBase*) { return velt::newDragItem(); }
ObjectBase* VELT_CDECL controlNewDragItem(ObjectBase*) { return velt::newDragItem(); }

bool VELT_CDECL DragItemTextAvailable(DragItemObject* drag) { return available(drag, velt::kDragText); }

stringStorage* VELT_CDECL dragItemTextGetter(DragItemObject* drag, int32_t) {
  return velt::withoutExceptions([&]() -> stringStorage* {
    std::string text;
    return velt::dragItemData(drag, velt::kDragText, text) ? velt::ownedStorage(text) : nullptr;
  });
}

void VELT_CDECL dragItemTextSetter(DragItemObject* drag, int32_t, stringStorage* text) {
  velt::withoutExceptions([&] {
    velt::setDragItemData(drag, drag->mCurrentItem, velt::kDragText, {velt::stringText(text), velt::stringLength(text)});
    return 0;
  });
}

void VELT_CDECL DragItemDrag(DragItemObject* drag) {
  velt::withoutExceptions([&] {
    velt::runDragLoop(drag);
    return 0;
  });
}

// The number goes up even when nothing is found, and no call here moves it back. With entries for
// items 1 and 3, the first call lands on 2 and answers false, the second lands on 3 and answers
// true.
bool VELT_CDECL DragItemNextItem(DragItemObject* drag) {
  ++drag->mCurrentItem;
  for (DragItemEntry* e = drag->mDragItemList; e; e = e->mNext)
    if (e->item == drag->mCurrentItem) return true;
  return false;
}

bool VELT_CDECL DragItemFolderItemAvailable(DragItemObject* drag) { return available(drag, velt::kDragFile); }

ObjectBase* VELT_CDECL dragItemFolderItemGetter(DragItemObject* drag, int32_t) {
  return velt::withoutExceptions([&]() -> ObjectBase* {
    std::string path;
    // Each read makes a separate folder item from the stored path, without checking that the file
    // exists.
    return velt::dragItemData(drag, velt::kDragFile, path) ? newFolderItem(path) : nullptr;
  });
}

void VELT_CDECL dragItemFolderItemSetter(DragItemObject*, int32_t, ObjectBase*) {}
bool VELT_CDECL DragItemPictureAvailable(DragItemObject*) { return false; }
ObjectBase* VELT_CDECL dragItemPictureGetter(DragItemObject*, int32_t) { return nullptr; }
void VELT_CDECL dragItemPictureSetter(DragItemObject*, int32_t, ObjectBase*) {}
bool VELT_CDECL DragItemMacDataAvailable(DragItemObject*, stringStorage*) { return false; }
stringStorage* VELT_CDECL DragItemGetMacData(DragItemObject*, stringStorage*) { return nullptr; }
void VELT_CDECL DragItemSetMacData(DragItemObject*, stringStorage*, stringStorage*) {}
void VELT_CDECL DragItemSetPrivateMacData(DragItemObject*, stringStorage*, stringStorage*) {}
void VELT_CDECL DragItemAddItem(DragItemObject*, int32_t, int32_t, int32_t, int32_t) {}
int32_t VELT_CDECL dragItemDropLeft(DragItemObject*, int32_t) { return 0; }
int32_t VELT_CDECL dragItemDropTop(DragItemObject*, int32_t) { return 0; }
int32_t VELT_CDECL dragItemDropWidth(DragItemObject*, int32_t) { return 0; }
int32_t VELT_CDECL dragItemDropHeight(DragItemObject*, int32_t) { return 0; }

} // extern "C"
