/* input_stream.h: InputStream, the reader of encoded integers and strings (and plain bytes and
** longs) over a RandomAccessMechanism it does not own. Every read returns false when the data ends
** first. An encoded string longer than the bytes left is refused before anything is allocated. */
#pragma once
#include <cstdint>
#include <string>

#include "files/streams/mechanism.h"

namespace velt {

class InputStream {
public:
  explicit InputStream(RandomAccessMechanism* mechanism) : mechanism(mechanism) {}

  /* Exactly count bytes, or false. */
  bool ReadData(void* data, uint32_t count);
  bool ReadEncodedInt(int32_t& value);
  /* An encoded length N, then N bytes (N <= 0: the empty string). */
  bool ReadEncodedString(std::string& text);
  bool ReadByte(uint8_t& value) { return mechanism->ReadByte(value); }
  /* Four bytes, little-endian. */
  bool ReadLong(int32_t& value) { return mechanism->ReadLong(value); }

private:
  RandomAccessMechanism* mechanism;
};

} // namespace velt
