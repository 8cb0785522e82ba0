/* tokenizer.h: the tokenizer for declarations written in the language (plug-in method and event
** declarations). One state per process, used from one thread: start_parse, then yylex until -1.
** The input text is borrowed and must stay unchanged until the next start_parse. */
#pragma once
#include <cstdint>

#include "library/tokenizer_codes.h"

namespace velt {

/* Bytes of content the token text keeps; longer tokens are read whole but keep only this many. */
constexpr int32_t kTokenTextCapacity = 2046;

/* Makes text (zero-terminated; null reads as empty) the input from position 0, with no
** put-back characters and no look-ahead token. */
void start_parse(const char* text);
/* The next token; a comment token skips the rest of the text and comes back as -1. */
int yylex();
/* The next token, comments included: the look-ahead token if one is set, else the token read
** after spaces and tabs, with token_start and token_end around it. */
int yylex_ex();
/* Hands code back so the next yylex_ex returns it; -1 clears it. */
void set_lookahead(int code);
/* Reads one token whose first byte, already read, is c (0 at the end of the text). */
int read_next_token(int c);

/* The index of the next byte that will be read, put-back characters counted as unread. */
int32_t get_token_pos();
/* Drops the put-back characters and moves to the end of the text. */
void flushline();
/* The next byte: put-back characters first, in the order they were returned; 0 at the end, where
** the position stays. */
int nextchar();
/* Returns c to the input. 0 is ignored; at most two characters wait, a third is dropped. */
void putback(int c);

/* The text of the last identifier, keyword, number, string or directive token: zero-terminated,
** at most kTokenTextCapacity bytes of content. */
const char* token_text();
/* Positions of the last token's first byte and of the byte after it. */
int32_t token_start();
int32_t token_end();

} // namespace velt
