/* mechanism.cpp: the values every RandomAccessMechanism writes and reads through its virtual byte
** operations: little-endian shorts and longs, carriage-return lines and encoded integers. */
#include "files/streams/mechanism.h"

#include <string>

#include "library/encoded.h"

namespace velt {

namespace {

// Gathers the bytes in a 32-bit value, so T may be at most four bytes wide. value is left
// untouched when too few bytes arrive.
template <class T>
bool readExactly(RandomAccessMechanism& m, T& value) {
  uint8_t bytes[sizeof(T)];
  uint32_t got = 0;
  if (!m.ReadData(bytes, sizeof bytes, &got) || got != sizeof bytes) return false;
  uint32_t v = 0;
  // Runs from the last byte to the first, as the last is the most significant: 34 12 (hex) gives
  // 12, then 1234.
  for (size_t i = sizeof bytes; i-- > 0;) v = v << 8 | bytes[i];
  value = T(v);
  return true;
}

// Sends the lowest byte first, so hex 1234 goes out as 34 12, in a single write.
template <class T>
bool writeLittleEndian(RandomAccessMechanism& m, T value) {
  uint8_t bytes[sizeof(T)];
  auto v = uint32_t(value);
  for (uint8_t& b : bytes) b = uint8_t(v), v >>= 8;
  return m.WriteData(bytes, sizeof bytes);
}

} // namespace

bool RandomAccessMechanism::WriteShort(int16_t value) { return writeLittleEndian(*this, uint16_t(value)); }
bool RandomAccessMechanism::WriteLong(int32_t value) { return writeLittleEndian(*this, uint32_t(value)); }
bool RandomAccessMechanism::ReadByte(uint8_t& value) { return readExactly(*this, value); }
bool RandomAccessMechanism::ReadShort(int16_t& value) { return readExactly(*this, value); }
bool RandomAccessMechanism::ReadLong(int32_t& value) { return readExactly(*this, value); }

// Two separate writes: if the second fails, the text may already be written without its carriage
// return.
bool RandomAccessMechanism::WriteLine(std::string_view text) {
  return WriteData(text.data(), uint32_t(text.size())) && WriteData("\r", 1);
}

bool RandomAccessMechanism::WriteEncodedInt(int32_t value) {
  std::string bytes;
  writeEncodedInt(bytes, value);
  return WriteData(bytes.data(), uint32_t(bytes.size()));
}

// The decoder pulls its bytes one at a time through ReadByte, since the encoded size is not known
// beforehand.
bool RandomAccessMechanism::ReadEncodedInt(int32_t& value) {
  return decodeEncodedInt([this](uint8_t& b) { return ReadByte(b); }, value);
}

int64_t RandomAccessMechanism::Remaining() {
  // A DataFile can be positioned past its end: length 100 and position 120 give -20, reported as
  // 0.
  int64_t left = GetLength() - GetPosition();
  return left > 0 ? left : 0;
}

} // namespace velt
