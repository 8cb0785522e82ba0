/* parser_statements.cpp: statements inside method bodies. Simple statements end with their line
** (or, inside a single-line If, at Else); block statements read their own lines and still parse
** their body when their first line was broken. */
#include "compiler/front/parser_impl.h"

#include "compiler/front/codepage.h"

namespace velt::lang::parsing {

// Dispatches each statement on its leading keyword. Block statements go to functions that read
// their own header, body and closing lines; the rest go through parseSimple, and are appended only
// once the line has proved complete. If that fails, guarded returns false and the consumeLine here
// skips the broken line. Block parsers instead guard their header and consume it either way, so
// they append a node even when parts of it are null or empty. parseBody reports which kind of line
// stopped it, and that steers the ElseIf, Case and closing steps.
void Parser::statementLine(Block& body) {
  if (!guarded([&] { parseStatement(body); })) consumeLine();
}

/* Block statements read their own lines; the others end with their line. */
void Parser::parseStatement(Block& body) {
  switch (peek().kind == TokKind::Keyword ? peek().keyword : Kw::None) {
    case Kw::If: return parseIf(body);
    case Kw::For: return parseFor(body);
    case Kw::While: return parseWhile(body);
    case Kw::Do: return parseDo(body);
    case Kw::Select: return parseSelect(body);
    default: break;
  }
  // endOfLine comes before the push, so a statement with stray tokens after it is dropped whole.
  // The line is still unconsumed at that point, which leaves statementLine to skip it exactly
  // once.
  StmtPtr stmt = parseSimple();
  endOfLine();
  consumeLine();
  body.push_back(std::move(stmt));
}

/* A statement that fits on one line, up to the end of the line or an "Else". */
StmtPtr Parser::parseSimple() {
  const Token& first = peek();
  Pos pos = first.pos;
  switch (first.kind == TokKind::Keyword ? first.keyword : Kw::None) {
    case Kw::Dim: {
      take();
      StmtPtr stmt = makeStmt(StmtKind::Dim, pos);
      stmt->vars = parseVarList();
      return stmt;
    }
    case Kw::Const: {
      take();
      // A constant is stored as the single entry of vars, with its value in init, so it has the
      // same VarDecl shape as a declared variable.
      Constant constant = parseConstant();
      StmtPtr stmt = makeStmt(StmtKind::Const, pos);
      VarDecl& var = stmt->vars.emplace_back();
      var.name = std::move(constant.name);
      var.pos = constant.pos;
      var.type = std::move(constant.type);
      var.init = std::move(constant.value);
      return stmt;
    }
    case Kw::Exit: return parseExit();
    case Kw::Return: case Kw::Raise: {
      StmtPtr stmt = makeStmt(first.keyword == Kw::Return ? StmtKind::Return : StmtKind::Raise, pos);
      take();
      // Return may stand alone, while Raise goes straight to parseExpr and so needs an operand.
      if (stmt->kind == StmtKind::Raise || !atStatementEnd()) stmt->expr = parseExpr();
      return stmt;
    }
    case Kw::Redim: return parseRedim();
    case Kw::Quit: take(); return makeStmt(StmtKind::Quit, pos);
    // Reached for an If that follows Then or Else, since parseStatement sends an If at the start
    // of a line to parseIf.
    case Kw::If: return parseInlineIf();
    case Kw::For: case Kw::While: case Kw::Do: case Kw::Select:
      fail(pos, "'" + first.text + "' cannot be part of a single-line If");
    // Points at the word after End. These error cases have no break, so they rely on fail not
    // returning.
    case Kw::End: fail(peek(1).pos, "expected If, Select, Sub, Function, Module, Class or Interface after 'End'");
    default: return parseCallOrAssign();
  }
}

/* If cond Then statement [Else statement], all on one line. */
StmtPtr Parser::parseInlineIf() {
  // Chained Ifs recurse through parseSimple and back into this function, so each level is
  // registered with Nesting before going deeper.
  Nesting nesting(*this);
  nesting.add(peek().pos);
  StmtPtr stmt = makeStmt(StmtKind::If, take().pos);
  stmt->conds.push_back(parseExpr());
  expectKw(Kw::Then, "expected 'Then' after the condition");
  if (atLineEnd()) fail(peek().pos, "expected a statement after 'Then'");
  stmt->blocks.emplace_back().push_back(parseSimple());
  // The innermost If sees Else first and takes it: in "If a Then If b Then X Else Y", Y belongs to
  // b. A second Else on the line would go to a.
  if (acceptKw(Kw::Else)) {
    stmt->hasElse = true;
    stmt->elseBlock.push_back(parseSimple());
  }
  return stmt;
}

/* A line "If … Then" alone opens a block; with a statement after Then it is a single-line If. */
void Parser::parseIf(Block& body) {
  // The form is decided by looking ahead for the first Then, before anything is consumed. A line
  // without Then is treated as a block, so its header reports the error but its body is still
  // read.
  auto then = std::find_if(line_.begin() + at_, line_.end(), [](const Token& t) {
    return t.kind == TokKind::Keyword && t.keyword == Kw::Then;
  });
  if (then != line_.end() && then + 1 != line_.end() && then[1].kind != TokKind::Newline && then[1].kind != TokKind::End) {
    // The inline form opens no frame and has no guard of its own; an error here ends in
    // statementLine, which skips the line.
    StmtPtr stmt = parseInlineIf();
    endOfLine();
    consumeLine();
    body.push_back(std::move(stmt));
    return;
  }
  StmtPtr stmt = makeStmt(StmtKind::If, peek().pos);
  FrameScope frame(*this, FrameKind::If, stmt->pos, "If");
  // Reads an If or ElseIf line. The condition is pushed even when it failed to parse and is null,
  // so that conds[i] always belongs to blocks[i].
  auto condition = [&] {
    ExprPtr cond;
    guarded([&] {
      take();
      cond = parseExpr();
      expectKw(Kw::Then, "expected 'Then' after the condition");
      endOfLine();
    });
    consumeLine();
    stmt->conds.push_back(std::move(cond));
  };
  condition();
  LineKind next = parseBody(stmt->blocks.emplace_back());
  // Misplaced ElseIf and Else lines are reported but still parsed, which keeps the following lines
  // inside this If. Statements after a second Else are added to the same elseBlock.
  for (;;) {
    if (next == LineKind::ElseIf) {
      if (stmt->hasElse) diags_.error(peek().pos, "'ElseIf' after 'Else'");
      condition();
      next = parseBody(stmt->blocks.emplace_back());
    } else if (next == LineKind::Else) {
      if (stmt->hasElse) diags_.error(peek().pos, "'Else' after 'Else'");
      stmt->hasElse = true;
      closeLine(1);
      next = parseBody(stmt->elseBlock);
    } else {
      // "End If" is closed as two words, the one-word form as one. A body stopped by any other
      // kind of line leaves that line unconsumed here.
      if (next == LineKind::EndIf) closeLine(isKw(Kw::End) ? 2 : 1);
      break;
    }
  }
  body.push_back(std::move(stmt));
}

/* For name = from To|DownTo to [Step step] … Next [name] */
void Parser::parseFor(Block& body) {
  StmtPtr stmt = makeStmt(StmtKind::For, peek().pos);
  FrameScope frame(*this, FrameKind::For, stmt->pos, "For");
  // Fields set before an error keep their values, and the later ones stay empty or null. A missing
  // Step also leaves step null.
  guarded([&] {
    take();
    stmt->name = expectName("expected the loop variable after 'For'");
    expectSym("=", "expected '=' after the loop variable");
    stmt->from = parseExpr();
    stmt->downTo = acceptKw(Kw::DownTo);
    if (!stmt->downTo) expectKw(Kw::To, "expected 'To' or 'DownTo' after the start value");
    stmt->to = parseExpr();
    if (acceptKw(Kw::Step)) stmt->step = parseExpr();
    endOfLine();
  });
  consumeLine();
  if (parseBody(stmt->blocks.emplace_back()) == LineKind::Next) {
    guarded([&] {
      take();
      if (!atLineEnd()) {
        Pos pos = peek().pos;
        std::string name = expectName("expected the loop variable after 'Next'");
        // An empty name means the For line already failed at its variable, so "Next i" raises no
        // second error.
        if (!stmt->name.empty() && !sameName(name, stmt->name)) {
          fail(pos, "'Next " + name + "' does not match 'For " + stmt->name + "'");
        }
      }
      endOfLine();
    });
    consumeLine();
  }
  body.push_back(std::move(stmt));
}

void Parser::parseWhile(Block& body) {
  StmtPtr stmt = makeStmt(StmtKind::While, peek().pos);
  FrameScope frame(*this, FrameKind::While, stmt->pos, "While");
  // The slot is made before the guarded parse, so conds[0] exists, as null, even if the condition
  // is broken.
  stmt->conds.emplace_back();
  guarded([&] {
    take();
    stmt->conds[0] = parseExpr();
    endOfLine();
  });
  consumeLine();
  if (parseBody(stmt->blocks.emplace_back()) == LineKind::Wend) closeLine(1);
  body.push_back(std::move(stmt));
}

/* Do [Until c] … Loop [Until c]: conds[0] is the test or null, atEnd says which line holds it. */
void Parser::parseDo(Block& body) {
  StmtPtr stmt = makeStmt(StmtKind::Do, peek().pos);
  FrameScope frame(*this, FrameKind::Do, stmt->pos, "Do");
  stmt->conds.emplace_back();
  guarded([&] {
    take();
    if (acceptKw(Kw::Until)) stmt->conds[0] = parseExpr();
    endOfLine();
  });
  consumeLine();
  if (parseBody(stmt->blocks.emplace_back()) == LineKind::Loop) {
    guarded([&] {
      take();
      // Until is tested without being taken, so that the error for a second test points at the
      // word itself. On that error the test from the Do line is kept and atEnd is not set.
      if (isKw(Kw::Until)) {
        if (stmt->conds[0]) fail(peek().pos, "'Until' may follow 'Do' or 'Loop' but not both");
        take();
        stmt->conds[0] = parseExpr();
        stmt->atEnd = true;
      }
      endOfLine();
    });
    consumeLine();
  }
  body.push_back(std::move(stmt));
}

/* Select Case expr, then Case lines each opening a clause, then End Select. */
void Parser::parseSelect(Block& body) {
  StmtPtr stmt = makeStmt(StmtKind::Select, peek().pos);
  FrameScope frame(*this, FrameKind::Select, stmt->pos, "Select Case");
  guarded([&] {
    take();
    expectKw(Kw::Case, "expected 'Case' after 'Select'");
    stmt->expr = parseExpr();
    endOfLine();
  });
  consumeLine();
  // Collects statements placed before the first Case. They are left out of the tree, with one
  // error at the first of them.
  Block before;
  LineKind next = parseBody(before);
  if (!before.empty()) diags_.error(before.front()->pos, "expected 'Case' before the first statement of 'Select Case'");
  bool seenElse = false;
  while (next == LineKind::Case) {
    // The reference stays valid while the body is parsed, because a nested Select adds clauses to
    // its own statement and not to this vector.
    CaseClause& clause = stmt->cases.emplace_back();
    parseCaseHeader(clause, seenElse);
    next = parseBody(clause.body);
  }
  if (next == LineKind::EndSelect) closeLine(2);
  body.push_back(std::move(stmt));
}

/* Case Else | Case item {, item}: item is expr, expr To expr, or Is op expr. */
void Parser::parseCaseHeader(CaseClause& clause, bool& seenElse) {
  clause.pos = peek().pos;
  guarded([&] {
    take();
    // Applies to a plain Case and to a second Case Else alike. The clause already exists, so its
    // body is still parsed.
    if (seenElse) fail(clause.pos, "'Case' after 'Case Else'");
    if (acceptKw(Kw::Else)) {
      // Case Else adds no items to its clause; the flag is shared with the caller so that later
      // headers see it.
      seenElse = true;
    } else {
      do {
        // "Case 1, 5 To 9, Is > 20" gives three items: value 1; value 5 with high 9; and a
        // comparison with value 20.
        CaseClause::Item& item = clause.items.emplace_back();
        if (acceptKw(Kw::Is)) {
          item.isCompare = true;
          if (!binaryOp(kCompare, peek(), item.compare)) fail(peek().pos, "expected a comparison after 'Is'");
          take();
          item.value = parseExpr();
        } else {
          item.value = parseExpr();
          if (acceptKw(Kw::To)) item.high = parseExpr();
        }
      } while (acceptSym(","));
    }
    endOfLine();
  });
  consumeLine();
}

/* Exit [Sub|Function|For|While|Do]; alone, name is empty. */
StmtPtr Parser::parseExit() {
  StmtPtr stmt = makeStmt(StmtKind::Exit, take().pos);
  if (atStatementEnd()) return stmt;
  const Token& what = peek();
  bool known = what.kind == TokKind::Keyword && (what.keyword == Kw::Sub || what.keyword == Kw::Function || what.keyword == Kw::For ||
                                                 what.keyword == Kw::While || what.keyword == Kw::Do);
  if (!known) fail(what.pos, "expected Sub, Function, For, While or Do after 'Exit'");
  stmt->name = keywordName(take().keyword);
  return stmt;
}

/* Redim array(bounds): target is the array, args the new upper bounds. */
StmtPtr Parser::parseRedim() {
  StmtPtr stmt = makeStmt(StmtKind::Redim, take().pos);
  Pos pos = peek().pos;
  ExprPtr call = parseExpr();
  // The array and its bounds are read as an ordinary call expression: "a(10, 5)" has object a and
  // two args. Empty parentheses or a larger expression are refused before the parts are moved out.
  bool ok = call->kind == ExprKind::Call && !call->args.empty() &&
            (call->object->kind == ExprKind::Name || call->object->kind == ExprKind::Member);
  if (!ok) fail(pos, "expected an array and its new bounds after 'Redim'");
  stmt->target = std::move(call->object);
  stmt->args = std::move(call->args);
  return stmt;
}

/* target = value, or a call: Foo, Foo(1, 2), Foo 1, 2, obj.M 1 — also Foo (1), 2, where the
** parenthesis starts the first argument rather than the argument list. */
StmtPtr Parser::parseCallOrAssign() {
  const Token& first = peek();
  Pos pos = first.pos;
  bool nameFirst = first.kind == TokKind::Word || isKw(Kw::Self) || isKw(Kw::Me) || isKw(Kw::Super);
  if (!nameFirst) fail(pos, "expected a statement");
  // parsePostfix leaves a following "=" unread, so it can be recognised as an assignment.
  ExprPtr expr = parsePostfix();
  if (acceptSym("=")) {
    // An array element such as a(3) parses as a Call, so Call is accepted as a target.
    if (expr->kind != ExprKind::Name && expr->kind != ExprKind::Member && expr->kind != ExprKind::Call) {
      fail(pos, "the left side of '=' must be a variable, a property or an array element");
    }
    StmtPtr stmt = makeStmt(StmtKind::Assign, pos);
    stmt->target = std::move(expr);
    stmt->value = parseExpr();
    return stmt;
  }
  StmtPtr stmt = makeStmt(StmtKind::Call, pos);
  bool named = expr->kind == ExprKind::Name || expr->kind == ExprKind::Member;
  if (atStatementEnd() && (named || expr->kind == ExprKind::Call)) {
    // A bare name is wrapped in a Call without arguments, so "Foo" and "Foo(1)" both reach the
    // tree as calls.
    if (named) {
      ExprPtr call = makeExpr(ExprKind::Call, pos);
      call->object = std::move(expr);
      expr = std::move(call);
    }
    stmt->expr = std::move(expr);
    return stmt;
  }
  ExprPtr call = makeExpr(ExprKind::Call, pos);
  if (named) {
    call->object = std::move(expr);
  } else if (expr->kind == ExprKind::Call && lastCallOpen_ != std::string::npos &&
             (expr->object->kind == ExprKind::Name || expr->object->kind == ExprKind::Member)) {
    call->object = std::move(expr->object);
    // In "Foo (1), 2" the postfix parse has already taken "(1)" as the argument list. Stepping
    // back to that parenthesis rereads it as the start of the first argument, giving 1 and 2; the
    // arguments read earlier are discarded.
    at_ = lastCallOpen_;
  } else {
    fail(peek().pos, atStatementEnd() ? "expected a statement" : "expected '=' or end of line");
  }
  do {
    call->args.push_back(parseExpr());
  } while (acceptSym(","));
  stmt->expr = std::move(call);
  return stmt;
}

} // namespace velt::lang::parsing
