/* endian.h: reading fixed-width integers out of a file image in either byte order, and
** four-character codes. Callers check offsets against the size first; these never check. */
#pragma once
#include <cstdint>
#include <cstring>

namespace velt::media {

inline uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
inline uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
inline uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]); }

/* True when the four bytes at p spell code. */
inline bool isCode(const uint8_t* p, const char (&code)[5]) { return std::memcmp(p, code, 4) == 0; }

} // namespace velt::media
