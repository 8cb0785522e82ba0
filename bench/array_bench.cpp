// array_bench: appending integers with RuntimeIntArrayAppend against std::vector::push_back, and
// sorting random integers with RuntimeIntArraySort against std::sort, side by side in one run.
//   array_bench [count] [rounds]     Reports the best of rounds for each, per element and the ratios.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <random>
#include <time.h>
#include <vector>

#include "objects/arrays/runtime_array.h"
#include "platform/lock.h"

namespace {

/* Processor time of this thread, so that other work on the machine counts as little as it can. */
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

/* Each measurement starts from an empty container, as a program's loop would. */
double appendRuntime(long count) {
  RuntimeArray* a = RuntimeCreateArray();
  RuntimeArrayCreateAddIndex(a, 0, -1);
  double start = threadSeconds();
  for (long i = 0; i < count; ++i) RuntimeIntArrayAppend(a, int32_t(i));
  double t = threadSeconds() - start;
  if (RuntimeUBound(a) != count - 1) std::printf("wrong bound\n");
  RuntimeDisposeIntArray(a);
  return t;
}

/* push_back out of line, the way compiled code reaches a runtime routine: one call per element. */
[[gnu::noipa]] void pushBack(std::vector<int32_t>& v, int32_t value) { v.push_back(value); }

template <bool OutOfLine>
double appendVector(long count) {
  std::vector<int32_t> v;
  double start = threadSeconds();
  for (long i = 0; i < count; ++i) {
    if constexpr (OutOfLine) pushBack(v, int32_t(i));
    else v.push_back(int32_t(i));
  }
  double t = threadSeconds() - start;
  if (long(v.size()) != count) std::printf("wrong size\n");
  return t;
}

double sortRuntime(const std::vector<int32_t>& values, std::vector<int32_t>& out) {
  RuntimeArray* a = RuntimeCreateArray();
  RuntimeArrayCreateAddIndex(a, 0, -1);
  for (int32_t v : values) RuntimeIntArrayAppend(a, v);
  double start = threadSeconds();
  RuntimeIntArraySort(a);
  double t = threadSeconds() - start;
  out.assign(a->topLevel.Elements<int32_t>(), a->topLevel.Elements<int32_t>() + values.size());
  RuntimeDisposeIntArray(a);
  return t;
}

double sortVector(const std::vector<int32_t>& values, std::vector<int32_t>& out) {
  out = values;
  double start = threadSeconds();
  std::sort(out.begin(), out.end());
  return threadSeconds() - start;
}

template <class F>
double best(long rounds, F f) {
  double t = 1e300;
  for (long r = 0; r < rounds; ++r) t = std::min(t, f());
  return t;
}

double nsPer(double seconds, long count) { return seconds * 1e9 / double(count); }

} // namespace

int main(int argc, char** argv) {
  long count = argc > 1 ? std::atol(argv[1]) : 1000000;
  long rounds = argc > 2 ? std::atol(argv[2]) : 9;
  velt::initializeMemoryCriticalSection();
  // Freed blocks stay in the process, so that every round but the first reuses touched pages and
  // the figures measure the containers rather than the kernel's page faults.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);

  std::printf("array_bench: %ld integers, best of %ld rounds (thread processor time)\n", count, rounds);
  double runtimeAppend = 1e300, inlineAppend = 1e300, calledAppend = 1e300;
  for (long r = 0; r < rounds; ++r) {  // taken in turn, so that a busy moment hits all three alike
    runtimeAppend = std::min(runtimeAppend, appendRuntime(count));
    inlineAppend = std::min(inlineAppend, appendVector<false>(count));
    calledAppend = std::min(calledAppend, appendVector<true>(count));
  }
  std::printf("  append  RuntimeIntArrayAppend %8.4f s %6.2f ns/element\n", runtimeAppend, nsPer(runtimeAppend, count));
  std::printf("          push_back, inlined    %8.4f s %6.2f ns/element   ratio %.2f\n", inlineAppend,
              nsPer(inlineAppend, count), runtimeAppend / inlineAppend);
  std::printf("          push_back, one call   %8.4f s %6.2f ns/element   ratio %.2f\n", calledAppend,
              nsPer(calledAppend, count), runtimeAppend / calledAppend);

  std::mt19937 random(1);
  std::vector<int32_t> values(static_cast<size_t>(count));
  for (auto& v : values) v = int32_t(random());
  std::vector<int32_t> sortedByRuntime, sortedByStd;
  double runtimeSort = best(rounds, [&] { return sortRuntime(values, sortedByRuntime); });
  double stdSort = best(rounds, [&] { return sortVector(values, sortedByStd); });
  if (sortedByRuntime != sortedByStd) std::printf("the sorts disagree\n");
  std::printf("  sort    RuntimeIntArraySort   %8.4f s %6.2f ns/element\n", runtimeSort, nsPer(runtimeSort, count));
  std::printf("          std::sort             %8.4f s %6.2f ns/element   ratio %.2f\n", stdSort,
              nsPer(stdSort, count), runtimeSort / stdSort);
  return 0;
}
