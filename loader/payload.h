/* payload.h: reading the four blocks of an application payload from a byte source.
** Contract: a block is allocated only after its whole length is known to be available, so a
** damaged length never causes a large allocation or a partial block; failures set a message. */
#pragma once
#include <cstdint>
#include <string>

#include "abi/payload_format.h"

namespace velt {

struct PayloadBlock {
  uint8_t* bytes = nullptr;
  uint32_t size = 0;
};

/* Where payload bytes come from: the tail of an executable file, or a buffer. */
class PayloadSource {
public:
  virtual ~PayloadSource() = default;
  virtual uint64_t remaining() const = 0;
  virtual bool read(void* out, uint32_t count) = 0;
};

/* Allocates the memory of one block (code needs executable memory); null on failure. */
using BlockAllocator = uint8_t* (*)(payload::Block which, uint32_t size);

const char* blockName(payload::Block which);

/* The prefix of every refusal the loader shows. */
std::string loadFailure(const std::string& reason);

/* Reads code, code relocations, data and data relocations back to back. */
bool readPayloadBlocks(PayloadSource& source, BlockAllocator allocate,
                       PayloadBlock blocks[payload::kBlockCount], std::string& error);

/* A source over bytes already in memory. */
class MemorySource : public PayloadSource {
public:
  MemorySource(const uint8_t* data, uint64_t size) : p_(data), left_(size) {}
  uint64_t remaining() const override { return left_; }
  bool read(void* out, uint32_t count) override;
private:
  const uint8_t* p_;
  uint64_t left_;
};

} // namespace velt
