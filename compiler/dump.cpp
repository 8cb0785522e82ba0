/* dump.cpp: listing payloads. The listing never trusts the payload: chains are walked with a step
** limit, records cut off at the end of their block are reported as such. */
#include "compiler/dump.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "compiler/pack.h"
#include "loader/payload.h"

namespace velt {

namespace {

// Reads a little-endian word: the bytes 34 12 00 00 give 0x1234. With fewer than four bytes left
// it gives 0, which dumpChain takes as the end of a chain. The uint8_t casts keep a byte of 0x80
// or more from being sign-extended over the higher bits.
uint32_t load32(const std::string& s, size_t at) {
  if (at + 4 > s.size()) return 0;
  return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 |
         uint32_t(uint8_t(s[at + 2])) << 16 | uint32_t(uint8_t(s[at + 3])) << 24;
}

std::string hex(uint32_t v) {
  std::ostringstream s;
  // The width is a minimum: 0x1F prints as 0x001F, and longer values keep all their digits.
  s << "0x" << std::hex << std::uppercase << std::setw(4) << std::setfill('0') << v;
  return s.str();
}

// head is the code offset of the first site, and the word stored at each site is the offset of the
// next. 0 ends the list, so offset 0 can't itself be a site.
void dumpChain(const std::string& code, uint32_t head, std::ostream& out) {
  if (head == 0) {
    out << " (never called)\n";
    return;
  }
  out << " sites:";
  // One step more than the code has whole words: 8 bytes give 3 steps, so a site that points to
  // itself is printed three times before the walk stops.
  uint32_t steps = uint32_t(code.size() / 4) + 1;
  for (uint32_t site = head; site != 0; site = load32(code, site)) {
    if (steps-- == 0) {
      out << " ... (loops)";
      break;
    }
    out << ' ' << hex(site);
    if (site + 4 > code.size()) {
      out << " (outside the code block)";
      break;
    }
  }
  out << '\n';
}

void dumpCodeRelocations(const PayloadBlocks& b, std::ostream& out) {
  const std::string& rel = b.block[payload::kCodeRelocations];
  const std::string& code = b.block[payload::kCode];
  size_t named = 0, dataRefs = 0;
  out << "code relocations:\n";
  for (size_t p = 0; p < rel.size();) {
    uint8_t kind = uint8_t(rel[p++]);
    if (kind == payload::kRelocNamed) {
      // After its kind byte a named record has four bytes of chain head, a length byte and the
      // name, so a three-letter name takes 9 bytes in all. The first test has to come first,
      // because the second reads the length byte.
      if (p + 5 > rel.size() || p + 5 + uint8_t(rel[p + 4]) > rel.size()) {
        out << "  (named reference cut off at the end of the block)\n";
        break;
      }
      uint32_t head = load32(rel, p);
      std::string name = rel.substr(p + 5, uint8_t(rel[p + 4]));
      p += 5 + name.size();
      out << "  named " << name;
      dumpChain(code, head, out);
      ++named;
    } else if (kind == payload::kRelocDataRef) {
      if (p + 4 > rel.size()) {
        out << "  (data reference cut off at the end of the block)\n";
        break;
      }
      out << "  data reference at code " << hex(load32(rel, p)) << '\n';
      p += 4;
      ++dataRefs;
    } else {
      // The length of an unknown record can't be told, so one byte is passed and the next is tried
      // as a kind.
      out << "  skipped kind byte " << hex(kind) << '\n';
    }
  }
  out << "  " << named << " named references, " << dataRefs << " data references\n";
}

void dumpDataRelocations(const PayloadBlocks& b, std::ostream& out) {
  const std::string& rel = b.block[payload::kDataRelocations];
  uint64_t cursor = 0, codeWords = 0, dataWords = 0;
  out << "data relocations:\n";
  for (size_t i = 0; i + 1 < rel.size(); i += 2) {
    uint16_t w = uint16_t(uint8_t(rel[i]) | uint8_t(rel[i + 1]) << 8);
    uint32_t n = (w & 0x1FF) + 1;
    // A skip counts bytes in twelve bits, 1 to 4096, while address runs count in nine, 1 to 512.
    // It is tested before the switch, whose mask would take the top three count bits for part of
    // the command.
    if ((w & 0xF000) == payload::kDataSkip) {
      cursor += (w & 0xFFF) + 1u;
      continue;
    }
    switch (w & 0xFE00) {
    case payload::kDataCodeWords:
    case payload::kDataCodeWords2:
      out << "  data " << hex(uint32_t(cursor)) << ": " << n << " code address(es)\n";
      codeWords += n;
      break;
    case payload::kDataDataWords:
      out << "  data " << hex(uint32_t(cursor)) << ": " << n << " data address(es)\n";
      dataWords += n;
      break;
    // This continue belongs to the for loop, so an ignored word leaves the cursor where it was.
    default: out << "  ignored command word " << hex(w) << '\n'; continue;
    }
    // Each address fills four bytes: low bits of 2 mean 3 addresses and move the cursor by 12.
    cursor += 4ull * n;
  }
  out << "  " << codeWords << " code addresses, " << dataWords << " data addresses, cursor ends at "
      << hex(uint32_t(cursor)) << " of " << hex(uint32_t(b.block[payload::kData].size())) << '\n';
}

} // namespace

bool readFile(const std::string& path, std::string& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::ostringstream s;
  s << f.rdbuf();
  out = s.str();
  return true;
}

void dumpPayload(const PayloadBlocks& b, std::ostream& out) {
  for (int i = 0; i < payload::kBlockCount; ++i)
    out << blockName(payload::Block(i)) << ": " << b.block[i].size() << " bytes\n";
  const std::string& data = b.block[payload::kData];
  if (data.size() >= payload::kDataHeaderSize)
    out << "entry routine: code " << hex(load32(data, 0)) << "\nproject description: data "
        << hex(load32(data, 4)) << '\n';
  else
    out << "data block too short for the program header\n";
  dumpCodeRelocations(b, out);
  dumpDataRelocations(b, out);
}

// Sets where on success and error on failure. After a failure blocks may already be partly filled.
bool loadPayloadFrom(const std::string& path, PayloadBlocks& blocks, std::string& where,
                     std::string& error) {
  if (std::filesystem::is_directory(path)) {
    for (int i = 0; i < payload::kBlockCount; ++i) {
      std::string file = path + "/" + payload::kLooseFiles[i];
      if (!readFile(file, blocks.block[i])) {
        error = "cannot read " + file;
        return false;
      }
    }
    where = "loose files in " + path;
    return true;
  }
  std::string exe;
  if (!readFile(path, exe)) {
    error = "cannot read " + path;
    return false;
  }
  uint32_t offset = 0, fileRes = 0;
  if (!readLocator(exe, offset, fileRes, error)) return false;
  if (offset == 0) {
    error = path + " carries no payload (its locator selects the loose files)";
    return false;
  }
  // Checked before the pointer is advanced by offset. An offset equal to the file size passes and
  // gives an empty source.
  if (offset > exe.size()) {
    error = "the payload offset lies past the end of " + path;
    return false;
  }
  MemorySource source(reinterpret_cast<const uint8_t*>(exe.data()) + offset, exe.size() - offset);
  PayloadBlock read[payload::kBlockCount];
  // A zero size still asks for one byte, since malloc(0) may return null and look like a failed
  // allocation.
  auto allocate = [](payload::Block, uint32_t size) { return static_cast<uint8_t*>(std::malloc(size ? size : 1)); };
  bool ok = readPayloadBlocks(source, allocate, read, error);
  // Runs before ok is tested, so that blocks allocated ahead of a failed read are freed too.
  for (int i = 0; i < payload::kBlockCount; ++i) {
    if (read[i].bytes) blocks.block[i].assign(reinterpret_cast<char*>(read[i].bytes), read[i].size);
    std::free(read[i].bytes);
  }
  if (!ok) return false;
  std::ostringstream s;
  s << "payload at offset " << offset << " of " << path << ", file resources ";
  if (fileRes == payload::kNoFileResources) s << "none";
  else s << "at offset " << fileRes;
  where = s.str();
  return true;
}

} // namespace velt
