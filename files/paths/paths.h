/* paths.h: the arithmetic of folder-item paths: byte strings with backslash separators, split into
** root, folder part and name, their parents, the joining of a base path with a second path, and the
** test that a name joined to a folder stays inside it. Nothing here touches the file system, folds
** letter case or normalises a path. */
#pragma once
#include <string>
#include <string_view>

namespace velt {

/* The three parts of a path; their concatenation is the path.
** drive: the root: when the path is longer than one byte and starts with two backslashes or has ':'
**   as its second byte, everything through the first backslash at or after byte 2 ("C:\", or for a
**   network path "\\server\"); without such a backslash the whole path is the root. Else empty.
** dir: of the rest, everything through its last backslash (empty without one).
** name: everything after that backslash. */
struct PathParts {
  std::string_view drive, dir, name;
};
PathParts decomposePath(std::string_view path);

/* The folder holding path: drive and dir without dir's final backslash; for a top-level item the
** drive without its last byte ("C:\x" and "C:\" give "C:"). A path with no parent (a root without
** its backslash such as "C:" or "\\server", or a relative name without a root) gives itself, so
** that every chain of parents ends. */
std::string parentPath(std::string_view path);

/* newBit joined to oldPath. An absolute newBit replaces oldPath; one that starts with a backslash
** goes under oldPath's root; a bare name becomes, with adding, an entry of oldPath, without, a
** sibling of oldPath's item; a relative path with folders goes under oldPath (adding) or beside it. */
std::string compositePath(std::string_view oldPath, std::string_view newBit, bool adding);

/* Whether name, joined to a folder, names an entry of that folder and nothing else: not empty, no
** separator, drive colon, wildcard or other character the file system reserves (< > " | and bytes
** below 32), not "." or "..", not ending in a dot or a space (the system would drop them), and not a
** device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, also with an extension). */
bool isPlainEntryName(std::string_view name);

/* Whether path holds a wildcard ('*' or '?'), which a file search would expand. */
bool hasWildcard(std::string_view path);

} // namespace velt
