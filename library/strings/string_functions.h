/* string_functions.h: the string function routines of the runtime routine table, for compiled
** code. String arguments are borrowed and null is the empty string; a returned storage carries one
** reference for the caller, and a result equal to an argument shares that argument's storage.
** Positions are 1-based, 0 meaning "not found"; the StringDBCS routines count a lead byte and its
** trail byte as one character on a DBCS system and are their byte routines elsewhere. */
#pragma once
#include <cstdint>
#include <string_view>

#include "library/strings/string_storage.h"

namespace velt {

inline std::string_view textOf(const stringStorage* s) { return {stringText(s), stringLength(s)}; }

} // namespace velt

extern "C" {

int32_t StringLen(stringStorage* base);
/* The first or last len bytes; len < 1 gives empty, len >= the length base itself. */
stringStorage* StringLeft(stringStorage* base, int32_t len);
stringStorage* StringRight(stringStorage* base, int32_t len);
/* From position start to the end: start <= 1 gives base itself, past the end empty. */
stringStorage* StringMid2(stringStorage* base, int32_t start);
/* count bytes from position start; a start below 1 takes 1 - start bytes off count. */
stringStorage* StringMid3(stringStorage* base, int32_t start, int32_t count);

/* Copies in the host's lower or upper case; title case capitalises each word (white space ends a
** word) and puts capitals inside a word in lower case. */
stringStorage* StringLCase(stringStorage* base);
stringStorage* StringUCase(stringStorage* base);
stringStorage* StringTitleCase(stringStorage* base);

/* Position of search in base at or after position start, letter case ignored; 0 when none. An
** empty search gives start - 1 (an empty base 0). */
int32_t StringInStr(int32_t start, stringStorage* base, stringStorage* search);
/* aString with the first or every occurrence of substring (letter case ignored) replaced;
** inserted text is not searched again. */
stringStorage* StringReplace(stringStorage* aString, stringStorage* substring, stringStorage* replacementString);
stringStorage* StringReplaceAll(stringStorage* aString, stringStorage* substring, stringStorage* replacementString);
/* Fields of aString between occurrences of separator (letter case ignored): their number (0 for an
** empty text, 1 for an empty separator), and field item counted from 1 (empty when there is none). */
int32_t StringCountFields(stringStorage* aString, stringStorage* separator);
stringStorage* StringNthField(stringStorage* aString, stringStorage* separator, int32_t item);

/* White space removed at both ends, at the start, at the end. */
stringStorage* runTrim(stringStorage* base);
stringStorage* runLTrim(stringStorage* base);
stringStorage* runRTrim(stringStorage* base);

/* The first byte, 0 for empty; a one-byte string of the low 8 bits of asciiValue. */
int32_t StringAsc(stringStorage* base);
stringStorage* StringChr(int32_t asciiValue);

/* The user locale's order, letter case ignored: -1, 0 or 1 (0 also when the host cannot compare). */
int32_t RuntimeStringCompare(stringStorage* lss, stringStorage* rss);
/* compareMode 0: unsigned bytes, then the shorter first; otherwise the user locale's order with
** letter case significant. -1, 0 or 1. */
int32_t StringStrCompare(stringStorage* a, stringStorage* b, int32_t compareMode);

int32_t StringDBCSLen(stringStorage* base);
stringStorage* StringDBCSLeft(stringStorage* base, int32_t len);
stringStorage* StringDBCSRight(stringStorage* base, int32_t len);
stringStorage* StringDBCSMid2(stringStorage* base, int32_t start);
stringStorage* StringDBCSMid3(stringStorage* base, int32_t start, int32_t count);
int32_t StringDBCSInStr(int32_t start, stringStorage* base, stringStorage* search);
/* A lead byte and its trail as first * 256 + second; otherwise as StringAsc. */
int32_t StringDBCSAsc(stringStorage* base);
/* On every system: up to 255 one byte, larger values the two bytes of the low 16 bits. */
stringStorage* StringDBCSChr(int32_t asciiValue);

} // extern "C"
