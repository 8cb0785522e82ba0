/* mechanism.h: RandomAccessMechanism, the one random-access byte interface under every stream of
** the runtime (disk files, memory blocks, read-only views), and the fixed-size values, lines and
** encoded integers written and read through it.
** Contract: positions and lengths are 64-bit and never negative; a read at or past the end reads 0
** bytes (a file reports success, the memory forms failure); a failed operation changes nothing the caller can rely on and is remembered
** in ErrorCode() (the system's error number, 0 while none failed). Instances belong to the one
** object that created them. */
#pragma once
#include <cstdint>
#include <string_view>

namespace velt {

class RandomAccessMechanism {
public:
  virtual ~RandomAccessMechanism() = default;

  /* Reads up to count bytes at the current position; read (may be null) receives how many. */
  virtual bool ReadData(void* data, uint32_t count, uint32_t* read) = 0;
  /* Writes all count bytes at the current position, or fails. */
  virtual bool WriteData(const void* data, uint32_t count) = 0;
  /* Releases the underlying resource; false when that (or an earlier write) failed. */
  virtual bool Close() = 0;
  /* The position is at or beyond the length. */
  virtual bool IsEOF() { return GetPosition() >= GetLength(); }
  virtual bool SeekFromStart(int64_t position) = 0;
  virtual int64_t GetLength() = 0;
  /* Truncates or extends (with zero bytes) to length. */
  virtual bool SetLength(int64_t length) = 0;
  virtual int64_t GetPosition() = 0;
  virtual void FlushToDisk() {}
  virtual int32_t ErrorCode() const { return 0; }

  /* Little-endian values; the reads succeed only when every byte arrived. */
  bool WriteShort(int16_t value);
  bool WriteLong(int32_t value);
  bool ReadByte(uint8_t& value);
  bool ReadShort(int16_t& value);
  bool ReadLong(int32_t& value);
  /* text followed by one carriage return. */
  bool WriteLine(std::string_view text);
  bool WriteEncodedInt(int32_t value);
  bool ReadEncodedInt(int32_t& value);
  /* The bytes left between the position and the end (0 past the end). */
  int64_t Remaining();
};

} // namespace velt
