/* folder_item_methods.cpp: the methods of "FolderItem": the folder's entries through the one-folder
** child cache, children by name, the streams over its file, and deleting, making, launching,
** copying and moving it. "Count" always lists the folder again and "Item" only when the cache holds
** another folder, so a loop over Count and Item(1) ... Item(Count) sees one listing. */
#include <string>
#include <vector>

#include "files/folders/folder_item.h"
#include "files/paths/paths.h"
#include "files/streams/data_file.h"
#include "files/streams/streams.h"
#include "library/numbers/numbers.h"
#include "library/strings/upper_map.h"
#include "platform/file_system.h"
#include "platform/host_file.h"

namespace {

/* The entries of the folder listed last. */
struct FileChildCache {
  std::string path;
  std::vector<std::string> children;
};
FileChildCache gChildCache;

const FileChildCache& LoadChildCache(const std::string& path, bool reload) {
  if (!reload && !gChildCache.path.empty() && velt::namesEqual(gChildCache.path, path)) return gChildCache;
  gChildCache.path = path;
  velt::hostListFolder(path.c_str(), gChildCache.children);
  return gChildCache;
}

ObjectBase* child(FolderItemObject* item, std::string_view name) {
  if (!velt::isPlainEntryName(name)) return nullptr;
  return newFolderItem(FolderItemSpec(item) + "\\" + std::string(name));
}

/* A stream over the item's file made by open (which fills the DataFile), or nil. */
template <class Open, class Wrap>
ObjectBase* openStream(FolderItemObject* item, Open open, Wrap wrap) {
  return velt::withoutExceptions([&]() -> ObjectBase* {
    auto* file = new velt::DataFile;
    bool ok = open(*file, FolderItemSpec(item));
    item->mLastError = ok ? 0 : file->ErrorCode();
    if (!ok) {
      delete file;
      return nullptr;
    }
    return wrap(file);
  });
}

bool createFile(velt::DataFile& file, const std::string& path) { return file.Create(path); }

/* Where a copy or move of item to destination goes: destination itself, or, for a folder, the entry
** of item's name in it; empty when destination is no folder item or item's name is not plain. */
std::string targetPath(FolderItemObject* item, ObjectBase* destination) {
  if (!destination || !objectIsa(destination, &folderItemClass)) return {};
  auto* to = static_cast<FolderItemObject*>(destination);
  std::string target = FolderItemSpec(to);
  if (!fileDirectoryGetter(to, 0)) return target;
  std::string source = FolderItemSpec(item);
  std::string_view name = velt::decomposePath(source).name;
  return velt::isPlainEntryName(name) ? target + "\\" + std::string(name) : std::string();
}

/* An operation on the item's path, its outcome kept. */
void onPath(FolderItemObject* item, bool (*act)(const char* path)) {
  velt::withoutExceptions([&] {
    noteFolderItemOutcome(item, act(FolderItemSpec(item).c_str()));
    return 0;
  });
}

template <class Transfer>
void transfer(FolderItemObject* item, ObjectBase* destination, Transfer act) {
  velt::withoutExceptions([&] {
    std::string target = targetPath(item, destination);
    if (!target.empty()) noteFolderItemOutcome(item, act(FolderItemSpec(item).c_str(), target.c_str()));
    return 0;
  });
}

} // namespace

extern "C" {

int32_t VELT_CDECL fileCountGetter(FolderItemObject* item, int32_t) {
  return velt::withoutExceptions([&] { return int32_t(LoadChildCache(FolderItemSpec(item), true).children.size()); });
}

ObjectBase* VELT_CDECL FolderItemItem(FolderItemObject* item, int32_t index) {
  return velt::withoutExceptions([&]() -> ObjectBase* {
    const FileChildCache& cache = LoadChildCache(FolderItemSpec(item), false);
    if (index < 1 || size_t(index) > cache.children.size()) return nullptr;
    return newFolderItem(cache.path + "\\" + cache.children[size_t(index) - 1]);
  });
}

ObjectBase* VELT_CDECL FolderItemTrueItem(FolderItemObject* item, int32_t index) { return FolderItemItem(item, index); }

ObjectBase* VELT_CDECL FolderChild(FolderItemObject* item, stringStorage* name) {
  return velt::withoutExceptions([&] { return child(item, {velt::stringText(name), velt::stringLength(name)}); });
}

ObjectBase* VELT_CDECL FolderTrueChild(FolderItemObject* item, stringStorage* name) { return FolderChild(item, name); }

ObjectBase* VELT_CDECL FolderItemOpenTextFile(FolderItemObject* item) {
  return openStream(item, [](velt::DataFile& f, const std::string& path) { return f.Open(path, 1); },
                    newTextInputStream);
}

ObjectBase* VELT_CDECL FolderItemAppendTextFile(FolderItemObject* item) {
  ObjectBase* stream = openStream(
      item, [](velt::DataFile& f, const std::string& path) { return f.Open(path, 3) && f.SeekFromStart(f.GetLength()); },
      newTextOutputStream);
  return stream ? stream : FolderItemCreateTextFile(item);
}

ObjectBase* VELT_CDECL FolderItemCreateTextFile(FolderItemObject* item) {
  return openStream(item, createFile, newTextOutputStream);
}

ObjectBase* VELT_CDECL FolderItemOpenBinaryFile(FolderItemObject* item, int32_t readWrite) {
  int32_t permission = uint8_t(readWrite) ? 3 : 1;
  return openStream(item, [permission](velt::DataFile& f, const std::string& path) { return f.Open(path, permission); },
                    newBinaryStream);
}

ObjectBase* VELT_CDECL FolderItemCreateBinaryFile(FolderItemObject* item, stringStorage*) {
  return openStream(item, createFile, newBinaryStream);
}

void VELT_CDECL FolderItemDelete(FolderItemObject* item) { onPath(item, velt::hostDeleteFile); }
void VELT_CDECL FolderItemCreateAsFolder(FolderItemObject* item) { onPath(item, velt::hostCreateFolder); }
void VELT_CDECL FolderItemLaunch(FolderItemObject* item) { onPath(item, velt::hostLaunch); }

void VELT_CDECL FolderItemCopyFileTo(FolderItemObject* item, ObjectBase* destination) {
  transfer(item, destination, velt::hostCopyFile);
}

void VELT_CDECL FolderItemMoveFileTo(FolderItemObject* item, ObjectBase* destination) {
  transfer(item, destination, velt::hostMoveFile);
}

} // extern "C"
