/* tokenizer.cpp: the tokenizer's global state, its character input with put-back, and the reading
** of one token. Every token is consumed whole; only its kept text is bounded, so positions stay
** exact whatever the token's length. */
#include "library/tokenizer.h"

#include <cstring>
#include <initializer_list>
#include <string_view>

namespace velt {
namespace {

/* Invariants: position never passes the text's terminating zero; putBackCount <= 2;
** textLength <= kTokenTextCapacity and text[textLength] == 0. */
struct TokenizerState {
  const char* input = "";
  int32_t position = 0;
  int putBack[2] = {};
  int putBackCount = 0;
  int lookAhead = kTokenEnd;
  char text[kTokenTextCapacity + 1] = {};
  int32_t textLength = 0;
  int32_t start = 0;
  int32_t end = 0;
};

TokenizerState state;

bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isHexDigit(int c) { return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool isOctalDigit(int c) { return c >= '0' && c <= '7'; }
bool isBinaryDigit(int c) { return c == '0' || c == '1'; }
bool isDirectiveByte(int c) { return isLetter(c) || isDigit(c) || c == '_'; }
bool continuesWord(int c) { return isDirectiveByte(c) || c >= 0x80; }
bool startsWord(int c) { return isLetter(c) || c == '_' || c == '~' || c >= 0x80; }

void clearText() {
  state.textLength = 0;
  state.text[0] = 0;
}

/* Bytes past the capacity are dropped; the text stays zero-terminated. */
void appendText(int c) {
  if (state.textLength == kTokenTextCapacity) return;
  state.text[state.textLength++] = char(c);
  state.text[state.textLength] = 0;
}

/* Appends bytes while belongs accepts them; the first byte it refuses goes back to the input. */
void collectWhile(bool (*belongs)(int)) {
  int c = nextchar();
  for (; belongs(c); c = nextchar()) appendText(c);
  putback(c);
}

struct Pairing {
  char second;
  int code;
};

/* first followed by one of the pairings' characters gives that pairing's code; otherwise the
** character read goes back and first stands alone. */
int readPaired(int first, std::initializer_list<Pairing> pairings) {
  int next = nextchar();
  for (const Pairing& p : pairings)
    if (next == p.second) return p.code;
  putback(next);
  return first;
}

/* Digits, then optionally "." and more digits: the text holds everything collected. */
int readNumber(int first) {
  clearText();
  appendText(first);
  collectWhile(isDigit);
  int next = nextchar();
  if (next != '.') {
    putback(next);
    return kTokenIntegerLiteral;
  }
  appendText('.');
  collectWhile(isDigit);
  return kTokenFloatLiteral;
}

/* After the opening quote: up to the closing quote or the end of the text; "" stands for ". */
int readStringLiteral() {
  clearText();
  for (int c = nextchar(); c != 0; c = nextchar()) {
    if (c == '"') {
      int next = nextchar();
      if (next != '"') {
        putback(next);
        break;
      }
    }
    appendText(c);
  }
  return kTokenStringLiteral;
}

bool isDirectiveCode(int code) {
  return code == kTokenPragma || code == kTokenDirectiveIf || code == kTokenDirectiveElse ||
         code == kTokenDirectiveEndIf;
}

/* "#" and the word after it; an unknown directive is consumed and reported as "#". */
int readDirective() {
  clearText();
  appendText('#');
  collectWhile(isDirectiveByte);
  int code = keywordCode(std::string_view(state.text, size_t(state.textLength)));
  return isDirectiveCode(code) ? code : '#';
}

struct Radix {
  char letter;  // upper case, as the token text spells it
  bool (*isDigitOf)(int);
};

/* "&H", "&O" or "&B" (either case) and the digits of that radix, possibly none; otherwise "&". */
int readRadixInteger() {
  static constexpr Radix kRadixes[] = {{'H', isHexDigit}, {'O', isOctalDigit}, {'B', isBinaryDigit}};
  int next = nextchar();
  for (const Radix& r : kRadixes) {
    if (next != r.letter && next != r.letter - 'A' + 'a') continue;
    clearText();
    appendText('&');
    appendText(r.letter);
    collectWhile(r.isDigitOf);
    return kTokenIntegerLiteral;
  }
  putback(next);
  return '&';
}

/* "...", "..", "." with digits (a floating-point literal), or "." alone. */
int readDot() {
  int next = nextchar();
  if (next == '.') return readPaired(kTokenRange, {{'.', kTokenEllipsis}});
  if (!isDigit(next)) {
    putback(next);
    return '.';
  }
  clearText();
  appendText('.');
  appendText(next);
  collectWhile(isDigit);
  return kTokenFloatLiteral;
}

int readWord(int first) {
  clearText();
  appendText(first);
  collectWhile(continuesWord);
  int code = keywordCode(std::string_view(state.text, size_t(state.textLength)));
  return code ? code : kTokenIdentifier;
}

} // namespace

void start_parse(const char* text) {
  state.input = text ? text : "";
  state.position = 0;
  state.putBackCount = 0;
  state.lookAhead = kTokenEnd;
}

int yylex() {
  int code = yylex_ex();
  if (code != kTokenComment) return code;
  flushline();
  return kTokenEnd;
}

int yylex_ex() {
  if (state.lookAhead != kTokenEnd) {
    int code = state.lookAhead;
    state.lookAhead = kTokenEnd;
    return code;
  }
  int c;
  do {
    state.start = get_token_pos();
    c = nextchar();
  } while (c == ' ' || c == '\t');
  int code = read_next_token(c);
  state.end = get_token_pos();
  return code;
}

void set_lookahead(int code) { state.lookAhead = code; }

int read_next_token(int c) {
  switch (c) {
    case 0: return kTokenEnd;
    case '/': return readPaired('/', {{'/', kTokenComment}});
    case '"': return readStringLiteral();
    case '#': return readDirective();
    case '&': return readRadixInteger();
    case '\'': return kTokenComment;
    case '.': return readDot();
    case ':': return readPaired(':', {{'=', kTokenAssign}});
    case '<': return readPaired('<', {{'=', kTokenLessEqual}, {'>', kTokenNotEqual}});
    case '>': return readPaired('>', {{'=', kTokenGreaterEqual}});
  }
  if (isDigit(c)) return readNumber(c);
  if (startsWord(c)) return readWord(c);
  return c;
}

int32_t get_token_pos() { return state.position - state.putBackCount; }

void flushline() {
  state.putBackCount = 0;
  state.position += int32_t(std::strlen(state.input + state.position));
}

int nextchar() {
  if (state.putBackCount > 0) {
    int c = state.putBack[0];
    state.putBack[0] = state.putBack[1];
    --state.putBackCount;
    return c;
  }
  int c = static_cast<unsigned char>(state.input[state.position]);
  if (c != 0) ++state.position;
  return c;
}

void putback(int c) {
  if (c == 0 || state.putBackCount == 2) return;
  state.putBack[state.putBackCount++] = c;
}

const char* token_text() { return state.text; }
int32_t token_start() { return state.start; }
int32_t token_end() { return state.end; }

} // namespace velt
