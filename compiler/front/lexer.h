/* lexer.h: the compiler's tokenizer: whole source files into tokens with line and column, one
** Newline token per logical line (a trailing " _" joins the next line), comments dropped. The
** token rules are those of the runtime's declaration tokenizer; the keyword set is the compiler's. */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "compiler/front/ast.h"
#include "compiler/front/diagnostics.h"

namespace velt::lang {

enum class TokKind : uint8_t {
  End,      // end of the file
  Newline,  // end of a logical line
  Word,     // an identifier (also a contextual word such as Lib or Inherits)
  Keyword,  // a reserved word: `keyword` says which
  Int,      // intValue
  Float,    // doubleValue
  String,   // text: the literal's bytes with "" turned into "
  Symbol,   // text: an operator or punctuation ("(", "<>", "&"…) or any other single byte
};

/* The reserved words; none of them can name a variable, method or class. */
enum class Kw : uint8_t {
  None,
  And, As, ByRef, ByVal, Case, Class, Const, Declare, Dim, Do, DownTo, Else, ElseIf, End, EndIf,
  Exception, Exit, False, For, Function, If, Interface, Is, IsA, Loop, Me, Mod, Module, New, Next,
  Nil, Not, Optional, Or, Private, Protected, Public, Quit, Raise, Redim, Return, Select, Self,
  Shared, Step, Sub, Super, Then, To, True, Until, Wend, While,
};

struct Token {
  TokKind kind = TokKind::End;
  Kw keyword = Kw::None;
  std::string text;  // words and keywords as written, symbols, string contents, number spelling
  Pos pos;
  int64_t intValue = 0;
  double doubleValue = 0;
};

/* The spelling of a reserved word as the messages show it ("End", "ElseIf"). */
std::string_view keywordName(Kw keyword);

class Lexer {
public:
  /* Reads text (borrowed: it must outlive the lexer); errors in literals go to diags. */
  Lexer(std::string_view text, uint32_t file, Diagnostics& diags);

  /* The next token; after the End token every call returns End again. */
  Token next();

private:
  char peekByte(size_t ahead = 0) const;
  Pos here() const;
  void advance(size_t count = 1);
  void skipBlanks();
  void skipComment();
  bool atContinuation() const;
  void consumeLineEnd();
  void readWord(Token& token);
  void readNumber(Token& token);
  void readRadixNumber(Token& token);
  void readString(Token& token);
  void readSymbol(Token& token);
  std::string inCodePage(std::string_view bytes, Pos pos, const char* what);

  std::string_view text_;
  uint32_t file_;
  Diagnostics& diags_;
  size_t at_ = 0;
  int32_t line_ = 1;
  size_t lineStart_ = 0;  // offset of the first byte of the current line (after a byte-order mark)
  bool utf8_ = false;     // the file is UTF-8: names and literals are converted
};

} // namespace velt::lang
