/* parser.cpp: lines, tokens and blocks: reading one logical line at a time, sorting lines into
** statements and the closing lines of blocks, and reporting blocks left open. A closing line that
** the innermost frame does not take but an outer one does ends the inner frames, each reported as
** missing its end. */
#include "compiler/front/parser_impl.h"

#include "compiler/front/codepage.h"

namespace velt::lang {
namespace parsing {

// Inside one of these frames lines() hands a MemberStart line to its callback. Top is not among
// them, so with nothing but a Top frame open such a line is reported as stray.
bool isUnit(FrameKind frame) {
  return frame == FrameKind::Module || frame == FrameKind::Class || frame == FrameKind::Interface;
}

/* The lines that close or continue a frame of this kind. */
bool accepts(FrameKind frame, LineKind line) {
  switch (frame) {
    // With a Top frame beneath, a "Class" line met inside an unfinished Sub is taken here: lines()
    // then reports the Sub and its unit as unclosed instead of skipping the new unit's first line
    // as stray.
    case FrameKind::Top: return line == LineKind::UnitStart;
    // For the innermost unit, lines() passes member lines on before it asks here. MemberStart
    // matters when a method is still open: "Function B" inside an unclosed "Sub A" is accepted by
    // the unit around it, so Sub A is reported and B is read as the next member.
    case FrameKind::Module: return line == LineKind::EndModule || line == LineKind::MemberStart;
    case FrameKind::Class: return line == LineKind::EndClass || line == LineKind::MemberStart;
    case FrameKind::Interface: return line == LineKind::EndInterface || line == LineKind::MemberStart;
    case FrameKind::Sub: return line == LineKind::EndSub || line == LineKind::Exception;
    case FrameKind::Function: return line == LineKind::EndFunction || line == LineKind::Exception;
    case FrameKind::If: return line == LineKind::ElseIf || line == LineKind::Else || line == LineKind::EndIf;
    case FrameKind::For: return line == LineKind::Next;
    case FrameKind::While: return line == LineKind::Wend;
    case FrameKind::Do: return line == LineKind::Loop;
    case FrameKind::Select: return line == LineKind::Case || line == LineKind::EndSelect;
  }
  return false;
}

// Completes the "has no ..." message of reportUnclosed(), so each text must name the closing line
// that accepts() takes for the same frame. Top has no closing line and gives an empty text.
std::string_view closerText(FrameKind frame) {
  switch (frame) {
    case FrameKind::Module: return "End Module";
    case FrameKind::Class: return "End Class";
    case FrameKind::Interface: return "End Interface";
    case FrameKind::Sub: return "End Sub";
    case FrameKind::Function: return "End Function";
    case FrameKind::If: return "End If";
    case FrameKind::For: return "Next";
    case FrameKind::While: return "Wend";
    case FrameKind::Do: return "Loop";
    case FrameKind::Select: return "End Select";
    case FrameKind::Top: break;
  }
  return "";
}

/* The message for a closing line that no open block takes. */
std::string strayMessage(LineKind line) {
  switch (line) {
    case LineKind::ElseIf: return "'ElseIf' without 'If'";
    case LineKind::Else: return "'Else' without 'If'";
    case LineKind::EndIf: return "'End If' without 'If'";
    case LineKind::Next: return "'Next' without 'For'";
    case LineKind::Wend: return "'Wend' without 'While'";
    case LineKind::Loop: return "'Loop' without 'Do'";
    case LineKind::Case: return "'Case' without 'Select Case'";
    case LineKind::EndSelect: return "'End Select' without 'Select Case'";
    case LineKind::EndSub: return "'End Sub' without 'Sub'";
    case LineKind::EndFunction: return "'End Function' without 'Function'";
    case LineKind::Exception: return "'Exception' outside a Sub or Function";
    case LineKind::EndModule: return "'End Module' without 'Module'";
    case LineKind::EndClass: return "'End Class' without 'Class'";
    case LineKind::EndInterface: return "'End Interface' without 'Interface'";
    // From lines() with just a Top frame open, this is where a MemberStart line such as "Sub Main"
    // ends up.
    default: return "expected Module, Class or Interface";
  }
}

ExprPtr makeExpr(ExprKind kind, Pos pos) {
  auto expr = std::make_unique<Expr>();
  expr->kind = kind;
  expr->pos = pos;
  return expr;
}

StmtPtr makeStmt(StmtKind kind, Pos pos) {
  auto stmt = std::make_unique<Stmt>();
  stmt->kind = kind;
  stmt->pos = pos;
  return stmt;
}

// ---- lines and tokens ----------------------------------------------------------------------------

/* Makes a line current: the held one if it was not used up, else the next non-empty line. */
bool Parser::nextLine() {
  // A line stays current until consumeLine(). That is how a line that ended an inner block is seen
  // again, and classified again, by the block around it.
  if (!lineDone_) return true;
  while (!atEof_) {
    line_.clear();
    at_ = 0;
    for (;;) {
      // The Newline or End token is stored too, so line_ is never empty after the first read and
      // peek() can stop at its last token.
      line_.push_back(lexer_.next());
      TokKind kind = line_.back().kind;
      // A last line without a line end stops at End and is still returned below if it holds other
      // tokens; the call after it finds atEof_ set and returns false.
      if (kind == TokKind::End) atEof_ = true;
      if (kind == TokKind::End || kind == TokKind::Newline) break;
    }
    // A single token is just the Newline or End of a blank or comment line, which is skipped.
    if (line_.size() > 1) {
      lineDone_ = false;
      return true;
    }
  }
  return false;
}

// Looks from the current token, so it has to be asked before anything of the line is taken.
LineKind Parser::lineKind() const {
  const Token& first = peek();
  // Contextual words are Word tokens, not keywords: "FileType Wave" counts as a Statement, and so
  // does "End FileType" further down, which is why parseFileType() tests for its own end line
  // first.
  if (first.kind != TokKind::Keyword) return LineKind::Statement;
  switch (first.keyword) {
    case Kw::ElseIf: return LineKind::ElseIf;
    case Kw::Else: return LineKind::Else;
    case Kw::EndIf: return LineKind::EndIf;
    case Kw::Next: return LineKind::Next;
    case Kw::Wend: return LineKind::Wend;
    case Kw::Loop: return LineKind::Loop;
    case Kw::Case: return LineKind::Case;
    case Kw::Exception: return LineKind::Exception;
    // Dim and Const are left to the default. As MemberStart they would end an open Sub or
    // Function, because the unit around it accepts such lines.
    case Kw::Sub: case Kw::Function: case Kw::Declare: case Kw::Private: case Kw::Public: case Kw::Protected:
    case Kw::Shared:
      return LineKind::MemberStart;
    case Kw::Module: case Kw::Class: case Kw::Interface: return LineKind::UnitStart;
    case Kw::End: break;
    default: return LineKind::Statement;
  }
  // "End If" comes out the same as the single keyword "EndIf" above, yet it is two tokens, so the
  // word count given to closeLine() cannot be told from the kind alone. A bare "End" is a
  // Statement.
  switch (peek(1).kind == TokKind::Keyword ? peek(1).keyword : Kw::None) {
    case Kw::If: return LineKind::EndIf;
    case Kw::Select: return LineKind::EndSelect;
    case Kw::Sub: return LineKind::EndSub;
    case Kw::Function: return LineKind::EndFunction;
    case Kw::Module: return LineKind::EndModule;
    case Kw::Class: return LineKind::EndClass;
    case Kw::Interface: return LineKind::EndInterface;
    default: return LineKind::Statement;
  }
}

// Never moves past the final Newline or End token: taking at the end of the line returns that
// token again. The reference points into line_ and is good until nextLine() reads another line.
const Token& Parser::take() {
  const Token& token = peek();
  if (at_ + 1 < line_.size()) ++at_;
  return token;
}

bool Parser::isKw(Kw keyword, size_t ahead) const {
  return peek(ahead).kind == TokKind::Keyword && peek(ahead).keyword == keyword;
}

bool Parser::isSym(std::string_view symbol, size_t ahead) const {
  return peek(ahead).kind == TokKind::Symbol && peek(ahead).text == symbol;
}

bool Parser::isWord(std::string_view word) const { return peek().kind == TokKind::Word && sameName(peek().text, word); }

bool Parser::acceptKw(Kw keyword) {
  if (!isKw(keyword)) return false;
  take();
  return true;
}

bool Parser::acceptSym(std::string_view symbol) {
  if (!isSym(symbol)) return false;
  take();
  return true;
}

// Must run under guarded(), which catches the LineError and turns it into false. The throw
// abandons the rest of that parse, so it reports one error at most.
void Parser::fail(Pos pos, const std::string& message) {
  diags_.error(pos, message);
  throw LineError{};
}

void Parser::expectKw(Kw keyword, const std::string& message) {
  if (!acceptKw(keyword)) fail(peek().pos, message);
}

void Parser::expectSym(std::string_view symbol, const std::string& message) {
  if (!acceptSym(symbol)) fail(peek().pos, message);
}

void Parser::endOfLine() {
  if (!atLineEnd()) fail(peek().pos, "expected end of line");
}

/* A name: any word that is not reserved. */
std::string Parser::expectName(const std::string& message) {
  const Token& token = peek();
  // Tested before the general case so that "FileType Class" says that 'Class' is reserved instead
  // of giving the caller's message.
  if (token.kind == TokKind::Keyword) fail(token.pos, "'" + token.text + "' is a reserved word and cannot be a name");
  if (token.kind != TokKind::Word) fail(token.pos, message);
  return take().text;
}

std::string Parser::expectString(const std::string& message) {
  if (peek().kind != TokKind::String) fail(peek().pos, message);
  return take().text;
}


// ---- blocks ------------------------------------------------------------------------------------------


LineKind Parser::parseBody(Block& body) {
  // A closing line is left current for the caller to read. After Ended the caller must leave the
  // line alone: in If, For, End If, the For body stops at "End If" with "'For' has no Next", and
  // the If body then finds the same line and accepts it.
  return lines([&] { statementLine(body); });
}

void Parser::reportUnclosed() {
  // Needs an open frame. The error points to where the block began, not to the line that showed it
  // was unclosed; the frame itself is popped later by its FrameScope.
  const Frame& frame = frames_.back();
  diags_.error(frame.pos, "'" + frame.label + "' has no " + std::string(closerText(frame.kind)));
}

/* Reads a closing line of the given number of words ("End If" is two, "Wend" one). */
void Parser::closeLine(size_t words) {
  guarded([&] {
    // The words are not checked here, so the caller must already know what the line is.
    for (size_t i = 0; i < words; ++i) take();
    endOfLine();
  });
  // Outside guarded() so that it also runs after an error: "End If x" is reported but still closes
  // the block. Left unconsumed, the line would be handed out again.
  consumeLine();
}

} // namespace parsing

void parseFile(Project& project, uint32_t file, Diagnostics& diags) {
  // The Parser constructor indexes project.files with this number, so the check has to come first.
  // An index out of range adds no units and reports nothing.
  if (file >= project.files.size()) return;
  parsing::Parser(project, file, diags).run();
}

} // namespace velt::lang

