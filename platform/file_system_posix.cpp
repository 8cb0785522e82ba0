/* file_system_posix.cpp: the file system of folder items on native builds (tests), through POSIX
** calls, paths mapped as posix_paths.h says. What POSIX has no form of answers as the Windows calls
** do when they fail: no creation date to set, no hidden attribute to set (a name starting with a dot
** reads as hidden), no shell or system folders, no volumes, nothing to launch with. */
#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/host_file.h"
#include "platform/posix_paths.h"

namespace velt {

namespace {

// Answers file questions by mapping the given path with nativePath and making the matching POSIX
// call, which leaves its error in errno. Dates are converted between UTC seconds since 1970 and
// local ticks since 1601 on the way out and in. Copying and temporary files go through the
// HostFile routines instead, and requests with no POSIX form end in unsupported.
constexpr int64_t kEpochSeconds = 11644473600;  // 1601-01-01 to 1970-01-01

/* The local time's offset from UTC, in seconds, at the UTC time t. */
int64_t localOffset(time_t t) {
  struct tm local;
  return localtime_r(&t, &local) ? local.tm_gmtoff : 0;
}

uint64_t localTicks(const struct timespec& utc) {
  int64_t seconds = utc.tv_sec + localOffset(utc.tv_sec) + kEpochSeconds;
  // One tick is 100 ns, so 1,500 ns add 15 ticks to the whole seconds.
  return uint64_t(seconds) * 10'000'000u + uint64_t(utc.tv_nsec) / 100;
}

bool unsupported() {
  errno = ENOTSUP;
  return false;
}

} // namespace

bool hostFindEntry(const char* path, HostEntry& entry) {
  std::string native = nativePath(path);
  struct stat st;
  // stat would accept a folder's path with a trailing slash, but a file search finds nothing
  // there, so it is refused first.
  if (native.empty() || native.back() == '/') {
    errno = ENOENT;
    return false;
  }
  if (::stat(native.c_str(), &st) != 0) return false;
  std::string::size_type slash = native.rfind('/');
  // Only the last component counts: "/a/.b/c" is not hidden, "/a/.b" is.
  bool dotName = native[slash == std::string::npos ? 0 : slash + 1] == '.';
  // Only the owner's write bit decides read-only; group and other bits are ignored.
  entry.attributes = (S_ISDIR(st.st_mode) ? kAttributeDirectory : 0) | (st.st_mode & S_IWUSR ? 0 : kAttributeReadOnly) |
                     (dotName ? kAttributeHidden : 0);
  entry.size = S_ISDIR(st.st_mode) ? 0 : uint64_t(st.st_size);
  // This is the time of the last status change, so a chmod also moves the reported creation date.
  entry.created = localTicks(st.st_ctim);
  entry.modified = localTicks(st.st_mtim);
  return true;
}

bool hostListFolder(const char* folder, std::vector<std::string>& names) {
  names.clear();
  DIR* dir = ::opendir(nativePath(folder).c_str());
  if (!dir) return false;
  while (struct dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  ::closedir(dir);
  return true;
}

bool hostSetAttribute(const char* path, uint32_t attribute, bool on) {
  if (attribute != kAttributeReadOnly) return unsupported();
  std::string native = nativePath(path);
  struct stat st;
  if (::stat(native.c_str(), &st) != 0) return false;
  // Setting removes write permission for everyone; clearing gives it back to the owner alone, so
  // the two do not restore the earlier mode.
  mode_t mode = on ? st.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH) : st.st_mode | S_IWUSR;
  return ::chmod(native.c_str(), mode) == 0;
}

bool hostSetEntryDate(const char* path, bool creation, uint64_t localTicks) {
  if (creation) return unsupported();
  int64_t local = int64_t(localTicks / 10'000'000u) - kEpochSeconds;
  struct timespec times[2];
  // Leaves the access time as it is; its tv_sec is then ignored.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = time_t(local - localOffset(time_t(local)));
  // The ticks left over from whole seconds, as nanoseconds: 15 ticks are 1,500 ns.
  times[1].tv_nsec = long(localTicks % 10'000'000u) * 100;
  return ::utimensat(AT_FDCWD, nativePath(path).c_str(), times, 0) == 0;
}

bool hostCreateFolder(const char* path) { return ::mkdir(nativePath(path).c_str(), 0777) == 0; }

bool hostCopyFile(const char* from, const char* to) {
  HostFile in, out;
  // The source is opened first, so a missing one fails before the target is created or emptied.
  if (!hostOpenFile(from, false, in)) return false;
  if (!hostCreateFile(to, out)) {
    hostCloseFile(in);
    return false;
  }
  char block[65536];
  uint32_t got = 0;
  // The loop ends on a failed read or write, or on a successful read of zero bytes, the end of the
  // file.
  bool ok = true;
  while (ok && (ok = hostReadFile(in, block, sizeof block, got)) && got > 0) ok = hostWriteFile(out, block, got);
  // Taken before the closes, which can change errno.
  int saved = errno;
  hostCloseFile(in);
  // The close comes first in the condition so that it runs even after a failed copy; its own
  // failure fails the copy too.
  ok = hostCloseFile(out) && ok;
  if (!ok && saved) errno = saved;
  return ok;
}

bool hostMoveFile(const char* from, const char* to) { return hostRenameEntry(from, to); }

bool hostRenameEntry(const char* from, const char* to) {
  return std::rename(nativePath(from).c_str(), nativePath(to).c_str()) == 0;
}

bool hostProgramPath(std::string& path) {
  char buffer[1024];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
  // readlink cuts a long path without an error and adds no zero byte, so a full buffer counts as
  // failure and the length is passed on.
  if (n <= 0 || size_t(n) >= sizeof buffer) return false;
  path = windowsPath(std::string(buffer, size_t(n)));
  return true;
}

bool hostWindowsFolder(std::string&) { return unsupported(); }
bool hostSystemFolder(std::string&) { return unsupported(); }
bool hostShellFolder(int, std::string&) { return unsupported(); }

bool hostNewTemporaryFile(std::string& path) {
  std::string folder;
  HostFile file;
  if (!hostTemporaryFolder(folder) || !hostCreateUniqueFile(folder, path, file)) return false;
  // Only the handle goes; the empty file stays and keeps its name taken.
  hostCloseFile(file);
  return true;
}

uint32_t hostVolumeMask() { return 0; }
bool hostLaunch(const char*) { return unsupported(); }

} // namespace velt
