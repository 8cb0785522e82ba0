/* lexer.cpp: reading tokens from a source file. A comment ("//", "'" or Rem) runs to the end of its
** line; a string literal ends at its closing quote or, reported as an error, at the end of the
** line. Integer literals are 64-bit; decimal ones up to 2^63-1, &H/&O/&B ones any 64-bit pattern.
** A file that starts with a UTF-8 byte-order mark, or is valid UTF-8, has its names and literals
** converted to the program's code page; columns still count the file's bytes. */
#include "compiler/front/lexer.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <unordered_map>

#include "compiler/front/codepage.h"
#include "library/strings/upper_map.h"

namespace velt::lang {
namespace {

struct KeywordEntry {
  std::string_view name;
  Kw keyword;
};

constexpr KeywordEntry kKeywords[] = {
    {"And", Kw::And},         {"As", Kw::As},           {"ByRef", Kw::ByRef},     {"ByVal", Kw::ByVal},
    {"Case", Kw::Case},       {"Class", Kw::Class},     {"Const", Kw::Const},     {"Declare", Kw::Declare},
    {"Dim", Kw::Dim},         {"Do", Kw::Do},           {"DownTo", Kw::DownTo},   {"Else", Kw::Else},
    {"ElseIf", Kw::ElseIf},   {"End", Kw::End},         {"EndIf", Kw::EndIf},     {"Exception", Kw::Exception},
    {"Exit", Kw::Exit},       {"False", Kw::False},     {"For", Kw::For},         {"Function", Kw::Function},
    {"If", Kw::If},           {"Interface", Kw::Interface}, {"Is", Kw::Is},       {"IsA", Kw::IsA},
    {"Loop", Kw::Loop},       {"Me", Kw::Me},           {"Mod", Kw::Mod},         {"Module", Kw::Module},
    {"New", Kw::New},         {"Next", Kw::Next},       {"Nil", Kw::Nil},         {"Not", Kw::Not},
    {"Optional", Kw::Optional}, {"Or", Kw::Or},         {"Private", Kw::Private}, {"Protected", Kw::Protected},
    {"Public", Kw::Public},   {"Quit", Kw::Quit},       {"Raise", Kw::Raise},     {"Redim", Kw::Redim},
    {"Return", Kw::Return},   {"Select", Kw::Select},   {"Self", Kw::Self},       {"Shared", Kw::Shared},
    {"Step", Kw::Step},       {"Sub", Kw::Sub},         {"Super", Kw::Super},     {"Then", Kw::Then},
    {"To", Kw::To},           {"True", Kw::True},       {"Until", Kw::Until},     {"Wend", Kw::Wend},
    {"While", Kw::While},
};

/* Reserved words by their lower-case form. */
using KeywordMap = std::unordered_map<std::string, Kw>;

const KeywordMap& keywordMap() {
  static const KeywordMap map = [] {
    KeywordMap m;
    for (const KeywordEntry& entry : kKeywords) m.emplace(foldName(std::string(entry.name)), entry.keyword);
    return m;
  }();
  return map;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isHigh(char c) { return static_cast<unsigned char>(c) >= 0x80; }
bool isWordStart(char c) { return isLetter(c) || c == '_' || c == '~' || isHigh(c); }
bool isWordPart(char c) { return isLetter(c) || isDigit(c) || c == '_' || isHigh(c); }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

/* The value of digit c in radix (2, 8 or 16), or -1. */
int digitValue(char c, int radix) {
  int v = isDigit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
  return v < radix ? v : -1;
}

} // namespace

std::string_view keywordName(Kw keyword) {
  for (const KeywordEntry& entry : kKeywords) {
    if (entry.keyword == keyword) return entry.name;
  }
  return "";
}

Lexer::Lexer(std::string_view text, uint32_t file, Diagnostics& diags) : text_(text), file_(file), diags_(diags) {
  if (text_.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    at_ = lineStart_ = kByteOrderMark.size();
    utf8_ = true;
  } else {
    utf8_ = isUtf8(text_);
  }
}

/* Bytes of a name or a string literal in the program's code page: converted from UTF-8 when the
** file is UTF-8, with an error for a character the code page cannot hold. */
std::string Lexer::inCodePage(std::string_view bytes, Pos pos, const char* what) {
  if (!utf8_) return std::string(bytes);
  std::string converted;
  uint32_t missing = 0;
  if (!utf8ToCodePage(bytes, converted, missing)) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(missing));
    diags_.error(pos, std::string(what) + " holds a character (" + code +
                          ") that the program's code page, Windows-1252, cannot hold");
  }
  return converted;
}

char Lexer::peekByte(size_t ahead) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }

Pos Lexer::here() const { return Pos{file_, line_, int32_t(at_ - lineStart_ + 1)}; }

void Lexer::advance(size_t count) { at_ = std::min(text_.size(), at_ + count); }

void Lexer::skipBlanks() {
  while (at_ < text_.size() && isBlank(text_[at_])) ++at_;
}

/* Moves to the end of the current line, leaving the line end itself to be read. */
void Lexer::skipComment() {
  while (at_ < text_.size() && !isLineEnd(text_[at_])) ++at_;
}

/* "\n", "\r\n" or "\r": one line end. */
void Lexer::consumeLineEnd() {
  if (peekByte() == '\r' && peekByte(1) == '\n') ++at_;
  ++at_;
  ++line_;
  lineStart_ = at_;
}

/* At a "_" that joins the next line: after a blank, alone as a word, and followed on its line by
** nothing but blanks and perhaps a comment. */
bool Lexer::atContinuation() const {
  if (at_ == lineStart_ || !isBlank(text_[at_ - 1]) || isWordPart(peekByte(1))) return false;
  size_t i = at_ + 1;
  while (i < text_.size() && isBlank(text_[i])) ++i;
  if (i >= text_.size() || isLineEnd(text_[i]) || text_[i] == '\'') return true;
  return text_[i] == '/' && i + 1 < text_.size() && text_[i + 1] == '/';
}

Token Lexer::next() {
  for (;;) {
    skipBlanks();
    Token token;
    token.pos = here();
    if (at_ >= text_.size()) return token;
    char c = text_[at_];
    if (isLineEnd(c)) {
      consumeLineEnd();
      token.kind = TokKind::Newline;
      return token;
    }
    if (c == '\'' || (c == '/' && peekByte(1) == '/')) {
      skipComment();
      continue;
    }
    if (c == '_' && atContinuation()) {
      skipComment();
      if (at_ < text_.size()) consumeLineEnd();
      continue;
    }
    if (isWordStart(c)) {
      readWord(token);
      if (token.kind == TokKind::Word && sameName(token.text, "Rem")) {
        skipComment();
        continue;
      }
    } else if (isDigit(c) || (c == '.' && isDigit(peekByte(1)))) {
      readNumber(token);
    } else if (c == '&' && peekByte(1) != '\0' && std::string_view("HhOoBb").find(peekByte(1)) != std::string_view::npos) {
      readRadixNumber(token);
    } else if (c == '"') {
      readString(token);
    } else {
      readSymbol(token);
    }
    return token;
  }
}

void Lexer::readWord(Token& token) {
  size_t start = at_++;
  while (at_ < text_.size() && isWordPart(text_[at_])) ++at_;
  token.text = inCodePage(text_.substr(start, at_ - start), token.pos, "this name");
  auto found = keywordMap().find(foldName(token.text));
  if (found == keywordMap().end()) {
    token.kind = TokKind::Word;
  } else {
    token.kind = TokKind::Keyword;
    token.keyword = found->second;
  }
}

/* Decimal digits, an optional "." with more digits, an optional exponent; with a "." or an exponent
** the literal is floating point. */
void Lexer::readNumber(Token& token) {
  size_t start = at_;
  bool isFloat = false;
  while (isDigit(peekByte())) advance();
  if (peekByte() == '.') {
    isFloat = true;
    advance();
    while (isDigit(peekByte())) advance();
  }
  char e = peekByte();
  if ((e == 'e' || e == 'E') &&
      (isDigit(peekByte(1)) || ((peekByte(1) == '+' || peekByte(1) == '-') && isDigit(peekByte(2))))) {
    isFloat = true;
    advance(2);
    while (isDigit(peekByte())) advance();
  }
  token.text.assign(text_.substr(start, at_ - start));
  const char* first = token.text.data();
  const char* last = first + token.text.size();
  if (isFloat) {
    token.kind = TokKind::Float;
    auto result = std::from_chars(first, last, token.doubleValue);
    if (result.ec != std::errc()) {
      token.doubleValue = 0;
      diags_.error(token.pos, "floating-point literal is out of range");
    }
    return;
  }
  token.kind = TokKind::Int;
  auto result = std::from_chars(first, last, token.intValue);
  if (result.ec != std::errc()) {
    token.intValue = 0;
    diags_.error(token.pos, "integer literal does not fit in 64 bits");
  }
}

/* "&H", "&O" or "&B" and its digits: any 64-bit pattern, so &HFFFFFFFFFFFFFFFF is -1. */
void Lexer::readRadixNumber(Token& token) {
  char letter = char(upperMap[static_cast<unsigned char>(peekByte(1))]);
  int radix = letter == 'H' ? 16 : letter == 'O' ? 8 : 2;
  int bits = letter == 'H' ? 4 : letter == 'O' ? 3 : 1;
  advance(2);
  token.kind = TokKind::Int;
  token.text = std::string("&") + letter;
  uint64_t value = 0;
  bool overflow = false;
  while (digitValue(peekByte(), radix) >= 0) {
    overflow = overflow || (value >> (64 - bits)) != 0;
    value = (value << bits) | uint64_t(digitValue(peekByte(), radix));
    token.text += peekByte();
    advance();
  }
  static constexpr const char* kDigitNames[] = {"binary", "octal", "hexadecimal"};
  if (token.text.size() == 2) {
    diags_.error(token.pos, std::string("expected ") + kDigitNames[bits == 1 ? 0 : bits == 3 ? 1 : 2] + " digits after '" +
                                token.text + "'");
  } else if (overflow) {
    diags_.error(token.pos, "integer literal does not fit in 64 bits");
  }
  token.intValue = overflow ? 0 : int64_t(value);
}

/* Two quotes inside the literal stand for one; the literal may not run past its line. */
void Lexer::readString(Token& token) {
  token.kind = TokKind::String;
  advance();
  std::string bytes;
  for (;;) {
    char c = peekByte();
    if (at_ >= text_.size() || isLineEnd(c)) {
      diags_.error(token.pos, "string literal has no closing quote");
      break;
    }
    advance();
    if (c == '"') {
      if (peekByte() != '"') break;
      advance();
    }
    bytes += c;
  }
  token.text = inCodePage(bytes, token.pos, "this string");
}

void Lexer::readSymbol(Token& token) {
  static constexpr std::string_view kLong[] = {"...", "..", "<>", "<=", ">=", ":="};
  token.kind = TokKind::Symbol;
  for (std::string_view symbol : kLong) {
    if (text_.substr(at_, symbol.size()) == symbol) {
      token.text.assign(symbol);
      advance(symbol.size());
      return;
    }
  }
  token.text.assign(1, text_[at_]);
  advance();
}

} // namespace velt::lang
