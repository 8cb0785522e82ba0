/* folder_globals.cpp: the global routines that make folder items: by a path relative to the
** program's folder, by a full path (for plug-ins), for the volumes, for the system's special
** folders and for a new temporary file. */
#include <bit>
#include <string>

#include "files/folders/folder_item.h"
#include "files/paths/paths.h"
#include "library/numbers/numbers.h"
#include "platform/file_system.h"
#include "platform/host_file.h"

namespace {

/* The shell folders' CSIDL numbers. */
enum : int { kDesktop = 16, kTrash = 10, kFonts = 20, kStartup = 7, kPrograms = 2, kControls = 3 };

/* A new folder item for the path find gives, or nil when it finds none. */
template <class Find>
ObjectBase* itemFor(Find find) {
  return velt::withoutExceptions([&]() -> ObjectBase* {
    std::string path;
    return find(path) ? newFolderItem(path) : nullptr;
  });
}

ObjectBase* shellFolder(int csidl) {
  return itemFor([csidl](std::string& path) { return velt::hostShellFolder(csidl, path); });
}

} // namespace

extern "C" {

ObjectBase* VELT_CDECL RuntimeGetFolderItem(stringStorage* path) {
  return velt::withoutExceptions([&] {
    return newFolderItem(velt::compositePath(applicationFolder(), {velt::stringText(path), velt::stringLength(path)}, true));
  });
}

ObjectBase* VELT_CDECL RuntimeGetTrueFolderItem(stringStorage* path) { return RuntimeGetFolderItem(path); }

/* For plug-ins: a new folder item for a full path given as zero-terminated text, nil for none. */
ObjectBase* VELT_CDECL FolderItemFromPath(const char* path) {
  if (!path) return nullptr;
  return velt::withoutExceptions([&]() -> ObjectBase* { return newFolderItem(path); });
}

int32_t VELT_CDECL getVolumeCount() { return std::popcount(velt::hostVolumeMask()); }

ObjectBase* VELT_CDECL getVolume(int32_t index) {
  uint32_t mask = velt::hostVolumeMask();
  for (int letter : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 0, 1}) {
    if (!(mask & (1u << letter))) continue;
    if (index-- == 0) return itemFor([letter](std::string& path) { return path = {char('A' + letter), ':'}, true; });
  }
  return nullptr;
}

ObjectBase* VELT_CDECL getDesktopFolder() { return shellFolder(kDesktop); }
ObjectBase* VELT_CDECL getTrashFolder() { return shellFolder(kTrash); }
ObjectBase* VELT_CDECL getFontsFolder() { return shellFolder(kFonts); }
ObjectBase* VELT_CDECL getStartupItemsFolder() { return shellFolder(kStartup); }
ObjectBase* VELT_CDECL getAppleMenuFolder() { return shellFolder(kPrograms); }
ObjectBase* VELT_CDECL getControlPanelsFolder() { return shellFolder(kControls); }

ObjectBase* VELT_CDECL getPreferencesFolder() { return itemFor(velt::hostWindowsFolder); }
ObjectBase* VELT_CDECL getSystemFolder() { return itemFor(velt::hostSystemFolder); }
ObjectBase* VELT_CDECL getExtensionsFolder() { return itemFor(velt::hostSystemFolder); }
ObjectBase* VELT_CDECL getTemporaryItemsFolder() { return itemFor(velt::hostTemporaryFolder); }

ObjectBase* VELT_CDECL getShutdownItemsFolder() { return nullptr; }

ObjectBase* VELT_CDECL getTemporaryFolderItem() { return itemFor(velt::hostNewTemporaryFile); }

} // extern "C"
