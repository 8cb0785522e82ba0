/* folder_item.h: the built-in class "FolderItem": a reference to a file or folder that holds only its
** path, so every property asks the file system when it is read; its properties, its methods and
** the global routines that make folder items (by path, for volumes and special folders).
** A new instance refers to the folder that holds the running program, found when first needed.
** Operations that can fail keep the system's error number in mLastError ("LastErrorCode"): 0 when
** the last of them succeeded. Where a path is built from a name ("Child", "Name", copying or moving
** into a folder) the name must be a plain entry name (paths.h); any other is refused. */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "abi/classlib.h"
#include "objects/objects.h"

struct FolderItemObject : ObjectBase {
  uint8_t bInited;
  stringStorage* path;  // owned; set once bInited
  int32_t mLastError;
};
inline constexpr int32_t kFolderItemErrorOffset = 32;
static_assert(sizeof(void*) != 4 || sizeof(FolderItemObject) == velt::classlib::find("FolderItem")->size,
              "the FolderItem layout is shared with compiled code (mLastError at offset 32)");

extern ObjectDefinition folderItemClass;

/* Fills in "FolderItem" and registers it, once. */
void CreateFolderItemClass();

/* A new folder item for path, with one reference for the caller. */
FolderItemObject* newFolderItem(std::string_view path);
/* The item's path, the running program's folder for an item that has none yet. */
std::string FolderItemSpec(FolderItemObject* item);
/* Keeps the outcome of an operation that can fail: 0, or the system's error number. */
void noteFolderItemOutcome(FolderItemObject* item, bool ok);
/* The folder that holds the running program. */
std::string applicationFolder();

extern "C" {
stringStorage* VELT_CDECL fileAbsolutePathGetter(FolderItemObject* item, int32_t param);
/* The folder's entries, read again every time. */
int32_t VELT_CDECL fileCountGetter(FolderItemObject* item, int32_t param);
stringStorage* VELT_CDECL fileNameGetter(FolderItemObject* item, int32_t param);
/* Renames the item within its folder (any other name is refused); the path follows the new name
** even when the item does not exist. */
void VELT_CDECL fileNameSetter(FolderItemObject* item, int32_t param, stringStorage* name);
/* The size in bytes; 0 when nothing is found, 2,147,483,647 for anything larger. */
int32_t VELT_CDECL fileSizeGetter(FolderItemObject* item, int32_t param);
int32_t VELT_CDECL fileRFSizeGetter(FolderItemObject* item, int32_t param);
bool VELT_CDECL fileLockedGetter(FolderItemObject* item, int32_t param);
void VELT_CDECL fileLockedSetter(FolderItemObject* item, int32_t param, int32_t locked);
bool VELT_CDECL fileExistsGetter(FolderItemObject* item, int32_t param);
bool VELT_CDECL fileAliasGetter(FolderItemObject* item, int32_t param);
bool VELT_CDECL fileVisibleGetter(FolderItemObject* item, int32_t param);
void VELT_CDECL fileVisibleSetter(FolderItemObject* item, int32_t param, int32_t visible);
/* True for a bare drive ("C:") without asking the disk. */
bool VELT_CDECL fileDirectoryGetter(FolderItemObject* item, int32_t param);
stringStorage* VELT_CDECL fileTypeGetter(FolderItemObject* item, int32_t param);
/* The folder holding the item; nil at the top of the chain. */
ObjectBase* VELT_CDECL folderParentGetter(FolderItemObject* item, int32_t param);
ObjectBase* VELT_CDECL folderGetCreation(FolderItemObject* item, int32_t param);
ObjectBase* VELT_CDECL folderGetModified(FolderItemObject* item, int32_t param);
void VELT_CDECL folderSetCreation(FolderItemObject* item, int32_t param, ObjectBase* date);
void VELT_CDECL folderSetModified(FolderItemObject* item, int32_t param, ObjectBase* date);
stringStorage* VELT_CDECL fileMacTypeGetter(FolderItemObject* item, int32_t param);
void VELT_CDECL fileMacTypeSetter(FolderItemObject* item, int32_t param, stringStorage* type);
stringStorage* VELT_CDECL fileMacCreatorGetter(FolderItemObject* item, int32_t param);
void VELT_CDECL fileMacCreatorSetter(FolderItemObject* item, int32_t param, stringStorage* creator);
/* "DesktopFolder", "TrashFolder", "SharedTrashFolder", "TemporaryFolder" of an item: nil. */
ObjectBase* VELT_CDECL folderFindFolder(FolderItemObject* item, int32_t param);

/* Entry index (from 1) of the folder as last listed for this folder; nil outside 1 ... Count. */
ObjectBase* VELT_CDECL FolderItemItem(FolderItemObject* item, int32_t index);
ObjectBase* VELT_CDECL FolderItemTrueItem(FolderItemObject* item, int32_t index);
/* The entry named name of this folder, without asking the disk; nil for a name that is not plain. */
ObjectBase* VELT_CDECL FolderChild(FolderItemObject* item, stringStorage* name);
ObjectBase* VELT_CDECL FolderTrueChild(FolderItemObject* item, stringStorage* name);
ObjectBase* VELT_CDECL FolderItemOpenTextFile(FolderItemObject* item);
/* Appends to the file, or creates it when it cannot be opened. */
ObjectBase* VELT_CDECL FolderItemAppendTextFile(FolderItemObject* item);
/* A new file, or one that replaces the existing file when the stream is closed. */
ObjectBase* VELT_CDECL FolderItemCreateTextFile(FolderItemObject* item);
ObjectBase* VELT_CDECL FolderItemOpenBinaryFile(FolderItemObject* item, int32_t readWrite);
ObjectBase* VELT_CDECL FolderItemCreateBinaryFile(FolderItemObject* item, stringStorage* type);
void VELT_CDECL FolderItemDelete(FolderItemObject* item);
void VELT_CDECL FolderItemCreateAsFolder(FolderItemObject* item);
void VELT_CDECL FolderItemLaunch(FolderItemObject* item);
/* Copies (moves) to destination, or into it under this item's name when it is a folder. */
void VELT_CDECL FolderItemCopyFileTo(FolderItemObject* item, ObjectBase* destination);
void VELT_CDECL FolderItemMoveFileTo(FolderItemObject* item, ObjectBase* destination);

/* A path relative to the program's folder; absolute paths are taken as they are, and a path that
** starts with a backslash goes under the program folder's root. */
ObjectBase* VELT_CDECL RuntimeGetFolderItem(stringStorage* path);
ObjectBase* VELT_CDECL RuntimeGetTrueFolderItem(stringStorage* path);
int32_t VELT_CDECL getVolumeCount();
/* Volumes from 0: the drives C to Z present, then A and B; the path is the letter and a colon. */
ObjectBase* VELT_CDECL getVolume(int32_t index);
ObjectBase* VELT_CDECL getDesktopFolder();
ObjectBase* VELT_CDECL getTrashFolder();
ObjectBase* VELT_CDECL getFontsFolder();
ObjectBase* VELT_CDECL getStartupItemsFolder();
ObjectBase* VELT_CDECL getAppleMenuFolder();
ObjectBase* VELT_CDECL getControlPanelsFolder();
ObjectBase* VELT_CDECL getPreferencesFolder();
ObjectBase* VELT_CDECL getSystemFolder();
ObjectBase* VELT_CDECL getExtensionsFolder();
ObjectBase* VELT_CDECL getTemporaryItemsFolder();
ObjectBase* VELT_CDECL getShutdownItemsFolder();
/* A new empty file with a unique name in the temporary folder. */
ObjectBase* VELT_CDECL getTemporaryFolderItem();
}
