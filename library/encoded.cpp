/* encoded.cpp: reading and writing encoded integers and strings.
** First byte: bit 7 more bytes follow, bit 6 negative, bits 0-5 the low six bits of the magnitude;
** each further byte: bit 7 more, bits 0-6 the next seven bits. */
#include "library/encoded.h"

#include <cstring>

namespace velt {

bool ByteReader::readByte(uint8_t& out) {
  if (!ok_ || p_ == end_) return fail();
  out = *p_++;
  return true;
}

bool ByteReader::readBytes(void* out, uint32_t count) {
  if (!ok_ || remaining() < count) return fail();
  if (count) std::memcpy(out, p_, count);
  p_ += count;
  return true;
}

bool ByteReader::readBigEndian32(uint32_t& out) {
  uint8_t b[4];
  if (!readBytes(b, 4)) return false;
  out = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
  return true;
}

bool ByteReader::readLittleEndian32(uint32_t& out) {
  uint8_t b[4];
  if (!readBytes(b, 4)) return false;
  out = uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0];
  return true;
}

bool ByteReader::readEncodedInt(int32_t& out) {
  return decodeEncodedInt([this](uint8_t& b) { return readByte(b); }, out);
}

bool ByteReader::readEncodedString(std::string& out) {
  int32_t length;
  out.clear();
  if (!readEncodedInt(length)) return false;
  if (length <= 0) return true;
  if (remaining() < uint32_t(length)) return fail();
  out.assign(reinterpret_cast<const char*>(p_), uint32_t(length));
  p_ += length;
  return true;
}

void writeEncodedInt(std::string& out, int32_t value) {
  uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
  uint8_t first = uint8_t(magnitude & 0x3F) | (value < 0 ? 0x40 : 0);
  magnitude >>= 6;
  out.push_back(char(first | (magnitude ? 0x80 : 0)));
  while (magnitude) {
    uint8_t group = magnitude & 0x7F;
    magnitude >>= 7;
    out.push_back(char(group | (magnitude ? 0x80 : 0)));
  }
}

void writeEncodedString(std::string& out, std::string_view text) {
  writeEncodedInt(out, int32_t(text.size()));
  out.append(text);
}

} // namespace velt
