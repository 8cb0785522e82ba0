/* encoded.h: the encoded integer and encoded string of stored descriptions and streams.
** An encoded integer is a signed 32-bit value in one to five bytes, lowest bits first; an encoded
** string is an encoded length N followed by N bytes (N <= 0 is the empty string). */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velt {

/* Decodes one encoded integer from the bytes next(uint8_t&) yields; false when next fails. The
** magnitude is assembled in 32 bits; groups beyond the fifth byte are read and dropped so a long
** run of continuation bytes cannot shift past the word. */
template <class NextByte>
bool decodeEncodedInt(NextByte next, int32_t& out) {
  uint8_t b;
  if (!next(b)) return false;
  bool negative = b & 0x40;
  uint32_t magnitude = b & 0x3F;
  unsigned shift = 6;
  while (b & 0x80) {
    if (!next(b)) return false;
    if (shift < 32) magnitude |= uint32_t(b & 0x7F) << shift;
    shift += 7;
  }
  if (negative && magnitude != 0x80000000u) magnitude = 0u - magnitude;
  out = int32_t(magnitude);
  return true;
}

/* A bounded reader over a byte range. Every read checks the remaining length and, on a short
** read, leaves the reader failed: later reads fail too, so callers may test once at the end. */
class ByteReader {
public:
  ByteReader(const uint8_t* data, uint32_t size) : p_(data), end_(data + size) {}
  bool ok() const { return ok_; }
  uint32_t remaining() const { return uint32_t(end_ - p_); }
  const uint8_t* position() const { return p_; }

  bool readByte(uint8_t& out);
  bool readBytes(void* out, uint32_t count);
  bool readBigEndian32(uint32_t& out);
  bool readLittleEndian32(uint32_t& out);
  bool readEncodedInt(int32_t& out);
  bool readEncodedString(std::string& out);

private:
  bool fail() { ok_ = false; p_ = end_; return false; }
  const uint8_t* p_;
  const uint8_t* end_;
  bool ok_ = true;
};

/* Appends the encoded form of value (at most five bytes) to out. */
void writeEncodedInt(std::string& out, int32_t value);
void writeEncodedString(std::string& out, std::string_view text);

} // namespace velt
