// Fuzz target: arbitrary bytes as declaration text, tokenized to the end with and without the
// comment rule. Nothing may be read past the text or written past the token text, and every
// token's positions and text must stay within their bounds.
#include <cstdlib>
#include <cstring>

#include "library/tokenizer.h"

namespace {

using namespace velt;

void check(bool holds) {
  if (!holds) std::abort();
}

/* Token codes the tokenizer can produce: -1, single bytes, keywords, and 400 to 409. */
bool knownCode(int code) {
  return code == kTokenEnd || (code >= 1 && code <= 255) || (code >= kTokenIf && code <= kTokenDeclare) ||
         (code >= kTokenIdentifier && code <= kTokenFloatLiteral);
}

/* Reads text to its end through lex; every read either consumes a byte or ends the text. */
void tokenizeAll(const char* text, int32_t length, int (*lex)()) {
  start_parse(text);
  for (int32_t reads = 0; reads <= length + 1; ++reads) {
    int code = lex();
    check(knownCode(code));
    check(std::strlen(token_text()) <= size_t(kTokenTextCapacity));
    check(token_start() >= 0 && token_start() <= token_end() && token_end() <= length);
    if (code == kTokenEnd) return;
  }
  check(false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact-size copy, so the address sanitizer sees any read past the terminating zero.
  char* text = static_cast<char*>(std::malloc(size + 1));
  std::memcpy(text, data, size);
  text[size] = 0;
  int32_t length = int32_t(std::strlen(text));
  tokenizeAll(text, length, yylex_ex);
  tokenizeAll(text, length, yylex);
  std::free(text);
  return 0;
}
