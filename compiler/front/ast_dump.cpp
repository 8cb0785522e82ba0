/* ast_dump.cpp: printing syntax trees. Operators print as written in the language but lower case
** ("mod", "and"); unary minus is "neg"; doubles always show a "." or an exponent; strings are
** quoted with "" for a quote, as in the source. */
#include "compiler/front/ast_dump.h"

#include <charconv>

namespace velt::lang {
namespace {

// The texts are indexed by the enum value, so they must stay in the order of Op: a new operator
// needs its text at the same position.
std::string_view opText(Op op) {
  static constexpr std::string_view kTexts[] = {"+",  "-", "*",  "/", "\\", "mod", "&",  "=",   "<>",
                                                "<", "<=", ">", ">=", "and", "or", "neg", "not"};
  return kTexts[size_t(op)];
}

std::string doubleText(double value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  // to_chars writes the shortest text that reads back as the same value, so 2.0 comes out as "2"
  // and gets ".0" to differ from an Int. The letters e, i and n leave exponents, inf and nan as
  // they are.
  if (text.find_first_of(".ein") == std::string::npos) text += ".0";
  return text;
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// Writes one comma fewer than there are dimensions: 1 gives Integer(), 2 gives Integer(,). Plain
// types return early, because a count of 0 less one would become a huge size_t.
std::string typeText(const TypeRef& type) {
  if (type.arrayDims == 0) return type.name;
  return type.name + "(" + std::string(size_t(type.arrayDims - 1), ',') + ")";
}

/* " a b c": each item printed by print, each preceded by a space. */
template <class List, class Print> std::string spaced(const List& list, Print print) {
  // An empty list gives an empty string, so callers can append the result without a test and get
  // no stray space.
  std::string out;
  for (const auto& item : list) out += " " + print(item);
  return out;
}

std::string exprList(const std::vector<ExprPtr>& exprs) {
  return spaced(exprs, [](const ExprPtr& e) { return dumpExpr(e.get()); });
}

// Dim a(9, 4) As Integer prints as (a Integer(,) (bounds 9 4)). With "As New" the initializer is
// itself a New expression, so the type shows up again inside it.
std::string varText(const VarDecl& var) {
  std::string out = "(" + var.name + " " + typeText(var.type);
  if (!var.bounds.empty()) out += " (bounds" + exprList(var.bounds) + ")";
  if (var.init) out += (var.asNew ? " as-new " : " = ") + dumpExpr(var.init.get());
  return out + ")";
}

// Case 1, 2 To 5, Is < 9 prints as (case 1 (to 2 5) (is < 9) [...]). A clause without items is the
// Case Else.
std::string caseText(const CaseClause& clause) {
  std::string out = "(case";
  if (clause.items.empty()) out += " else";
  for (const CaseClause::Item& item : clause.items) {
    if (item.isCompare) {
      out += " (is " + std::string(opText(item.compare)) + " " + dumpExpr(item.value.get()) + ")";
    } else if (item.high) {
      out += " (to " + dumpExpr(item.value.get()) + " " + dumpExpr(item.high.get()) + ")";
    } else {
      out += " " + dumpExpr(item.value.get());
    }
  }
  return out + " " + dumpBlock(clause.body) + ")";
}

// Needs the parts that the statement's kind calls for: vars, conds and blocks are read with
// front(), which must not meet an empty list. A missing expression is harmless, as dumpExpr prints
// it as "?".
std::string stmtText(const Stmt& stmt) {
  switch (stmt.kind) {
    case StmtKind::Dim: return "(dim" + spaced(stmt.vars, varText) + ")";
    case StmtKind::Const: {
      const VarDecl& var = stmt.vars.front();
      std::string type = var.type.name.empty() ? "" : " " + typeText(var.type);
      return "(const " + var.name + type + " = " + dumpExpr(var.init.get()) + ")";
    }
    case StmtKind::Assign: return "(set " + dumpExpr(stmt.target.get()) + " " + dumpExpr(stmt.value.get()) + ")";
    // A call statement gets no wrapper of its own and prints just like the call expression.
    case StmtKind::Call: return dumpExpr(stmt.expr.get());
    case StmtKind::If: {
      std::string out = "(if";
      // Conditions and blocks are paired by index, so an ElseIf appears as a further pair on the
      // same level: (if a [...] b [...] else [...]).
      for (size_t i = 0; i < stmt.conds.size() && i < stmt.blocks.size(); ++i) {
        out += " " + dumpExpr(stmt.conds[i].get()) + " " + dumpBlock(stmt.blocks[i]);
      }
      // hasElse decides, not the block's size, so an empty Else still prints as "else []".
      return out + (stmt.hasElse ? " else " + dumpBlock(stmt.elseBlock) : "") + ")";
    }
    case StmtKind::For: {
      std::string out = "(for " + stmt.name + " " + dumpExpr(stmt.from.get()) + (stmt.downTo ? " downto " : " to ") +
                        dumpExpr(stmt.to.get());
      if (stmt.step) out += " step " + dumpExpr(stmt.step.get());
      return out + " " + dumpBlock(stmt.blocks.front()) + ")";
    }
    case StmtKind::While: return "(while " + dumpExpr(stmt.conds.front().get()) + " " + dumpBlock(stmt.blocks.front()) + ")";
    case StmtKind::Do: {
      // The list needs an entry even for an endless loop, where that entry is null.
      std::string test = stmt.conds.front() ? "until " + dumpExpr(stmt.conds.front().get()) : "";
      std::string body = dumpBlock(stmt.blocks.front());
      if (test.empty()) return "(do " + body + ")";
      // The place of the test shows when it is made: (do until c [...]) tests before the body, (do
      // [...] until c) after it.
      return stmt.atEnd ? "(do " + body + " " + test + ")" : "(do " + test + " " + body + ")";
    }
    case StmtKind::Select: return "(select " + dumpExpr(stmt.expr.get()) + spaced(stmt.cases, caseText) + ")";
    case StmtKind::Exit: return stmt.name.empty() ? "(exit)" : "(exit " + stmt.name + ")";
    case StmtKind::Return: return stmt.expr ? "(return " + dumpExpr(stmt.expr.get()) + ")" : "(return)";
    case StmtKind::Raise: return "(raise " + dumpExpr(stmt.expr.get()) + ")";
    case StmtKind::Redim: return "(redim " + dumpExpr(stmt.target.get()) + exprList(stmt.args) + ")";
    case StmtKind::Quit: return "(quit)";
  }
  return "?";
}

// Public is the default and prints nothing. The other texts bring their own leading space.
std::string visibilityText(Visibility visibility) {
  return visibility == Visibility::Private ? " private" : visibility == Visibility::Protected ? " protected" : "";
}

std::string paramText(const Param& param) {
  std::string out = std::string("(") + (param.byRef ? "byref " : "") + (param.optional ? "optional " : "") + param.name +
                    " " + typeText(param.type);
  if (param.defaultValue) out += " = " + dumpExpr(param.defaultValue.get());
  return out + ")";
}

std::string handlerText(const Handler& handler) {
  std::string type = handler.type.name.empty() ? "" : " " + typeText(handler.type);
  return "(exception " + handler.var + type + " " + dumpBlock(handler.body) + ")";
}

std::string methodText(const Method& method) {
  std::string out = std::string("(") + (method.isDeclare ? "declare " : "") + (method.isFunction ? "function " : "sub ") +
                    method.name + visibilityText(method.visibility) + (method.isShared ? " shared" : "");
  if (method.isDeclare) {
    out += " lib " + quoted(method.library);
    if (!method.alias.empty()) out += " alias " + quoted(method.alias);
  }
  // Drops the leading space that spaced puts before the first parameter, giving ((x Integer) (y
  // String)). An empty list has to start at 0, since substr(1) on an empty string throws.
  out += " (" + spaced(method.params, paramText).substr(method.params.empty() ? 0 : 1) + ")";
  if (method.isFunction) out += " -> " + typeText(method.result);
  // A Declare has no body, so it ends after its signature instead of showing an empty "[]".
  if (!method.isDeclare) out += " " + dumpBlock(method.body) + spaced(method.handlers, handlerText);
  return out + ")";
}

std::string fieldText(const Field& field) {
  return "(field" + visibilityText(field.visibility) + (field.isShared ? " shared " : " ") + varText(field.var) + ")";
}

std::string constantText(const Constant& constant) {
  std::string type = constant.type.name.empty() ? "" : " " + typeText(constant.type);
  return "(const" + visibilityText(constant.visibility) + " " + constant.name + type + " = " +
         dumpExpr(constant.value.get()) + ")";
}

} // namespace

// Prints in prefix form with every operation in parentheses, so the grouping the parser chose is
// visible: a + b * 2 gives (+ a (* b 2)), and w.Show(1) gives (call (. w Show) 1). The text
// functions above call back into this one for nested expressions.
std::string dumpExpr(const Expr* expr) {
  if (!expr) return "?";
  const Expr& e = *expr;
  switch (e.kind) {
    case ExprKind::Int: return std::to_string(e.intValue);
    case ExprKind::Double: return doubleText(e.doubleValue);
    case ExprKind::String: return quoted(e.text);
    case ExprKind::Bool: return e.intValue ? "True" : "False";
    case ExprKind::Nil: return "Nil";
    // Prints the same for "Self" and "Me", so the dump doesn't tell which was written.
    case ExprKind::Self: return "Self";
    case ExprKind::Super: return "Super";
    case ExprKind::Name: return e.text;
    case ExprKind::Member: return "(. " + dumpExpr(e.object.get()) + " " + e.text + ")";
    case ExprKind::Call: return "(call " + dumpExpr(e.object.get()) + exprList(e.args) + ")";
    case ExprKind::Unary: return "(" + std::string(opText(e.op)) + " " + dumpExpr(e.left.get()) + ")";
    case ExprKind::Binary:
      return "(" + std::string(opText(e.op)) + " " + dumpExpr(e.left.get()) + " " + dumpExpr(e.right.get()) + ")";
    case ExprKind::New: return "(new " + typeText(e.type) + exprList(e.args) + ")";
    case ExprKind::IsA: return "(isa " + dumpExpr(e.left.get()) + " " + typeText(e.type) + ")";
  }
  return "?";
}

std::string dumpBlock(const Block& block) {
  std::string out = "[" + spaced(block, [](const StmtPtr& s) { return stmtText(*s); });
  // Removes the space before the first statement. An empty block is just "[" here and becomes
  // "[]". Entries are dereferenced, so a block must not hold null statements.
  if (out.size() > 1) out.erase(1, 1);
  return out + "]";
}

// Members come out grouped as fields, constants and methods, not in source order across the
// groups. A window's properties, controls and bindings are not printed. kKinds is indexed by
// UnitKind and must keep its order.
std::string dumpUnit(const Unit& unit) {
  static constexpr std::string_view kKinds[] = {"module", "class", "interface"};
  std::string out = "(" + std::string(kKinds[size_t(unit.kind)]) + " " + unit.name;
  if (!unit.super.name.empty()) out += " inherits " + typeText(unit.super);
  if (!unit.interfaces.empty()) out += " implements" + spaced(unit.interfaces, typeText);
  return out + spaced(unit.fields, fieldText) + spaced(unit.constants, constantText) + spaced(unit.methods, methodText) + ")";
}

// Prints one line for each unit. Menus, pictures, settings and the project's other lists don't
// appear.
std::string dumpProject(const Project& project) {
  std::string out;
  for (const Unit& unit : project.units) out += dumpUnit(unit) + "\n";
  return out;
}

} // namespace velt::lang
