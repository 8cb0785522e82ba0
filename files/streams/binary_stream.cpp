/* binary_stream.cpp: "BinaryStream": bytes, integers, floating-point values and length-prefixed
** strings at any position, big-endian unless "LittleEndian" is set. A read that gets fewer bytes
** than its value needs gives 0 (the bytes it got are still consumed). */
#include <algorithm>
#include <climits>
#include <cstring>

#include "files/streams/streams.h"
#include "library/numbers/numbers.h"

namespace {

/* The bytes of a value in the stream's order, from or to the machine's little-endian order. */
void orderBytes(const BinaryStreamObject* s, uint8_t* bytes, size_t count) {
  // Reversing is its own inverse, so reads and writes share this: the short 0x1234 lies in memory
  // as 34 12 and goes out as 12 34. A single byte is unaffected.
  if (!s->m_littleEndian) std::reverse(bytes, bytes + count);
}

bool readValue(BinaryStreamObject* s, void* value, uint32_t size) {
  // Eight bytes hold the largest value used here, a double; size must not exceed that. On failure
  // value is left untouched and mLastError is not set.
  uint8_t bytes[8];
  uint32_t got = 0;
  if (!s->mechanism || !s->mechanism->ReadData(bytes, size, &got) || got != size) return false;
  orderBytes(s, bytes, size);
  std::memcpy(value, bytes, size);
  return true;
}

void writeBytes(BinaryStreamObject* s, const void* data, uint32_t size) {
  // On a closed stream the write is silently dropped. A success does not reset mLastError, so an
  // earlier failure stays visible.
  if (s->mechanism && !s->mechanism->WriteData(data, size)) velt::noteStreamFailure(s->mLastError, *s->mechanism);
}

void writeValue(BinaryStreamObject* s, const void* value, uint32_t size) {
  uint8_t bytes[8];
  // Works on a copy so that the caller's value is not reversed.
  std::memcpy(bytes, value, size);
  orderBytes(s, bytes, size);
  writeBytes(s, bytes, size);
}

template <class T>
T readAs(BinaryStreamObject* s) {
  T value{};
  // A failed read looks the same as a stored zero.
  return readValue(s, &value, sizeof value) ? value : T{};
}

template <class T>
void writeAs(BinaryStreamObject* s, T value) {
  // T alone fixes the width written, which is why the callers cast first: uint8_t writes one byte,
  // int32_t four.
  writeValue(s, &value, sizeof value);
}

// Caps only the upper end: 3,000,000,000 gives 2,147,483,647.
int32_t clampToInteger(int64_t v) { return int32_t(std::min<int64_t>(v, INT32_MAX)); }

} // namespace

extern "C" {

// A closed stream counts as ended, so a loop that reads until EOF stops.
bool VELT_CDECL BinaryStreamEOF(BinaryStreamObject* s, int32_t) { return !s->mechanism || s->mechanism->IsEOF(); }

int32_t VELT_CDECL BinaryStreamGetLength(BinaryStreamObject* s, int32_t) {
  return s->mechanism ? clampToInteger(s->mechanism->GetLength()) : 0;
}

void VELT_CDECL BinaryStreamSetLength(BinaryStreamObject* s, int32_t, int32_t length) {
  if (s->mechanism && !s->mechanism->SetLength(length)) velt::noteStreamFailure(s->mLastError, *s->mechanism);
}

int32_t VELT_CDECL BinaryStreamGetPosition(BinaryStreamObject* s, int32_t) {
  return s->mechanism ? clampToInteger(s->mechanism->GetPosition()) : 0;
}

void VELT_CDECL BinaryStreamSetPosition(BinaryStreamObject* s, int32_t, int32_t position) {
  if (s->mechanism) s->mechanism->SeekFromStart(position);
}

// Bytes are unsigned and shorts signed: FF reads as 255, but FF FF as a short gives -1.
int32_t VELT_CDECL BinaryStreamReadByte(BinaryStreamObject* s) { return readAs<uint8_t>(s); }
int32_t VELT_CDECL BinaryStreamReadShort(BinaryStreamObject* s) { return readAs<int16_t>(s); }
int32_t VELT_CDECL BinaryStreamReadLong(BinaryStreamObject* s) { return readAs<int32_t>(s); }
double VELT_CDECL BinaryStreamReadFloat(BinaryStreamObject* s) { return readAs<float>(s); }
double VELT_CDECL BinaryStreamReadDouble(BinaryStreamObject* s) { return readAs<double>(s); }

stringStorage* VELT_CDECL BinaryStreamReadPString(BinaryStreamObject* s) {
  uint8_t length = readAs<uint8_t>(s);
  // This also covers a closed stream, whose length reads as 0, so mechanism can be used below
  // without another test.
  if (length == 0) return nullptr;
  char text[255];
  uint32_t got = 0;
  if (!s->mechanism->ReadData(text, length, &got) || got != length) return nullptr;
  return velt::ownedStorage({text, length});
}

stringStorage* VELT_CDECL BinaryStreamRead(BinaryStreamObject* s, int32_t count) {
  if (!s->mechanism || count <= 0) return nullptr;
  int64_t left = s->mechanism->Remaining();
  // Limiting count to what remains keeps a huge count from allocating a huge string. The minimum
  // is taken in 64 bits and cannot exceed count, so the cast loses nothing.
  auto wanted = int32_t(std::min<int64_t>(count, left));
  if (wanted <= 0) return nullptr;
  stringStorage* text = velt::newStringStorage(wanted);
  uint32_t got = 0;
  // A failed read counts as no bytes, whatever got says, and leads to the shorter string below.
  if (!s->mechanism->ReadData(text->m_stringData + 1, uint32_t(wanted), &got)) got = 0;
  if (got == uint32_t(wanted)) return text;
  // The bytes must be copied before the reference to text is released.
  stringStorage* shorter = velt::ownedStorage({velt::stringText(text), got});
  text->RemoveReference();
  return shorter;
}

// Only the low bits are kept: 300 is written as 44, and WriteShort turns 70000 into 4464.
void VELT_CDECL BinaryStreamWriteByte(BinaryStreamObject* s, int32_t value) { writeAs(s, uint8_t(value)); }
void VELT_CDECL BinaryStreamWriteShort(BinaryStreamObject* s, int32_t value) { writeAs(s, int16_t(value)); }
void VELT_CDECL BinaryStreamWriteLong(BinaryStreamObject* s, int32_t value) { writeAs(s, value); }
void VELT_CDECL BinaryStreamWriteFloat(BinaryStreamObject* s, double value) { writeAs(s, float(value)); }
void VELT_CDECL BinaryStreamWriteDouble(BinaryStreamObject* s, double value) { writeAs(s, value); }

void VELT_CDECL BinaryStreamWritePString(BinaryStreamObject* s, stringStorage* value) {
  // The cap comes before the cast: a 300-byte string is stored as 255 and its first 255 bytes,
  // where a plain cast would give a length of 44.
  uint8_t length = uint8_t(std::min<uint32_t>(velt::stringLength(value), 255));
  writeAs(s, length);
  if (length) writeBytes(s, velt::stringText(value), length);
}

void VELT_CDECL BinaryStreamWrite(BinaryStreamObject* s, stringStorage* value) {
  // No length is stored, so the reader must know how many bytes to ask for.
  if (uint32_t length = velt::stringLength(value)) writeBytes(s, velt::stringText(value), length);
}

void VELT_CDECL BinaryStreamClose(BinaryStreamObject* s) {
  if (!s->mechanism) return;
  // The error is taken from mechanism before it is deleted. Clearing the pointer makes a second
  // Close do nothing and lets the other methods recognise a closed stream.
  if (!s->mechanism->Close()) velt::noteStreamFailure(s->mLastError, *s->mechanism);
  delete s->mechanism;
  s->mechanism = nullptr;
}

} // extern "C"
