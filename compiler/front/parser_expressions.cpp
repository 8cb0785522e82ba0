/* parser_expressions.cpp: expressions by precedence levels, loosest first: Or, And, Not,
** comparisons (not chained), &, + -, Mod, \, * /, unary minus, then postfix member access and calls.
** Every operator applied deepens the tree and counts as one nesting level. */
#include "compiler/front/parser_impl.h"

namespace velt::lang::parsing {

// Sets op just when it returns true. kNot and kNeg have no binary operators and fall to the
// default.
bool binaryOp(int level, const Token& token, Op& op) {
  auto symbol = [&](std::string_view text, Op which) {
    if (token.kind != TokKind::Symbol || token.text != text) return false;
    op = which;
    return true;
  };
  auto keyword = [&](Kw word, Op which) {
    if (token.kind != TokKind::Keyword || token.keyword != word) return false;
    op = which;
    return true;
  };
  switch (level) {
    case kOr: return keyword(Kw::Or, Op::Or);
    case kAnd: return keyword(Kw::And, Op::And);
    case kCompare:
      // Whole token texts are compared, and the lexer has already joined "<=" into one token, so
      // testing "<" first cannot split it.
      return symbol("=", Op::Eq) || symbol("<>", Op::Ne) || symbol("<", Op::Lt) || symbol("<=", Op::Le) ||
             symbol(">", Op::Gt) || symbol(">=", Op::Ge);
    case kConcat: return symbol("&", Op::Concat);
    case kAdd: return symbol("+", Op::Add) || symbol("-", Op::Sub);
    case kMod: return keyword(Kw::Mod, Op::Mod);
    case kIntDiv: return symbol("\\", Op::IntDiv);
    case kMul: return symbol("*", Op::Mul) || symbol("/", Op::Div);
    default: return false;
  }
}

ExprPtr Parser::parseExpr() {
  Nesting nesting(*this);
  // Parentheses and arguments come back through here, so this one level also bounds the recursion
  // of input such as a long run of "(".
  nesting.add(peek().pos);
  return parseLevel(kOr);
}

/* One precedence level; every operator applied deepens the tree and counts as a nesting level. */
ExprPtr Parser::parseLevel(int level) {
  Nesting nesting(*this);
  if ((level == kNot && isKw(Kw::Not)) || (level == kNeg && isSym("-"))) {
    nesting.add(peek().pos);
    ExprPtr unary = makeExpr(ExprKind::Unary, peek().pos);
    unary->op = take().kind == TokKind::Keyword ? Op::Not : Op::Neg;
    // The operand is read at the same level, so "Not Not a" and "- - a" nest to the right. "Not a
    // = b" negates the whole comparison, while "-a * b" is (-a) * b.
    unary->left = parseLevel(level);
    return unary;
  }
  // Operands of tighter operators start below kNot, so "a = Not b" ends in "expected an
  // expression" unless the Not is in parentheses.
  if (level == kNot) return parseLevel(kCompare);
  if (level == kNeg) return parsePostfix();
  if (level == kCompare) return parseComparison();
  // Relies on the order of the Level values: the next one up is the next tighter level.
  ExprPtr left = parseLevel(level + 1);
  Op op;
  while (binaryOp(level, peek(), op)) {
    // The loop does not recurse, but each turn puts the tree so far one level deeper, and
    // destroying that tree does recurse. With no block open, parseExpr() counts 1 and 255
    // operators in a row reach kMaxNesting; the 256th throws TooDeep.
    nesting.add(peek().pos);
    ExprPtr binary = makeExpr(ExprKind::Binary, take().pos);
    binary->op = op;
    binary->left = std::move(left);
    binary->right = parseLevel(level + 1);
    // The result becomes the next left operand, so "a - b - c" is (a - b) - c.
    left = std::move(binary);
  }
  return left;
}

/* a op b or a IsA Type, at most one of them: "a < b < c" is an error. */
ExprPtr Parser::parseComparison() {
  ExprPtr left = parseLevel(kCompare + 1);
  Op op;
  bool isCompare = binaryOp(kCompare, peek(), op);
  if (!isCompare && !isKw(Kw::IsA)) return left;
  ExprPtr result = makeExpr(isCompare ? ExprKind::Binary : ExprKind::IsA, take().pos);
  result->left = std::move(left);
  if (isCompare) {
    result->op = op;
    result->right = parseLevel(kCompare + 1);
  } else {
    result->type = parseTypeName();
  }
  // In "a < b < c" the error falls on the second "<". "(a < b) = c" passes, since the parentheses
  // are read as a primary.
  if (binaryOp(kCompare, peek(), op) || isKw(Kw::IsA)) {
    fail(peek().pos, "comparisons cannot be chained; join them with And or Or");
  }
  return result;
}

/* A primary followed by any number of ".name" and "(args)". */
ExprPtr Parser::parsePostfix() {
  Nesting nesting(*this);
  ExprPtr expr = parsePrimary();
  size_t lastOpen = std::string::npos;
  for (;;) {
    if (isSym(".")) {
      nesting.add(peek().pos);
      take();
      const Token& name = peek();
      // Reserved words are allowed here, so a member may be called "Next" or "End".
      if (name.kind != TokKind::Word && name.kind != TokKind::Keyword) fail(name.pos, "expected a name after '.'");
      ExprPtr member = makeExpr(ExprKind::Member, name.pos);
      member->text = take().text;
      member->object = std::move(expr);
      expr = std::move(member);
      lastOpen = std::string::npos;
    } else if (isSym("(")) {
      nesting.add(peek().pos);
      size_t open = at_;
      take();
      ExprPtr call = makeExpr(ExprKind::Call, expr->pos);
      parseArgs(call->args);
      call->object = std::move(expr);
      expr = std::move(call);
      // Index in line_ of this call's "(": for "f(x)(2)" it ends as 4, and for "f(x).y" the member
      // resets it to npos.
      lastOpen = open;
    } else {
      break;
    }
  }
  // Stored after the loop because parsing the arguments runs parsePostfix() again and overwrites
  // the field.
  lastCallOpen_ = lastOpen;
  return expr;
}

ExprPtr Parser::parsePrimary() {
  const Token& token = peek();
  Pos pos = token.pos;
  switch (token.kind) {
    case TokKind::Int: {
      ExprPtr expr = makeExpr(ExprKind::Int, pos);
      expr->intValue = take().intValue;
      return expr;
    }
    case TokKind::Float: {
      ExprPtr expr = makeExpr(ExprKind::Double, pos);
      expr->doubleValue = take().doubleValue;
      return expr;
    }
    case TokKind::String: {
      ExprPtr expr = makeExpr(ExprKind::String, pos);
      expr->text = take().text;
      return expr;
    }
    case TokKind::Word: {
      ExprPtr expr = makeExpr(ExprKind::Name, pos);
      expr->text = take().text;
      return expr;
    }
    case TokKind::Symbol:
      if (token.text != "(") break;
      {
        take();
        ExprPtr inner = parseExpr();
        expectSym(")", "expected ')' after the expression");
        // No node is made for the parentheses; the grouping lives in the shape of the tree.
        return inner;
      }
    case TokKind::Keyword:
      switch (token.keyword) {
        case Kw::True: case Kw::False: {
          ExprPtr expr = makeExpr(ExprKind::Bool, pos);
          expr->intValue = take().keyword == Kw::True;
          return expr;
        }
        case Kw::Nil: take(); return makeExpr(ExprKind::Nil, pos);
        case Kw::Self: case Kw::Me: {
          ExprPtr expr = makeExpr(ExprKind::Self, pos);
          expr->text = take().keyword == Kw::Me ? "Me" : "Self";
          return expr;
        }
        case Kw::Super:
          take();
          // The "." is checked but not taken: parsePostfix() reads it next and makes this node the
          // object of the member access.
          if (!isSym(".")) fail(pos, "'Super' must be followed by '.' and a method name");
          return makeExpr(ExprKind::Super, pos);
        case Kw::New: {
          take();
          ExprPtr expr = makeExpr(ExprKind::New, pos);
          expr->type = parseTypeName();
          // The parentheses are optional, and being read here they do not count as a call: after
          // "New Foo(1)" lastCallOpen_ is npos.
          if (acceptSym("(")) parseArgs(expr->args);
          return expr;
        }
        default: break;
      }
      break;
    default: break;
  }
  fail(pos, "expected an expression");
}

/* After "(": expressions separated by commas, up to ")". */
void Parser::parseArgs(std::vector<ExprPtr>& args) {
  if (acceptSym(")")) return;
  do {
    // After a comma an expression must follow, so "f(1,)" fails at the ")".
    args.push_back(parseExpr());
  } while (acceptSym(","));
  expectSym(")", "expected ')' after the arguments");
}

} // namespace velt::lang::parsing
