/* parser_members.cpp: the top level and the members of units: modules, classes, interfaces,
** fields, constants, methods with their
** parameters and exception handlers, and types. */
#include "compiler/front/parser_impl.h"

#include "compiler/front/codepage.h"

#include <filesystem>

namespace velt::lang::parsing {

// Reads one file, one top-level block per pass of the loop. Each parse function called here takes
// its own lines, including the closing one, so the loop always resumes at the start of an unread
// line. Results are appended to project_, which is why blocks read before an early stop stay
// there.
void Parser::run() {
  frames_.push_back(Frame{FrameKind::Top, Pos{}, ""});
  try {
    // Limits a run of unknown lines to one error: the first line is reported and sets the flag,
    // later ones are dropped silently, and any recognised block clears it so that the next stray
    // line is reported again.
    bool skipping = false;  // after an unknown line, until the next unit
    while (nextLine()) {
      if (lineKind() == LineKind::UnitStart) {
        skipping = false;
        parseUnit();
      } else if (isWord("FileType")) {
        skipping = false;
        parseFileType();
      } else if (peek().kind == TokKind::Word && sameName(peek().text, "Window") && peek(1).kind == TokKind::Word) {
        skipping = false;
        parseWindow();
      } else if (peek().kind == TokKind::Word && sameName(peek().text, "Picture") && peek(1).kind == TokKind::Word) {
        skipping = false;
        parsePicture();
      } else if (peek().kind == TokKind::Word && sameName(peek().text, "Sound") && peek(1).kind == TokKind::Word) {
        skipping = false;
        parseSound();
      } else if (peek().kind == TokKind::Word && sameName(peek().text, "Menu") && peek(1).kind == TokKind::Word) {
        skipping = false;
        parseMenuBar();
      } else if (peek().kind == TokKind::Word && sameName(peek().text, "Plugin")) {
        skipping = false;
        parsePlugin();
      } else if (isWord("Settings") && peek(1).kind == TokKind::Newline) {
        skipping = false;
        parseSettings();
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

// Looks ahead without taking a token, so a caller can leave the line for an enclosing block. The
// second token must be a plain word; blocks closed by a keyword, such as End Class, go through
// lineKind and closeLine instead.
bool Parser::isEndOf(std::string_view word) const {
  return isKw(Kw::End) && peek(1).kind == TokKind::Word && sameName(peek(1).text, word);
}

/* Name = literal: a string, a number (with an optional minus), True or False; or a name. A string
** may be joined with "+" from string literals and Chr(code), for bytes a literal cannot hold (a tab
** panel's page titles end with Chr(0)). */
PropertyLine Parser::parsePropertyLine() {
  PropertyLine line;
  line.pos = peek().pos;
  line.name = expectName("expected a property name");
  expectSym("=", "expected '=' after the property name");
  // The minus is taken before the kind of value is known, so every branch but the whole number has
  // to refuse it: Left = -5 gives the text "-5", while -True, -"a" and -Name reach the fail below.
  bool negative = acceptSym("-");
  const Token& value = take();
  if (value.kind == TokKind::String && !negative) {
    // Values are kept as text whatever their kind. Joining applies only after a leading string
    // literal: "A" + Chr(0) + "B" gives three bytes, whereas a value starting with Chr is read as
    // a name and the "+" is then left over for endOfLine.
    line.value = value.text;
    while (acceptSym("+")) line.value += stringPiece();
  } else if (value.kind == TokKind::Int) line.value = std::to_string(negative ? -value.intValue : value.intValue);
  else if (value.kind == TokKind::Keyword && (value.keyword == Kw::True || value.keyword == Kw::False) && !negative)
    line.value = value.keyword == Kw::True ? "True" : "False";
  else if (value.kind == TokKind::Word && !negative) line.value = value.text, line.isName = true;
  else fail(value.pos, "a property's value is a string, a whole number, True, False or a picture's name");
  endOfLine();
  return line;
}

/* A piece of a joined property string: a string literal or Chr(code) with a code of 0 to 255. */
std::string Parser::stringPiece() {
  const Token& piece = take();
  if (piece.kind == TokKind::String) return piece.text;
  if (piece.kind != TokKind::Word || !sameName(piece.text, "Chr"))
    fail(piece.pos, "a property's string is joined from string literals and Chr(code)");
  expectSym("(", "expected '(' after Chr");
  const Token& code = take();
  if (code.kind != TokKind::Int || code.intValue < 0 || code.intValue > 255)
    fail(code.pos, "Chr in a property's value takes a code from 0 to 255");
  expectSym(")", "expected ')' after the code");
  // Building the string from a count and a character keeps a zero byte: Chr(0) yields a string of
  // length 1, which a conversion from a C string would turn into an empty one.
  return std::string(1, char(code.intValue));
}

/* Window Name [Inherits Class]: property lines, Control blocks and the members of a class. */
void Parser::parseWindow() {
  Unit unit;
  unit.kind = UnitKind::Class;
  unit.isWindow = true;
  unit.pos = peek().pos;
  // The frame opens before the name is read so that errors in the header already have a context;
  // relabel adds the name once it is known.
  FrameScope frame(*this, FrameKind::Class, unit.pos, "Window");
  guarded([&] {
    take();
    unit.name = expectName("expected a name after 'Window'");
    frame.relabel("Window " + unit.name);
    if (isWord("Inherits")) {
      take();
      unit.super = parseTypeName();
    }
    endOfLine();
  });
  // Runs whether or not the header parsed. After a header error the rest of that line is dropped
  // and the body is still read as part of this window.
  consumeLine();
  for (;;) {
    if (!nextLine()) {
      diags_.error(unit.pos, "'Window " + unit.name + "' is not closed: expected 'End Window'");
      break;
    }
    if (isEndOf("Window")) {
      consumeLine();
      break;
    }
    // The line is left unread on purpose: run() sees the same unit start on its next pass and
    // parses it, so one missing End Window does not swallow the following class.
    if (lineKind() == LineKind::UnitStart) {
      diags_.error(unit.pos, "'Window " + unit.name + "' is not closed: expected 'End Window'");
      break;
    }
    // A second plain word is needed here because a field may be called Control: in "Control As
    // Integer" the second token is a keyword, so the line falls through to memberLine.
    if (peek().kind == TokKind::Word && sameName(peek().text, "Control") && peek(1).kind == TokKind::Word) {
      parseControl(unit);
    } else if (peek().kind == TokKind::Word && sameName(peek().text, "Binding") && peek(1).kind == TokKind::Word) {
      guarded([&] { unit.bindings.push_back(parseBinding()); });
      // A property has "=" as its second token, while a field with an initial value has its type
      // in between: Caption = "Main" is a property, Total As Integer = 5 is a member.
      consumeLine();
    } else if (peek().kind == TokKind::Word && isSym("=", 1)) {
      guarded([&] { unit.windowProperties.push_back(parsePropertyLine()); });
      consumeLine();
    } else {
      memberLine(unit);
    }
  }
  // Added last, and also when the window was not closed. The handler units that parseControl made
  // for this window therefore come before it in project_.units.
  project_.units.push_back(std::move(unit));
}

/* Menu Name: the menu bar, holding menus up to End Menu. */
void Parser::parseMenuBar() {
  MenuDecl bar;
  bar.pos = peek().pos;
  bar.isMenu = true;
  guarded([&] {
    take();
    bar.name = expectName("expected a name after 'Menu'");
    endOfLine();
  });
  consumeLine();
  // The bar is itself a MenuDecl with isMenu set, so the same recursive function fills it and the
  // menus nested inside it.
  parseMenuEntries(bar);
  // A second bar is reported but still stored, so code that reads menuBars can meet more than one
  // entry after an error.
  if (!project_.menuBars.empty()) diags_.error(bar.pos, "a project has one menu bar");
  project_.menuBars.push_back(std::move(bar));
}

// Shared body of Picture and Sound blocks. It handles File itself and passes each other property
// to the callback, which runs inside guarded and so may call fail to reject a line. The result is
// false when no file name was given; the callers then drop the declaration.
bool Parser::parseFileBlock(std::string_view word, ProjectFileDecl& decl,
                            const std::function<void(const PropertyLine&)>& other) {
  const std::string block(word);
  decl.pos = peek().pos;
  guarded([&] {
    take();
    decl.name = expectName("expected a name after '" + block + "'");
    endOfLine();
  });
  consumeLine();
  for (;;) {
    if (!nextLine() || lineKind() == LineKind::UnitStart) {
      diags_.error(decl.pos, "'" + block + " " + decl.name + "' is not closed: expected 'End " + block + "'");
      break;
    }
    if (isEndOf(word)) {
      consumeLine();
      break;
    }
    guarded([&] {
      PropertyLine line = parsePropertyLine();
      // parsePropertyLine also accepts a bare name as a value, which has no meaning in these
      // blocks, so it is refused before either File or the callback sees it.
      if (line.isName) fail(line.pos, "a File is a string and the other properties numbers");
      if (sameName(line.name, "File")) decl.file = line.value, decl.filePos = line.pos;
      else other(line);
    });
    consumeLine();
  }
  if (decl.file.empty()) {
    diags_.error(decl.pos, "'" + block + " " + decl.name + "' needs File = \"name\"");
    return false;
  }
  // The name is resolved against the directory of the source file that holds the block, not the
  // working directory: "kit.bmp" in "src/main.x" becomes "src/kit.bmp". A source path without a
  // slash leaves the name as it is. Both slash styles are recognised.
  const std::string& source = project_.files[decl.pos.file].path;
  size_t slash = source.find_last_of("/\\");
  decl.path = slash == std::string::npos ? decl.file : source.substr(0, slash + 1) + decl.file;
  return true;
}

/* Picture Name: File = "name.bmp" (found beside the source file), Transparent = 0 or 1. */
void Parser::parsePicture() {
  PictureDecl picture;
  // The callback writes into the same object that parseFileBlock fills, so picture must not be
  // moved until that call has returned.
  bool named = parseFileBlock("Picture", picture, [&](const PropertyLine& line) {
    // The comparison is between texts, since parsePropertyLine has already turned numbers and
    // booleans into text; both 1 and True count as set.
    if (sameName(line.name, "Transparent")) picture.transparent = line.value == "1" || line.value == "True";
    else fail(line.pos, "a picture has the properties File and Transparent");
  });
  if (named) project_.pictures.push_back(std::move(picture));
}

/* Sound Name: File = "name.wav" (a sound file veltc reads, found beside the source file). */
void Parser::parseSound() {
  SoundDecl sound;
  // A sound has no property besides File, so the callback rejects whatever reaches it.
  bool named = parseFileBlock("Sound", sound, [&](const PropertyLine& line) { fail(line.pos, "a sound has the property File"); });
  if (named) project_.sounds.push_back(std::move(sound));
}

/* Plugin "file.dll": one line. The library is looked for beside the source, then beside veltc. */
void Parser::parsePlugin() {
  PluginDecl plugin;
  plugin.pos = peek().pos;
  guarded([&] {
    take();
    if (peek().kind != TokKind::String) fail(peek().pos, "expected the library's file name in quotes after 'Plugin'");
    plugin.file = take().text;
    endOfLine();
  });
  consumeLine();
  // Covers a missing string as well as an empty one. An error after the string, such as extra
  // words on the line, leaves the name set, and the plugin is still recorded.
  if (plugin.file.empty()) return;
  const std::string& source = project_.files[plugin.pos.file].path;
  size_t slash = source.find_last_of("/\\");
  plugin.path = slash == std::string::npos ? plugin.file : source.substr(0, slash + 1) + plugin.file;
  // The error code form keeps read_symlink from throwing. When the link cannot be read, ec stays
  // set and the loop below tries neither fallback.
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
  // The first match wins: once plugin.path names an existing file, the exists test stops later
  // candidates from replacing it. The compiler's own directory is tried before its "target"
  // subdirectory, and with no match the path beside the source is kept.
  for (const std::filesystem::path& other : {self / plugin.file, self / "target" / plugin.file})
    if (!std::filesystem::exists(plugin.path) && !ec && std::filesystem::exists(other)) plugin.path = other.string();
  project_.plugins.push_back(std::move(plugin));
}

/* The entries of a menu up to its End Menu: menus (nested), items and separators. */
void Parser::parseMenuEntries(MenuDecl& menu) {
  // Every nested Menu costs one recursive call, so the depth is registered before any entry is
  // read.
  Nesting nesting(*this);
  nesting.add(menu.pos);
  for (;;) {
    if (!nextLine() || lineKind() == LineKind::UnitStart) {
      diags_.error(menu.pos, "'Menu " + menu.name + "' is not closed: expected 'End Menu'");
      return;
    }
    if (isEndOf("Menu")) {
      consumeLine();
      return;
    }
    MenuDecl entry;
    entry.pos = peek().pos;
    // The result tells whether the entry parsed without an error; one with a faulty line is
    // reported and not added to the menu.
    bool ok = guarded([&] {
      if (isWord("Separator")) {
        take();
        // A separator is an ordinary entry recognised by its text "-" and its empty name. The
        // return leaves only the lambda, so the entry is still added below.
        entry.name = "", entry.text = "-";
        endOfLine();
        return;
      }
      entry.isMenu = isWord("Menu");
      if (!entry.isMenu && !isWord("MenuItem")) fail(peek().pos, "expected Menu, MenuItem or Separator");
      take();
      entry.name = expectName("expected the item's name");
      entry.text = expectString("expected the item's text as a string");
      // Key, Index and As may come in any order. A clause given twice is not an error here; the
      // later value replaces the earlier one.
      for (;;) {
        if (isWord("Key")) {
          take();
          entry.key = expectString("expected the shortcut key as a string after 'Key'");
        } else if (isWord("Index")) {
          take();
          const Token& index = take();
          if (index.kind != TokKind::Int) fail(index.pos, "expected the element's index after 'Index'");
          entry.hasIndex = true;
          entry.index = int32_t(index.intValue);
        } else if (acceptKw(Kw::As)) {
          entry.className = expectName("expected the item's class after 'As'");
        } else {
          break;
        }
      }
      endOfLine();
    });
    // The header line must be consumed before the recursion, which starts with the menu's first
    // inner line. The children are read into entry before it is moved into the list, since a
    // moved-from entry could not receive them.
    consumeLine();
    if (ok && entry.isMenu) parseMenuEntries(entry);
    if (ok) menu.items.push_back(std::move(entry));
  }
}

/* One end of a binding: Control[(index)][.Part]. */
BindingEnd Parser::parseBindingEnd(const char* which) {
  BindingEnd end;
  // For List1(2).Row this stores control "List1", index 2 and part "Row". hasIndex tells List1(0)
  // apart from plain List1, because the index alone could not. Without a "." the part keeps its
  // default.
  end.pos = peek().pos;
  end.control = expectName(std::string("expected the ") + which + " control's name");
  if (acceptSym("(")) {
    const Token& index = take();
    if (index.kind != TokKind::Int) fail(index.pos, "expected the element's index");
    end.hasIndex = true;
    end.index = int32_t(index.intValue);
    expectSym(")", "expected ')' after the index");
  }
  if (acceptSym(".")) end.part = expectName("expected the name of a part after '.'");
  return end;
}

/* Binding Source[(i)][.Part] To Target[(i)][.Part] As Binder */
BindingDecl Parser::parseBinding() {
  BindingDecl binding;
  // parseWindow has already checked the word Binding, so it is taken unseen. A failure in any step
  // below leaves through the guarded call there, before push_back, so no half-read binding is
  // stored.
  binding.pos = take().pos;
  binding.source = parseBindingEnd("source");
  if (!acceptKw(Kw::To)) fail(peek().pos, "expected 'To' after the binding's source");
  binding.target = parseBindingEnd("target");
  if (!acceptKw(Kw::As)) fail(peek().pos, "expected 'As' and the binder's class after the binding's target");
  binding.binderPos = peek().pos;
  binding.binder = expectName("expected the binder's class after 'As'");
  endOfLine();
  return binding;
}

/* Control Type Name[(index)]: property lines and event handlers, up to End Control. */
void Parser::parseControl(Unit& window) {
  ControlDecl control;
  control.pos = peek().pos;
  // Collects the members written inside the block as if they belonged to a class. It becomes a
  // unit of its own only if something was declared.
  Unit handlers;
  handlers.kind = UnitKind::Class;
  guarded([&] {
    take();
    control.type = expectName("expected the control's class after 'Control'");
    control.name = expectName("expected the control's name after its class");
    if (acceptSym("(")) {
      const Token& index = take();
      if (index.kind != TokKind::Int) fail(index.pos, "expected the element's index");
      control.hasIndex = true;
      control.index = int32_t(index.intValue);
      expectSym(")", "expected ')' after the index");
    }
    endOfLine();
  });
  consumeLine();
  // Opened after the header, unlike in parseWindow, so the label has the name from the start and
  // no relabel is needed.
  FrameScope frame(*this, FrameKind::Class, control.pos, "Control " + control.name);
  for (;;) {
    if (!nextLine()) {
      diags_.error(control.pos, "'Control " + control.name + "' is not closed: expected 'End Control'");
      break;
    }
    if (isEndOf("Control")) {
      consumeLine();
      break;
    }
    // End Window is also taken as the end of an unclosed control. It is not consumed, so
    // parseWindow still finds it and closes the window normally.
    if (isEndOf("Window") || lineKind() == LineKind::UnitStart) {
      diags_.error(control.pos, "'Control " + control.name + "' is not closed: expected 'End Control'");
      break;
    }
    if (peek().kind == TokKind::Word && isSym("=", 1)) {
      guarded([&] { control.properties.push_back(parsePropertyLine()); });
      consumeLine();
    } else {
      memberLine(handlers);
    }
  }
  // Turns the collected members into a class derived from the control's own class and tied to the
  // window through controlOf. For element 0 of Button1 in Window1 the name is
  // "Window1.Button1(0)"; the index keeps elements of one control array apart. A control with
  // properties alone gets no unit and its handlerUnit stays unset.
  if (!handlers.methods.empty() || !handlers.fields.empty() || !handlers.constants.empty()) {
    handlers.name = window.name + "." + control.name + (control.hasIndex ? "(" + std::to_string(control.index) + ")" : "");
    handlers.pos = control.pos;
    handlers.super.name = control.type;
    handlers.super.pos = control.pos;
    handlers.controlOf = window.name;
    // Must come before the move below, which may leave handlers.name empty.
    control.handlerUnit = handlers.name;
    project_.units.push_back(std::move(handlers));
  }
  window.controls.push_back(std::move(control));
}

void Parser::parseUnit() {
  Unit unit;
  unit.pos = peek().pos;
  // run() calls this only on a unit start line, and whatever is neither Module nor Class is
  // treated as an Interface in the two choices below.
  Kw keyword = take().keyword;
  unit.kind = keyword == Kw::Module ? UnitKind::Module : keyword == Kw::Class ? UnitKind::Class : UnitKind::Interface;
  FrameKind frameKind = keyword == Kw::Module ? FrameKind::Module : keyword == Kw::Class ? FrameKind::Class : FrameKind::Interface;
  std::string word(keywordName(keyword));
  FrameScope frame(*this, frameKind, unit.pos, word);
  guarded([&] {
    unit.name = expectName("expected a name after '" + word + "'");
    frame.relabel(word + " " + unit.name);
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
  consumeLine();
  // lines hands each inner line to memberLine and returns the kind of line it stopped at. Unless
  // that is Ended, closeLine takes the two words of the closing line, such as End Class.
  if (lines([&] { memberLine(unit); }) != LineKind::Ended) closeLine(2);
  project_.units.push_back(std::move(unit));
}

void Parser::memberLine(Unit& unit) {
  // member consumes its own lines when it succeeds, and a method may span many. Consuming here as
  // well would lose the line after it, so this is done only after a failure, to step over the
  // faulty line.
  if (!guarded([&] { member(unit); })) consumeLine();
}

/* One member: [Public|Private|Protected] [Shared] then a method, Declare, Const or fields. */
void Parser::member(Unit& unit) {
  Pos pos = peek().pos;
  Visibility visibility = Visibility::Public;
  // Members of a module start out as shared without the word being written.
  bool hasVisibility = false, isShared = unit.kind == UnitKind::Module;
  for (;;) {
    const Token& word = peek();
    Kw keyword = word.kind == TokKind::Keyword ? word.keyword : Kw::None;
    if (keyword == Kw::Shared) {
      isShared = true;
    } else if (keyword == Kw::Public || keyword == Kw::Private || keyword == Kw::Protected) {
      // Reported through diags_ rather than fail, so parsing of the member goes on and the last
      // visibility given takes effect.
      if (hasVisibility) diags_.error(word.pos, "only one of Public, Private and Protected may be given");
      hasVisibility = true;
      visibility = keyword == Kw::Public ? Visibility::Public : keyword == Kw::Private ? Visibility::Private : Visibility::Protected;
    } else {
      break;
    }
    take();
  }
  bool isMethod = isKw(Kw::Sub) || isKw(Kw::Function) || isKw(Kw::Declare);
  // at_ is above zero once the loop has taken a modifier, so this also refuses Public or Shared in
  // front of an interface's method.
  if (unit.kind == UnitKind::Interface && (!isMethod || isKw(Kw::Declare) || at_ > 0)) {
    fail(pos, "an interface holds only Sub and Function declarations");
  }
  if (isMethod) {
    Method method;
    method.pos = pos;
    method.visibility = visibility;
    method.isShared = isShared;
    // The Sub, Function or Declare word has only been looked at, not taken; parseMethod relies on
    // finding it as the current token.
    parseMethod(unit, std::move(method));
    return;
  }
  if (acceptKw(Kw::Const)) {
    Constant constant = parseConstant();
    constant.visibility = visibility;
    // Checked before the constant is stored and before the line is consumed: if it fails, nothing
    // is added and memberLine consumes the line.
    endOfLine();
    consumeLine();
    unit.constants.push_back(std::move(constant));
    return;
  }
  // Dim is optional, so "Dim Count As Integer" and "Count As Integer" declare the same field.
  if (!acceptKw(Kw::Dim) && peek().kind != TokKind::Word) {
    fail(peek().pos, "expected a declaration: Dim, Const, Sub, Function or a property");
  }
  std::vector<VarDecl> vars = parseVarList();
  endOfLine();
  consumeLine();
  for (VarDecl& var : vars) {
    Field field;
    field.var = std::move(var);
    // Module fields are left unmarked although isShared is true for them, whereas module methods
    // do carry the flag. Code reading a field's flag has to look at the unit's kind too.
    field.isShared = isShared && unit.kind != UnitKind::Module;
    field.visibility = visibility;
    unit.fields.push_back(std::move(field));
  }
}

/* A method from its header line to its End line, with its exception handlers; an interface's
** methods and Declare lines are the header alone. */
void Parser::parseMethod(Unit& unit, Method method) {
  bool isFunction = isKw(Kw::Function) || (isKw(Kw::Declare) && isKw(Kw::Function, 1));
  std::string word = isFunction ? "Function" : "Sub";
  FrameScope frame(*this, isFunction ? FrameKind::Function : FrameKind::Sub, method.pos, word);
  // A header error is caught here and not in memberLine, so the body below is still read as
  // statements. Otherwise its lines would be taken for members of the unit and each could give a
  // further error.
  guarded([&] {
    parseMethodHeader(method);
    frame.relabel(word + " " + method.name);
  });
  consumeLine();
  if (!method.isDeclare && unit.kind != UnitKind::Interface) {
    LineKind end = parseBody(method.body);
    // parseBody stops at an Exception line without consuming it, so each pass reads that line as a
    // handler header and then the handler's statements, up to the next Exception or the end of the
    // method. Handlers are stored in source order.
    while (end == LineKind::Exception) {
      Handler handler;
      handler.pos = peek().pos;
      guarded([&] {
        take();
        // A bare Exception line is valid and leaves both the variable and the type at their
        // defaults.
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
  if (method.isDeclare && !isKw(Kw::Sub) && !isKw(Kw::Function)) fail(peek().pos, "expected Sub or Function after 'Declare'");
  // Either the check above or member has made sure that the current token is Sub or Function, so
  // anything but Function means Sub.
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
  // The parentheses may be left out altogether; the parameter list is then empty, as with "()".
  if (acceptSym("(")) parseParams(method.params);
  if (method.isFunction) {
    expectKw(Kw::As, "expected 'As' and the result type of '" + method.name + "'");
    method.result = parseType();
  } else if (isKw(Kw::As)) {
    fail(peek().pos, "a Sub has no result type; use a Function");
  }
  if (isWord("Handles")) {
    take();
    if (!isWord("Menu")) fail(peek().pos, "expected 'Menu' after 'Handles'");
    take();
    method.menuHandler = true;
  }
  endOfLine();
}

/* After "(": [ByRef|ByVal|Optional…] name[()] As Type [= default], separated by commas, up to ")". */
void Parser::parseParams(std::vector<Param>& params) {
  if (acceptSym(")")) return;
  for (;;) {
    Param param;
    bool byVal = false;
    // Modifiers come in any order but each at most once, and ByRef excludes ByVal: "Optional ByRef
    // x" passes, "ByRef ByVal x" fails at ByVal. ByVal is tracked only for this check; in the
    // result it is simply byRef being false.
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
    int32_t dims = isSym("(") ? parseDims() : 0;
    expectKw(Kw::As, "expected 'As' and a type after '" + param.name + "'");
    param.type = parseType();
    // An array may be marked at the name or at the type: "a() As Integer" and "a As Integer()"
    // both give one dimension. With both refused, the sum below has at least one zero term.
    if (dims > 0 && param.type.arrayDims > 0) fail(param.type.pos, "array dimensions are given twice for '" + param.name + "'");
    param.type.arrayDims += dims;
    if (acceptSym("=")) {
      param.defaultValue = parseExpr();
      // A default value makes the parameter optional even without the word Optional.
      param.optional = true;
    }
    params.push_back(std::move(param));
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
  // Without As the type keeps its default. The end of the line is left to the caller to check.
  if (acceptKw(Kw::As)) constant.type = parseType();
  expectSym("=", "expected '=' and the value of '" + constant.name + "'");
  constant.value = parseExpr();
  return constant;
}

/* name[(bounds)] {, name[(bounds)]} As [New] Type [= init], in groups separated by commas; each
** group's type is given to all of its names. */
std::vector<VarDecl> Parser::parseVarList() {
  std::vector<VarDecl> vars;
  // Index of the first name still waiting for a type. In "a, b As Integer, c As String" the type
  // after b goes to entries 0 and 1, then groupStart becomes 2 and String goes to c alone.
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
    // After New only a plain name is read, because a following "(" opens the constructor's
    // arguments and not array dimensions.
    TypeRef type = asNew ? parseTypeName() : parseType();
    ExprPtr init;
    if (asNew) {
      init = makeExpr(ExprKind::New, newPos);
      init->type = type;
      if (acceptSym("(")) parseArgs(init->args);
    } else if (isSym("=")) {
      Pos at = take().pos;
      if (vars.size() - groupStart > 1) fail(at, "an initial value can be given to only one variable at a time");
      init = parseExpr();
    }
    if (asNew && vars.size() - groupStart > 1) fail(newPos, "'As New' can be given to only one variable at a time");
    for (size_t i = groupStart; i < vars.size(); ++i) {
      VarDecl& member = vars[i];
      if (member.type.arrayDims > 0 && type.arrayDims > 0) fail(type.pos, "array dimensions are given twice for '" + member.name + "'");
      // One of the two counts is zero after the check above. The dimensions have to be saved
      // before member.type is overwritten, as parseBounds stored them there; the bounds lie
      // outside the type and survive.
      int32_t dims = member.type.arrayDims + type.arrayDims;
      member.type = type;
      member.type.arrayDims = dims;
      member.asNew = asNew;
      // Moving inside the loop works because the checks above allow an initial value or As New
      // only for a group of one; for longer groups init is null.
      member.init = std::move(init);
    }
    if (!acceptSym(",")) return vars;
    groupStart = vars.size();
  }
}

/* "(" then ")" (one open dimension), only commas ("(,)": open dimensions), or upper bounds. */
void Parser::parseBounds(VarDecl& var) {
  // The token after "(" decides the form, and nothing is taken before that, since parseDims takes
  // the "(" itself.
  if (isSym(")", 1) || isSym(",", 1)) {
    var.type.arrayDims = parseDims();
    return;
  }
  take();
  do {
    var.bounds.push_back(parseExpr());
  } while (acceptSym(","));
  expectSym(")", "expected ')' after the array bounds");
  // One dimension per bound: "a(3, 4)" stores two expressions and sets two dimensions. The bounds
  // are kept as unevaluated expressions.
  var.type.arrayDims = int32_t(var.bounds.size());
}

// Used directly where an array makes no sense, such as after Inherits, Implements, New or in an
// exception handler; parseType builds on it for the other places.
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
  // Takes the "(" that the caller has already seen. Counting starts at one, so "()" gives 1 and
  // "(,,)" gives 3.
  take();
  int32_t dims = 1;
  while (acceptSym(",")) ++dims;
  expectSym(")", "expected ')' after the array dimensions");
  return dims;
}

} // namespace velt::lang::parsing
