/* charset.h: the host's character set as the string functions see it: the lead bytes of the ANSI
** code page, letter case, character types and the user locale's text comparison. On Windows these
** are the system's own calls in the user's default locale; native builds stand in for them. */
#pragma once
#include <cstdint>
#include <string_view>

namespace velt {

/* Bits of a character's type (the CT_CTYPE1 class of the host). */
inline constexpr uint16_t kCharUpper = 0x01;
inline constexpr uint16_t kCharSpace = 0x08;
inline constexpr uint16_t kCharBlank = 0x40;

/* Whether byte is a lead byte of the ANSI code page (a character of two bytes starts with it). */
bool hostIsLeadByte(uint8_t byte);
/* Upper- or lower-cases count bytes in place, taking the code page's characters as units; the
** count of bytes never changes. */
void hostUpperBytes(char* bytes, uint32_t count);
void hostLowerBytes(char* bytes, uint32_t count);
/* The type bits of the one character held in count bytes (1, or 2 for a lead byte and its trail). */
uint16_t hostCharType(const char* bytes, uint32_t count);
/* The user locale's order of two texts (whole lengths, zero bytes included): -1, 0 or 1; letter
** case counts unless ignoreCase. A comparison the host cannot make gives 0. */
int hostCompareText(std::string_view a, std::string_view b, bool ignoreCase);

} // namespace velt
