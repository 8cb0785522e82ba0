/* charset_win32.cpp: the host's character set on Windows (see charset.h): IsDBCSLeadByte,
** CharUpperBuffA, CharLowerBuffA, GetStringTypeExA and CompareStringA, the last two in the user's
** default locale. */
#include "platform/charset.h"

#include <windows.h>

namespace velt {

bool hostIsLeadByte(uint8_t byte) { return IsDBCSLeadByte(byte) != 0; }

void hostUpperBytes(char* bytes, uint32_t count) { CharUpperBuffA(bytes, count); }

void hostLowerBytes(char* bytes, uint32_t count) { CharLowerBuffA(bytes, count); }

uint16_t hostCharType(const char* bytes, uint32_t count) {
  WORD types[2] = {};  // one entry per byte; the first describes the character
  if (!GetStringTypeExA(LOCALE_USER_DEFAULT, CT_CTYPE1, bytes, int(count), types)) return 0;
  return types[0];
}

int hostCompareText(std::string_view a, std::string_view b, bool ignoreCase) {
  int r = CompareStringA(LOCALE_USER_DEFAULT, ignoreCase ? NORM_IGNORECASE : 0, a.data(), int(a.size()),
                         b.data(), int(b.size()));
  return r == 0 ? 0 : r - CSTR_EQUAL;
}

} // namespace velt
