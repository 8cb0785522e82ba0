// Declaration tokenizer: token codes and texts for every kind of token, keywords and synonyms,
// positions, put-back and look-ahead, and tokens longer than the kept text. Expected codes are
// written out by hand so a change in the keyword order or an operator's code shows up here.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "library/tokenizer.h"

namespace {

// One expected result of a lexer call. Codes below 256 in the tables are the character itself,
// such as 40 for '('.
struct Token {
  int code;
  const char* text;  // null: the token carries no text worth checking
};

/* Token codes of input through lex, up to and including the first -1. */
std::vector<int> lexAll(const char* input, int (*lex)()) {
  // The limit of 64 calls keeps a lexer that fails to reach the end from looping forever. Input
  // with more tokens than that is cut off without the final -1.
  velt::start_parse(input);
  std::vector<int> out;
  for (int i = 0; i < 64; ++i) {
    out.push_back(lex());
    if (out.back() == velt::kTokenEnd) break;
  }
  return out;
}

struct SequenceCase {
  const char* input;
  std::vector<Token> tokens;  // the final -1 included
};

// Takes the lexer as a parameter so the same tables work with and without the comment rule. A
// wrong code ends this case, because the later tokens would be out of step, but the caller goes on
// with the next one. The text is checked before the next call replaces it.
void expectSequence(const SequenceCase& c, int (*lex)()) {
  velt::start_parse(c.input);
  for (size_t i = 0; i < c.tokens.size(); ++i) {
    int code = lex();
    ASSERT_EQ(code, c.tokens[i].code) << "input «" << c.input << "» token " << i;
    if (c.tokens[i].text) {
      EXPECT_STREQ(velt::token_text(), c.tokens[i].text) << "input «" << c.input << "» token " << i;
    }
  }
}

// Names give 400, integers 401, strings 402 and floating-point numbers 409. A radix letter is kept
// in upper case while the digits stay as typed: "&hff" gives "&Hff". A digit outside the radix
// starts a new token, so "&b102" gives "&B10" and "2". A '#' takes the whole word after it, so
// "#if_1(" is one 35 and then '('. A repeated -1 at the end shows that reading past the end is
// harmless.
const std::vector<SequenceCase> kSequences = {
    {"x As Integer", {{400, "x"}, {261, "As"}, {262, "Integer"}, {-1, nullptr}}},
    {"Var s As String", {{289, "Var"}, {400, "s"}, {261, nullptr}, {270, nullptr}, {-1, nullptr}}},
    {"Const k", {{307, "Const"}, {400, "k"}, {-1, nullptr}}},
    {"Name(x As Integer, ByRef s As String) As Boolean",
     {{400, "Name"}, {40, nullptr}, {400, "x"}, {261, nullptr}, {262, nullptr}, {44, nullptr},
      {289, "ByRef"}, {400, "s"}, {261, nullptr}, {270, nullptr}, {41, nullptr}, {261, nullptr},
      {290, "Boolean"}, {-1, nullptr}}},
    // integers in every radix
    {"42 007", {{401, "42"}, {401, "007"}, {-1, nullptr}}},
    {"&hff", {{401, "&Hff"}, {-1, nullptr}}},
    {"&b102", {{401, "&B10"}, {401, "2"}, {-1, nullptr}}},
    {"&o778", {{401, "&O77"}, {401, "8"}, {-1, nullptr}}},
    {"&HaG", {{401, "&Ha"}, {400, "G"}, {-1, nullptr}}},
    {"&H", {{401, "&H"}, {-1, nullptr}}},
    {"&", {{38, nullptr}, {-1, nullptr}}},
    {"&x", {{38, nullptr}, {400, "x"}, {-1, nullptr}}},
    // floating-point literals and dots
    {"1.5", {{409, "1.5"}, {-1, nullptr}}},
    {"1..5", {{409, "1."}, {409, ".5"}, {-1, nullptr}}},
    {".5", {{409, ".5"}, {-1, nullptr}}},
    {"3.", {{409, "3."}, {-1, nullptr}}},
    {"a..b", {{400, "a"}, {408, nullptr}, {400, "b"}, {-1, nullptr}}},
    {"a...b", {{400, "a"}, {407, nullptr}, {400, "b"}, {-1, nullptr}}},
    {"a.b", {{400, "a"}, {46, nullptr}, {400, "b"}, {-1, nullptr}}},
    {"..", {{408, nullptr}, {-1, nullptr}}},
    // string literals, terminated or not
    {"\"a\"\"b\"", {{402, "a\"b"}, {-1, nullptr}}},
    {"\"\"", {{402, ""}, {-1, nullptr}}},
    {"\"a b\"c", {{402, "a b"}, {400, "c"}, {-1, nullptr}}},
    {"\"abc", {{402, "abc"}, {-1, nullptr}}},
    {"\"", {{402, ""}, {-1, nullptr}}},
    {"\"a\"\"", {{402, "a\""}, {-1, nullptr}}},
    {"\"it's // here\"", {{402, "it's // here"}, {-1, nullptr}}},
    // comments end the text for yylex
    {"a // b", {{400, "a"}, {-1, nullptr}, {-1, nullptr}}},
    {"a ' b", {{400, "a"}, {-1, nullptr}, {-1, nullptr}}},
    {"a rem b", {{400, "a"}, {-1, nullptr}, {-1, nullptr}}},
    {"x 'no end \"", {{400, "x"}, {-1, nullptr}}},
    {"'", {{-1, nullptr}}},
    {"a / b", {{400, "a"}, {47, nullptr}, {400, "b"}, {-1, nullptr}}},
    {"/", {{47, nullptr}, {-1, nullptr}}},
    // directives
    {"#IF", {{310, "#IF"}, {-1, nullptr}}},
    {"#pragma x", {{305, nullptr}, {400, "x"}, {-1, nullptr}}},
    {"#Else #endif", {{311, nullptr}, {312, nullptr}, {-1, nullptr}}},
    {"#region x", {{35, nullptr}, {400, "x"}, {-1, nullptr}}},
    {"#bad", {{35, nullptr}, {-1, nullptr}}},
    {"#", {{35, nullptr}, {-1, nullptr}}},
    {"#if_1(", {{35, nullptr}, {40, nullptr}, {-1, nullptr}}},
    // operators
    {"a:=b", {{400, "a"}, {403, nullptr}, {400, "b"}, {-1, nullptr}}},
    {"a<>b", {{400, "a"}, {406, nullptr}, {400, "b"}, {-1, nullptr}}},
    {"a<=b>=c", {{400, "a"}, {405, nullptr}, {400, "b"}, {404, nullptr}, {400, "c"}, {-1, nullptr}}},
    {"a:b<c>d=e", {{400, "a"}, {58, nullptr}, {400, "b"}, {60, nullptr}, {400, "c"}, {62, nullptr},
                   {400, "d"}, {61, nullptr}, {400, "e"}, {-1, nullptr}}},
    {"> <", {{62, nullptr}, {60, nullptr}, {-1, nullptr}}},
    // words
    {"IF if iF", {{257, "IF"}, {257, "if"}, {257, "iF"}, {-1, nullptr}}},
    {"_x1 ~y a~b", {{400, "_x1"}, {400, "~y"}, {400, "a"}, {400, "~b"}, {-1, nullptr}}},
    {"\xE9t\xE9 x\x80y", {{400, "\xE9t\xE9"}, {400, "x\x80y"}, {-1, nullptr}}},
    {"Integers Remark", {{400, "Integers"}, {400, "Remark"}, {-1, nullptr}}},
    // other characters stand alone; only spaces and tabs are skipped
    {"a\nb", {{400, "a"}, {10, nullptr}, {400, "b"}, {-1, nullptr}}},
    {"$ \x7F\t;", {{36, nullptr}, {127, nullptr}, {59, nullptr}, {-1, nullptr}}},
    {"", {{-1, nullptr}, {-1, nullptr}}},
    {" \t  ", {{-1, nullptr}}},
};

TEST(Tokenizer, TokenSequences) {
  for (const SequenceCase& c : kSequences) expectSequence(c, velt::yylex);
}

// yylex_ex returns 283 for the comment mark alone and then reads the comment's words as ordinary
// tokens. yylex turns the same mark into the end of the text.
TEST(Tokenizer, CommentsAreTokensWithoutTheCommentRule) {
  const SequenceCase cases[] = {
      {"a // b", {{400, "a"}, {283, nullptr}, {400, "b"}, {-1, nullptr}}},
      {"a 'b", {{400, "a"}, {283, nullptr}, {400, "b"}, {-1, nullptr}}},
      {"Rem x", {{283, nullptr}, {400, "x"}, {-1, nullptr}}},
  };
  for (const SequenceCase& c : cases) expectSequence(c, velt::yylex_ex);
}

// The codes follow the keyword order from 257 on, so a word inserted in the middle would shift
// those after it. Var shares 289 with ByRef, and Const shares 307 with ByVal. "#bad" gives 35, the
// code of a lone '#'. The words go through yylex_ex because yylex would report Rem as the end of
// the text.
TEST(Tokenizer, EveryKeywordAndItsCode) {
  struct Case { const char* word; int code; } cases[] = {
      {"If", 257},      {"Sub", 258},     {"Function", 259}, {"Until", 260},   {"As", 261},
      {"Integer", 262}, {"End", 263},     {"Mod", 264},      {"Dim", 265},     {"Then", 266},
      {"Else", 267},    {"While", 268},   {"Wend", 269},     {"String", 270},  {"Raise", 271},
      {"For", 272},     {"Exception", 273}, {"Array", 274},  {"Of", 275},      {"Not", 276},
      {"Single", 277},  {"Double", 278},  {"GoTo", 279},     {"And", 280},     {"Or", 281},
      {"Nil", 282},     {"Rem", 283},     {"Next", 284},     {"ElseIf", 285},  {"To", 286},
      {"True", 287},    {"False", 288},   {"ByRef", 289},    {"Boolean", 290}, {"New", 291},
      {"Select", 292},  {"Case", 293},    {"Return", 294},   {"Self", 295},    {"Do", 296},
      {"Loop", 297},    {"Exit", 298},    {"Redim", 299},    {"downto", 300},  {"step", 301},
      {"color", 302},   {"isa", 303},     {"me", 304},       {"#pragma", 305}, {"#bad", 35},
      {"ByVal", 307},   {"Var", 289},     {"Const", 307},    {"#if", 310},     {"#else", 311},
      {"#endif", 312},  {"Declare", 313},
  };
  for (const Case& c : cases) {
    std::string upper = c.word, lower = c.word;
    // The cast matters because toupper is undefined for a negative char other than EOF.
    for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    for (const std::string& spelling : {std::string(c.word), upper, lower}) {
      velt::start_parse(spelling.c_str());
      EXPECT_EQ(velt::yylex_ex(), c.code) << spelling;
      // Case is ignored for the lookup only; the token text keeps the spelling of the input.
      EXPECT_STREQ(velt::token_text(), spelling.c_str());
      EXPECT_EQ(velt::yylex_ex(), velt::kTokenEnd) << spelling;
    }
  }
}

// Ends are exclusive, and a string's range includes its quotes: the literal from 14 to 19 is five
// bytes long, though its text is just q and one quote. The reading position equals the token's
// end, so a character read ahead to find that end must not be counted.
TEST(Tokenizer, TokenPositions) {
  struct Case { int code; int32_t start, end; } cases[] = {
      {400, 2, 4}, {403, 5, 7}, {409, 8, 12}, {41, 12, 13}, {402, 14, 19}, {283, 20, 22}, {400, 22, 23}, {-1, 23, 23},
  };
  velt::start_parse("  ab := 12.5) \"q\"\"\" //x");
  for (const Case& c : cases) {
    ASSERT_EQ(velt::yylex_ex(), c.code);
    EXPECT_EQ(velt::token_start(), c.start) << c.code;
    EXPECT_EQ(velt::token_end(), c.end) << c.code;
    EXPECT_EQ(velt::get_token_pos(), c.end) << c.code;
  }
}

TEST(Tokenizer, PutBackIsReadFirstInOrderAndHoldsTwo) {
  velt::start_parse("xyz");
  EXPECT_EQ(velt::nextchar(), 'x');
  EXPECT_EQ(velt::nextchar(), 'y');
  velt::putback('x');
  velt::putback('y');
  velt::putback('q');  // a third waiting character is dropped
  // Two characters were read and two wait to be read again, so the position is 2 - 2 = 0. The
  // dropped 'q' does not count. They come back in the order they were put back, x before y.
  EXPECT_EQ(velt::get_token_pos(), 0);
  const int expected[] = {'x', 'y', 'z', 0, 0};
  for (int c : expected) EXPECT_EQ(velt::nextchar(), c);
  EXPECT_EQ(velt::get_token_pos(), 3);
  // Putting back the 0 that marks the end has no effect; otherwise the position would fall to 2.
  velt::putback(0);
  EXPECT_EQ(velt::get_token_pos(), 3);
  EXPECT_EQ(velt::nextchar(), 0);
}

// The position after the flush is 7, the full length, so the waiting '!' is thrown away and not
// subtracted.
TEST(Tokenizer, FlushLineSkipsTheRestAndThePutBack) {
  velt::start_parse("abc def");
  EXPECT_EQ(velt::yylex(), 400);
  velt::putback('!');
  velt::flushline();
  EXPECT_EQ(velt::get_token_pos(), 7);
  EXPECT_EQ(velt::nextchar(), 0);
  EXPECT_EQ(velt::yylex(), velt::kTokenEnd);
}

TEST(Tokenizer, LookAheadTokenComesBackOnce) {
  velt::start_parse("a b");
  EXPECT_EQ(velt::yylex(), 400);
  // The handed-back code comes out before the rest of the input and is used up by that one call,
  // so "b" follows.
  velt::set_lookahead(41);
  EXPECT_EQ(velt::yylex(), 41);
  EXPECT_EQ(velt::yylex(), 400);
  EXPECT_STREQ(velt::token_text(), "b");
  velt::start_parse("c d");
  velt::set_lookahead(velt::kTokenComment);  // the comment rule applies to a handed-back comment
  // The comment rule also drops the rest of the input, so the second call reports the end instead
  // of reading "c".
  EXPECT_EQ(velt::yylex(), velt::kTokenEnd);
  EXPECT_EQ(velt::yylex(), velt::kTokenEnd);
}

// Each parse starts clean: a character or token left over from the last text would otherwise
// appear in front of the new one. A null input is read as an empty text at position 0.
TEST(Tokenizer, StartParseForgetsPutBackAndLookAhead) {
  velt::start_parse("ab");
  velt::nextchar();
  velt::putback('!');
  velt::set_lookahead(44);
  velt::start_parse("q");
  EXPECT_EQ(velt::yylex(), 400);
  EXPECT_STREQ(velt::token_text(), "q");
  velt::start_parse(nullptr);
  EXPECT_EQ(velt::yylex(), velt::kTokenEnd);
  EXPECT_EQ(velt::get_token_pos(), 0);
}

/* A token longer than the kept text is consumed whole; its text keeps the first bytes. */
TEST(Tokenizer, LongTokensKeepTheirFirstBytesAndAreReadWhole) {
  // The text prefix differs from the input where the lexer changes the radix letter, from "&h" to
  // "&H". For a string literal it is empty, since the quotes are not part of the text.
  struct Case { const char* prefix; char fill; const char* suffix; int code; const char* textPrefix; } cases[] = {
      {"", 'a', "", 400, ""},
      {"", '7', "", 401, ""},
      {"", '7', ".25", 409, ""},
      {".", '5', "", 409, "."},
      {"&h", 'F', "", 401, "&H"},
      {"&B", '1', "", 401, "&B"},
      {"\"", 's', "\"", 402, ""},
      {"#", 'i', "", 35, "#"},
  };
  const int kCapacity = velt::kTokenTextCapacity;
  for (const Case& c : cases) {
    // The sizes lie around the limit so that each kind of token meets it exactly. With the
    // two-byte "&H" that happens at kCapacity - 2, and with the suffix ".25" at kCapacity - 3.
    for (int fill : {kCapacity - 3, kCapacity - 2, kCapacity - 1, kCapacity, kCapacity + 1, 5000}) {
      std::string body = c.prefix + std::string(size_t(fill), c.fill) + c.suffix;
      std::string fullText = c.code == 402 ? std::string(size_t(fill), c.fill)
                                           : c.textPrefix + std::string(size_t(fill), c.fill) + c.suffix;
      // The '+' must be the very next token. If a long token were cut at the limit, its remaining
      // bytes would come back as a token of their own.
      std::string input = body + " +";
      velt::start_parse(input.c_str());
      // The code must depend on the whole token: with enough digits the ".25" lies beyond the kept
      // text, and the result is still 409.
      ASSERT_EQ(velt::yylex(), c.code) << body.substr(0, 8) << " " << fill;
      std::string kept = fullText.substr(0, size_t(kCapacity));
      // The length is checked by strlen, so the kept text must also end with a zero right after
      // its last byte.
      EXPECT_EQ(std::strlen(velt::token_text()), kept.size()) << fill;
      EXPECT_EQ(velt::token_text(), kept) << fill;
      EXPECT_EQ(velt::token_end(), int32_t(body.size())) << fill;
      EXPECT_EQ(velt::yylex(), '+') << fill;
      EXPECT_EQ(velt::yylex(), velt::kTokenEnd) << fill;
    }
  }
}

TEST(Tokenizer, LongUnterminatedStringAndCommentEndAtTheEnd) {
  std::string literal = "\"" + std::string(6000, 'z');
  velt::start_parse(literal.c_str());
  EXPECT_EQ(velt::yylex(), 402);
  EXPECT_EQ(std::strlen(velt::token_text()), size_t(velt::kTokenTextCapacity));
  // The token ends at 6001, the quote plus 6000 letters, although only the first
  // kTokenTextCapacity bytes are kept.
  EXPECT_EQ(velt::token_end(), int32_t(literal.size()));
  EXPECT_EQ(velt::yylex(), velt::kTokenEnd);

  std::string comment = "x //" + std::string(6000, 'c');
  EXPECT_EQ(lexAll(comment.c_str(), velt::yylex), (std::vector<int>{400, velt::kTokenEnd}));
  // The comment is skipped up to the end of the input, 4 + 6000 = 6004, and not just past its
  // "//".
  EXPECT_EQ(velt::get_token_pos(), int32_t(comment.size()));
}

} // namespace
