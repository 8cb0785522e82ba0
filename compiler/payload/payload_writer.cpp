/* payload_writer.cpp: laying out payload blocks and their relocations.
** Invariant: every call site of one routine is on one chain, in emission order; each operand
** holds the next site's offset and the last holds 0, as the loader expects. */
#include "compiler/payload/payload_writer.h"

#include <fstream>

namespace velt {

namespace {

// Collects code, data and the places that need relocating, then turns them into four blocks that
// can be streamed or saved as files. Callers append to the code and data strings and register
// offsets as they go; nothing is linked or encoded until the build step. Positions are kept as
// offsets, since the strings may move as they grow. The 32-bit store here overwrites in place, so
// its four bytes must already exist.
void put32(std::string& s, uint32_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = char(uint8_t(v >> (8 * i)));
}

void append32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(char(uint8_t(v >> (8 * i))));
}

void append16(std::string& s, uint16_t v) {
  s.push_back(char(uint8_t(v)));
  s.push_back(char(uint8_t(v >> 8)));
}

} // namespace

// The header must be the first allocation, because the entry and project setters write to data
// offsets 0 and 4. Both words are registered here, so they are relocated even if a setter is never
// called.
PayloadWriter::PayloadWriter() {
  allocData(payload::kDataHeaderSize);
  addDataCodePointer(0);
  addDataDataPointer(4);
}

// The index maps a name to a position, not an address, because chains_ may reallocate. For the
// same reason the returned reference is good only until another chain is added.
PayloadWriter::Chain& PayloadWriter::chain(std::string_view routine) {
  auto it = chainIndex_.find(routine);
  if (it != chainIndex_.end()) return chains_[it->second];
  chainIndex_.emplace(std::string(routine), chains_.size());
  chains_.push_back(Chain{std::string(routine), {}});
  return chains_.back();
}

void PayloadWriter::addCallSite(std::string_view routine, uint32_t operandOffset) {
  chain(routine).sites.push_back(operandOffset);
}

// Looking the chain up is enough to create it; if the routine already has call sites they are left
// alone.
void PayloadWriter::addNamedReference(std::string_view routine) { chain(routine); }

void PayloadWriter::addCodeDataReference(uint32_t codeOffset) { codeDataRefs_.push_back(codeOffset); }

// Pads first, then allocates: with 5 bytes in use and align 4, three zeros are added and 8 is
// returned. align must not be 0.
uint32_t PayloadWriter::allocData(uint32_t size, uint32_t align) {
  while (data_.size() % align) data_.push_back(0);
  uint32_t at = uint32_t(data_.size());
  data_.append(size, '\0');
  return at;
}

void PayloadWriter::putData32(uint32_t dataOffset, uint32_t value) { put32(data_, dataOffset, value); }

// One map holds both kinds, so an offset has a single kind and the latest registration wins.
void PayloadWriter::addDataCodePointer(uint32_t dataOffset) { dataPointers_[dataOffset] = true; }
void PayloadWriter::addDataDataPointer(uint32_t dataOffset) { dataPointers_[dataOffset] = false; }

uint32_t PayloadWriter::addStringLiteral(std::string_view text) {
  uint32_t length = uint32_t(text.size());
  // The two extra bytes are the length byte in front and the terminating zero, which the zero fill
  // supplies: "Hi" takes 02 48 69 00.
  uint32_t textAt = allocData(length + 2);
  // The length byte stops at 255 for longer text; the record's two length words keep the full
  // count.
  data_[textAt] = char(length > 255 ? 255 : length);
  data_.replace(textAt + 1, length, text);
  uint32_t record = allocData(16);
  putData32(record, 1);           // usageCount: a literal is never freed
  putData32(record + 4, textAt);  // m_stringData
  addDataDataPointer(record + 4);
  putData32(record + 8, length);  // allocLength
  putData32(record + 12, length); // actualLength
  return record;
}

void PayloadWriter::setEntry(uint32_t codeOffset) { putData32(0, codeOffset); }
void PayloadWriter::setProjectDescription(uint32_t dataOffset) { putData32(4, dataOffset); }

// Example: a code pointer at 0 and data pointers at 4 and 12 give a code run of 1, a data run of
// 1, a skip of 4 bytes and a data run of 1. Offsets must lie at least 4 apart, as the gap is
// unsigned.
std::string encodeDataRelocations(const std::map<uint32_t, bool>& pointers) {
  std::string out;
  uint32_t cursor = 0;
  for (auto it = pointers.begin(); it != pointers.end();) {
    for (uint32_t gap = it->first - cursor; gap > 0;) {
      uint32_t step = gap < payload::kMaxSkip ? gap : payload::kMaxSkip;
      // Counts are stored less one, since a zero-length command is never emitted; a long gap
      // becomes several skips.
      append16(out, uint16_t(payload::kDataSkip | (step - 1)));
      gap -= step;
    }
    bool toCode = it->second;
    uint32_t run = 0;
    cursor = it->first;
    /* a run: consecutive words of one kind, at most 512 */
    while (it != pointers.end() && it->first == cursor + 4 * run && it->second == toCode &&
           run < payload::kMaxRun) {
      ++run;
      ++it;
    }
    append16(out, uint16_t((toCode ? payload::kDataCodeWords : payload::kDataDataWords) | (run - 1)));
    cursor += 4 * run;
  }
  return out;
}

// Links are written into the copy in out, so the writer is unchanged and can build again. Call
// sites 5, 20 and 40 become 20 at 5, 40 at 20 and 0 at 40, with 5 as the head in the relocation
// record.
PayloadBlocks PayloadWriter::build() const {
  PayloadBlocks out;
  std::string& code = out.block[payload::kCode] = code_;
  std::string& codeRel = out.block[payload::kCodeRelocations];
  for (const Chain& c : chains_) {
    for (size_t i = 0; i < c.sites.size(); ++i)
      put32(code, c.sites[i], i + 1 < c.sites.size() ? c.sites[i + 1] : 0);
    codeRel.push_back(char(payload::kRelocNamed));
    append32(codeRel, c.sites.empty() ? 0 : c.sites[0]);
    // The length is written as one byte, so it and the copied text are cut together to keep the
    // next record aligned with its start.
    size_t length = c.name.size() < 255 ? c.name.size() : 255;  // names are at most 255 bytes
    codeRel.push_back(char(uint8_t(length)));
    codeRel.append(c.name, 0, length);
  }
  for (uint32_t at : codeDataRefs_) {
    codeRel.push_back(char(payload::kRelocDataRef));
    append32(codeRel, at);
  }
  out.block[payload::kData] = data_;
  out.block[payload::kDataRelocations] = encodeDataRelocations(dataPointers_);
  return out;
}

// An empty block still writes its zero length, which keeps the later blocks in their places.
std::string payloadStream(const PayloadBlocks& blocks) {
  std::string out;
  for (const std::string& b : blocks.block) {
    append32(out, uint32_t(b.size()));
    out += b;
  }
  return out;
}

// The folder must exist, since opening a file does not create it. A failure stops the loop and
// leaves the files already written.
bool writeLooseFiles(const PayloadBlocks& blocks, const std::string& dir) {
  for (int i = 0; i < payload::kBlockCount; ++i) {
    std::ofstream f(dir + "/" + payload::kLooseFiles[i], std::ios::binary | std::ios::trunc);
    f.write(blocks.block[i].data(), std::streamsize(blocks.block[i].size()));
    if (!f) return false;
  }
  return true;
}

} // namespace velt
