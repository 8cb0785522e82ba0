/* host_file.h: the host's files, for portable code: opening, creating, reading and writing at
** 64-bit positions, lengths, replacing one file by another in one step, unique names, and the
** system's error numbers with their texts. Every operation that can fail returns false and leaves
** the system's error number for hostLastError(). Paths are bytes in the system's code page. */
#pragma once
#include <cstdint>
#include <string>

namespace velt {

using HostFile = intptr_t;
inline constexpr HostFile kNoHostFile = -1;

/* An existing file, for reading, or for reading and writing. Others may read and write it too,
** and replace it while it is open. */
bool hostOpenFile(const char* path, bool writable, HostFile& file);
/* A new file, or an existing one emptied, for reading and writing. */
bool hostCreateFile(const char* path, HostFile& file);
/* A new empty file with a name of its own in folder (the prefix "vtt"), for reading and writing. */
bool hostCreateUniqueFile(const std::string& folder, std::string& path, HostFile& file);

bool hostReadFile(HostFile file, void* data, uint32_t count, uint32_t& got);
/* All count bytes, or false. */
bool hostWriteFile(HostFile file, const void* data, uint32_t count);
bool hostSeekFile(HostFile file, int64_t position);
bool hostFileLength(HostFile file, int64_t& length);
/* Truncates or extends with zero bytes; the file position is undefined afterwards. */
bool hostSetFileLength(HostFile file, int64_t length);
/* Writes what the system still holds for the file through to the disk. */
bool hostSyncFile(HostFile file);
bool hostCloseFile(HostFile file);

/* path names an existing file (not a folder). */
bool hostIsFile(const char* path);
/* Puts replacement in target's place in one step, keeping what it can of target's attributes;
** replacement's name is gone afterwards. */
bool hostReplaceFile(const char* target, const char* replacement);
bool hostDeleteFile(const char* path);
/* The folder for temporary files, ending with its separator. */
bool hostTemporaryFolder(std::string& folder);

int32_t hostLastError();
/* The system's text for an error number, without a trailing line end; "" when it has none. */
std::string hostErrorText(int32_t code);

} // namespace velt
