/* ast.h: the syntax tree of a project as the parser builds it: units (modules, classes,
** interfaces), their members, statements and expressions, each with its source position. Names
** are kept as written; the checker resolves them. Trees own their children. */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velt::lang {

/* A place in the source: file index into Project::files, 1-based line and column. */
struct Pos {
  uint32_t file = 0;
  int32_t line = 0, col = 0;
};

/* A type as written: a name ("Integer", "String", "Date", a class…) and the number of array
** dimensions ("As Integer()" is 1, "As String(,)" is 2). An empty name means no type was given. */
struct TypeRef {
  std::string name;
  int32_t arrayDims = 0;
  Pos pos;
};

enum class Op : uint8_t {
  // binary
  Add, Sub, Mul, Div, IntDiv, Mod, Concat,  // Concat is "&"; "+" on strings stays Add
  Eq, Ne, Lt, Le, Gt, Ge, And, Or,
  // unary
  Neg, Not,
};

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

enum class ExprKind : uint8_t {
  Int,      // intValue (decimal, &H, &O, &B literals)
  Double,   // doubleValue
  String,   // text: the literal's bytes, quotes removed and "" turned into "
  Bool,     // intValue 0 or 1
  Nil,
  Self,     // text: "Self" or "Me" (in a control's handler, the window and the control)
  Super,    // Super, only as the object of a member access: Super.Method(…)
  Name,     // text: a plain identifier
  Member,   // object.text (object in `object`)
  Call,     // callee(args): a function or method call, or an array element (decided later)
  Unary,    // op, operand in `left`
  Binary,   // left op right
  New,      // New type(args): type in `type`, constructor arguments in `args`
  IsA,      // left IsA type
};

struct Expr {
  ExprKind kind;
  Pos pos;
  int64_t intValue = 0;
  double doubleValue = 0;
  std::string text;
  Op op = Op::Add;
  ExprPtr object;  // Member: the object; Call: the callee
  ExprPtr left, right;
  std::vector<ExprPtr> args;
  TypeRef type;  // New, IsA
};

struct Stmt;
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

/* One variable of a Dim (or a field, a global): "name(bounds) As Type = init" or "As New Type". */
struct VarDecl {
  std::string name;
  Pos pos;
  TypeRef type;                 // arrayDims counts the dimensions when bounds are given
  std::vector<ExprPtr> bounds;  // upper bounds of a sized array: Dim a(9, 4) As Integer
  ExprPtr init;                 // "= expr", or null
  bool asNew = false;           // "As New Type": init is a New of the type
};

struct CaseClause {
  /* Each item matches a value v: `expr` (v = expr), `lo To hi`, or `Is op expr`. */
  struct Item {
    ExprPtr value, high;  // high set for "lo To hi"
    bool isCompare = false;
    Op compare = Op::Eq;  // with isCompare: "Is < 5"
  };
  std::vector<Item> items;  // empty for "Case Else"
  Block body;
  Pos pos;
};

enum class StmtKind : uint8_t {
  Dim,      // vars
  Const,    // local constant: vars[0] with type and init
  Assign,   // target = value
  Call,     // expr is the call (also a command call without parentheses: "Foo a, b")
  If,       // conds[i] → blocks[i]; elseBlock
  For,      // var (name in `name`), from, to, step (may be null), downTo
  While,    // conds[0], blocks[0]
  Do,       // Do [Until c] … Loop [Until c]: conds[0] null or the test; atEnd says where it is
  Select,   // expr; cases
  Exit,     // name: "Sub", "Function", "For", "While" or "Do"
  Return,   // expr or null
  Raise,    // expr
  Redim,    // target (a Name or Member expr), bounds in args
  Quit,     // ends the application
};

struct Stmt {
  StmtKind kind;
  Pos pos;
  std::vector<VarDecl> vars;
  ExprPtr target, value, expr;
  std::vector<ExprPtr> args;
  std::vector<ExprPtr> conds;
  std::vector<Block> blocks;
  Block elseBlock;
  bool hasElse = false;
  std::string name;
  ExprPtr from, to, step;
  bool downTo = false;
  bool atEnd = false;
  std::vector<CaseClause> cases;
};

struct Param {
  std::string name;
  Pos pos;
  TypeRef type;
  bool byRef = false;
  bool optional = false;  // "Optional" or a default value: callers may leave the argument out
  ExprPtr defaultValue;  // "Optional"/"= value": null when required
};

/* "Exception name As Class" at the end of a method body; no type catches RuntimeException. */
struct Handler {
  std::string var;
  TypeRef type;
  Block body;
  Pos pos;
};

enum class Visibility : uint8_t { Public, Private, Protected };

struct Method {
  std::string name;  // "Constructor" and "Destructor" are the lifecycle methods
  Pos pos;
  bool isFunction = false;
  bool isShared = false;  // class methods callable without an instance (always true in modules)
  Visibility visibility = Visibility::Public;
  std::vector<Param> params;
  TypeRef result;  // functions only
  Block body;
  std::vector<Handler> handlers;
  /* "… Handles Menu": handles the menu item of the method's name. */
  bool menuHandler = false;
  /* Declare Sub/Function Name Lib "library" [Alias "name"] (params) [As T]: no body. */
  bool isDeclare = false;
  std::string library, alias;
};

struct Field {
  VarDecl var;
  bool isShared = false;  // one per class, kept with the globals
  Visibility visibility = Visibility::Public;
};

struct Constant {
  std::string name;
  Pos pos;
  TypeRef type;  // may be empty: the type of the value
  ExprPtr value;
  Visibility visibility = Visibility::Public;
};

enum class UnitKind : uint8_t { Module, Class, Interface };

/* "Name = value" in a window or control block: the value as the description stores it (text; a
** number in decimal, a Boolean as True or False), or the name of a picture of the project. */
struct PropertyLine {
  std::string name, value;
  Pos pos;
  bool isName = false;  // value is a name, resolved when the description is written
};

/* "Control Type Name[(index)] … End Control" in a window block. Its handlers make an anonymous
** subclass of Type: the unit named handlerUnit (empty when it has none). */
struct ControlDecl {
  std::string type, name;
  Pos pos;
  bool hasIndex = false;
  int32_t index = 0;
  std::vector<PropertyLine> properties;
  std::string handlerUnit;
};

/* "Binding Source[(i)][.Part] To Target[(i)][.Part] As Binder" in a window block: a binding
** record connecting two of its controls (or the parts they answer for the part names) through a
** new object of the binder class. */
struct BindingEnd {
  std::string control, part;
  Pos pos;
  bool hasIndex = false;
  int32_t index = 0;
};
struct BindingDecl {
  BindingEnd source, target;
  std::string binder;
  Pos pos, binderPos;
};

struct Unit {
  UnitKind kind;
  std::string name;
  Pos pos;
  TypeRef super;                    // "Inherits X", classes only
  std::vector<TypeRef> interfaces;  // "Implements I, J", classes only
  std::vector<Field> fields;        // module globals or class properties
  std::vector<Constant> constants;
  std::vector<Method> methods;      // interfaces: signatures without bodies
  /* Window blocks: a class of "Window" (or of the class after Inherits) with a description. */
  bool isWindow = false;
  std::vector<PropertyLine> windowProperties;
  std::vector<ControlDecl> controls;
  std::vector<BindingDecl> bindings;
  std::string controlOf;  // a control's anonymous subclass: the window block's name
};

/* FileType Name … End FileType: one entry of the application's file-type table. */
struct FileTypeDecl {
  Pos pos;
  std::string name, macCreator, macType, extensions;
};

struct SourceFile {
  std::string path;
  std::string text;
};

/* A menu block: "Menu Name" (the bar), "Menu Name "Title"" (a menu or submenu), "MenuItem Name
** "Text" [Key "Q"] [Index n] [As Class]" and "Separator". */
struct MenuDecl {
  std::string name, text, key, className;
  Pos pos;
  bool hasIndex = false;
  int32_t index = 0;
  bool isMenu = false;
  std::vector<MenuDecl> items;
};

/* A block that makes a file of the project a value: "Sound Name" with "File = "x.wav"" (beside
** the source file). */
struct ProjectFileDecl {
  std::string name, file, path;  // path: the file as found from the source's folder
  Pos pos, filePos;
};

/* "Picture Name" with "File = "x.bmp"" and "Transparent = 1". */
struct PictureDecl : ProjectFileDecl {
  int32_t transparent = 0;
};
using SoundDecl = ProjectFileDecl;

/* "Plugin "file.dll"": a plug-in library the program uses; path as found (the source's folder
** first, then veltc's own). */
struct PluginDecl {
  std::string file, path;
  Pos pos;
};

/* "Settings … End Settings": what the payload's settings stream carries (the three-dimensional
** look, the language code, the multiple-document choice and its caption, the unhandled-exception
** text) and the window the program opens first. Unset entries keep these defaults. */
struct SettingsDecl {
  Pos pos;
  bool threeD = false;
  int32_t language = 0;
  bool mdi = false;
  std::string caption;
  bool hasUnhandledText = false;
  std::string unhandledText;
  std::string defaultWindow;  // empty: the first window the project describes
  Pos defaultWindowPos;
};

struct Project {
  std::vector<SourceFile> files;
  std::vector<PluginDecl> plugins;
  std::vector<PictureDecl> pictures;
  std::vector<SoundDecl> sounds;
  std::vector<Unit> units;
  std::vector<FileTypeDecl> fileTypes;  // in the order of the files and of the blocks in them
  std::vector<MenuDecl> menuBars;  // one at most
  std::vector<SettingsDecl> settings;  // one at most
};

} // namespace velt::lang
