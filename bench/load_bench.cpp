// load_bench: reading and linking a generated payload with 1,000,000 data relocations and 100,000
// call sites, against a plain copy of the same blocks, in one run. Reports both times and the ratio.
//   load_bench [sites] [data-relocations] [rounds]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "abi/routines.h"
#include "compiler/payload/payload_writer.h"
#include "compiler/codegen/x86.h"
#include "library/strings/upper_map.h"
#include "loader/payload.h"
#include "loader/relocation.h"

using namespace velt;

namespace {

/* Resolves through a linear scan of the real table, as the runtime's linker does. */
struct TableResolver : RoutineResolver {
  bool findRoutine(std::string_view name, uint32_t& address) override {
    for (size_t i = 0; i < kRoutineCount; ++i)
      if (namesEqual(kRoutineNames[i].name, name)) {
        // Each routine gets its own made-up address, 16 bytes apart: index 3 gives 0x401030. The
        // benchmark links against these addresses but does not run the code.
        address = 0x401000 + 16 * uint32_t(i);
        return true;
      }
    return false;
  }
  bool findExternal(std::string_view, std::string_view, uint32_t&, std::string&) override { return false; }
  void addDeferred(std::string_view, uint32_t) override {}
};

std::string generate(uint32_t sites, uint32_t dataRelocs) {
  PayloadWriter w;
  x86::Emitter e;
  // 7 and 85 share no factor, so 85 sites in a row name each of the first 85 routines once (0, 7,
  // ... 84, 6, ...), which varies the length of the resolver's scan.
  for (uint32_t i = 0; i < sites; ++i) w.addCallSite(kRoutineNames[(i * 7) % 85].name, e.callOpen());
  e.ret();
  w.code() = e.bytes();
  uint32_t table = w.allocData(4 * dataRelocs);
  for (uint32_t i = 0; i < dataRelocs; ++i) {  // short runs of mixed kinds
    // Slots 0, 3, 6 point to code and the two after each of them to data, so the kind changes
    // every one or two entries.
    if (i % 3 == 0) w.addDataCodePointer(table + 4 * i);
    else w.addDataDataPointer(table + 4 * i);
  }
  return payloadStream(w.build());
}

// malloc(0) may return null, so an empty block asks for one byte. main releases the blocks with
// std::free.
uint8_t* allocate(payload::Block, uint32_t size) { return static_cast<uint8_t*>(std::malloc(size ? size : 1)); }

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

} // namespace

int main(int argc, char** argv) {
  uint32_t sites = argc > 1 ? uint32_t(std::atoi(argv[1])) : 100000;
  uint32_t dataRelocs = argc > 2 ? uint32_t(std::atoi(argv[2])) : 1000000;
  int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
  std::string stream = generate(sites, dataRelocs);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(stream.data());
  // Best seconds so far: index 0 for the plain copy, 1 for the linked run. The huge start value
  // gives way to the first measurement.
  double best[2] = {1e9, 1e9};
  for (int round = 0; round < rounds; ++round) {
    // Both variants run in every round, and each reads the stream anew, so linking starts from
    // blocks that are not yet relocated.
    for (int linked = 0; linked < 2; ++linked) {
      auto start = std::chrono::steady_clock::now();
      PayloadBlock b[payload::kBlockCount];
      MemorySource source(bytes, stream.size());
      std::string error;
      if (!readPayloadBlocks(source, allocate, b, error)) return std::puts(error.c_str()), 1;
      if (linked) {
        // Blocks 0 and 2 are the code and data to patch, and blocks 1 and 3 hold their
        // relocations. The two fixed base addresses stand apart from where malloc put the bytes.
        LinkImage image{b[0].bytes, b[0].size, 0x10000000, b[2].bytes, b[2].size, 0x20000000};
        TableResolver resolver;
        if (!applyCodeRelocation(image, b[1].bytes, int32_t(b[1].size), resolver, error) ||
            !applyDataRelocation(image, b[3].bytes, b[3].size, error))
          return std::puts(error.c_str()), 1;
      }
      // The time includes reading and allocating for both variants, but not the freeing below.
      double t = seconds(std::chrono::steady_clock::now() - start);
      if (t < best[linked]) best[linked] = t;
      for (PayloadBlock& block : b) std::free(block.bytes);
    }
  }
  std::printf("payload: %zu bytes, %u call sites, %u data relocations\n", stream.size(), sites, dataRelocs);
  std::printf("plain copy of the blocks: %.3f ms\n", best[0] * 1e3);
  std::printf("read, link and relocate:  %.3f ms\n", best[1] * 1e3);
  // Linking comes on top of the same reading, so 2 ms plain and 5 ms linked give 2.50.
  std::printf("ratio: %.2f\n", best[1] / best[0]);
  return 0;
}
