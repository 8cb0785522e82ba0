/* file_types.cpp: the runtime's file-type table and its uses (see file_types.h). */
#include "files/paths/file_types.h"

#include <cstring>

#include "library/strings/upper_map.h"

namespace velt {

namespace {

// The table is built at the first call, so code that runs during static initialization can use it
// too. Growing it in LoadRuntimeFileTypes invalidates references to its entries; the reference to
// the table itself stays good.
std::vector<FileTypeEntry>& table() {
  static std::vector<FileTypeEntry> types;
  return types;
}

/* Calls f(piece) for every ";"-separated piece of list, empty pieces included. */
template <class F>
void forEachPiece(std::string_view list, F f) {
  // An empty list still gives one call, with an empty piece, and ".aif;" gives ".aif" and then "".
  // At the last piece semi is npos, so substr takes the whole rest.
  for (;;) {
    size_t semi = list.find(';');
    f(list.substr(0, semi));
    if (semi == std::string_view::npos) return;
    list.remove_prefix(semi + 1);
  }
}

} // namespace

void LoadRuntimeFileTypes(const std::vector<FileTypeEntry>& types) {
  // types must not be the table itself, since insert may not take iterators into its own vector. A
  // repeated name is kept as a separate entry; getFileTypeList merges such entries into one
  // pattern.
  table().insert(table().end(), types.begin(), types.end());
}

const std::vector<FileTypeEntry>& runtimeFileTypes() { return table(); }

void clearRuntimeFileTypes() { table().clear(); }

uint32_t StringToMacType(std::string_view text) {
  if (text.empty()) return kUnknownMacType;
  uint32_t code = 0;
  // Text shorter than four bytes leaves the remaining bytes zero: "AB" gives 0x00004241 on a
  // little-endian machine. Longer text is cut.
  std::memcpy(&code, text.data(), text.size() < 4 ? text.size() : 4);
  return code;
}

void getCreatorType(const FileTypeEntry& entry, uint32_t& creator, uint32_t& type) {
  creator = StringToMacType(entry.creator);
  type = StringToMacType(entry.macType);
}

bool TestExtension(std::string_view name, std::string_view extension) {
  // The size test comes first because the subtraction would wrap for a shorter name. No dot is
  // implied: "sd2" ends both "kick.sd2" and "mysd2".
  return name.size() >= extension.size() && namesEqual(name.substr(name.size() - extension.size()), extension);
}

int testMatch(const FileTypeEntry& entry, std::string_view name) {
  if (entry.extensions.empty()) return 1;
  bool matched = false;
  forEachPiece(entry.extensions, [&](std::string_view ext) { matched = matched || TestExtension(name, ext); });
  return matched ? 2 : 0;
}

std::string getFileType(std::string_view name) {
  const FileTypeEntry* best = nullptr;
  int bestScore = 0;
  for (const FileTypeEntry& entry : table()) {
    int score = testMatch(entry, name);
    // The strict comparison keeps the earlier entry on a tie, while a type without extensions (1)
    // still gives way to a later one whose extension fits (2).
    if (score > bestScore) best = &entry, bestScore = score;
  }
  return best ? best->name : std::string();
}

bool iterateFilterList(std::string_view filter, size_t& pos, std::string_view& entry) {
  if (pos >= filter.size()) return false;
  // For "AIFF;WAVE" pos goes 0, 5, 9. Unlike forEachPiece, this yields nothing for an empty list
  // and no empty item after a final ";", though "A;;B" does give an empty one in the middle.
  size_t semi = filter.find(';', pos);
  size_t end = semi == std::string_view::npos ? filter.size() : semi;
  entry = filter.substr(pos, end - pos);
  pos = semi == std::string_view::npos ? filter.size() : semi + 1;
  return true;
}

void getFileTypeList(std::string_view filter, std::string& typeFilter, std::string& defaultExt) {
  typeFilter.clear();
  size_t pos = 0;
  std::string_view item;
  while (iterateFilterList(filter, pos, item)) {
    std::string extensions;
    for (const FileTypeEntry& entry : table()) {
      if (!namesEqual(entry.name, item)) continue;
      if (entry.extensions.empty()) {
        if (StringToMacType(entry.macType) == kUnknownMacType && extensions.empty()) extensions = "*.*";
        continue;
      }
      forEachPiece(entry.extensions, [&](std::string_view ext) {
        if (ext.empty()) return;
        // ".aif;.aiff" becomes "*.aif;*.aiff" and sets defaultExt to "aif"; "sd2;sda" leaves it
        // alone. A later item overwrites what an earlier one set.
        if (!extensions.empty()) {
          extensions.append(";*").append(ext);
          return;
        }
        if (ext.front() == '.') defaultExt = std::string(ext.substr(1));
        extensions.append("*").append(ext);
      });
    }
    // A name that no entry bears still gets its pair, with an empty pattern, so descriptions and
    // patterns stay in step.
    typeFilter.append(item).push_back('\0');
    typeFilter.append(extensions).push_back('\0');
  }
  typeFilter.push_back('\0');
  typeFilter.push_back('\0');
}

bool fileMatchesTypes(std::string_view name, std::string_view typeList) {
  std::string type = getFileType(name);
  // Without this test an empty piece in typeList would equal the empty type and accept a file of
  // no known type.
  if (type.empty()) return false;
  bool listed = false;
  forEachPiece(typeList, [&](std::string_view wanted) { listed = listed || namesEqual(wanted, type); });
  return listed;
}

} // namespace velt
