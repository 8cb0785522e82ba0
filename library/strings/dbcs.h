/* dbcs.h: the character tables of the string functions and the character walk of the DBCS
** routines. A DBCS system is one whose ANSI code page has lead bytes: there a lead byte and the
** byte after it are one character. Positions here are 1-based byte positions. */
#pragma once
#include <cstdint>
#include <string_view>

namespace velt {

/* Built once, on the first call of CheckDBCSSystem, and kept for the life of the process. */
struct CharTables {
  uint8_t dbcsTable[256];      // 1 for a lead byte of the ANSI code page
  uint8_t upperTable[256];     // the byte upper-cased alone (single-byte systems only)
  uint8_t charTypeTable[256];  // bit 0: white space (single-byte systems only)
  /* For an upper-case value u: how many bytes upperTable maps to u (3 meaning 3 or more), and the
  ** first two of them (the search looks for these with memchr). */
  uint8_t upperSourceCount[256];
  uint8_t upperSources[256][2];
  bool hasDBCS;                // at least one lead byte exists
  uint32_t generation;         // tells tables apart after forgetCharTables
};

/* The tables, built on first use; safe to call from any thread. */
const CharTables& charTables();
/* Whether this is a DBCS system (gHasDBCS); builds the tables on its first call. */
bool CheckDBCSSystem();
/* Makes the next call build the tables again from the host (tests that change the host's code
** page). No thread may use the tables meanwhile. */
void forgetCharTables();

/* The step from the byte at 0-based offset at to the next character: 2 at a lead byte, else 1. */
inline uint32_t charStep(const CharTables& t, std::string_view text, uint32_t at) {
  return t.dbcsTable[uint8_t(text[at])] ? 2 : 1;
}

/* Number of characters of text. */
int32_t dbcsCharCount(const CharTables& t, std::string_view text);
/* Position of the first byte of character index: past the end when text has fewer characters;
** 0 for an empty text or index <= 0. */
int32_t DBCSCharIndexL(const CharTables& t, std::string_view text, int32_t index);
/* Position of the last byte of character index, by the same walk; 0 for an empty text or index <= 0. */
int32_t DBCSCharIndexR(const CharTables& t, std::string_view text, int32_t index);
/* Number of the character whose first byte is at position; the number of characters when none is. */
int32_t dbcsCharNumberAt(const CharTables& t, std::string_view text, int64_t position);

} // namespace velt
