// The cleanup records of runtime frames: which records a handler's frame discards, the order
// their actions run in, records that end with their frame, and one stack per thread. Frames are
// simulated with records placed in one array, so that their addresses are known.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "objects/exceptions/runtime_cleanup.h"

using velt::RuntimeCleanup;

namespace {

std::vector<int> ran;

void record(void* context) noexcept { ran.push_back(*static_cast<int*>(context)); }

/* Stand-ins for four nested runtime frames: frame 3 is the outermost, at the highest address,
** and registers first, as a caller does before its callees. */
struct Frames {
  alignas(RuntimeCleanup) unsigned char slot[4][sizeof(RuntimeCleanup)];
  int ids[4] = {0, 1, 2, 3};
  RuntimeCleanup* at(int i) { return reinterpret_cast<RuntimeCleanup*>(slot[i]); }
  void enter(int i) { new (slot[i]) RuntimeCleanup(record, &ids[i]); }
  uintptr_t address(int i) { return uintptr_t(slot[i]); }
};

} // namespace

TEST(RuntimeCleanup, HandlerFrameDiscardsTheRecordsBelowIt) {
  struct Case {
    int handlerAbove;  // the handler's frame lies just above this record (-1: below all)
    std::vector<int> run;
  } cases[] = {
      {-1, {}},
      {0, {0}},
      {2, {0, 1, 2}},
      {3, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    Frames frames;
    for (int i = 3; i >= 0; --i) frames.enter(i);
    ran.clear();
    velt::runCleanupsBelow(c.handlerAbove < 0 ? frames.address(0) : frames.address(c.handlerAbove) + 1);
    EXPECT_EQ(ran, c.run) << c.handlerAbove;
    // The frames that survive end normally, innermost first, and run nothing.
    ran.clear();
    for (int i = c.handlerAbove + 1; i <= 3; ++i) frames.at(i)->~RuntimeCleanup();
    velt::runCleanupsBelow(UINTPTR_MAX);
    EXPECT_EQ(ran, std::vector<int>{}) << c.handlerAbove;
  }
}

TEST(RuntimeCleanup, FrameThatEndsNormallyRunsNothing) {
  int id = 7;
  ran.clear();
  { RuntimeCleanup guard(record, &id); }
  velt::runCleanupsBelow(UINTPTR_MAX);
  EXPECT_EQ(ran, std::vector<int>{});
}

TEST(RuntimeCleanup, AnActionSeesItsRecordGone) {
  Frames frames;
  frames.enter(3);
  static Frames* current;
  current = &frames;
  // The action of frame 2 asks for the records below frame 3 again: frame 2's is gone already.
  new (frames.slot[2]) RuntimeCleanup(
      [](void*) noexcept {
        ran.push_back(2);
        velt::runCleanupsBelow(current->address(3));
      },
      nullptr);
  ran.clear();
  velt::runCleanupsBelow(frames.address(3));
  EXPECT_EQ(ran, std::vector<int>{2});
  frames.at(3)->~RuntimeCleanup();
}

TEST(RuntimeCleanup, EachThreadHasItsOwnRecords) {
  int id = 1;
  ran.clear();
  RuntimeCleanup guard(record, &id);
  std::thread([] { velt::runCleanupsBelow(UINTPTR_MAX); }).join();
  EXPECT_EQ(ran, std::vector<int>{});
}
