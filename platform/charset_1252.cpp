/* charset_1252.cpp: the Windows-1252 letter case and white space of single bytes (see
** charset_1252.h). Capitals are A-Z, 0xC0-0xDE but 0xD7, and 0x8A, 0x8C, 0x8E, 0x9F; each small
** letter pairs with one of them; the other letters (0x83, 0xAA, 0xB5, 0xBA, 0xDF) have no partner. */
#include "platform/charset_1252.h"

#include "platform/charset.h"

namespace velt {

namespace {

/* The small letters outside a-z and 0xE0-0xFE whose capitals lie elsewhere in the set. */
constexpr uint8_t kOddPairs[][2] = {{0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F}};

bool isBlockSmall(uint8_t b) { return (b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7); }
bool isBlockCapital(uint8_t b) { return (b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7); }

} // namespace

uint8_t cp1252Upper(uint8_t byte) {
  if (isBlockSmall(byte)) return uint8_t(byte - 0x20);
  for (const auto& pair : kOddPairs)
    if (byte == pair[0]) return pair[1];
  return byte;
}

uint8_t cp1252Lower(uint8_t byte) {
  if (isBlockCapital(byte)) return uint8_t(byte + 0x20);
  for (const auto& pair : kOddPairs)
    if (byte == pair[1]) return pair[0];
  return byte;
}

uint16_t cp1252CharType(uint8_t byte) {
  if (byte == ' ' || byte == '\t' || byte == 0xA0) return kCharSpace | kCharBlank;
  if (byte >= 0x0A && byte <= 0x0D) return kCharSpace;
  return cp1252Lower(byte) != byte ? kCharUpper : 0;
}

} // namespace velt
