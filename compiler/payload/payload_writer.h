/* payload_writer.h: building an application payload: code and data blocks made for base address 0,
** the code relocations (named call-site chains in first-use order, then data references) and the
** data relocations (skip and patch command words), written as loose files or one payload stream. */
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "abi/payload_format.h"

namespace velt {

struct PayloadBlocks {
  std::string block[payload::kBlockCount];  // indexed by payload::Block
};

class PayloadWriter {
public:
  PayloadWriter();

  std::string& code() { return code_; }
  std::string& data() { return data_; }

  /* Code side. A call site is the offset of a call's rel32 operand. */
  void addCallSite(std::string_view routine, uint32_t operandOffset);
  void addNamedReference(std::string_view routine);  // named, never called (head 0)
  void addCodeDataReference(uint32_t codeOffset);    // the word there is a data offset

  /* Data side. */
  uint32_t allocData(uint32_t size, uint32_t align = 4);  // zero-filled
  void putData32(uint32_t dataOffset, uint32_t value);
  void addDataCodePointer(uint32_t dataOffset);  // the word there is a code offset
  void addDataDataPointer(uint32_t dataOffset);  // the word there is a data offset
  /* A ready-made string record; returns the offset of the record (what code passes). */
  uint32_t addStringLiteral(std::string_view text);

  void setEntry(uint32_t codeOffset);
  void setProjectDescription(uint32_t dataOffset);

  PayloadBlocks build() const;

private:
  struct Chain {
    std::string name;
    std::vector<uint32_t> sites;
  };
  Chain& chain(std::string_view routine);
  std::string code_, data_;
  std::vector<Chain> chains_;
  std::map<std::string, size_t, std::less<>> chainIndex_;
  std::vector<uint32_t> codeDataRefs_;
  std::map<uint32_t, bool> dataPointers_;  // data offset -> points into code (else into data)
};

/* The data relocation command words for pointers at the given data offsets (sorted map). */
std::string encodeDataRelocations(const std::map<uint32_t, bool>& pointers);

/* The payload as appended to an executable: four blocks, each with a little-endian length. */
std::string payloadStream(const PayloadBlocks& blocks);
/* Writes the loose development files into dir; false on a write error. */
bool writeLooseFiles(const PayloadBlocks& blocks, const std::string& dir);

} // namespace velt
