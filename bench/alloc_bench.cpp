// alloc_bench: the small-block allocator against malloc (and HeapAlloc when built for Windows) on
// the same 10 million allocate/free pairs of mixed sizes, in two patterns, in one run.
//   alloc_bench [pairs]        Reports each time, nanoseconds per pair and the ratios.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "library/allocator.h"
#include "platform/lock.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

/* The same pseudo-random sizes for every allocator: 15 in 16 within the size classes (1 to 244
** bytes behind the 8-byte header), 1 in 16 from the general heap (245 to 4,340 bytes). */
struct Sequence {
  uint32_t x = 2463534242u;
  uint32_t next() {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  }
  static int32_t sizeOf(uint32_t r) {
    return (r & 15) ? int32_t(1 + (r >> 8) % 244) : int32_t(245 + (r >> 8) % 4096);
  }
};

struct SmallBlocks {
  static void* allocate(int32_t n) { return velt::OSalloclen(n); }
  static void release(void* p, int32_t n) { velt::OSfreelen(p, n); }
};
struct Malloc {
  static void* allocate(int32_t n) { return std::malloc(size_t(n)); }
  static void release(void* p, int32_t) { std::free(p); }
};
#ifdef _WIN32
struct WinHeap {
  static void* allocate(int32_t n) { return HeapAlloc(GetProcessHeap(), 0, SIZE_T(n)); }
  static void release(void* p, int32_t) { HeapFree(GetProcessHeap(), 0, p); }
};
#endif

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/* Each pair allocates a block, touches it and frees it at once. */
template <class A>
double immediate(long pairs) {
  Sequence seq;
  auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < pairs; ++i) {
    int32_t n = Sequence::sizeOf(seq.next());
    auto* p = static_cast<volatile uint8_t*>(A::allocate(n));
    p[0] = 1;
    A::release(const_cast<uint8_t*>(p), n);
  }
  return secondsSince(start);
}

/* Each pair frees the block in a random one of 4,096 slots and puts a new one there. */
template <class A>
double slots(long pairs) {
  struct Slot { void* p; int32_t n; };
  std::vector<Slot> live(4096, Slot{nullptr, 0});
  Sequence seq;
  auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < pairs; ++i) {
    uint32_t r = seq.next();
    Slot& s = live[r % live.size()];
    if (s.p) A::release(s.p, s.n);
    s.n = Sequence::sizeOf(r);
    s.p = A::allocate(s.n);
    *static_cast<volatile uint8_t*>(s.p) = 1;
  }
  for (Slot& s : live)
    if (s.p) A::release(s.p, s.n);
  return secondsSince(start);
}

void report(const char* pattern, long pairs, double small, double other, const char* otherName) {
  std::printf("%-10s OSalloclen %7.3f s (%6.1f ns/pair)   %-9s %7.3f s (%6.1f ns/pair)   ratio %.2f\n",
              pattern, small, small * 1e9 / double(pairs), otherName, other, other * 1e9 / double(pairs),
              small / other);
}

} // namespace

int main(int argc, char** argv) {
  long pairs = argc > 1 ? std::atol(argv[1]) : 10000000;
  std::printf("alloc_bench: %ld allocate/free pairs, sizes 1..244 (15/16) and 245..4340 (1/16)\n", pairs);
  velt::initializeMemoryCriticalSection();
  double smallImmediate = immediate<SmallBlocks>(pairs), mallocImmediate = immediate<Malloc>(pairs);
  double smallSlots = slots<SmallBlocks>(pairs), mallocSlots = slots<Malloc>(pairs);
  report("immediate", pairs, smallImmediate, mallocImmediate, "malloc");
  report("slots", pairs, smallSlots, mallocSlots, "malloc");
#ifdef _WIN32
  report("immediate", pairs, smallImmediate, immediate<WinHeap>(pairs), "HeapAlloc");
  report("slots", pairs, smallSlots, slots<WinHeap>(pairs), "HeapAlloc");
#endif
  std::printf("ratio = OSalloclen time / other time (below 1: the small-block allocator is faster)\n");
  return 0;
}
