/* charset_host.cpp: the host's character set in native builds (see charset.h, charset_host.h).
** Windows-1252 by default; comparison orders texts by their case-folded bytes, and then, unless
** case is ignored, a small letter before its capital at the first place they differ. Used by the
** host tools, tests, benchmarks and fuzzers; never by velt.exe. */
#include "platform/charset.h"

#include <algorithm>
#include <atomic>

#include "platform/charset_1252.h"
#include "platform/charset_host.h"

namespace velt {

namespace {

std::atomic<bool> gDoubleByte{false};

bool doubleByte() { return gDoubleByte.load(std::memory_order_relaxed); }

uint8_t asciiUpper(uint8_t b) { return b >= 'a' && b <= 'z' ? uint8_t(b - 0x20) : b; }
uint8_t asciiLower(uint8_t b) { return b >= 'A' && b <= 'Z' ? uint8_t(b + 0x20) : b; }

uint8_t upperByte(uint8_t b) { return doubleByte() ? asciiUpper(b) : cp1252Upper(b); }
uint8_t lowerByte(uint8_t b) { return doubleByte() ? asciiLower(b) : cp1252Lower(b); }

/* Maps every single-byte character of bytes through map; double-byte characters stay as they are. */
template <uint8_t (*Map)(uint8_t)>
void mapCharacters(char* bytes, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    auto b = uint8_t(bytes[i]);
    if (hostIsLeadByte(b) && i + 1 < count) ++i;
    else bytes[i] = char(Map(b));
  }
}

} // namespace

void setHostDoubleByteSystem(bool on) { gDoubleByte.store(on, std::memory_order_relaxed); }

bool hostIsLeadByte(uint8_t byte) { return doubleByte() && ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC)); }

void hostUpperBytes(char* bytes, uint32_t count) { mapCharacters<upperByte>(bytes, count); }

void hostLowerBytes(char* bytes, uint32_t count) { mapCharacters<lowerByte>(bytes, count); }

uint16_t hostCharType(const char* bytes, uint32_t count) {
  if (count == 0) return 0;
  auto first = uint8_t(bytes[0]);
  if (count >= 2 && hostIsLeadByte(first)) return first == 0x81 && uint8_t(bytes[1]) == 0x40 ? kCharSpace | kCharBlank : 0;
  if (doubleByte() && first >= 0x80) return 0;
  return cp1252CharType(first);
}

int hostCompareText(std::string_view a, std::string_view b, bool ignoreCase) {
  size_t common = std::min(a.size(), b.size());
  int caseOrder = 0;  // the first difference of letter case alone, small letter first
  for (size_t i = 0; i < common; ++i) {
    auto x = uint8_t(a[i]), y = uint8_t(b[i]);
    uint8_t fx = upperByte(x), fy = upperByte(y);
    if (fx != fy) return fx < fy ? -1 : 1;
    if (caseOrder == 0 && x != y) caseOrder = x == lowerByte(x) ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return ignoreCase ? 0 : caseOrder;
}

} // namespace velt
