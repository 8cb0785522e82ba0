/* codepage.cpp: Windows-1252 (see codepage.h). Bytes 0x80-0x9F hold the characters of the table
** below; every other byte is the Unicode character of the same number. */
#include "compiler/front/codepage.h"

namespace velt::lang {

namespace {

/* The characters of bytes 0x80 to 0x9F; 0 where the code page has none. */
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

/* The code-page byte of a code point, or -1. */
int byteOf(uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return int(cp);
  for (int i = 0; i < 32; ++i)
    if (kHighControls[i] && kHighControls[i] == cp) return 0x80 + i;
  return -1;
}

constexpr uint32_t kNotUtf8 = 0xFFFFFFFF;

/* Decodes one UTF-8 character at text[at] and moves at past it; kNotUtf8 (at moved by one byte)
** for bytes that are not UTF-8: a stray continuation byte, a sequence cut short, an overlong
** form, a surrogate or a value above 0x10FFFF. */
uint32_t decode(std::string_view text, size_t& at) {
  uint8_t first = uint8_t(text[at]);
  if (first < 0x80) return ++at, first;
  int extra = first >= 0xC2 && first <= 0xDF ? 1 : first >= 0xE0 && first <= 0xEF ? 2 : first >= 0xF0 && first <= 0xF4 ? 3 : 0;
  if (extra == 0 || at + size_t(extra) >= text.size()) return ++at, kNotUtf8;
  uint32_t cp = first & (0x7F >> (extra + 1));
  for (int i = 1; i <= extra; ++i) {
    uint8_t b = uint8_t(text[at + size_t(i)]);
    if ((b & 0xC0) != 0x80) return ++at, kNotUtf8;
    cp = cp << 6 | (b & 0x3F);
  }
  static const uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return ++at, kNotUtf8;
  at += size_t(extra) + 1;
  return cp;
}

} // namespace

char lowerCase(char c) {
  auto b = uint8_t(c);
  if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) return char(b + 0x20);
  if (b == 0x8A || b == 0x8C || b == 0x8E) return char(b + 0x10);  // Š Œ Ž
  if (b == 0x9F) return char(0xFF);                                 // Ÿ
  return c;
}

std::string foldName(const std::string& name) {
  std::string folded = name;
  for (char& c : folded) c = lowerCase(c);
  return folded;
}

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lowerCase(a[i]) != lowerCase(b[i])) return false;
  return true;
}

bool isUtf8(std::string_view text) {
  bool beyondAscii = false;
  for (size_t at = 0; at < text.size();) {
    beyondAscii |= uint8_t(text[at]) >= 0x80;
    if (decode(text, at) == kNotUtf8) return false;
  }
  return beyondAscii;
}

bool utf8ToCodePage(std::string_view utf8, std::string& out, uint32_t& missing) {
  out.clear();
  for (size_t at = 0; at < utf8.size();) {
    uint32_t cp = decode(utf8, at);
    int b = cp == kNotUtf8 ? -1 : byteOf(cp);
    if (b < 0) {
      missing = cp == kNotUtf8 ? 0xFFFD : cp;
      return false;
    }
    out += char(b);
  }
  return true;
}

} // namespace velt::lang
