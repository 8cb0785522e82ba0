/* fileres.h: the file-resource table: a big-endian count C, then C big-endian offsets relative to
** the end of the offset list. Resource i (1-based) starts at table + 4 + 4*C + offset(i).
** Contract: absence (no table, index out of range, a short read, an overflowing sum) is false. */
#pragma once
#include <cstdint>

namespace velt {

/* Reads bytes at an absolute file offset; false on a short read. */
class RandomAccessFile {
public:
  virtual ~RandomAccessFile() = default;
  virtual bool readAt(uint64_t offset, void* out, uint32_t count) = 0;
};

bool fileResourceOffset(RandomAccessFile& file, uint32_t tableOffset, int32_t index, uint64_t& offset);

} // namespace velt
