/* streams.h: the language's stream classes "TextInputStream", "TextOutputStream" and "BinaryStream":
** their instance layouts, which compiled code shares, and their routines. Each stream owns the
** RandomAccessMechanism it reads or writes until "Close" (or its destruction) closes and deletes
** it; a closed stream stays closed and its members do nothing, answering 0, 0.0, False or "".
** Writing streams keep the system's number of their first failed write or close in
** mLastError ("LastErrorCode"), which outlives the close. */
#pragma once
#include <cstdint>

#include "abi/classlib.h"
#include "files/streams/mechanism.h"
#include "objects/objects.h"

inline constexpr int32_t kTextBufferSize = 1024;

/* bufpos: the next unread byte of buffer; buflen: the bytes valid in it. */
struct TextInputStreamObject : ObjectBase {
  velt::RandomAccessMechanism* mechanism;
  char buffer[kTextBufferSize];
  int32_t bufpos;
  int32_t buflen;
};

/* m_delimiter: written after each line; null means carriage return and line feed. */
struct TextOutputStreamObject : ObjectBase {
  velt::RandomAccessMechanism* mechanism;
  stringStorage* m_delimiter;
  int32_t mLastError;
};

/* Multi-byte values are big-endian unless m_littleEndian is set. */
struct BinaryStreamObject : ObjectBase {
  velt::RandomAccessMechanism* mechanism;
  uint8_t m_littleEndian;
  int32_t mLastError;
};

/* The generic accessors reach these fields by their offsets in the 32-bit layout (the header's 24
** bytes, then the fields in order, 4-byte aligned), which the sizes below pin. */
inline constexpr int32_t kDelimiterOffset = 28;
inline constexpr int32_t kLittleEndianOffset = 28;
inline constexpr int32_t kStreamErrorOffset = 32;
static_assert(sizeof(void*) != 4 || (sizeof(TextInputStreamObject) == velt::classlib::find("TextInputStream")->size &&
                                     sizeof(TextOutputStreamObject) == velt::classlib::find("TextOutputStream")->size &&
                                     sizeof(BinaryStreamObject) == velt::classlib::find("BinaryStream")->size),
              "the stream layouts are shared with compiled code");

extern ObjectDefinition textInputStreamClass;
extern ObjectDefinition textOutputStreamClass;
extern ObjectDefinition binaryStreamClass;

/* Fills in the three stream classes and registers them, once. */
void CreateStreamClasses();

/* A new stream (one reference, for the caller) that owns mechanism. */
ObjectBase* newTextInputStream(velt::RandomAccessMechanism* mechanism);
ObjectBase* newTextOutputStream(velt::RandomAccessMechanism* mechanism);
ObjectBase* newBinaryStream(velt::RandomAccessMechanism* mechanism);

namespace velt {
/* Keeps the mechanism's error in lastError unless one is kept already (a failure the mechanism
** cannot name counts as the system's number 1). */
void noteStreamFailure(int32_t& lastError, const RandomAccessMechanism& mechanism);
} // namespace velt

extern "C" {
/* The next line without its ending: CR, LF and CR LF each end one line (LF CR ends two). */
stringStorage* VELT_CDECL TextInputStreamReadLine(TextInputStreamObject* stream);
/* Everything from the current point to the end, line endings included. */
stringStorage* VELT_CDECL TextInputStreamReadAll(TextInputStreamObject* stream);
/* "EOF": open, nothing left in the buffer and the mechanism at its end. */
bool VELT_CDECL TextInputStreamEOF(TextInputStreamObject* stream, int32_t param);
void VELT_CDECL TextInputStreamClose(TextInputStreamObject* stream);

/* Line (may be empty), then the delimiter. */
void VELT_CDECL TextOutputStreamWriteLine(TextOutputStreamObject* stream, stringStorage* line);
void VELT_CDECL TextOutputStreamWrite(TextOutputStreamObject* stream, stringStorage* line);
void VELT_CDECL TextOutputStreamClose(TextOutputStreamObject* stream);

bool VELT_CDECL BinaryStreamEOF(BinaryStreamObject* stream, int32_t param);
/* "Length" and "Position" as Integers: a value beyond 2,147,483,647 reads as that. */
int32_t VELT_CDECL BinaryStreamGetLength(BinaryStreamObject* stream, int32_t param);
void VELT_CDECL BinaryStreamSetLength(BinaryStreamObject* stream, int32_t param, int32_t length);
int32_t VELT_CDECL BinaryStreamGetPosition(BinaryStreamObject* stream, int32_t param);
void VELT_CDECL BinaryStreamSetPosition(BinaryStreamObject* stream, int32_t param, int32_t position);
int32_t VELT_CDECL BinaryStreamReadByte(BinaryStreamObject* stream);
int32_t VELT_CDECL BinaryStreamReadShort(BinaryStreamObject* stream);
int32_t VELT_CDECL BinaryStreamReadLong(BinaryStreamObject* stream);
double VELT_CDECL BinaryStreamReadFloat(BinaryStreamObject* stream);
double VELT_CDECL BinaryStreamReadDouble(BinaryStreamObject* stream);
/* A length byte L, then L bytes; empty when fewer arrive. */
stringStorage* VELT_CDECL BinaryStreamReadPString(BinaryStreamObject* stream);
/* Up to count bytes; never more than are left, so a large count allocates nothing extra. */
stringStorage* VELT_CDECL BinaryStreamRead(BinaryStreamObject* stream, int32_t count);
void VELT_CDECL BinaryStreamWriteByte(BinaryStreamObject* stream, int32_t value);
void VELT_CDECL BinaryStreamWriteShort(BinaryStreamObject* stream, int32_t value);
void VELT_CDECL BinaryStreamWriteLong(BinaryStreamObject* stream, int32_t value);
void VELT_CDECL BinaryStreamWriteFloat(BinaryStreamObject* stream, double value);
void VELT_CDECL BinaryStreamWriteDouble(BinaryStreamObject* stream, double value);
/* A length byte of min(length, 255), then that many bytes. */
void VELT_CDECL BinaryStreamWritePString(BinaryStreamObject* stream, stringStorage* value);
void VELT_CDECL BinaryStreamWrite(BinaryStreamObject* stream, stringStorage* value);
void VELT_CDECL BinaryStreamClose(BinaryStreamObject* stream);

/* "LastErrorMessage" of the classes that keep a system error number at offset: its text. */
stringStorage* VELT_CDECL lastErrorMessageGetter(ObjectBase* object, int32_t offset);
}
