/* fileres.cpp: locating a file resource through the file-resource table. */
#include "loader/fileres.h"

#include "abi/payload_format.h"

namespace velt {

namespace {
// Each byte is widened to 32 bits before its shift, so a first byte of 0x80 or more cannot
// overflow a signed int.
uint32_t bigEndian(const uint8_t b[4]) {
  return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}
} // namespace

bool fileResourceOffset(RandomAccessFile& file, uint32_t tableOffset, int32_t index, uint64_t& offset) {
  if (tableOffset == payload::kNoFileResources || index <= 0) return false;
  uint8_t b[4];
  if (!file.readAt(tableOffset, b, 4)) return false;
  uint32_t count = bigEndian(b);
  if (uint32_t(index) > count) return false;
  // Entry 1 lies at table + 4, right after the count, so the 1-based index needs no adjustment.
  if (!file.readAt(uint64_t(tableOffset) + 4u * uint64_t(index), b, 4)) return false;
  // Table 1000, count 3 and stored offset 50 give 1000 + 4 + 12 + 50 = 1066.
  offset = uint64_t(tableOffset) + 4 + 4 * uint64_t(count) + bigEndian(b);
  return true;
}

} // namespace velt
