// concat_bench: building a 1 MiB string from 1-byte pieces with RuntimeAddString as compiled code
// calls it against std::string, and the price of plain against atomic reference counts, in one
// run. (bench/string_build_bench.sh measures the same with a compiled program under Wine.)
//   concat_bench [bytes] [pairs]     Reports each time, the cost per step and the ratios.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "library/strings/string_routines.h"
#include "library/strings/strings.h"
#include "platform/lock.h"

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/* The compiled form of  s = s + piece : the variable's reference goes to RuntimeAddString (the
** storage's address + 1), whose result the variable takes. */
double buildWithAddString(long bytes) {
  velt::string x = "x";
  stringStorage* piece = x.ExtractStringStorage();
  stringStorage* s = nullptr;
  auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < bytes; ++i)
    s = RuntimeAddString(reinterpret_cast<stringStorage*>(reinterpret_cast<uintptr_t>(s) + 1), piece);
  double t = secondsSince(start);
  if (velt::stringLength(s) != uint32_t(bytes)) std::printf("wrong length\n");
  RuntimeUnlockString(s);
  RuntimeUnlockString(piece);
  return t;
}

double buildWithStdAppend(long bytes) {
  std::string s, piece = "x";
  auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < bytes; ++i) s += piece;
  double t = secondsSince(start);
  if (s.size() != size_t(bytes)) std::printf("wrong length\n");
  return t;
}

/* The plain alternative to the atomic counts of stringStorage, out of line like the runtime's
** routines: the same steps without atomic operations. The bench always holds a reference of its
** own, so a release here never frees. */
[[gnu::noipa]] void plainAdd(stringStorage* s) { ++s->usageCount; }
[[gnu::noipa]] void plainRelease(stringStorage* s) {
  if (s->usageCount > 1) --s->usageCount;
  else RuntimeUnlockString(s);
}

template <void (*Add)(stringStorage*), void (*Release)(stringStorage*)>
double countPairs(stringStorage* s, long pairs) {
  auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < pairs; ++i) {
    Add(s);
    Release(s);
  }
  return secondsSince(start);
}

/* Short concatenations as compiled code makes them: join, hand the result on once (one more
** reference taken and dropped), release it (the last release frees it, through the runtime). */
template <void (*Add)(stringStorage*), void (*Release)(stringStorage*)>
double shortJoins(stringStorage* a, stringStorage* b, long steps) {
  auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < steps; ++i) {
    stringStorage* r = RuntimeAddString(a, b);
    Add(r);
    Release(r);
    RuntimeUnlockString(r);
  }
  return secondsSince(start);
}

double nsPer(double seconds, long count) { return seconds * 1e9 / double(count); }

} // namespace

int main(int argc, char** argv) {
  long bytes = argc > 1 ? std::atol(argv[1]) : 1L << 20;
  long pairs = argc > 2 ? std::atol(argv[2]) : 100000000;
  velt::initializeMemoryCriticalSection();

  std::printf("concat_bench: a string of %ld bytes from 1-byte pieces\n", bytes);
  double add = buildWithAddString(bytes), append = buildWithStdAppend(bytes);
  std::printf("  RuntimeAddString     %8.3f s  %9.1f ns/step\n", add, nsPer(add, bytes));
  std::printf("  std::string +=       %8.3f s  %9.1f ns/step  RuntimeAddString/std::string %.0f\n", append,
              nsPer(append, bytes), add / append);

  velt::string zone = "Zone ", digit = "7";
  stringStorage* a = zone.ExtractStringStorage();
  stringStorage* b = digit.ExtractStringStorage();
  std::printf("reference counts: %ld add/release pairs on one storage\n", pairs);
  double plain = countPairs<plainAdd, plainRelease>(a, pairs);
  double atomic = countPairs<RuntimeLockString, RuntimeUnlockString>(a, pairs);
  std::printf("  plain                                   %7.3f s  %5.2f ns/pair\n", plain, nsPer(plain, pairs));
  std::printf("  atomic (RuntimeLockString/UnlockString) %7.3f s  %5.2f ns/pair  atomic/plain %.2f\n",
              atomic, nsPer(atomic, pairs), atomic / plain);

  long steps = pairs / 10;
  std::printf("short joins (\"Zone \" + \"7\", result handed on once, then released): %ld\n", steps);
  double plainJoins = shortJoins<plainAdd, plainRelease>(a, b, steps);
  double atomicJoins = shortJoins<RuntimeLockString, RuntimeUnlockString>(a, b, steps);
  std::printf("  plain   %7.3f s  %5.1f ns/join\n", plainJoins, nsPer(plainJoins, steps));
  std::printf("  atomic  %7.3f s  %5.1f ns/join  atomic/plain %.3f\n", atomicJoins, nsPer(atomicJoins, steps),
              atomicJoins / plainJoins);
  std::printf("one atomic pair adds %.1f ns: %.4f%% of a step of the %ld-byte build\n",
              nsPer(atomic - plain, pairs), 100.0 * nsPer(atomic - plain, pairs) / nsPer(add, bytes), bytes);
  RuntimeUnlockString(a);
  RuntimeUnlockString(b);
  return 0;
}
