// The payload container: blocks back to back, empty blocks, lengths past the end.
#include <gtest/gtest.h>

#include <cstdlib>

#include "compiler/payload/payload_writer.h"
#include "loader/payload.h"

namespace {

using namespace velt;

// The block bytes are copied into strings here, so the checks can run after the buffers from
// malloc are freed.
struct Read {
  bool ok;
  std::string error;
  std::string blocks[payload::kBlockCount];
};

Read readStream(const std::string& stream) {
  Read r{};
  PayloadBlock b[payload::kBlockCount];
  MemorySource source(reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
  // The extra byte keeps the request above zero for an empty block, where malloc(0) may return
  // null.
  r.ok = readPayloadBlocks(source, [](payload::Block, uint32_t n) { return static_cast<uint8_t*>(std::malloc(n + 1)); },
                           b, r.error);
  // Runs after a failed read too, so blocks allocated before the failure are also freed; free
  // accepts null.
  for (int i = 0; i < payload::kBlockCount; ++i) {
    if (b[i].bytes) r.blocks[i].assign(reinterpret_cast<char*>(b[i].bytes), b[i].size);
    std::free(b[i].bytes);
  }
  return r;
}

} // namespace

TEST(Payload, BlocksBackToBackWithAnEmptyOne) {
  PayloadBlocks blocks;
  blocks.block[0] = "\xC3";
  blocks.block[1] = "";
  blocks.block[2] = std::string(8, '\0');
  // The length is given because the text starts with a zero byte, where a plain C string would
  // end.
  blocks.block[3] = std::string("\x00\x40", 2);
  Read r = readStream(payloadStream(blocks));
  ASSERT_TRUE(r.ok) << r.error;
  for (int i = 0; i < payload::kBlockCount; ++i) EXPECT_EQ(r.blocks[i], blocks.block[i]) << i;
}

TEST(Payload, DamagedStreams) {
  PayloadBlocks blocks;
  blocks.block[0] = "\xC3";
  blocks.block[2] = std::string(8, '\0');
  blocks.block[3] = std::string("\x00\x40", 2);
  std::string good = payloadStream(blocks);
  // Each block is a 4-byte length and its bytes. The code block takes 4 + 1 = 5 bytes, so a cut at
  // 7 falls inside the next length. The last case announces 0x7FFFFFFF bytes and supplies one.
  struct Case { std::string stream; const char* message; } cases[] = {
      {"", "ends before the length of the code block"},
      {good.substr(0, good.size() - 1), "data relocation block runs past the end"},
      {good.substr(0, 7), "ends before the length of the code relocation block"},
      {std::string("\xFF\xFF\xFF\x7F", 4) + "x", "code block runs past the end"},
  };
  for (const Case& c : cases) {
    Read r = readStream(c.stream);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
  }
}
