/* memory_mechanisms.h: the two memory forms of RandomAccessMechanism. FileHandle reads and writes a
** relocatable block that grows as it is written; FilePtr reads a fixed range of bytes it does not own.
** Both keep 32-bit positions: a seek clamps to 0 ... length, and reading at the end fails. */
#pragma once
#include <cstdint>

#include "files/streams/mechanism.h"
#include "library/handles.h"

namespace velt {

class FileHandle : public RandomAccessMechanism {
public:
  FileHandle() = default;
  ~FileHandle() override;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  /* Adopts block (not owned; an owned block held so far is freed): position 0, the block's length. */
  void Open(Handle block);
  /* The block written or adopted (null before the first write). */
  Handle GetHandle() const { return hData; }

  bool ReadData(void* data, uint32_t count, uint32_t* read) override;
  /* Makes an owned block on the first write when none was adopted; grows it as needed. */
  bool WriteData(const void* data, uint32_t count) override;
  bool Close() override { return !bError; }
  bool SeekFromStart(int64_t position) override;
  int64_t GetLength() override { return lLength; }
  bool SetLength(int64_t length) override;
  int64_t GetPosition() override { return lPos; }

private:
  int32_t lPos = 0;
  int32_t lLength = 0;
  bool bError = false;
  bool bOwned = false;
  Handle hData = nullptr;
};

class FilePtr : public RandomAccessMechanism {
public:
  void Open(const void* data, int32_t length);

  bool ReadData(void* data, uint32_t count, uint32_t* read) override;
  /* A view cannot be written: both fail an internal check and return false. */
  bool WriteData(const void* data, uint32_t count) override;
  bool SetLength(int64_t length) override;
  bool Close() override { return true; }
  bool SeekFromStart(int64_t position) override;
  int64_t GetLength() override { return lLength; }
  int64_t GetPosition() override { return lPos; }

private:
  const uint8_t* pData = nullptr;
  int32_t lPos = 0;
  int32_t lLength = 0;
};

} // namespace velt
