/* paths.cpp: splitting, parents and joining of folder-item paths, and the entry-name test
** (see paths.h). Every function works on bytes; results never read outside their argument. */
#include "files/paths/paths.h"

#include <array>

namespace velt {

// The parts are views into path, so the caller's bytes must outlive them.
PathParts decomposePath(std::string_view path) {
  PathParts parts;
  std::string_view rest = path;
  bool rooted = path.size() > 1 && ((path[0] == '\\' && path[1] == '\\') || path[1] == ':');
  if (rooted) {
    // The search starts at byte 2 to pass over the two leading backslashes of a network path.
    // "C:\a\b.txt" finds the one at 2 and splits into "C:\", "a\" and "b.txt".
    size_t slash = path.find('\\', 2);
    size_t rootLength = slash == std::string_view::npos ? path.size() : slash + 1;
    parts.drive = path.substr(0, rootLength);
    rest = path.substr(rootLength);
  }
  size_t last = rest.rfind('\\');
  if (last != std::string_view::npos) {
    parts.dir = rest.substr(0, last + 1);
    parts.name = rest.substr(last + 1);
  } else {
    parts.name = rest;
  }
  return parts;
}

std::string parentPath(std::string_view path) {
  PathParts p = decomposePath(path);
  // "C:\a\b" gives "C:\a", and so does "C:\a\", whose name part is empty. The next steps give "C:"
  // and then "C:" again, so a caller can tell the top by a result equal to its argument.
  if (!p.dir.empty()) return std::string(p.drive) + std::string(p.dir.substr(0, p.dir.size() - 1));
  bool bareRoot = p.name.empty() && !p.drive.empty() && p.drive.back() != '\\';  // "C:", "\\\\server"
  if (p.drive.empty() || bareRoot) return std::string(path);
  return std::string(p.drive.substr(0, p.drive.size() - 1));
}

std::string compositePath(std::string_view oldPath, std::string_view newBit, bool adding) {
  PathParts o = decomposePath(oldPath), n = decomposePath(newBit);
  auto join = [](std::initializer_list<std::string_view> pieces) {
    std::string out;
    for (std::string_view piece : pieces) out.append(piece);
    return out;
  };
  // The order of the tests matters: each later case relies on newBit having no root. From
  // "C:\a\b", "c" gives "C:\a\b\c" with adding and "C:\a\c" without; "x\y" gives "C:\a\b\x\y" or
  // "C:\a\x\y".
  if (!n.drive.empty()) return std::string(newBit);
  if (n.dir.empty()) return adding ? join({oldPath, "\\", newBit}) : join({o.drive, o.dir, n.name});
  // The leading backslash is dropped because a root such as "C:\" already ends in one: "\x\y"
  // gives "C:\x\y".
  if (n.dir.front() == '\\') return join({o.drive, n.dir.substr(1), n.name});
  if (adding) return join({oldPath, "\\", newBit});
  if (!o.dir.empty()) return join({o.drive, o.dir, n.dir, n.name});
  return join({o.drive, n.dir, n.name});
}

namespace {

// Folds only a to z, whatever the locale; other bytes must match exactly.
char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool sameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
  return true;
}

/* The part of a name the system compares with its device names: up to the first dot, without
** trailing spaces. */
bool isDeviceName(std::string_view name) {
  // Without a dot, find gives npos and the whole name is the base. "nul .txt" is cut to "nul " and
  // then "nul", so it counts as a device.
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  static constexpr std::array<std::string_view, 4> plain = {"CON", "PRN", "AUX", "NUL"};
  for (std::string_view device : plain)
    if (sameAscii(base, device)) return true;
  // The length test makes base[3] readable and keeps "COM10" an ordinary name; "COM0" is one as
  // well.
  return base.size() == 4 && (sameAscii(base.substr(0, 3), "COM") || sameAscii(base.substr(0, 3), "LPT")) &&
         base[3] >= '1' && base[3] <= '9';
}

} // namespace

bool isPlainEntryName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.back() == '.' || name.back() == ' ') return false;
  // Read as unsigned, since bytes above 127 would be negative in a signed char and fall below 32.
  // Zero bytes are refused here too, so a name cannot be cut short when its path is passed as a C
  // string.
  for (unsigned char c : name)
    if (c < 32 || std::string_view("\\/:*?\"<>|").find(char(c)) != std::string_view::npos) return false;
  return !isDeviceName(name);
}

bool hasWildcard(std::string_view path) { return path.find_first_of("*?") != std::string_view::npos; }

} // namespace velt
