/* parser_members.cpp: the top level and the members of units: modules, classes, interfaces,
** the user-interface blocks kept for later versions, fields, constants, methods with their
** parameters and exception handlers, and types. */
#include "compiler/parser_impl.h"

#include "compiler/codepage.h"

namespace velt::lang::parsing {

/* The top-level blocks kept for the user-interface descriptions, and how messages call them. */
struct ReservedBlock {
  // The word is matched against both the line that opens a block and the "End" line that closes
  // it; the plural goes only into the error message.
  std::string_view word, plural;
};
constexpr ReservedBlock kReservedBlocks[] = {
    {"Window", "windows"}, {"Menu", "menus"}, {"FileType", "file types"}, {"Picture", "pictures"}, {"Settings", "settings"},
};

// Only Word tokens can match, so a line that opens with a keyword gives null before any name is
// compared.
const ReservedBlock* reservedBlock(const Token& token) {
  if (token.kind != TokKind::Word) return nullptr;
  for (const ReservedBlock& block : kReservedBlocks) {
    if (sameName(token.text, block.word)) return &block;
  }
  return nullptr;
}

void Parser::run() {
  frames_.push_back(Frame{FrameKind::Top, Pos{}, ""});
  try {
    // One error covers a whole run of stray lines: the first sets this flag, later ones are
    // consumed silently, and the next unit or reserved block clears it. Three stray lines in a row
    // give one message.
    bool skipping = false;  // after an unknown line, until the next unit
    while (nextLine()) {
      if (lineKind() == LineKind::UnitStart) {
        skipping = false;
        parseUnit();
      } else if (const ReservedBlock* block = reservedBlock(peek())) {
        skipping = false;
        skipReservedBlock(*block);
      } else {
        if (!skipping) diags_.error(peek().pos, strayMessage(lineKind()));
        skipping = true;
        consumeLine();
      }
    }
  } catch (const TooDeep&) {
    // reported where it was found; the rest of the file is not read
  }
}

// Reports the block once, then drops its lines up to "End" followed by the block's own word. "End
// Sub" inside a Window block does not stop it, and a block without its End line takes the rest of
// the file.
void Parser::skipReservedBlock(const ReservedBlock& block) {
  diags_.error(peek().pos, std::string(block.plural) + " are not supported by this version of veltc");
  consumeLine();
  while (nextLine()) {
    // Tested before consumeLine, because that call moves past the tokens being compared.
    bool isEnd = isKw(Kw::End) && peek(1).kind == TokKind::Word && sameName(peek(1).text, block.word);
    consumeLine();
    if (isEnd) return;
  }
}

// Errors in the header are caught by guarded, so a unit with a bad header still has its members
// parsed and still joins the project, with whatever header parts were read before the error.
void Parser::parseUnit() {
  Unit unit;
  unit.pos = peek().pos;
  Kw keyword = take().keyword;
  unit.kind = keyword == Kw::Module ? UnitKind::Module : keyword == Kw::Class ? UnitKind::Class : UnitKind::Interface;
  FrameKind frameKind = keyword == Kw::Module ? FrameKind::Module : keyword == Kw::Class ? FrameKind::Class : FrameKind::Interface;
  std::string word(keywordName(keyword));
  // The frame opens under the bare keyword, since the name is not known yet, and is relabelled
  // once the name has been read, for example from "Class" to "Class Account".
  FrameScope frame(*this, frameKind, unit.pos, word);
  guarded([&] {
    unit.name = expectName("expected a name after '" + word + "'");
    frame.relabel(word + " " + unit.name);
    // Only classes take these clauses, and Inherits must come before Implements. In a module or an
    // interface the words stay unread and reach endOfLine.
    if (unit.kind == UnitKind::Class && isWord("Inherits")) {
      take();
      unit.super = parseTypeName();
    }
    if (unit.kind == UnitKind::Class && isWord("Implements")) {
      do {  // takes "Implements", then each ","
        take();
        unit.interfaces.push_back(parseTypeName());
      } while (isSym(","));
    }
    endOfLine();
  });
  // Outside guarded, so the header line is left behind whether it parsed or failed.
  consumeLine();
  if (lines([&] { memberLine(unit); }) != LineKind::Ended) closeLine(2);
  project_.units.push_back(std::move(unit));
}

// A successful member consumes its own lines, while a failed one leaves the bad line current.
// Consuming that line here lets the loop move on to the next member.
void Parser::memberLine(Unit& unit) {
  if (!guarded([&] { member(unit); })) consumeLine();
}

/* One member: [Public|Private|Protected] [Shared] then a method, Declare, Const or fields. */
void Parser::member(Unit& unit) {
  Pos pos = peek().pos;
  Visibility visibility = Visibility::Public;
  bool hasVisibility = false, isShared = unit.kind == UnitKind::Module;
  // Modifiers may come in either order. A second visibility is reported but does not end the
  // member; the last one given is kept.
  for (;;) {
    const Token& word = peek();
    Kw keyword = word.kind == TokKind::Keyword ? word.keyword : Kw::None;
    if (keyword == Kw::Shared) {
      isShared = true;
    } else if (keyword == Kw::Public || keyword == Kw::Private || keyword == Kw::Protected) {
      if (hasVisibility) diags_.error(word.pos, "only one of Public, Private and Protected may be given");
      hasVisibility = true;
      visibility = keyword == Kw::Public ? Visibility::Public : keyword == Kw::Private ? Visibility::Private : Visibility::Protected;
    } else {
      break;
    }
    take();
  }
  bool isMethod = isKw(Kw::Sub) || isKw(Kw::Function) || isKw(Kw::Declare);
  // With at_ above 0 some modifier has already been taken, so even "Public Sub" is refused in an
  // interface, as is Declare.
  if (unit.kind == UnitKind::Interface && (!isMethod || isKw(Kw::Declare) || at_ > 0)) {
    fail(pos, "an interface holds only Sub and Function declarations");
  }
  if (isMethod) {
    Method method;
    method.pos = pos;
    method.visibility = visibility;
    method.isShared = isShared;
    parseMethod(unit, std::move(method));
    return;
  }
  if (acceptKw(Kw::Const)) {
    Constant constant = parseConstant();
    constant.visibility = visibility;
    endOfLine();
    consumeLine();
    unit.constants.push_back(std::move(constant));
    return;
  }
  // Dim may be left out, as in "Public Total As Integer"; the declaration must then start with a
  // plain word, the variable's name.
  if (!acceptKw(Kw::Dim) && peek().kind != TokKind::Word) {
    fail(peek().pos, "expected a declaration: Dim, Const, Sub, Function or a property");
  }
  std::vector<VarDecl> vars = parseVarList();
  endOfLine();
  consumeLine();
  // Fields are added only after the whole line has parsed, so a line with an error leaves none of
  // its variables behind.
  for (VarDecl& var : vars) {
    Field field;
    field.var = std::move(var);
    // For a module isShared started out true, yet its globals are stored without the flag; only
    // Shared fields of classes carry it.
    field.isShared = isShared && unit.kind != UnitKind::Module;
    field.visibility = visibility;
    unit.fields.push_back(std::move(field));
  }
}

/* A method from its header line to its End line, with its exception handlers; an interface's
** methods and Declare lines are the header alone. */
void Parser::parseMethod(Unit& unit, Method method) {
  // Nothing has been taken yet, so for a Declare line the choice between Sub and Function needs a
  // look one token ahead.
  bool isFunction = isKw(Kw::Function) || (isKw(Kw::Declare) && isKw(Kw::Function, 1));
  std::string word = isFunction ? "Function" : "Sub";
  FrameScope frame(*this, isFunction ? FrameKind::Function : FrameKind::Sub, method.pos, word);
  // A header error ends only the header. The body is still read as a body, so its statements are
  // not mistaken for members of the unit. Declare is recorded before anything can fail, which
  // keeps a bad Declare line from being given a body.
  guarded([&] {
    parseMethodHeader(method);
    frame.relabel(word + " " + method.name);
  });
  consumeLine();
  if (!method.isDeclare && unit.kind != UnitKind::Interface) {
    LineKind end = parseBody(method.body);
    // parseBody stops with the Exception line still current, so the loop reads that header and
    // then the handler's body, which may stop at a further Exception.
    while (end == LineKind::Exception) {
      Handler handler;
      handler.pos = peek().pos;
      guarded([&] {
        take();
        // A bare "Exception" leaves the variable and the type unset. A type can follow only a
        // variable name, because "As" directly after "Exception" fails as a name.
        if (!atLineEnd()) handler.var = expectName("expected a variable name after 'Exception'");
        if (acceptKw(Kw::As)) handler.type = parseTypeName();
        endOfLine();
      });
      consumeLine();
      end = parseBody(handler.body);
      method.handlers.push_back(std::move(handler));
    }
    if (end != LineKind::Ended) closeLine(2);
  }
  unit.methods.push_back(std::move(method));
}

/* [Declare] Sub|Function Name [Lib "x" [Alias "y"]] [(params)] [As Type] */
void Parser::parseMethodHeader(Method& method) {
  method.isDeclare = acceptKw(Kw::Declare);
  // Checked here because the next step takes the token without looking; without Declare the caller
  // has already seen Sub or Function.
  if (method.isDeclare && !isKw(Kw::Sub) && !isKw(Kw::Function)) fail(peek().pos, "expected Sub or Function after 'Declare'");
  method.isFunction = take().keyword == Kw::Function;
  std::string word = method.isFunction ? "Function" : "Sub";
  method.name = expectName("expected a name after '" + word + "'");
  if (method.isDeclare) {
    if (!isWord("Lib")) fail(peek().pos, "expected 'Lib' and the library name after '" + method.name + "'");
    take();
    method.library = expectString("expected the library name as a string after 'Lib'");
    if (isWord("Alias")) {
      take();
      method.alias = expectString("expected the exported name as a string after 'Alias'");
    }
  }
  if (acceptSym("(")) parseParams(method.params);
  if (method.isFunction) {
    expectKw(Kw::As, "expected 'As' and the result type of '" + method.name + "'");
    method.result = parseType();
  } else if (isKw(Kw::As)) {
    // Caught separately so that the message can point to Function, instead of leaving the "As" to
    // endOfLine.
    fail(peek().pos, "a Sub has no result type; use a Function");
  }
  endOfLine();
}

/* After "(": [ByRef|ByVal|Optional…] name[()] As Type [= default], separated by commas, up to ")". */
void Parser::parseParams(std::vector<Param>& params) {
  if (acceptSym(")")) return;
  for (;;) {
    Param param;
    // Passing by value is the default, so this flag stores nothing in the parameter; it only lets
    // a repeated or contradictory ByRef or ByVal be refused.
    bool byVal = false;
    for (;;) {
      const Token& word = peek();
      if (isKw(Kw::Optional) && !param.optional) {
        param.optional = true;
      } else if ((isKw(Kw::ByRef) || isKw(Kw::ByVal)) && !param.byRef && !byVal) {
        (isKw(Kw::ByRef) ? param.byRef : byVal) = true;
      } else if (isKw(Kw::Optional) || isKw(Kw::ByRef) || isKw(Kw::ByVal)) {
        fail(word.pos, "'" + word.text + "' is not allowed here");
      } else {
        break;
      }
      take();
    }
    param.pos = peek().pos;
    param.name = expectName("expected a parameter name");
    // Dimensions may stand after the name or after the type, not both. "a(,) As Integer" counts 2
    // here and 0 from the type, so the sum below is 2.
    int32_t dims = isSym("(") ? parseDims() : 0;
    expectKw(Kw::As, "expected 'As' and a type after '" + param.name + "'");
    param.type = parseType();
    if (dims > 0 && param.type.arrayDims > 0) fail(param.type.pos, "array dimensions are given twice for '" + param.name + "'");
    param.type.arrayDims += dims;
    if (acceptSym("=")) {
      param.defaultValue = parseExpr();
      // A default value makes the parameter optional even when the word Optional is missing.
      param.optional = true;
    }
    params.push_back(std::move(param));
    // After a comma another parameter must follow, so "(a As Integer,)" fails at the missing name.
    if (acceptSym(",")) continue;
    expectSym(")", "expected ')' after the parameters");
    return;
  }
}

/* After "Const": Name [As Type] = value */
Constant Parser::parseConstant() {
  Constant constant;
  constant.pos = peek().pos;
  constant.name = expectName("expected a name after 'Const'");
  if (acceptKw(Kw::As)) constant.type = parseType();
  expectSym("=", "expected '=' and the value of '" + constant.name + "'");
  constant.value = parseExpr();
  return constant;
}

/* name[(bounds)] {, name[(bounds)]} As [New] Type [= init], in groups separated by commas; each
** group's type is given to all of its names. */
std::vector<VarDecl> Parser::parseVarList() {
  std::vector<VarDecl> vars;
  // Index of the first name still waiting for its type. In "a, b(4) As Integer, c As String" the
  // first group is entries 0 and 1, then groupStart becomes 2 and only c receives String.
  size_t groupStart = 0;
  for (;;) {
    VarDecl var;
    var.pos = peek().pos;
    var.name = expectName("expected a variable name");
    if (isSym("(")) parseBounds(var);
    vars.push_back(std::move(var));
    if (acceptSym(",")) continue;
    const VarDecl& last = vars.back();
    expectKw(Kw::As, "expected 'As' and a type after '" + last.name + "'");
    Pos newPos = peek().pos;
    bool asNew = acceptKw(Kw::New);
    // After New only the bare type name is read, because a "(" that follows opens the constructor
    // arguments and not array dimensions.
    TypeRef type = asNew ? parseTypeName() : parseType();
    ExprPtr init;
    if (asNew) {
      init = makeExpr(ExprKind::New, newPos);
      init->type = type;
      if (acceptSym("(")) parseArgs(init->args);
    } else if (isSym("=")) {
      Pos at = take().pos;
      // The initial value is a single owned expression that is moved into one variable, so it
      // cannot serve a group of several names.
      if (vars.size() - groupStart > 1) fail(at, "an initial value can be given to only one variable at a time");
      init = parseExpr();
    }
    if (asNew && vars.size() - groupStart > 1) fail(newPos, "'As New' can be given to only one variable at a time");
    for (size_t i = groupStart; i < vars.size(); ++i) {
      VarDecl& member = vars[i];
      if (member.type.arrayDims > 0 && type.arrayDims > 0) fail(type.pos, "array dimensions are given twice for '" + member.name + "'");
      // The name's own dimensions are added up before the type is overwritten, since assigning the
      // group's type would erase them.
      int32_t dims = member.type.arrayDims + type.arrayDims;
      member.type = type;
      member.type.arrayDims = dims;
      member.asNew = asNew;
      member.init = std::move(init);
    }
    if (!acceptSym(",")) return vars;
    groupStart = vars.size();
  }
}

/* "(" then ")" (one open dimension), only commas ("(,)": open dimensions), or upper bounds. */
void Parser::parseBounds(VarDecl& var) {
  // Looks past the "(" without taking it, because parseDims takes it itself.
  if (isSym(")", 1) || isSym(",", 1)) {
    var.type.arrayDims = parseDims();
    return;
  }
  take();
  do {
    var.bounds.push_back(parseExpr());
  } while (acceptSym(","));
  expectSym(")", "expected ')' after the array bounds");
  var.type.arrayDims = int32_t(var.bounds.size());
}

TypeRef Parser::parseTypeName() {
  TypeRef type;
  type.pos = peek().pos;
  type.name = expectName("expected a type name");
  return type;
}

/* Type name, then "()" or "(,…)" for an array. */
TypeRef Parser::parseType() {
  TypeRef type = parseTypeName();
  if (isSym("(")) type.arrayDims = parseDims();
  return type;
}

/* "(" commas ")": the number of dimensions. */
int32_t Parser::parseDims() {
  // Takes the "(" unchecked, so callers must have seen it. Counting starts at 1 and each comma
  // adds one: "()" is 1 and "(,)" is 2.
  take();
  int32_t dims = 1;
  while (acceptSym(",")) ++dims;
  expectSym(")", "expected ')' after the array dimensions");
  return dims;
}

} // namespace velt::lang::parsing
