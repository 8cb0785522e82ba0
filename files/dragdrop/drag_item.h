/* drag_item.h: the built-in class "DragItem": data dragged out of the program or dropped on a window
** or control. A drag item holds numbered items (from 1), each with entries of typed data: text
** (type "TEXT") or a file (type "hfs ", its path). The accessors address the current item; a new
** drag item starts at item 1, and "NextItem" moves on, answering whether the new current item
** holds anything. Pictures, typed data, added items and drop rectangles are not kept on this host:
** they answer False, Nil, "" or 0 and their setters do nothing. */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "abi/classlib.h"
#include "objects/objects.h"

struct DragItemEntry;

struct DragItemObject : ObjectBase {
  ObjectBase* mCursor;            // "MouseCursor", owned
  DragItemEntry* mDragItemList;  // newest first
  int32_t mCurrentItem;
};
static_assert(sizeof(void*) != 4 || sizeof(DragItemObject) == velt::classlib::find("DragItem")->size,
              "the DragItem layout is shared with compiled code (mCursor at offset 24)");

extern ObjectDefinition dragItemClass;

/* Fills in "DragItem" and registers it, once. */
void CreateDragItemClass();

namespace velt {

inline constexpr uint32_t kDragText = 'T' | 'E' << 8 | 'X' << 16 | uint32_t('T') << 24;
inline constexpr uint32_t kDragFile = 'h' | 'f' << 8 | 's' << 16 | uint32_t(' ') << 24;

/* A new drag item (one reference), item 1 current. */
DragItemObject* newDragItem();
/* Stores data as the entry of the given type of item number item, replacing an earlier one. */
void setDragItemData(DragItemObject* drag, int32_t item, uint32_t type, std::string_view data);
/* The entry of that type of the current item; false when it has none. */
bool dragItemData(DragItemObject* drag, uint32_t type, std::string& data);

/* Runs the host's modal drag with the drag item's text, copying only; nothing on a host without
** drag and drop. */
void runDragLoop(DragItemObject* drag);

} // namespace velt

extern "C" {
/* A new drag item for a window or one of its controls to drag out. */
ObjectBase* VELT_CDECL formNewDragItem(ObjectBase* window);
ObjectBase* VELT_CDECL controlNewDragItem(ObjectBase* control);
bool VELT_CDECL DragItemTextAvailable(DragItemObject* drag);
stringStorage* VELT_CDECL dragItemTextGetter(DragItemObject* drag, int32_t param);
void VELT_CDECL dragItemTextSetter(DragItemObject* drag, int32_t param, stringStorage* text);
void VELT_CDECL DragItemDrag(DragItemObject* drag);
bool VELT_CDECL DragItemNextItem(DragItemObject* drag);
bool VELT_CDECL DragItemFolderItemAvailable(DragItemObject* drag);
/* A new folder item for the current item's file, or nil. */
ObjectBase* VELT_CDECL dragItemFolderItemGetter(DragItemObject* drag, int32_t param);
void VELT_CDECL dragItemFolderItemSetter(DragItemObject* drag, int32_t param, ObjectBase* item);
bool VELT_CDECL DragItemPictureAvailable(DragItemObject* drag);
ObjectBase* VELT_CDECL dragItemPictureGetter(DragItemObject* drag, int32_t param);
void VELT_CDECL dragItemPictureSetter(DragItemObject* drag, int32_t param, ObjectBase* picture);
bool VELT_CDECL DragItemMacDataAvailable(DragItemObject* drag, stringStorage* macType);
stringStorage* VELT_CDECL DragItemGetMacData(DragItemObject* drag, stringStorage* macType);
void VELT_CDECL DragItemSetMacData(DragItemObject* drag, stringStorage* macType, stringStorage* data);
void VELT_CDECL DragItemSetPrivateMacData(DragItemObject* drag, stringStorage* macType, stringStorage* data);
void VELT_CDECL DragItemAddItem(DragItemObject* drag, int32_t left, int32_t top, int32_t width, int32_t height);
int32_t VELT_CDECL dragItemDropLeft(DragItemObject* drag, int32_t param);
int32_t VELT_CDECL dragItemDropTop(DragItemObject* drag, int32_t param);
int32_t VELT_CDECL dragItemDropWidth(DragItemObject* drag, int32_t param);
int32_t VELT_CDECL dragItemDropHeight(DragItemObject* drag, int32_t param);
}
