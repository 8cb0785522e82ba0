/* posix_paths.h: how native (POSIX) builds show their paths to portable code, which writes paths
** the Windows way: a backslash there is a slash here, and back. */
#pragma once
#include <string>

namespace velt {

inline std::string nativePath(const char* path) {
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

inline std::string windowsPath(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

} // namespace velt
