/* file_types.h: the application's named file types (name, creator and type codes, extensions),
** loaded once from its settings, and what they are used for: the filter list and default
** extension of the Open and Save dialogs, the type of a file named so, and the files a drop accepts.
** Type names and extensions compare without regard to letter case (the runtime name comparison). */
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velt {

/* One declared type. extensions: ";"-separated, as written ("" for none; ".aif;.aiff" or "sd2;sda"). */
struct FileTypeEntry {
  std::string name, creator, macType, extensions;
};

/* Appends table to the runtime's file types (start-up loads the settings' table once). */
void LoadRuntimeFileTypes(const std::vector<FileTypeEntry>& table);
const std::vector<FileTypeEntry>& runtimeFileTypes();
/* Forgets every type (for tests). */
void clearRuntimeFileTypes();

inline constexpr uint32_t kUnknownMacType = 0x3F3F3F3Fu;  // "????"

/* The first four bytes of text in memory order in a zeroed 32-bit value; "" gives "????". */
uint32_t StringToMacType(std::string_view text);
/* The entry's creator and type codes. */
void getCreatorType(const FileTypeEntry& entry, uint32_t& creator, uint32_t& type);

/* name ends in extension (letter case ignored); a name shorter than extension never does. */
bool TestExtension(std::string_view name, std::string_view extension);
/* 1 when the entry has no extensions (it takes any name weakly), 2 when one of them (empty pieces
** included) ends name, else 0. */
int testMatch(const FileTypeEntry& entry, std::string_view name);
/* The name of the best-matching type (the earlier on a tie), "" when none matches at all. */
std::string getFileType(std::string_view name);

/* The next ";"-separated item of filter from pos, moving pos behind it; false once pos reaches the end. */
bool iterateFilterList(std::string_view filter, size_t& pos, std::string_view& entry);
/* The dialog filter for a list of type names ("AIFF;WAVE;SD2"): one description / pattern pair per
** name, each text followed by a zero byte, the list closed by two more; defaultExt becomes the
** first dotted extension (without its dot) of the last listed type that has one, and is left as it
** was when none has. */
void getFileTypeList(std::string_view filter, std::string& typeFilter, std::string& defaultExt);

/* Whether a file of this name is of one of the listed types: its getFileType is one of them. */
bool fileMatchesTypes(std::string_view name, std::string_view typeList);

} // namespace velt
