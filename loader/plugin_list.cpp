/* plugin_list.cpp: reading the payload's plug-in list (see plugin_list.h). A list that cannot be
** read whole is refused with the reason; nothing of it is used then. */
#include "loader/plugin_list.h"

#include "library/strings/upper_map.h"

namespace velt {

namespace {

// Turns a payload address into a pointer, or null unless all count bytes lie in the data block.
// The offset is tested first so that the subtraction cannot wrap: in a 100-byte block, offset 90
// with count 13 fails because only 10 bytes remain.
const uint8_t* dataAt(const LinkImage& image, uint32_t address, uint64_t count) {
  if (address < image.dataBase) return nullptr;
  uint64_t offset = address - image.dataBase;
  if (offset > image.dataSize || count > image.dataSize - offset) return nullptr;
  return image.data + offset;
}

uint32_t word(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

bool isDeviceName(std::string_view stem) {
  for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
    if (namesEqual(stem, device)) return true;
  if (stem.size() == 4 && (namesEqual(stem.substr(0, 3), "COM") || namesEqual(stem.substr(0, 3), "LPT")))
    return stem[3] >= '1' && stem[3] <= '9';
  return false;
}

} // namespace

bool pluginNameAllowed(std::string_view name) {
  if (name.empty() || name.size() > 64 || name.find("..") != std::string_view::npos) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || std::string_view("\\/:*?\"<>|").find(char(c)) != std::string_view::npos) return false;
  if (name.back() == '.' || name.back() == ' ' || name.front() == ' ') return false;
  // Only the part before the first dot is compared, without its trailing spaces, so "NUL .dll" is
  // refused as NUL.
  std::string_view stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  return !isDeviceName(stem);
}

// On failure out may still hold the entries before the bad one, so use it only when the result is
// true.
bool readPluginList(const LinkImage& image, uint32_t address, std::vector<PluginFile>& out, std::string& error) {
  out.clear();
  // A 130-byte block gives a limit of 11, so a list that circles back stops there.
  uint64_t limit = image.dataSize / 13 + 1;  // every entry takes at least 13 bytes
  while (address != 0) {
    if (out.size() >= limit) {
      error = "its plug-in list loops";
      return false;
    }
    const uint8_t* entry = dataAt(image, address, 13);
    if (!entry) {
      error = "its plug-in list lies outside the data block";
      return false;
    }
    uint32_t next = word(entry), size = word(entry + 4), nameLength = entry[12];
    // The size is widened before 8 is added, so a huge value cannot wrap and pass.
    if (size < 5 + nameLength || !dataAt(image, address, 8 + uint64_t(size))) {
      error = "a library of its plug-in list is cut off";
      return false;
    }
    std::string name(reinterpret_cast<const char*>(entry + 13), nameLength);
    if (!pluginNameAllowed(name)) {
      error = "its plug-in list names a library \"" + name + "\" that is not a plain file name";
      return false;
    }
    // The name is copied, but the bytes point into the data block, which must outlive the list.
    // With size 20 and an 8-byte name, the library is 7 bytes starting at entry + 21.
    out.push_back({name, entry + 13 + nameLength, size - 5 - nameLength});
    address = next;
  }
  return true;
}

} // namespace velt
