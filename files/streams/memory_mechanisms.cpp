/* memory_mechanisms.cpp: FileHandle and FilePtr (see memory_mechanisms.h). */
#include "files/streams/memory_mechanisms.h"

#include <algorithm>
#include <cstring>

#include "library/failure_hooks.h"

namespace velt {

namespace {

/* The read both forms share: min(count, length - pos) bytes from base at pos. A count of 0 always
** succeeds; any other read at or past the end fails. */
bool readRange(const uint8_t* base, int32_t& pos, int32_t length, void* data, uint32_t count, uint32_t* read) {
  if (read) *read = 0;
  if (count == 0) return true;
  // This also covers a FileHandle without a block, whose length is 0, so its null base is not
  // touched.
  if (pos >= length) return false;
  uint32_t n = std::min(count, uint32_t(length - pos));
  std::memcpy(data, base + pos, n);
  pos += int32_t(n);
  if (read) *read = n;
  return true;
}

// Clamps in 64 bits before narrowing, so a huge position cannot wrap. With length 100, -5 becomes
// 0 and 500 becomes 100.
int32_t clampPosition(int64_t position, int32_t length) {
  return int32_t(std::clamp<int64_t>(position, 0, length));
}

} // namespace

FileHandle::~FileHandle() {
  if (bOwned) DisposeHandle(hData);
}

// An owned block is disposed of before the new one is measured, so block must not be the one this
// object owns.
void FileHandle::Open(Handle block) {
  if (bOwned) DisposeHandle(hData);
  hData = block;
  bOwned = false;
  lPos = 0;
  lLength = GetHandleSize(block);
}

bool FileHandle::ReadData(void* data, uint32_t count, uint32_t* read) {
  return readRange(hData ? reinterpret_cast<const uint8_t*>(*hData) : nullptr, lPos, lLength, data, count, read);
}

bool FileHandle::WriteData(const void* data, uint32_t count) {
  if (bError) return false;
  if (!hData && lLength == 0) {
    hData = NewHandle(0);
    bOwned = true;
  }
  // Added in 64 bits because the position is a 32-bit value: 2,147,483,000 plus 1,000 is refused.
  // The refusal is permanent, as bError makes later writes fail and Close return false.
  if (!hData || int64_t(lPos) + count > INT32_MAX) {
    bError = true;
    return false;
  }
  int32_t end = lPos + int32_t(count);
  if (end > GetHandleSize(hData)) SetHandleSize(hData, end);
  // The block's address is fetched again after the resize, which may have moved the block.
  if (count) std::memcpy(*hData + lPos, data, count);
  lPos = end;
  // Overwriting inside the data keeps the length: 10 bytes written at 20 in a block of 100 end at
  // 30, and the length stays 100.
  lLength = std::max(lLength, end);
  return true;
}

bool FileHandle::SeekFromStart(int64_t position) {
  lPos = clampPosition(position, lLength);
  return true;
}

// Needs a block, so it fails before the first write or Open, even for length 0. A negative length
// counts as 0.
bool FileHandle::SetLength(int64_t length) {
  if (!hData || length > INT32_MAX) return false;
  lLength = int32_t(std::max<int64_t>(length, 0));
  SetHandleSize(hData, lLength);
  // Shrinking pulls the position back to the new end, keeping it within 0 ... length.
  lPos = std::min(lPos, lLength);
  return true;
}

// Stores only the pointer, so the bytes must outlive their use through this view. A negative
// length gives an empty view.
void FilePtr::Open(const void* data, int32_t length) {
  pData = static_cast<const uint8_t*>(data);
  lLength = std::max(length, 0);
  lPos = 0;
}

bool FilePtr::ReadData(void* data, uint32_t count, uint32_t* read) {
  return readRange(pData, lPos, lLength, data, count, read);
}

bool FilePtr::WriteData(const void*, uint32_t) {
  internalCheckFailed("FilePtr::WriteData: a read-only view was written");
  return false;
}

bool FilePtr::SetLength(int64_t) {
  internalCheckFailed("FilePtr::SetLength: a read-only view was resized");
  return false;
}

bool FilePtr::SeekFromStart(int64_t position) {
  lPos = clampPosition(position, lLength);
  return true;
}

} // namespace velt
