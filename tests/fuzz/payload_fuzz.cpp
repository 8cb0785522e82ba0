// Fuzz target: an arbitrary byte string as a payload stream: read the four blocks, link the code
// against a routine table, relocate the data and read a settings stream from the data block.
// Nothing may be read or written outside the blocks, whatever the input.
#include <cstdlib>
#include <cstring>
#include <string>

#include "abi/routines.h"
#include "library/strings/upper_map.h"
#include "loader/payload.h"
#include "loader/relocation.h"
#include "loader/settings.h"

namespace {

using namespace velt;

struct TableResolver : RoutineResolver {
  bool findRoutine(std::string_view name, uint32_t& address) override {
    for (size_t i = 0; i < kRoutineCount; ++i)
      if (namesEqual(kRoutineNames[i].name, name)) {
        address = 0x401000 + 16 * uint32_t(i);
        return true;
      }
    return false;
  }
  bool findExternal(std::string_view library, std::string_view, uint32_t& address, std::string& error) override {
    if (library.empty()) {
      error = "no library";
      return false;
    }
    address = 0x77000000;
    return true;
  }
  void addDeferred(std::string_view, uint32_t) override {}
};

/* Exact-size allocations so the address sanitizer sees any access past a block. */
uint8_t* allocate(payload::Block, uint32_t size) { return static_cast<uint8_t*>(std::malloc(size ? size : 1)); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PayloadBlock blocks[payload::kBlockCount];
  MemorySource source(data, size);
  std::string error;
  if (readPayloadBlocks(source, allocate, blocks, error)) {
    LinkImage image{blocks[payload::kCode].bytes, blocks[payload::kCode].size, 0x10000000,
                    blocks[payload::kData].bytes, blocks[payload::kData].size, 0x20000000};
    TableResolver resolver;
    const PayloadBlock& codeRel = blocks[payload::kCodeRelocations];
    const PayloadBlock& dataRel = blocks[payload::kDataRelocations];
    uint32_t entry;
    if (applyCodeRelocation(image, codeRel.bytes, int32_t(codeRel.size), resolver, error) &&
        applyDataRelocation(image, dataRel.bytes, dataRel.size, error))
      checkEntryRoutine(image, entry, error);
    Settings settings;
    readSettings(image.data, image.dataSize, settings, error);
  }
  for (PayloadBlock& b : blocks) std::free(b.bytes);
  return 0;
}
