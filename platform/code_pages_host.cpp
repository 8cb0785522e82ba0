/* code_pages_host.cpp: code_pages.h for native builds: UTF-8 and ISO 8859-1 only (a malformed UTF-8
** sequence becomes U+FFFD; a character outside ISO 8859-1 becomes "?"). */
#include "platform/code_pages.h"

namespace velt {

namespace {
// Converts between bytes and UTF-16 by arithmetic alone, with no system tables. Widening UTF-8
// decodes one character at a time with nextUtf8 and appends it through appendUtf16; narrowing
// joins surrogate pairs first, then writes UTF-8 or a single byte. Both directions clear their
// output before refusing a code page, so a refusal leaves it empty.
constexpr uint32_t kUtf8 = 65001, kLatin1 = 28591;

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | c >> 6), out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | c >> 12), out += char(0x80 | (c >> 6 & 0x3F)), out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | c >> 18), out += char(0x80 | (c >> 12 & 0x3F)), out += char(0x80 | (c >> 6 & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

void appendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += char16_t(c);
  } else {
    c -= 0x10000;
    // U+1F600 less 0x10000 is 0xF600: its top ten bits give 0xD83D, its low ten 0xDE00.
    out += char16_t(0xD800 | c >> 10), out += char16_t(0xDC00 | (c & 0x3FF));
  }
}

/* The character starting at bytes[i], moving i past it. */
char32_t nextUtf8(std::string_view bytes, size_t& i) {
  uint8_t b = uint8_t(bytes[i++]);
  int extra = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  if (b >= 0x80 && extra == 0) return 0xFFFD;
  char32_t c = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
  for (int k = 0; k < extra; ++k) {
    // i stays on the byte that broke the sequence, so the next call starts there: E2 41 gives
    // U+FFFD, then "A".
    if (i >= bytes.size() || (uint8_t(bytes[i]) & 0xC0) != 0x80) return 0xFFFD;
    c = c << 6 | (uint8_t(bytes[i++]) & 0x3F);
  }
  return c;
}
} // namespace

bool hostCodePageInstalled(uint32_t codePage) { return codePage == kUtf8 || codePage == kLatin1; }

bool hostWidenText(uint32_t codePage, std::string_view bytes, std::u16string& text) {
  text.clear();
  if (codePage == kLatin1) {
    // Without the step through uint8_t a negative char would sign-extend, 0xE9 becoming 0xFFE9.
    for (char b : bytes) text += char16_t(uint8_t(b));
    return true;
  }
  if (codePage != kUtf8) return false;
  for (size_t i = 0; i < bytes.size();) appendUtf16(text, nextUtf8(bytes, i));
  return true;
}

bool hostNarrowText(uint32_t codePage, std::u16string_view text, std::string& bytes) {
  bytes.clear();
  if (codePage != kUtf8 && codePage != kLatin1) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // A joined pair counts as one character, so in ISO 8859-1 it becomes a single "?".
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    if (codePage == kLatin1) bytes += c < 0x100 ? char(c) : '?';
    else appendUtf8(bytes, c);
  }
  return true;
}

} // namespace velt
