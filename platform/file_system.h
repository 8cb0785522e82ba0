/* file_system.h: what folder items ask of the host's file system, for portable code: the entry a
** path names, folder listings, attributes, dates, copying, moving, folders, the program's own path,
** the system's special folders, volumes and opening a document. Paths are used as given (no
** wildcard reaches these calls: folder items refuse them first). Operations that can fail return
** false and leave the system's error number for hostLastError() (host_file.h).
** Dates are local wall-clock times in 100 ns ticks since 1601-01-01 (the Date class's unit). */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace velt {

/* Attribute bits as the Windows file system numbers them. */
inline constexpr uint32_t kAttributeReadOnly = 0x01;
inline constexpr uint32_t kAttributeHidden = 0x02;
inline constexpr uint32_t kAttributeDirectory = 0x10;

struct HostEntry {
  uint32_t attributes = 0;
  uint64_t size = 0;
  uint64_t created = 0, modified = 0;  // local ticks
};

/* The entry path names, found the way a file search finds it (a path ending in a separator finds
** nothing). */
bool hostFindEntry(const char* path, HostEntry& entry);
/* The names of folder's entries in the order the system lists them, without "." and "..". */
bool hostListFolder(const char* folder, std::vector<std::string>& names);
/* Sets or clears one attribute bit (read-only or hidden) of an existing entry. */
bool hostSetAttribute(const char* path, uint32_t attribute, bool on);
/* Sets the creation or the modification date of an existing file. */
bool hostSetEntryDate(const char* path, bool creation, uint64_t localTicks);

bool hostCreateFolder(const char* path);
/* Copies a file, replacing an existing target. */
bool hostCopyFile(const char* from, const char* to);
bool hostMoveFile(const char* from, const char* to);
/* The standard library's rename. */
bool hostRenameEntry(const char* from, const char* to);

/* The running program's own file. */
bool hostProgramPath(std::string& path);
/* The Windows folder and the system folder. */
bool hostWindowsFolder(std::string& path);
bool hostSystemFolder(std::string& path);
/* A shell folder by its CSIDL number; false when it has no file-system path. */
bool hostShellFolder(int csidl, std::string& path);
/* A new empty file with a unique name (prefix "vtt") in the temporary folder. */
bool hostNewTemporaryFile(std::string& path);
/* The volumes present: bit n for drive letter 'A' + n. */
uint32_t hostVolumeMask();
/* Opens a document or address with the program the system associates with it. */
bool hostLaunch(const char* target);

} // namespace velt
