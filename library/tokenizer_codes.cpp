/* tokenizer_codes.cpp: the keyword table and the case-insensitive map built from it.
** Each word's code is kTokenIf plus its index in the table, so the order of the table is part of
** the token codes the parser and plug-in declarations depend on. */
#include "library/tokenizer_codes.h"

#include <unordered_map>

#include "library/strings/upper_map.h"

namespace velt {
namespace {

constexpr std::string_view kKeywords[] = {
    "If",      "Sub",    "Function", "Until",  "As",      "Integer", "End",    "Mod",     "Dim",
    "Then",    "Else",   "While",    "Wend",   "String",  "Raise",   "For",    "Exception", "Array",
    "Of",      "Not",    "Single",   "Double", "GoTo",    "And",     "Or",     "Nil",     "Rem",
    "Next",    "ElseIf", "To",       "True",   "False",   "ByRef",   "Boolean", "New",    "Select",
    "Case",    "Return", "Self",     "Do",     "Loop",    "Exit",    "Redim",  "downto",  "step",
    "color",   "isa",    "me",       "#pragma", "#bad",   "ByVal",   "Var",    "Const",   "#if",
    "#else",   "#endif", "Declare",
};
static_assert(kTokenIf + int(std::size(kKeywords)) - 1 == kTokenDeclare, "one code per keyword");

using KeywordMap = std::unordered_map<std::string_view, int, NameHash, NameEqual>;

KeywordMap buildKeywordMap() {
  KeywordMap map;
  for (size_t i = 0; i < std::size(kKeywords); ++i) map.emplace(kKeywords[i], kTokenIf + int(i));
  return map;
}

/* The two synonyms keep their own table slots but are reported as the words they stand for. */
int reportedCode(int code) {
  if (code == kTokenVar) return kTokenByRef;
  if (code == kTokenConst) return kTokenByVal;
  return code;
}

} // namespace

int keywordCode(std::string_view word) {
  static const KeywordMap map = buildKeywordMap();
  auto found = map.find(word);
  return found == map.end() ? 0 : reportedCode(found->second);
}

} // namespace velt
