/* plugin_list.h: the payload's list of plug-in libraries, read in place from the data block, and
** the names a library file may have. Every entry, name and library must lie inside the data block;
** the list may not loop. Portable: the host tests read damaged lists under the sanitizers. */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "loader/relocation.h"

namespace velt {

struct PluginFile {
  std::string name;
  const uint8_t* bytes;
  uint32_t size;
};

/* Entries: next (address, 0 ends), S (bytes after the first 8), a word the runtime ignores, the
** name's length byte, the name, the library (S - 5 - name length bytes). address 0: no list. */
bool readPluginList(const LinkImage& image, uint32_t address, std::vector<PluginFile>& out, std::string& error);

/* A plain file name: not empty, at most 64 bytes of printable characters, no path separator,
** drive, "..", wildcard or device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with any extension),
** and not ending in a dot or space. */
bool pluginNameAllowed(std::string_view name);

} // namespace velt
