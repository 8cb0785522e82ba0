/* pack.cpp: just enough PE reading to find one resource: the section table (to turn relative
** virtual addresses into file offsets) and the three levels of the resource directory (type by
** name, id, first language). Every read is bounds-checked against the image. */
#include "compiler/payload/pack.h"

#include <cstring>

namespace velt {

namespace {

// Finds the eight locator bytes of a 32-bit PE file by walking headers, section table and resource
// tree, then reads them or points them at a payload appended to a copy. The image reader below
// holds a reference to the caller's string, which must outlive it, and its reads give 0 beyond the
// end, so a truncated file mostly fails a later comparison. Packing goes through the same lookup
// as reading, first to refuse a runtime that already has a payload, then to learn where to patch.
class Image {
public:
  explicit Image(const std::string& bytes) : b_(bytes) {}
  bool has(uint64_t at, uint64_t n) const { return at + n <= b_.size(); }
  uint16_t u16(uint64_t at) const { return has(at, 2) ? uint16_t(byte(at) | byte(at + 1) << 8) : 0; }
  uint32_t u32(uint64_t at) const { return has(at, 4) ? uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16 : 0; }
private:
  uint8_t byte(uint64_t at) const { return uint8_t(b_[at]); }
  const std::string& b_;
};

struct Sections {
  uint64_t table = 0;
  uint32_t count = 0;
};

// Example: a section with va 0x3000 and raw 0x1800 turns rva 0x3010 into 0x1800 + 0x10 = 0x1810.
// The result is not checked against the file size; that is left to the caller's reads.
bool rvaToOffset(const Image& img, const Sections& s, uint32_t rva, uint64_t& offset) {
  for (uint32_t i = 0; i < s.count; ++i) {
    uint64_t sec = s.table + 40ull * i;
    uint32_t vsize = img.u32(sec + 8), va = img.u32(sec + 12), rawSize = img.u32(sec + 16),
             raw = img.u32(sec + 20);
    uint32_t span = vsize > rawSize ? vsize : rawSize;
    // The first test must come first: rva - va is unsigned and would wrap for an rva below the
    // section.
    if (rva >= va && rva - va < span) {
      offset = uint64_t(raw) + (rva - va);
      return true;
    }
  }
  return false;
}

/* The name of a resource directory entry equals text (names are UTF-16, compared as ASCII). */
bool entryNameIs(const Image& img, uint64_t root, uint32_t name, const char* text) {
  // The top bit marks a named entry, whose low 31 bits are an offset from the resource root to a
  // length-prefixed string. Without it the word is a plain id and cannot match text.
  if (!(name & 0x80000000u)) return false;
  uint64_t at = root + (name & 0x7FFFFFFFu);
  size_t n = std::strlen(text);
  if (img.u16(at) != n || !img.has(at + 2, 2 * n)) return false;
  for (size_t i = 0; i < n; ++i)
    if (img.u16(at + 2 + 2 * i) != uint8_t(text[i])) return false;
  return true;
}

/* Finds the entry of a directory by name (text) or by id; returns its OffsetToData word. */
bool findEntry(const Image& img, uint64_t root, uint64_t dir, const char* text, uint32_t id,
               bool first, uint32_t& target) {
  // Named and id entries sit in one array of 8-byte records after the 16-byte directory header, so
  // the two counts are added and scanned together.
  uint32_t named = img.u16(dir + 12), ids = img.u16(dir + 14);
  for (uint32_t i = 0; i < named + ids; ++i) {
    uint64_t e = dir + 16 + 8ull * i;
    if (!img.has(e, 8)) return false;
    uint32_t name = img.u32(e);
    // first overrides both keys and takes whatever entry leads the array; otherwise a non-null
    // text means id is ignored.
    bool match = first || (text ? entryNameIs(img, root, name, text) : name == id);
    if (match) {
      target = img.u32(e + 4);
      return true;
    }
  }
  return false;
}

} // namespace

// error is filled in before each group of checks and stays set on success, so it means something
// only when the result is false.
bool findLocator(const std::string& exe, uint32_t& fileOffset, std::string& error) {
  Image img(exe);
  error = "not a Windows executable";
  if (!img.has(0, 64) || exe.compare(0, 2, "MZ") != 0) return false;
  uint64_t pe = img.u32(0x3C);
  if (!img.has(pe, 24) || img.u32(pe) != 0x00004550u) return false;
  uint64_t optional = pe + 24;
  uint16_t optionalSize = img.u16(pe + 20);
  // This check has to precede the directory read below, because offset 96 for the data directories
  // holds only for the 32-bit optional header.
  if (img.u16(optional) != 0x10B) {
    error = "not a 32-bit Windows executable";
    return false;
  }
  // The section table starts right after the optional header, whose size is taken from the file
  // header and not assumed.
  Sections sections{optional + optionalSize, img.u16(pe + 6)};
  uint32_t resourceRva = img.u32(optional + 96 + 8 * 2);  // data directory 2: resources
  uint64_t root = 0;
  error = "the executable has no PICKLE 101 resource";
  if (!resourceRva || !rvaToOffset(img, sections, resourceRva, root)) return false;
  uint32_t level = 0;
  // A set top bit in the target means another directory, so it is required after the type and id
  // levels and refused after the language level, which must lead to a data entry. Directory
  // offsets count from root, while the data entry itself holds an rva.
  if (!findEntry(img, root, root, "PICKLE", 0, false, level) || !(level & 0x80000000u)) return false;
  if (!findEntry(img, root, root + (level & 0x7FFFFFFFu), nullptr, 101, false, level) ||
      !(level & 0x80000000u))
    return false;
  if (!findEntry(img, root, root + (level & 0x7FFFFFFFu), nullptr, 0, true, level) ||
      (level & 0x80000000u))
    return false;
  uint64_t dataEntry = root + level;
  uint32_t dataRva = img.u32(dataEntry), size = img.u32(dataEntry + 4);
  uint64_t offset = 0;
  if (!img.has(dataEntry, 16) || size < payload::kLocatorSize || !rvaToOffset(img, sections, dataRva, offset) ||
      !img.has(offset, payload::kLocatorSize)) {
    error = "the PICKLE 101 resource is damaged";
    return false;
  }
  fileOffset = uint32_t(offset);
  return true;
}

bool readLocator(const std::string& exe, uint32_t& payloadOffset, uint32_t& fileResOffset,
                 std::string& error) {
  uint32_t at = 0;
  if (!findLocator(exe, at, error)) return false;
  Image img(exe);
  // The development tag in the first word is reported as offset 0, the same answer as a literal 0,
  // so callers have one test for "no payload".
  payloadOffset = std::memcmp(exe.data() + at, payload::kDevelopmentTag, 4) == 0 ? 0 : img.u32(at);
  fileResOffset = img.u32(at + 4);
  return true;
}

bool packExecutable(const std::string& runtime, const PayloadBlocks& blocks,
                    const std::string& fileResources, std::string& out, std::string& error) {
  uint32_t at = 0, existing = 0, existingRes = 0;
  if (!readLocator(runtime, existing, existingRes, error) || !findLocator(runtime, at, error)) return false;
  if (existing != 0) {
    error = "the runtime already carries a payload; pack a fresh copy of velt.exe";
    return false;
  }
  std::string stream = payloadStream(blocks);
  // The sum is made in 64 bits so that it cannot wrap before the limit test; both offsets stored
  // in the locator are 32-bit.
  uint64_t total = uint64_t(runtime.size()) + stream.size() + fileResources.size();
  if (total > 0xFFFFFFFFu) {
    error = "the packed program would be larger than 4 GB";
    return false;
  }
  // Everything new goes after the runtime's bytes, so at, found in runtime, is still valid in out.
  out = runtime;
  uint32_t payloadOffset = uint32_t(out.size());
  out += stream;
  uint32_t fileRes = payload::kNoFileResources;
  if (!fileResources.empty()) {
    fileRes = uint32_t(out.size());
    out += fileResources;
  }
  // Both words are stored low byte first: offset 0x00012400 becomes 00 24 01 00.
  for (int i = 0; i < 4; ++i) {
    out[at + i] = char(uint8_t(payloadOffset >> (8 * i)));
    out[at + 4 + i] = char(uint8_t(fileRes >> (8 * i)));
  }
  return true;
}

} // namespace velt
