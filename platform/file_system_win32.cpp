/* file_system_win32.cpp: the file system of folder items on Windows (see file_system.h). Buffers
** for system paths are 1,024 bytes, as everywhere in folder items. */
#include "platform/file_system.h"

#include <windows.h>

#include <cstdio>

#include "platform/shell_routines.h"

namespace velt {

namespace {

// Carries out file requests with the system's ANSI calls and turns their results into portable
// types. Paths the system writes pass through pathFrom, which checks their length, and file times
// become local tick counts. Failing calls leave their number as the thread's last error, so
// cleanup after a failure must not disturb it.
constexpr DWORD kPathBuffer = 1024;

uint64_t ticksOf(const FILETIME& t) { return uint64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime; }

uint64_t localTicks(const FILETIME& utc) {
  FILETIME local;
  // A time that cannot be converted reads as 0 and does not fail the whole entry.
  return FileTimeToLocalFileTime(&utc, &local) ? ticksOf(local) : 0;
}

/* A path the system wrote into buffer (n bytes, 0 for a failure). */
bool pathFrom(const char* buffer, DWORD n, std::string& path) {
  // When the buffer is too small the system returns its full size or the size needed, so n at or
  // above the limit means no complete path.
  if (n == 0 || n >= kPathBuffer) return false;
  path.assign(buffer, n);
  return true;
}

} // namespace

bool hostFindEntry(const char* path, HostEntry& entry) {
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA(path, &data);
  if (search == INVALID_HANDLE_VALUE) return false;
  // The search was needed for one entry only; data keeps its own copy of the result.
  FindClose(search);
  entry.attributes = data.dwFileAttributes;
  entry.size = uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
  entry.created = localTicks(data.ftCreationTime);
  entry.modified = localTicks(data.ftLastWriteTime);
  return true;
}

bool hostListFolder(const char* folder, std::vector<std::string>& names) {
  names.clear();
  WIN32_FIND_DATAA data;
  // The pattern "*.*" also matches names without a dot.
  HANDLE search = FindFirstFileA((std::string(folder) + "\\*.*").c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return false;
  do {
    std::string name = data.cFileName;
    if (name != "." && name != "..") names.push_back(std::move(name));
  } while (FindNextFileA(search, &data));
  FindClose(search);
  return true;
}

bool hostSetAttribute(const char* path, uint32_t attribute, bool on) {
  DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  // Other bits are kept: clearing 0x01 in 0x21 writes 0x20.
  return SetFileAttributesA(path, on ? attributes | attribute : attributes & ~attribute);
}

bool hostSetEntryDate(const char* path, bool creation, uint64_t localTicks) {
  // The low 32 bits come first in FILETIME, the high 32 second.
  FILETIME local{DWORD(localTicks), DWORD(localTicks >> 32)}, utc;
  if (!LocalFileTimeToFileTime(&local, &utc)) return false;
  // A share mode of 0 asks for the file exclusively, so this fails while another program has it
  // open for reading or writing.
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // A null pointer leaves that time unchanged, so only the chosen date is written.
  BOOL ok = SetFileTime(file, creation ? &utc : nullptr, nullptr, creation ? nullptr : &utc);
  // Saved because CloseHandle may replace it, and put back for the caller to read.
  DWORD error = GetLastError();
  CloseHandle(file);
  SetLastError(error);
  return ok;
}

bool hostCreateFolder(const char* path) { return CreateDirectoryA(path, nullptr); }
// FALSE lets the copy replace an existing target.
bool hostCopyFile(const char* from, const char* to) { return CopyFileA(from, to, FALSE); }
bool hostMoveFile(const char* from, const char* to) { return MoveFileA(from, to); }

/* The C library's rename moves the file with the system's call, which leaves its error number. */
bool hostRenameEntry(const char* from, const char* to) { return std::rename(from, to) == 0; }

bool hostProgramPath(std::string& path) {
  char buffer[kPathBuffer];
  return pathFrom(buffer, GetModuleFileNameA(nullptr, buffer, kPathBuffer), path);
}

bool hostWindowsFolder(std::string& path) {
  char buffer[kPathBuffer];
  return pathFrom(buffer, GetWindowsDirectoryA(buffer, kPathBuffer), path);
}

bool hostSystemFolder(std::string& path) {
  char buffer[kPathBuffer];
  return pathFrom(buffer, GetSystemDirectoryA(buffer, kPathBuffer), path);
}

bool hostShellFolder(int csidl, std::string& path) {
  LPITEMIDLIST items = nullptr;
  if (FAILED(velt::SHGetSpecialFolderLocation(nullptr, csidl, &items)) || !items) return false;
  // The shell call takes no buffer size and expects room for MAX_PATH characters.
  char buffer[MAX_PATH];
  bool found = velt::SHGetPathFromIDListA(items, buffer);
  CoTaskMemFree(items);  // the shell's allocator
  // path changes only on success; a virtual folder has no path and leaves it alone.
  if (found) path = buffer;
  return found;
}

bool hostNewTemporaryFile(std::string& path) {
  char folder[kPathBuffer], name[MAX_PATH];
  DWORD n = GetTempPathA(kPathBuffer, folder);
  // The 0 makes the system pick an unused number and create the file, which reserves the name.
  if (n == 0 || n >= kPathBuffer || !GetTempFileNameA(folder, "vtt", 0, name)) return false;
  path = name;
  return true;
}

uint32_t hostVolumeMask() { return GetLogicalDrives(); }

bool hostLaunch(const char* target) {
  // ShellExecute reports success as a value above 32; lower ones are error codes, not handles.
  return uintptr_t(velt::ShellExecuteA(nullptr, "open", target, nullptr, nullptr, SW_SHOW)) > 32;
}

} // namespace velt
