/* host_file_win32.cpp: the host's files on Windows (see host_file.h); error numbers are the
** system's (GetLastError). Readers share a file for reading, writing and deleting, so that a save
** may replace a file that is still open for reading. */
#include "platform/host_file.h"

#include <windows.h>

namespace velt {

namespace {

// Runs the same host file calls on Win32 handles, which travel through portable code as HostFile
// values and are cast back here. Opening or creating yields the handle, reads and writes move its
// file pointer, and hostCloseFile releases it. Failures return false and leave their reason in the
// thread's last error, so hostLastError must be read before another system call replaces it.
HANDLE handleOf(HostFile file) { return reinterpret_cast<HANDLE>(file); }

bool opened(HANDLE h, HostFile& file) {
  // CreateFileA signals failure with INVALID_HANDLE_VALUE, not null; file then keeps its old
  // value.
  if (h == INVALID_HANDLE_VALUE) return false;
  file = reinterpret_cast<HostFile>(h);
  return true;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

} // namespace

bool hostOpenFile(const char* path, bool writable, HostFile& file) {
  DWORD access = writable ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  return opened(CreateFileA(path, access, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr), file);
}

bool hostCreateFile(const char* path, HostFile& file) {
  // Sharing only reading keeps a second writer out until this handle is closed.
  return opened(CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr),
                file);
}

bool hostCreateUniqueFile(const std::string& folder, std::string& path, HostFile& file) {
  char name[MAX_PATH];
  if (!GetTempFileNameA(folder.empty() ? "." : folder.c_str(), "vtt", 0, name)) return false;
  // GetTempFileNameA, given 0, has already created an empty file under the name, so it is opened
  // as existing; CREATE_NEW would fail here.
  if (!opened(CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, TRUNCATE_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr),
              file)) {
    // The deletion may change the last error, so the reason the open failed is kept and put back.
    DWORD error = GetLastError();
    DeleteFileA(name);
    SetLastError(error);
    return false;
  }
  path = name;
  return true;
}

bool hostReadFile(HostFile file, void* data, uint32_t count, uint32_t& got) {
  DWORD n = 0;
  BOOL ok = ReadFile(handleOf(file), data, count, &n, nullptr);
  got = n;
  return ok;
}

bool hostWriteFile(HostFile file, const void* data, uint32_t count) {
  DWORD n = 0;
  if (!WriteFile(handleOf(file), data, count, &n, nullptr)) return false;
  if (n == count) return true;
  // WriteFile succeeded but took fewer bytes, so no error is set yet; this gives hostLastError a
  // reason.
  SetLastError(ERROR_DISK_FULL);
  return false;
}

bool hostSeekFile(HostFile file, int64_t position) {
  LARGE_INTEGER to;
  to.QuadPart = position;
  return SetFilePointerEx(handleOf(file), to, nullptr, FILE_BEGIN);
}

bool hostFileLength(HostFile file, int64_t& length) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(handleOf(file), &size)) return false;
  length = size.QuadPart;
  return true;
}

bool hostSetFileLength(HostFile file, int64_t length) {
  // SetEndOfFile cuts or extends at the file pointer, so the seek must come first. The pointer
  // stays at length, whereas ftruncate in the POSIX version does not move it.
  return hostSeekFile(file, length) && SetEndOfFile(handleOf(file));
}

bool hostSyncFile(HostFile file) { return FlushFileBuffers(handleOf(file)); }

bool hostCloseFile(HostFile file) { return CloseHandle(handleOf(file)); }

bool hostIsFile(const char* path) {
  DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

/* ReplaceFile keeps the old file's attributes, dates and security; where the file system cannot do
** that, a plain rename over it still replaces it in one step. */
bool hostReplaceFile(const char* target, const char* replacement) {
  if (ReplaceFileA(target, replacement, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) return true;
  // This also covers a target that does not exist yet, which ReplaceFileA refuses.
  return MoveFileExA(replacement, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

bool hostDeleteFile(const char* path) { return DeleteFileA(path); }

bool hostTemporaryFolder(std::string& folder) {
  char path[MAX_PATH + 1];
  DWORD n = GetTempPathA(sizeof path, path);
  // On success n excludes the terminator; a larger n is the size the buffer would have needed,
  // with path not filled.
  if (n == 0 || n > MAX_PATH) return false;
  folder.assign(path, n);
  return true;
}

int32_t hostLastError() { return int32_t(GetLastError()); }

std::string hostErrorText(int32_t code) {
  if (code == 0) return "";
  char* text = nullptr;
  DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, DWORD(code), 0, reinterpret_cast<char*>(&text), 0, nullptr);
  // If no message is found, text stays null and n is 0, giving an empty string.
  std::string out(text ? text : "", n);
  LocalFree(text);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ')) out.pop_back();
  return out;
}

} // namespace velt
