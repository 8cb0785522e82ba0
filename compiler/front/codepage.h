/* codepage.h: the program's code page, Windows-1252: its letters' case, by which names compare,
** and the reading of source text saved as UTF-8 into it. */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velt::lang {

/* A byte of the code page in lower case: A-Z and the accented capitals (À-Þ but ×, Š, Œ, Ž, Ÿ)
** become their small letters; every other byte stays. */
char lowerCase(char c);

/* Names ignore letter case: foldName gives a name's lower-case form, sameName compares two. */
std::string foldName(const std::string& name);
bool sameName(std::string_view a, std::string_view b);

/* Whether text is UTF-8 with at least one character beyond ASCII (a file in the code page with a
** byte above 127 is almost never valid UTF-8). */
bool isUtf8(std::string_view text);

/* UTF-8 text in the code page; false when a character has no place there, with its code point in
** missing (0xFFFD when the bytes are not UTF-8). */
bool utf8ToCodePage(std::string_view utf8, std::string& out, uint32_t& missing);

} // namespace velt::lang
