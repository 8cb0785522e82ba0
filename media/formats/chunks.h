/* chunks.h: the chunk lists of RIFF and IFF files: a four-character code, a 32-bit size (little-
** or big-endian) and that many bytes, padded to an even length. A chunk whose size runs past the
** end of the file makes the whole list damaged. */
#pragma once
#include <cstddef>
#include <cstdint>

#include "media/formats/endian.h"

namespace velt::media {

struct Chunk {
  const uint8_t* id;  // four bytes
  uint32_t offset;    // of the body in the file
  uint32_t size;      // of the body, which lies inside the file
};

/* Calls visit(chunk) for each chunk from offset start to the end of the file, in order, until
** visit returns false. False when a chunk's body runs past the end of the file; fewer than eight
** bytes left at the end are ignored, as is a missing pad byte after the last chunk. */
template <class Visit>
bool forEachChunk(const uint8_t* file, size_t size, size_t start, bool bigEndian, Visit visit) {
  if (size > UINT32_MAX) return false;  // offsets are 32-bit
  size_t at = start;
  while (at <= size && size - at >= 8) {
    uint32_t length = bigEndian ? be32(file + at + 4) : le32(file + at + 4);
    size_t body = at + 8;
    if (length > size - body) return false;
    if (!visit(Chunk{file + at, uint32_t(body), length})) return true;
    at = body + size_t(length) + (length & 1);
  }
  return true;
}

} // namespace velt::media
