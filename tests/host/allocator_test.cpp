// The small-block allocator: size classes and reuse, chunk carving, the general heap, the guarded
// header, overflow guards, exhaustion, the usage counters and concurrent use. The allocator is
// process-wide, so every test works relative to the state it finds.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "library/allocator.h"
#include "tests/host/failure_trap.h"

using velt::allocatorUsage;
using velt::OSalloclen;
using velt::OSfreelen;

namespace {

constexpr int32_t kLargestSmall = 244;  // 244 + 8 header bytes = 63 words, the last size class

// The 8 bytes before a block hold two words: 0 is the guard, 1 the size asked for. Copying the
// bytes avoids reading them through a pointer of another type.
uint32_t headerWord(void* p, int which) {
  uint32_t word;
  std::memcpy(&word, static_cast<uint8_t*>(p) - 8 + 4 * which, 4);
  return word;
}

// Lets a test damage the header of a live block. The old word must be put back before the block
// can be freed.
void setHeaderWord(void* p, int which, uint32_t word) {
  std::memcpy(static_cast<uint8_t*>(p) - 8 + 4 * which, &word, 4);
}

/* Records every request that reaches the system, then passes it on. */
std::vector<size_t>& systemRequests() {
  // One list for the whole process, so a test clears it before counting requests.
  static std::vector<size_t> sizes;
  return sizes;
}
void* recordingAllocate(size_t bytes) {
  systemRequests().push_back(bytes);
  return std::malloc(bytes);
}

} // namespace

// The sizes straddle the step from small blocks to the heap at 244 and 245. A request for 0 bytes
// still gives a real block with a header. The stored size is the one asked for, not the rounded
// one.
TEST(Allocator, HeaderAndUsableBytes) {
  for (int32_t n : {0, 1, 3, 4, 17, 236, kLargestSmall, kLargestSmall + 1, 1000, 100000}) {
    auto* p = static_cast<uint8_t*>(OSalloclen(n));
    ASSERT_NE(p, nullptr) << n;
    EXPECT_EQ(headerWord(p, 0), 0xDEADBEEFu) << n;
    EXPECT_EQ(headerWord(p, 1), uint32_t(n)) << n;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(void*), 0u) << n;
    std::memset(p, 0xA5, size_t(n));  // every byte asked for is usable (ASan checks the bounds)
    OSfreelen(p, n);
  }
}

// Classes are counted in 4-byte words, header included. 17 and 20 bytes become 25 and 28, both 7
// words, so the block is reused; 21 becomes 29 and needs 8 words, so it comes from elsewhere. A
// freed block is the first one handed out again in its class.
TEST(Allocator, FreedBlockGoesToTheNextRequestOfItsClassOnly) {
  struct Case { int32_t freed, next; bool reused; } cases[] = {
      {20, 17, true},   {20, 20, true},  {0, 0, true},     {kLargestSmall, 241, true},
      {20, 21, false},  {16, 20, false}, {kLargestSmall, 240, false},
  };
  for (const Case& c : cases) {
    void* p = OSalloclen(c.freed);
    OSfreelen(p, c.freed);
    void* q = OSalloclen(c.next);
    EXPECT_EQ(q == p, c.reused) << c.freed << " then " << c.next;
    OSfreelen(q, c.next);
  }
}

TEST(Allocator, LargeRequestsGoToTheGeneralHeap) {
  FailureTrap trap;
  velt::gSystemAllocate = recordingAllocate;
  struct Case { int32_t n; bool heap; } cases[] = {
      {kLargestSmall, false}, {kLargestSmall + 1, true}, {5000, true}, {1 << 20, true}};
  for (const Case& c : cases) {
    systemRequests().clear();
    void* p = OSalloclen(c.n);
    // A heap block costs exactly one system request, with the header added: 245 asks for 253. A
    // small one may cause no request at all, when a free block or the current chunk can serve it.
    if (c.heap) {
      ASSERT_EQ(systemRequests().size(), 1u) << c.n;
      EXPECT_EQ(systemRequests()[0], size_t(c.n) + 8) << c.n;
    } else {
      for (size_t bytes : systemRequests()) EXPECT_EQ(bytes, 8192u) << c.n;  // at most a new chunk
    }
    OSfreelen(p, c.n);
  }
  // OSalloc adds no header, so the system sees 300 and not 308. Such a block has no guard or size
  // and goes back through OSfree.
  void* direct = velt::OSalloc(300);
  EXPECT_EQ(systemRequests().back(), 300u);
  velt::OSfree(direct);
}

TEST(Allocator, BlocksAreCutFromTheFrontOfEightKilobyteChunks) {
  FailureTrap trap;
  velt::gSystemAllocate = recordingAllocate;
  systemRequests().clear();
  // 244 plus 8 is 252, rounded up to the pointer size: 252 on a 32-bit build, 256 on a 64-bit one.
  // Either way 32 blocks fit in a chunk, leaving 128 or 0 bytes.
  const size_t stride = (252 + sizeof(void*) - 1) / sizeof(void*) * sizeof(void*);
  std::vector<void*> blocks;
  // Empty the class's free list and the current chunk until a new chunk is taken.
  while (systemRequests().empty()) {
    // The blocks are kept until the end: a freed one would be handed straight back, and the loop
    // would never reach a new chunk.
    blocks.push_back(OSalloclen(kLargestSmall));
    ASSERT_LT(blocks.size(), 100000u);
  }
  ASSERT_EQ(systemRequests(), std::vector<size_t>{8192});
  // The block whose request brought in the chunk is the first one cut from it, so its header marks
  // the chunk's start.
  auto* chunkStart = static_cast<uint8_t*>(blocks.back()) - 8;
  size_t perChunk = 8192 / stride;
  for (size_t i = 1; i < perChunk; ++i) {
    blocks.push_back(OSalloclen(kLargestSmall));
    EXPECT_EQ(static_cast<uint8_t*>(blocks.back()) - 8, chunkStart + i * stride) << i;
  }
  EXPECT_EQ(systemRequests().size(), 1u);
  blocks.push_back(OSalloclen(kLargestSmall));  // the chunk's rest is too short now
  EXPECT_EQ(systemRequests().size(), 2u);
  for (void* p : blocks) OSfreelen(p, kLargestSmall);
}

TEST(Allocator, BadHeaderIsReportedAndTheBlockNeverReused) {
  // Both header words are checked against the call. In the last two cases the stored word stays 40
  // and only the size passed to the free is wrong.
  struct Case { const char* what; int word; uint32_t value; int32_t freedWith; } cases[] = {
      {"guard overwritten", 0, 0x12345678, 40},
      {"guard of a freed block", 0, 0xDEADDEAD, 40},
      {"size overwritten", 1, 41, 40},
      {"freed with another size", 1, 40, 36},
      {"freed with a negative size", 1, 40, -8},
  };
  for (const Case& c : cases) {
    FailureTrap trap;
    void* p = OSalloclen(40);
    uint32_t saved = headerWord(p, c.word);
    setHeaderWord(p, c.word, c.value);
    // Taken while the block is live, so a refused free must leave the count unchanged.
    velt::AllocatorUsage before = allocatorUsage();
    OSfreelen(p, c.freedWith);
    EXPECT_EQ(FailureTrap::checks().size(), 1u) << c.what;
    EXPECT_EQ(allocatorUsage().blocks, before.blocks) << c.what;
    // Had the refused block reached the free list, this request of the same size would get it
    // back.
    void* q = OSalloclen(40);
    EXPECT_NE(q, p) << c.what;
    OSfreelen(q, 40);
    setHeaderWord(p, c.word, saved);
    OSfreelen(p, 40);  // intact again, so it frees normally
    EXPECT_EQ(FailureTrap::checks().size(), 1u) << c.what;
  }
}

// Negative sizes give null without a report, as does freeing null. Zero differs by entry point:
// doOSalloclen(0) gives null, while OSalloclen(0) gives a block.
TEST(Allocator, NothingToAllocateOrFree) {
  FailureTrap trap;
  velt::AllocatorUsage before = allocatorUsage();
  EXPECT_EQ(OSalloclen(-1), nullptr);
  EXPECT_EQ(OSalloclen(INT_MIN), nullptr);
  EXPECT_EQ(velt::doOSalloclen(0), nullptr);
  EXPECT_EQ(velt::doOSalloclen(-5), nullptr);
  EXPECT_EQ(velt::OSalloc(0), nullptr);
  OSfreelen(nullptr, 12);
  velt::doOSfreelen(nullptr, 12);
  EXPECT_TRUE(FailureTrap::checks().empty());
  void* p = velt::doOSalloclen(12);
  velt::doOSfreelen(p, 0);  // a size of 0 cannot name a class: reported, block left alone
  EXPECT_EQ(FailureTrap::checks().size(), 1u);
  velt::doOSfreelen(p, 12);
  EXPECT_EQ(allocatorUsage().bytes, before.bytes);
  EXPECT_EQ(allocatorUsage().blocks, before.blocks);
}

TEST(Allocator, RequestsTooLargeForTheHeaderRunOutOfMemory) {
  // Adding the 8 header bytes passes the 32-bit limit for both; INT_MAX - 7 is the smallest size
  // for which it does.
  for (int32_t n : {INT_MAX, INT_MAX - 7}) {
    FailureTrap trap;
    velt::AllocatorUsage before = allocatorUsage();
    // Under the trap the end of the process arrives as an exception, so the test can go on and
    // look at the report.
    try {
      OSalloclen(n);
      ADD_FAILURE() << n << " was allocated";
    } catch (const ProcessEnded& e) {
      EXPECT_EQ(e.exitCode, 0);
    }
    EXPECT_EQ(FailureTrap::reports(), std::vector<std::string>{velt::kOutOfMemoryText}) << n;
    EXPECT_EQ(allocatorUsage().blocks, before.blocks);
  }
}

TEST(Allocator, ExhaustionReportsAndEndsWithTheLockFree) {
  struct Case { const char* what; int32_t n; } cases[] = {
      {"no new chunk", kLargestSmall}, {"no large block", 5000}, {"no small block of another class", 4}};
  for (const Case& c : cases) {
    // Declared outside the trap's scope, so the blocks are freed only after the trap is gone.
    std::vector<void*> blocks;
    velt::AllocatorUsage before = allocatorUsage();
    {
      FailureTrap trap;
      trap.exhaustSystem();
      try {
        // Small requests may first use up free blocks and the rest of the current chunk, hence the
        // loop; a large one needs the system at once. The failing call throws before anything is
        // stored, so the list holds only real blocks.
        for (int i = 0; i < 100000; ++i) blocks.push_back(OSalloclen(c.n));
        ADD_FAILURE() << c.what << ": never ran out";
      } catch (const ProcessEnded& e) {
        EXPECT_EQ(e.exitCode, 0) << c.what;
      }
      EXPECT_EQ(FailureTrap::reports(), std::vector<std::string>{velt::kOutOfMemoryText}) << c.what;
      // If the lock were still held during the report, other threads could no longer allocate.
      EXPECT_EQ(FailureTrap::lockFreeAtReport(), std::vector<bool>{true}) << c.what;
    }
    EXPECT_EQ(allocatorUsage().blocks, before.blocks + int32_t(blocks.size())) << c.what;
    for (void* p : blocks) OSfreelen(p, c.n);
    EXPECT_EQ(allocatorUsage().blocks, before.blocks) << c.what;
  }
}

TEST(Allocator, UsageCountsLiveBlocksAndReturnsToZeroAfterwards) {
  velt::AllocatorUsage before = allocatorUsage();
  std::vector<std::pair<void*, int32_t>> blocks;
  int64_t bytes = 0;
  for (int32_t i = 0; i < 2000; ++i) {
    // 37 and 600 share no factor, so 2000 rounds pass through every size from 0 to 599.
    int32_t n = (i * 37) % 600;  // small classes and the heap
    blocks.push_back({OSalloclen(n), n});
    // Usage counts the requested size plus the header, without rounding: 17 bytes count as 25, not
    // 28.
    bytes += n + 8;
  }
  EXPECT_EQ(allocatorUsage().blocks, before.blocks + 2000);
  EXPECT_EQ(allocatorUsage().bytes, before.bytes + bytes);
  for (auto [p, n] : blocks) OSfreelen(p, n);
  EXPECT_EQ(allocatorUsage().blocks, before.blocks);
  EXPECT_EQ(allocatorUsage().bytes, before.bytes);
}

// Each thread fills its blocks with its own mark and checks it before freeing, so a block given to
// two threads at once can show up as a foreign byte.
TEST(Allocator, ThreadsNeverShareABlock) {
  velt::AllocatorUsage before = allocatorUsage();
  auto work = [](uint8_t mark, bool* clean) {
    std::vector<std::pair<uint8_t*, int32_t>> live;
    // Seeding with the mark gives each thread its own, repeatable sequence of sizes and frees.
    uint32_t x = mark;
    for (int i = 0; i < 40000; ++i) {
      x = x * 1103515245u + 12345u;
      if (live.size() < 64 && (x >> 16) % 3 != 0) {
        int32_t n = int32_t((x >> 8) % 300);
        auto* p = static_cast<uint8_t*>(OSalloclen(n));
        std::memset(p, mark, size_t(n));
        live.push_back({p, n});
      } else if (!live.empty()) {
        auto [p, n] = live.back();
        live.pop_back();
        // The check must come before the free, since another thread may take and overwrite the
        // block right afterwards.
        for (int32_t k = 0; k < n; ++k) *clean &= p[k] == mark;
        OSfreelen(p, n);
      }
    }
    for (auto [p, n] : live) OSfreelen(p, n);
  };
  // One flag per thread, read only after the joins, so the flags need no lock.
  bool clean[4] = {true, true, true, true};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back(work, uint8_t(0x11 * (t + 1)), &clean[t]);
  for (std::thread& t : threads) t.join();
  for (bool c : clean) EXPECT_TRUE(c);
  EXPECT_EQ(allocatorUsage().blocks, before.blocks);
  EXPECT_EQ(allocatorUsage().bytes, before.bytes);
}
