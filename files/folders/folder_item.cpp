/* folder_item.cpp: "FolderItem": the instance's path and the properties, each of which asks the
** file system when it is read (see folder_item.h). A path holding a wildcard finds nothing: a file
** search would take it as a pattern and answer for some other entry. */
#include "files/folders/folder_item.h"

#include <algorithm>
#include <climits>

#include "files/paths/file_types.h"
#include "files/paths/paths.h"
#include "library/numbers/numbers.h"
#include "library/strings/upper_map.h"
#include "objects/classes/class_library.h"
#include "objects/classes/date_class.h"
#include "platform/file_system.h"
#include "platform/host_file.h"

// Represents a file system entry by its path alone and asks the host anew for size, dates and
// attributes at each read, so nothing is cached that could grow stale. Readers go through
// FolderItemSpec, which supplies the program's folder for an item that was never given a path, and
// then through findEntry. The setters for name, dates and attributes pass the host's answer to
// noteFolderItemOutcome, which leaves the result in mLastError. CreateFolderItemClass must run
// before newFolderItem.
ObjectDefinition folderItemClass;

namespace {

void VELT_CDECL FolderItemDestructor(ObjectBase* o, ObjectDefinition*) {
  auto* item = static_cast<FolderItemObject*>(o);
  if (item->path) item->path->RemoveReference();
  item->path = nullptr;
}

void setPath(FolderItemObject* item, std::string_view path) {
  // The old storage is released last, so path may be a view into it, and a failure while making
  // the new storage leaves the item as it was.
  stringStorage* old = item->path;
  item->path = velt::ownedStorage(path);
  // Marks the path as set, so that FolderItemSpec does not put the program's folder in its place.
  item->bInited = 1;
  if (old) old->RemoveReference();
}

/* The entry the item's path names, as a file search finds it. */
bool findEntry(FolderItemObject* item, velt::HostEntry& entry) {
  return velt::withoutExceptions([&] {
    std::string path = FolderItemSpec(item);
    return !velt::hasWildcard(path) && velt::hostFindEntry(path.c_str(), entry);
  });
}

// An entry that cannot be found has no attributes, so the answer is false for it too.
bool hasAttribute(FolderItemObject* item, uint32_t attribute) {
  velt::HostEntry entry;
  return findEntry(item, entry) && (entry.attributes & attribute);
}

void setAttribute(FolderItemObject* item, uint32_t attribute, bool on) {
  velt::HostEntry entry;
  // With no entry to change, mLastError keeps its earlier value.
  if (!findEntry(item, entry)) return;
  velt::withoutExceptions([&] {
    noteFolderItemOutcome(item, velt::hostSetAttribute(FolderItemSpec(item).c_str(), attribute, on));
    return 0;
  });
}

ObjectBase* newDate(uint64_t localTicks) {
  auto* date = static_cast<DateObject*>(CreateInstance(&dateClass));
  // The 64-bit count is split into halves: 0x100000005 becomes low 5 and high 1. setDate joins
  // them again.
  date->dwLowDateTime = uint32_t(localTicks);
  date->dwHighDateTime = uint32_t(localTicks >> 32);
  date->bInited = 1;
  return date;
}

void setDate(FolderItemObject* item, ObjectBase* date, bool creation) {
  // Nil or an object of another class is ignored, and mLastError is left alone.
  if (!date || !objectIsa(date, &dateClass)) return;
  auto* d = static_cast<DateObject*>(date);
  AutoInitDate(d);
  // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  uint64_t ticks = uint64_t(d->dwHighDateTime) << 32 | d->dwLowDateTime;
  velt::withoutExceptions([&] {
    noteFolderItemOutcome(item, velt::hostSetEntryDate(FolderItemSpec(item).c_str(), creation, ticks));
    return 0;
  });
}

} // namespace

void CreateFolderItemClass() {
  static bool created = false;
  if (created) return;
  created = true;
  folderItemClass.destructor = FolderItemDestructor;
  DefineLibraryClass(&folderItemClass, "FolderItem");
}

// The entry need not exist; this only records the path.
FolderItemObject* newFolderItem(std::string_view path) {
  auto* item = static_cast<FolderItemObject*>(CreateInstance(&folderItemClass));
  setPath(item, path);
  return item;
}

// Callers pass the host call itself as ok, so its error is read straight after it fails. Work put
// between the two could overwrite that error.
void noteFolderItemOutcome(FolderItemObject* item, bool ok) { item->mLastError = ok ? 0 : velt::hostLastError(); }

std::string applicationFolder() {
  std::string program;
  // The result is empty when the host cannot name the program.
  return velt::hostProgramPath(program) ? velt::parentPath(program) : std::string();
}

std::string FolderItemSpec(FolderItemObject* item) {
  // Happens at most once per item, on first use. Code that reads item->path directly must call
  // this first.
  if (!item->bInited) setPath(item, applicationFolder());
  return std::string(velt::stringText(item->path), velt::stringLength(item->path));
}

extern "C" {

stringStorage* VELT_CDECL fileAbsolutePathGetter(FolderItemObject* item, int32_t) {
  return velt::withoutExceptions([&] {
    // Called only for its effect of giving an unset item its path; the returned text is dropped.
    FolderItemSpec(item);
    return velt::shareStorage(item->path);
  });
}

stringStorage* VELT_CDECL fileNameGetter(FolderItemObject* item, int32_t) {
  return velt::withoutExceptions([&] { return velt::ownedStorage(velt::decomposePath(FolderItemSpec(item)).name); });
}

void VELT_CDECL fileNameSetter(FolderItemObject* item, int32_t, stringStorage* name) {
  std::string_view newName(velt::stringText(name), velt::stringLength(name));
  // A refused name changes neither the file nor the item, and mLastError stays as it was.
  if (!velt::isPlainEntryName(newName)) return;
  velt::withoutExceptions([&] {
    std::string oldPath = FolderItemSpec(item);
    std::string newPath = velt::compositePath(oldPath, newName, false);
    noteFolderItemOutcome(item, velt::hostRenameEntry(oldPath.c_str(), newPath.c_str()));
    setPath(item, newPath);
    return 0;
  });
}

int32_t VELT_CDECL fileSizeGetter(FolderItemObject* item, int32_t) {
  velt::HostEntry entry;
  // Sizes beyond the 32-bit result are capped: 3221225472 bytes read as 2147483647. A missing
  // entry reads as 0.
  return findEntry(item, entry) ? int32_t(std::min<uint64_t>(entry.size, INT32_MAX)) : 0;
}

int32_t VELT_CDECL fileRFSizeGetter(FolderItemObject*, int32_t) { return 0; }

bool VELT_CDECL fileLockedGetter(FolderItemObject* item, int32_t) {
  return hasAttribute(item, velt::kAttributeReadOnly);
}

void VELT_CDECL fileLockedSetter(FolderItemObject* item, int32_t, int32_t locked) {
  // Only the low byte carries the Boolean, so 0x100 counts as false and 0x101 as true.
  setAttribute(item, velt::kAttributeReadOnly, uint8_t(locked) != 0);
}

bool VELT_CDECL fileExistsGetter(FolderItemObject* item, int32_t) {
  velt::HostEntry entry;
  return findEntry(item, entry);
}

bool VELT_CDECL fileAliasGetter(FolderItemObject*, int32_t) { return false; }

// An entry that cannot be found reads as visible, because hasAttribute answers false for it.
bool VELT_CDECL fileVisibleGetter(FolderItemObject* item, int32_t) { return !hasAttribute(item, velt::kAttributeHidden); }

void VELT_CDECL fileVisibleSetter(FolderItemObject* item, int32_t, int32_t visible) {
  // The sense is turned round: a zero low byte switches the hidden attribute on.
  setAttribute(item, velt::kAttributeHidden, uint8_t(visible) == 0);
}

bool VELT_CDECL fileDirectoryGetter(FolderItemObject* item, int32_t) {
  bool drive = velt::withoutExceptions([&] {
    std::string path = FolderItemSpec(item);
    // A bare drive such as "C:" counts as a directory by its form alone, without asking whether
    // the drive is there. "C:\" has three characters and is left to the attribute test.
    return path.size() == 2 && path[1] == ':';
  });
  return drive || hasAttribute(item, velt::kAttributeDirectory);
}

stringStorage* VELT_CDECL fileTypeGetter(FolderItemObject* item, int32_t) {
  return velt::withoutExceptions([&] { return velt::ownedStorage(velt::getFileType(FolderItemSpec(item))); });
}

ObjectBase* VELT_CDECL folderParentGetter(FolderItemObject* item, int32_t) {
  return velt::withoutExceptions([&]() -> ObjectBase* {
    std::string path = FolderItemSpec(item);
    std::string parent = velt::parentPath(path);
    // A path that is its own parent is the top, and nil there lets a caller walking upwards stop.
    return velt::namesEqual(parent, path) ? nullptr : newFolderItem(parent);
  });
}

ObjectBase* VELT_CDECL folderGetCreation(FolderItemObject* item, int32_t) {
  velt::HostEntry entry;
  // Each read gives a new date object, so changing it does not reach the file until it is handed
  // to folderSetCreation.
  return findEntry(item, entry) ? newDate(entry.created) : nullptr;
}

ObjectBase* VELT_CDECL folderGetModified(FolderItemObject* item, int32_t) {
  velt::HostEntry entry;
  return findEntry(item, entry) ? newDate(entry.modified) : nullptr;
}

// The last argument picks which date is written: true for creation, false for modification.
void VELT_CDECL folderSetCreation(FolderItemObject* item, int32_t, ObjectBase* date) { setDate(item, date, true); }
void VELT_CDECL folderSetModified(FolderItemObject* item, int32_t, ObjectBase* date) { setDate(item, date, false); }

stringStorage* VELT_CDECL fileMacTypeGetter(FolderItemObject*, int32_t) { return nullptr; }
void VELT_CDECL fileMacTypeSetter(FolderItemObject*, int32_t, stringStorage*) {}
stringStorage* VELT_CDECL fileMacCreatorGetter(FolderItemObject*, int32_t) { return nullptr; }
void VELT_CDECL fileMacCreatorSetter(FolderItemObject*, int32_t, stringStorage*) {}

ObjectBase* VELT_CDECL folderFindFolder(FolderItemObject*, int32_t) { return nullptr; }

} // extern "C"
