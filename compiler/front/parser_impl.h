/* parser_impl.h: the parser's state shared by its parts (blocks and lines, members, statements,
** expressions). It reads one logical line at a time; every open block (unit, method, If, For…) is
** a frame, and nesting of blocks and expressions together is bounded by kMaxNesting. */
#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/front/ast.h"
#include "compiler/front/diagnostics.h"
#include "compiler/front/lexer.h"
#include "compiler/front/parser.h"

namespace velt::lang::parsing {

struct LineError {};  // thrown after an error was reported: the rest of the line is skipped
struct TooDeep {};    // thrown after "nesting is too deep": the rest of the file is skipped

/* What a line is, from its first words: a closing or continuing line of some block, the start of
** a member or of a unit, or anything else (a statement, a field). */
enum class LineKind : uint8_t {
  Statement, ElseIf, Else, EndIf, Next, Wend, Loop, Case, EndSelect, EndSub, EndFunction, Exception,
  EndModule, EndClass, EndInterface, MemberStart, UnitStart, Ended,  // Ended: a frame was left open
};

enum class FrameKind : uint8_t { Top, Module, Class, Interface, Sub, Function, If, For, While, Do, Select };

struct Frame {
  FrameKind kind;
  Pos pos;
  std::string label;  // as messages name the block: "Sub Main", "If"
};

bool isUnit(FrameKind frame);
/* The lines that close or continue a frame of this kind. */
bool accepts(FrameKind frame, LineKind line);
/* The message for a closing line that no open block takes. */
std::string strayMessage(LineKind line);

/* Expression levels, loosest first; each binary level is left-associative except comparisons. */
enum Level : int { kOr, kAnd, kNot, kCompare, kConcat, kAdd, kMod, kIntDiv, kMul, kNeg };
/* Whether token is a binary operator of level, and which. */
bool binaryOp(int level, const Token& token, Op& op);

ExprPtr makeExpr(ExprKind kind, Pos pos);
StmtPtr makeStmt(StmtKind kind, Pos pos);


class Parser {
public:
  Parser(Project& project, uint32_t file, Diagnostics& diags)
      : project_(project), diags_(diags), lexer_(project.files[file].text, file, diags) {}

  void run();

private:
  /* Counts nesting levels entered in one scope and leaves them all when the scope ends. */
  class Nesting {
  public:
    explicit Nesting(Parser& parser) : parser_(parser) {}
    ~Nesting() { parser_.depth_ -= count_; }
    void add(Pos pos) {
      ++count_;
      if (++parser_.depth_ > kMaxNesting) {
        parser_.diags_.error(pos, "nesting is too deep");
        throw TooDeep{};
      }
    }

  private:
    Parser& parser_;
    int count_ = 0;
  };

  /* An open block for as long as the scope lasts. */
  class FrameScope {
  public:
    FrameScope(Parser& parser, FrameKind kind, Pos pos, std::string label) : parser_(parser), nesting_(parser) {
      nesting_.add(pos);
      parser_.frames_.push_back(Frame{kind, pos, std::move(label)});
    }
    ~FrameScope() { parser_.frames_.pop_back(); }
    void relabel(std::string label) { parser_.frames_.back().label = std::move(label); }

  private:
    Parser& parser_;
    Nesting nesting_;
  };

  // lines and tokens
  bool nextLine();
  void consumeLine() { lineDone_ = true; }
  LineKind lineKind() const;
  const Token& peek(size_t ahead = 0) const { return line_[std::min(at_ + ahead, line_.size() - 1)]; }
  const Token& take();
  bool isKw(Kw keyword, size_t ahead = 0) const;
  bool isSym(std::string_view symbol, size_t ahead = 0) const;
  bool isWord(std::string_view word) const;
  bool acceptKw(Kw keyword);
  bool acceptSym(std::string_view symbol);
  bool atLineEnd() const { return peek().kind == TokKind::Newline || peek().kind == TokKind::End; }
  bool atStatementEnd() const { return atLineEnd() || isKw(Kw::Else); }
  [[noreturn]] void fail(Pos pos, const std::string& message);
  void expectKw(Kw keyword, const std::string& message);
  void expectSym(std::string_view symbol, const std::string& message);
  void endOfLine();
  std::string expectName(const std::string& message);
  std::string expectString(const std::string& message);
  std::string stringPiece();
  template <class F> bool guarded(F&& parse);

  // blocks
  template <class F> LineKind lines(F&& onLine);
  LineKind parseBody(Block& body);
  void reportUnclosed();
  void closeLine(size_t words);

  // top level and members
  void parseUnit();
  void parseWindow();
  void parseMenuBar();
  void parsePicture();
  void parseSound();
  /* The lines of a "Word Name" ... "End Word" block naming a file (File = "name"): the other
  ** property lines go to other, which fails on one the block does not have. False, with an error,
  ** when the block names no file; the file's path is taken beside the source file. */
  bool parseFileBlock(std::string_view word, ProjectFileDecl& decl,
                      const std::function<void(const PropertyLine&)>& other);
  void parsePlugin();
  void parseMenuEntries(MenuDecl& menu);
  void parseControl(Unit& window);
  BindingDecl parseBinding();
  BindingEnd parseBindingEnd(const char* which);
  PropertyLine parsePropertyLine();
  bool isEndOf(std::string_view word) const;
  void parseSettings();
  void settingsLine(SettingsDecl& decl);
  std::string settingsText();
  void parseFileType();
  void fileTypeLine(FileTypeDecl& decl);
  void memberLine(Unit& unit);
  void member(Unit& unit);
  void parseMethod(Unit& unit, Method method);
  void parseMethodHeader(Method& method);
  void parseParams(std::vector<Param>& params);
  Constant parseConstant();
  std::vector<VarDecl> parseVarList();
  void parseBounds(VarDecl& var);
  TypeRef parseTypeName();
  TypeRef parseType();
  int32_t parseDims();

  // statements
  void statementLine(Block& body);
  void parseStatement(Block& body);
  StmtPtr parseSimple();
  StmtPtr parseInlineIf();
  void parseIf(Block& body);
  void parseFor(Block& body);
  void parseWhile(Block& body);
  void parseDo(Block& body);
  void parseSelect(Block& body);
  void parseCaseHeader(CaseClause& clause, bool& seenElse);
  StmtPtr parseExit();
  StmtPtr parseRedim();
  StmtPtr parseCallOrAssign();

  // expressions
  ExprPtr parseExpr();
  ExprPtr parseLevel(int level);
  ExprPtr parseComparison();
  ExprPtr parsePostfix();
  ExprPtr parsePrimary();
  void parseArgs(std::vector<ExprPtr>& args);

  Project& project_;
  Diagnostics& diags_;
  Lexer lexer_;
  std::vector<Token> line_;  // the current logical line, ending with its Newline or End token
  size_t at_ = 0;
  bool lineDone_ = true;  // the current line was used up: the next request reads another
  bool atEof_ = false;
  std::vector<Frame> frames_;
  int depth_ = 0;
  size_t lastCallOpen_ = std::string::npos;  // after parsePostfix: index of the "(" of its final call, or npos
};

/* Runs parse; false when it reported an error. */
template <class F> bool Parser::guarded(F&& parse) {
  try {
    parse();
    return true;
  } catch (const LineError&) {
    return false;
  }
}

/* Hands every line that belongs inside the innermost frame to onLine, until a line that closes or
** continues it (returned, still current) or one that an outer frame takes (Ended, the frame
** reported as unclosed). Closing lines that no frame takes are reported and skipped. */
template <class F> LineKind Parser::lines(F&& onLine) {
  for (;;) {
    if (!nextLine()) {
      reportUnclosed();
      return LineKind::Ended;
    }
    LineKind kind = lineKind();
    FrameKind frame = frames_.back().kind;
    if (kind == LineKind::Statement || (kind == LineKind::MemberStart && isUnit(frame))) {
      onLine();
      continue;
    }
    if (accepts(frame, kind)) return kind;
    bool outer = std::any_of(frames_.begin(), frames_.end(), [&](const Frame& f) { return accepts(f.kind, kind); });
    if (outer) {
      reportUnclosed();
      return LineKind::Ended;
    }
    diags_.error(peek().pos, strayMessage(kind));
    consumeLine();
  }
}

} // namespace velt::lang::parsing
