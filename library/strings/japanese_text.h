/* japanese_text.h: the three byte forms of Japanese text and the arithmetic between them: Shift_JIS
** (code page 932), EUC-JP (the JIS X 0208 row and cell with the high bits set; half-width katakana
** after 0x8E) and ISO-2022-JP (JIS X 0208 between ESC $ B and ESC ( B; half-width katakana after
** ESC ( I). Bytes below 0x80 outside a double-byte run pass unchanged; a character a form cannot
** carry becomes "?". Also the guess at which form a text is in. */
#pragma once
#include <string>
#include <string_view>

namespace velt {

enum class JapaneseForm : uint8_t { kNone, kShiftJIS, kEUC, kISO2022 };

std::string eucToShiftJIS(std::string_view text);
std::string iso2022ToShiftJIS(std::string_view text);
std::string shiftJISToEUC(std::string_view text);
std::string shiftJISToISO2022(std::string_view text);

/* The form the first telling bytes of text show; kNone while nothing tells them apart (plain ASCII,
** or bytes EUC-JP and Shift_JIS share). */
JapaneseForm guessJapaneseForm(std::string_view text);

} // namespace velt
