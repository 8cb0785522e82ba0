/* payload.cpp: the payload container: four length-prefixed blocks with no gap between them.
** Every length is checked against what the source still holds before anything is allocated. */
#include "loader/payload.h"

#include <cstring>

namespace velt {

// Indexed by payload::Block, so the names must stand in the order of its values.
const char* blockName(payload::Block which) {
  static const char* const names[payload::kBlockCount] = {
      "code block", "code relocation block", "data block", "data relocation block"};
  return names[which];
}

std::string loadFailure(const std::string& reason) {
  return "The application could not be loaded because " + reason + ".";
}

// All or nothing: a request beyond the remaining bytes copies nothing and leaves the position
// unchanged.
bool MemorySource::read(void* out, uint32_t count) {
  if (count > left_) return false;
  if (count) std::memcpy(out, p_, count);
  p_ += count;
  left_ -= count;
  return true;
}

bool readPayloadBlocks(PayloadSource& source, BlockAllocator allocate,
                       PayloadBlock blocks[payload::kBlockCount], std::string& error) {
  // The index is both the block's kind and its place in the payload, so renumbering payload::Block
  // would change the format that is read.
  for (int i = 0; i < payload::kBlockCount; ++i) {
    auto which = payload::Block(i);
    uint8_t prefix[4];
    if (!source.read(prefix, 4)) {
      error = loadFailure(std::string("its payload ends before the length of the ") + blockName(which));
      return false;
    }
    // The length is little-endian: bytes 10 02 00 00 (hex) give 0x210, or 528.
    uint32_t size = uint32_t(prefix[0]) | uint32_t(prefix[1]) << 8 | uint32_t(prefix[2]) << 16 |
                    uint32_t(prefix[3]) << 24;
    // The prefix is already consumed, so remaining counts only what follows it; a block that
    // exactly fills the rest is accepted.
    if (size > source.remaining()) {
      error = loadFailure(std::string("its ") + blockName(which) + " runs past the end of the file");
      return false;
    }
    // The allocator must return non-null even for size 0, or an empty block would be reported as
    // lack of memory.
    uint8_t* bytes = allocate(which, size);
    if (!bytes) {
      error = loadFailure(std::string("there is not enough memory for its ") + blockName(which));
      return false;
    }
    blocks[i] = PayloadBlock{bytes, size};
    if (!source.read(bytes, size)) {
      error = loadFailure(std::string("its ") + blockName(which) + " could not be read");
      return false;
    }
  }
  return true;
}

} // namespace velt
