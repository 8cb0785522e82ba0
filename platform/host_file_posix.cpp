/* host_file_posix.cpp: the host's files on native builds (tests, fuzzing), through POSIX calls;
** error numbers are errno values, and paths are mapped as posix_paths.h says. The Windows side is
** host_file_win32.cpp. */
#include "platform/host_file.h"

#include "platform/posix_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace velt {

namespace {

// Runs the host file calls on POSIX file descriptors. Paths arrive with backslashes and go through
// nativePath before a system call; paths handed back go through windowsPath, so portable code sees
// one form. Opening or creating stores the descriptor in file, the other calls cast it back here,
// and hostCloseFile gives it up. A failed system call leaves its reason in errno, so hostLastError
// must be asked before another call changes it.
int fd(HostFile file) { return int(file); }

bool opened(int result, HostFile& file) {
  if (result < 0) return false;
  file = result;
  return true;
}

} // namespace

bool hostOpenFile(const char* path, bool writable, HostFile& file) {
  return opened(::open(nativePath(path).c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC), file);
}

bool hostCreateFile(const char* path, HostFile& file) {
  return opened(::open(nativePath(path).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666), file);
}

bool hostCreateUniqueFile(const std::string& folder, std::string& path, HostFile& file) {
  std::string pattern = nativePath(folder.empty() ? "." : folder.c_str());
  if (pattern.back() != '/') pattern += '/';
  pattern += "vttXXXXXX";
  // mkstemp writes the chosen letters over the X's in place, so it needs a writable buffer with
  // its own terminator.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!opened(::mkstemp(name.data()), file)) return false;
  path = windowsPath(name.data());
  return true;
}

bool hostReadFile(HostFile file, void* data, uint32_t count, uint32_t& got) {
  got = 0;
  for (;;) {
    ssize_t n = ::read(fd(file), data, count);
    if (n >= 0) {
      // Fewer bytes than asked is still success, and 0 bytes with true means the end of the file.
      got = uint32_t(n);
      return true;
    }
    if (errno != EINTR) return false;
  }
}

bool hostWriteFile(HostFile file, const void* data, uint32_t count) {
  auto* p = static_cast<const char*>(data);
  while (count > 0) {
    ssize_t n = ::write(fd(file), p, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no error number, so one is supplied for hostLastError.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    // A write may take only part: of 10 bytes with 4 taken, p moves on by 4 and 6 remain.
    p += n;
    count -= uint32_t(n);
  }
  return true;
}

bool hostSeekFile(HostFile file, int64_t position) { return ::lseek(fd(file), off_t(position), SEEK_SET) >= 0; }

bool hostFileLength(HostFile file, int64_t& length) {
  struct stat st;
  if (::fstat(fd(file), &st) != 0) return false;
  length = st.st_size;
  return true;
}

bool hostSetFileLength(HostFile file, int64_t length) { return ::ftruncate(fd(file), off_t(length)) == 0; }

// EINVAL means the descriptor's kind cannot be synced at all, which counts as success.
bool hostSyncFile(HostFile file) { return ::fsync(fd(file)) == 0 || errno == EINVAL; }

bool hostCloseFile(HostFile file) { return ::close(fd(file)) == 0; }

bool hostIsFile(const char* path) {
  struct stat st;
  return ::stat(nativePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool hostReplaceFile(const char* target, const char* replacement) {
  return std::rename(nativePath(replacement).c_str(), nativePath(target).c_str()) == 0;
}

bool hostDeleteFile(const char* path) { return ::unlink(nativePath(path).c_str()) == 0; }

bool hostTemporaryFolder(std::string& folder) {
  const char* dir = std::getenv("TMPDIR");
  folder = windowsPath(dir && *dir ? dir : "/tmp");
  if (folder.back() != '\\') folder += '\\';
  return true;
}

int32_t hostLastError() { return errno; }

std::string hostErrorText(int32_t code) { return code ? std::strerror(code) : ""; }

} // namespace velt
