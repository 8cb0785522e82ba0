/* random.cpp: the language's random numbers: the minimal standard generator (seed = seed x 16807
** mod 2^31 - 1), seeded on first use from the millisecond tick count with the sign bit cleared
** (1 when that is 0); each value is the new seed's low 20 bits divided by 2^20. */
#include <cstdlib>

#include "objects/globals/globals.h"
#include "platform/system.h"

namespace {

int32_t lSeed = 0;

int32_t firstSeed() {
  if (const char* text = std::getenv("VELT_RND_SEED")) {
    char* end = nullptr;
    long seed = std::strtol(text, &end, 10);
    if (*text && !*end && seed > 0 && seed < 2147483647) return int32_t(seed);
  }
  int32_t seed = int32_t(velt::hostMillisecondTicks() & 0x7FFFFFFF);
  return seed ? seed : 1;
}

} // namespace

namespace velt {

void seedRandom(int32_t seed) { lSeed = seed; }

double nextRandom() {
  if (lSeed == 0) lSeed = firstSeed();
  lSeed = int32_t(int64_t(lSeed) * 16807 % 2147483647);
  return (lSeed & 0xFFFFF) / 1048576.0;
}

} // namespace velt

extern "C" double VELT_CDECL rnd() { return velt::nextRandom(); }
