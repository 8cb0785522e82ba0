/* upper_map.h: the runtime's case-insensitive name comparison. upperMap is fixed: ASCII a-z map to
** A-Z and 30 lower-case letters of the Macintosh Roman set map to their capitals; every other byte
** maps to itself, whatever the host's code page. */
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velt {

constexpr std::array<uint8_t, 256> buildUpperMap() {
  std::array<uint8_t, 256> m{};
  for (int i = 0; i < 256; ++i) m[i] = uint8_t(i);
  for (int c = 'a'; c <= 'z'; ++c) m[c] = uint8_t(c - 'a' + 'A');
  constexpr uint8_t roman[30][2] = {
      {0x87, 0xE7}, {0x88, 0xCB}, {0x89, 0xE5}, {0x8A, 0x80}, {0x8B, 0xCC}, {0x8C, 0x81},
      {0x8D, 0x82}, {0x8E, 0x83}, {0x8F, 0xE9}, {0x90, 0xE6}, {0x91, 0xE8}, {0x92, 0xEA},
      {0x93, 0xED}, {0x94, 0xEB}, {0x95, 0xEC}, {0x96, 0x84}, {0x97, 0xEE}, {0x98, 0xF1},
      {0x99, 0xEF}, {0x9A, 0x85}, {0x9B, 0xCD}, {0x9C, 0xF2}, {0x9D, 0xF4}, {0x9E, 0xF3},
      {0x9F, 0x86}, {0xBE, 0xAE}, {0xBF, 0xAF}, {0xCF, 0xCE}, {0xD8, 0xD9}, {0xF5, 0x49}};
  for (const auto& pair : roman) m[pair[0]] = pair[1];
  return m;
}

inline constexpr std::array<uint8_t, 256> upperMap = buildUpperMap();

/* Counted comparison: mapped bytes over the common length, then the shorter sorts first. */
int ustrcmpi(std::string_view a, std::string_view b);
/* Zero-terminated comparison: mapped bytes up to the first difference or the end of both; a text
** that ends first sorts first. Null counts as the empty text. Both forms return -1, 0 or 1. */
int ustrcmpi(const char* a, const char* b);
inline bool namesEqual(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ustrcmpi(a, b) == 0;
}

/* Hash and equality for maps keyed by names; they agree because both go through upperMap. */
struct NameHash {
  size_t operator()(std::string_view s) const {
    size_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ upperMap[c]) * 16777619u;
    return h;
  }
};
struct NameEqual {
  bool operator()(std::string_view a, std::string_view b) const { return namesEqual(a, b); }
};

} // namespace velt
