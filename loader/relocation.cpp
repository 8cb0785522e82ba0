/* relocation.cpp: code relocation (named references with call-site chains, data references) and
** data relocation (command words over a cursor). Linking is linear in the size of the blocks:
** one byte of marks per code byte records which operands a chain has claimed. */
#include "loader/relocation.h"

#include "abi/payload_format.h"
#include "loader/payload.h"

namespace velt {

namespace {

uint32_t load32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void store32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

/* An operand at offset o occupies o .. o+3 and follows its call opcode, so o >= 1. */
bool operandInCode(const LinkImage& image, uint32_t offset) {
  return offset >= 1 && image.codeSize >= 4 && offset <= image.codeSize - 4;
}

std::string damagedCode(const std::string& what) {
  return loadFailure("its code relocations are damaged: " + what);
}

std::string hex(uint32_t v) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s = "0x";
  for (int shift = 28; shift >= 0; shift -= 4) s += digits[(v >> shift) & 15];
  return s;
}

class CodeLinker {
public:
  CodeLinker(LinkImage& image) : image_(image), claimed_(image.codeSize, 0) {}

  /* Walks the chain of one name; when patch is set, writes the displacement to target at every
  ** site. Each operand is claimed so a loop, or a site shared with another chain, is refused. */
  bool walk(std::string_view name, uint32_t head, bool patch, uint32_t target, std::string& error) {
    for (uint32_t site = head; site != 0;) {
      if (!operandInCode(image_, site)) {
        error = damagedCode("the call sites of " + std::string(name) + " leave the code block");
        return false;
      }
      for (uint32_t i = 0; i < 4; ++i) {
        if (claimed_[site + i]) {
          error = damagedCode("the call sites of " + std::string(name) + " loop or overlap at " + hex(site));
          return false;
        }
        claimed_[site + i] = 1;
      }
      uint8_t* operand = image_.code + site;
      uint32_t next = load32(operand);
      if (patch) store32(operand, target - (image_.codeBase + site + 4));
      site = next;
    }
    return true;
  }

private:
  LinkImage& image_;
  std::vector<uint8_t> claimed_;
};

bool linkNamed(CodeLinker& linker, std::string_view name, uint32_t head,
               RoutineResolver& resolver, std::string& error) {
  const std::string_view external = payload::kExternalPrefix;
  if (name.substr(0, external.size()) == external) {
    std::string_view rest = name.substr(external.size());
    size_t bang = rest.find('!');
    std::string_view library = bang == std::string_view::npos ? std::string_view() : rest.substr(0, bang);
    std::string_view routine = bang == std::string_view::npos ? rest : rest.substr(bang + 1);
    uint32_t address = 0;
    if (!resolver.findExternal(library, routine, address, error)) return false;
    return linker.walk(name, head, true, address, error);
  }
  if (!name.empty() && name[0] == payload::kDeferredMark) {
    if (!linker.walk(name, head, false, 0, error)) return false;  // checked now, patched later
    resolver.addDeferred(name.substr(1), head);
    return true;
  }
  if (head == 0) return true;  // named but never called: nothing to link
  uint32_t address = 0;
  if (!resolver.findRoutine(name, address)) {
    error = loadFailure("the runtime routine " + std::string(name) + " could not be found");
    return false;
  }
  return linker.walk(name, head, true, address, error);
}

} // namespace

bool applyCodeRelocation(LinkImage& image, const uint8_t* block, int32_t length,
                         RoutineResolver& resolver, std::string& error) {
  if (length <= 0) return true;
  CodeLinker linker(image);
  const uint8_t* p = block;
  const uint8_t* end = block + length;
  while (p < end) {
    uint8_t kind = *p++;
    if (kind == payload::kRelocNamed) {
      if (end - p < 5 || end - p - 5 < p[4]) {
        error = damagedCode("a named reference is cut off at the end of the block");
        return false;
      }
      uint32_t head = load32(p);
      std::string_view name(reinterpret_cast<const char*>(p + 5), p[4]);
      p += 5 + p[4];
      if (!linkNamed(linker, name, head, resolver, error)) return false;
    } else if (kind == payload::kRelocDataRef) {
      if (end - p < 4) {
        error = damagedCode("a data reference is cut off at the end of the block");
        return false;
      }
      uint32_t offset = load32(p);
      p += 4;
      if (image.codeSize < 4 || offset > image.codeSize - 4) {
        error = damagedCode("the data reference at " + hex(offset) + " lies outside the code block");
        return false;
      }
      store32(image.code + offset, load32(image.code + offset) + image.dataBase);
    }
    /* any other kind byte is skipped */
  }
  return true;
}

bool patchCallChain(LinkImage& image, uint32_t head, uint32_t target) {
  uint32_t steps = image.codeSize / 4 + 1;  // a checked chain has at most this many sites
  for (uint32_t site = head; site != 0; --steps) {
    if (steps == 0 || !operandInCode(image, site)) return false;
    uint8_t* operand = image.code + site;
    site = load32(operand);
    store32(operand, target - (image.codeBase + uint32_t(operand - image.code) + 4));
  }
  return true;
}

bool applyDataRelocation(LinkImage& image, const uint8_t* block, uint32_t length, std::string& error) {
  uint64_t cursor = 0;  // 64-bit: many skips cannot wrap it back into the block
  for (uint32_t i = 0; i + 1 < length; i += 2) {  // an odd last byte is ignored
    uint16_t word = uint16_t(block[i] | block[i + 1] << 8);
    uint32_t base;
    if ((word & 0xF000) == payload::kDataSkip) {
      cursor += (word & 0x0FFF) + 1u;
      continue;
    }
    switch (word & 0xFE00) {
    case payload::kDataCodeWords:
    case payload::kDataCodeWords2: base = image.codeBase; break;
    case payload::kDataDataWords: base = image.dataBase; break;
    default: continue;  // not a command: ignored, the cursor stays
    }
    uint32_t count = (word & 0x01FF) + 1u;
    if (cursor + uint64_t(count) * 4 > image.dataSize) {
      error = loadFailure("its data relocations are damaged: a patch at " + hex(uint32_t(cursor)) +
                          " runs past the end of the data block");
      return false;
    }
    for (uint32_t k = 0; k < count; ++k, cursor += 4) {
      uint8_t* word32 = image.data + cursor;
      store32(word32, load32(word32) + base);
    }
  }
  return true;
}

bool checkEntryRoutine(const LinkImage& image, uint32_t& entry, std::string& error) {
  if (image.dataSize < payload::kDataHeaderSize) {
    error = loadFailure("its data block is too short to hold the program header");
    return false;
  }
  entry = load32(image.data);
  if (entry - image.codeBase >= image.codeSize) {
    error = loadFailure("its entry routine lies outside the code block");
    return false;
  }
  return true;
}

DeferredName splitDeferredName(std::string_view name) {
  DeferredName out;
  if (name.empty()) return out;
  out.kind = name[0];
  size_t bang = name.find('!');
  if (bang == std::string_view::npos || bang == 0) {
    out.member = name.substr(1);
  } else {
    out.className = name.substr(1, bang - 1);
    out.member = name.substr(bang + 1);
  }
  return out;
}

} // namespace velt
