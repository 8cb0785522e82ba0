/* tokenizer_codes.h: the token codes of the declaration tokenizer and its keyword map.
** Codes 1 to 255 are single characters (their byte value), 257 to 313 the keywords in table order,
** 400 and up the other multi-character tokens; -1 is the end of the text. */
#pragma once
#include <string_view>

namespace velt {

enum TokenCode : int {
  kTokenEnd = -1,
  kTokenIf = 257,
  kTokenAs = 261,
  kTokenInteger = 262,
  kTokenString = 270,
  kTokenComment = 283,  // "//", "'" and the keyword Rem share this code
  kTokenByRef = 289,
  kTokenPragma = 305,
  kTokenByVal = 307,
  kTokenVar = 308,
  kTokenConst = 309,
  kTokenDirectiveIf = 310,
  kTokenDirectiveElse = 311,
  kTokenDirectiveEndIf = 312,
  kTokenDeclare = 313,
  kTokenIdentifier = 400,
  kTokenIntegerLiteral = 401,
  kTokenStringLiteral = 402,
  kTokenAssign = 403,        // ":="
  kTokenGreaterEqual = 404,  // ">="
  kTokenLessEqual = 405,     // "<="
  kTokenNotEqual = 406,      // "<>"
  kTokenEllipsis = 407,      // "..."
  kTokenRange = 408,         // ".."
  kTokenFloatLiteral = 409,
};

/* The keyword code of word, letter case ignored, with Var reported as ByRef and Const as ByVal;
** 0 when word is no keyword. The map behind it is built on first use and never changes after. */
int keywordCode(std::string_view word);

} // namespace velt
