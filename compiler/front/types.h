/* types.h: what the checker knows about a project: value types, classes (the application's and the
** built-in ones), their fields, methods and properties, module globals and constants. Built once
** from the syntax tree by declare(); the code generator reads it and fills in code positions. */
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/front/ast.h"
#include "compiler/front/codepage.h"
#include "compiler/codegen/x86.h"
#include "files/paths/file_types.h"

namespace velt::lang {

struct ClassInfo;

enum class Base : uint8_t { Void, Integer, Single, Double, Boolean, String, Color, Variant, Object, Nil };

/* A value type. Arrays: dims > 0 and the element type in base/cls. Variant is an object of the
** "Variant" class to the runtime, but converts implicitly. */
struct Type {
  Base base = Base::Void;
  ClassInfo* cls = nullptr;
  int32_t dims = 0;

  bool isArray() const { return dims > 0; }
  Type element() const { return {base, cls, 0}; }
  bool isIntegral() const { return !isArray() && (base == Base::Integer || base == Base::Color); }
  bool isFloat() const { return !isArray() && (base == Base::Single || base == Base::Double); }
  bool isNumeric() const { return isIntegral() || isFloat(); }
  bool isString() const { return !isArray() && base == Base::String; }
  bool isBoolean() const { return !isArray() && base == Base::Boolean; }
  /* Held as an object reference: class instances, Variant, Nil. */
  bool isObject() const { return !isArray() && (base == Base::Object || base == Base::Variant || base == Base::Nil); }
  /* Bytes in a frame slot, a global or an instance field (arrays are one pointer). */
  int32_t size() const { return !isArray() && base == Base::Double ? 8 : 4; }
  bool operator==(const Type&) const = default;
};

std::string typeName(const Type& t);
/* The type name with its article, for messages: "an Integer", "a String". */
std::string aType(const Type& t);

struct ParamInfo {
  std::string name;
  Type type;
  bool byRef = false;
  bool optional = false;
  const Expr* defaultValue = nullptr;
};

/* An event a built-in class raises (abi/classlib.def); a program class handles it with a method
** of the same name and parameters. */
struct EventInfo {
  std::string name;
  std::vector<ParamInfo> params;
  Type result;  // Void, or Boolean: true means "handled"
};

struct MethodInfo {
  std::string name;
  ClassInfo* owner = nullptr;
  std::vector<ParamInfo> params;
  Type result;  // Void for a Sub
  bool shared = false;  // no Self: module methods and Shared class methods
  const Method* decl = nullptr;
  x86::Label label;      // the routine's code
  int32_t vtableSlot = -1;  // instance methods of classes
  int32_t interfaceSlot = 0;  // 1-based position in its interface, interfaces only
  /* Built-in methods and Declare'd routines are called by name. */
  std::string routine;
  std::string writer;  // a built-in method the program may assign to: the routine that assigns
  bool external = false;  // Declare: a library routine ("!" reference)
  /* An event handler: listed in the class record's handlers, never called as a method. */
  const EventInfo* handles = nullptr;
  /* A menu handler: listed in the class record's menu handlers, never called as a method. */
  bool menuHandler = false;
};

/* A field of an application class, a module global or a Shared field (kept in the data block). */
struct FieldInfo {
  std::string name;
  Type type;
  ClassInfo* owner = nullptr;
  bool global = false;   // module global or Shared field: dataOffset; else instance offset
  int32_t offset = 0;    // instance byte offset
  uint32_t dataOffset = 0;
  const VarDecl* decl = nullptr;
  /* The implicit instance of a window class: made from its description when read while Nil. */
  ClassInfo* implicitWindow = nullptr;
  /* A menu item of the menu bar, named by its item name: read through the runtime, never written. */
  std::string menuItem;
  /* A picture or sound of the project: its project object number (from 1). */
  int32_t projectObject = 0;
};

/* A property of a built-in class, read and written through accessor routines. */
struct PropertyInfo {
  std::string name;
  Type type;
  std::string getter, setter;  // setter empty when read-only
  int32_t param = 0;
  std::string textParam;  // when set, the getter's parameter is this text instead (a control's name)
};

struct ConstInfo {
  std::string name;
  Type type;
  const Expr* value = nullptr;
  bool resolving = false;  // guards against constants defined through themselves
};

enum class ClassKind : uint8_t { Module, Class, Interface, BuiltIn };

struct ClassInfo {
  std::string name;
  ClassKind kind = ClassKind::Class;
  const Unit* unit = nullptr;
  ClassInfo* super = nullptr;
  std::vector<ClassInfo*> interfaces;
  int32_t classIndex = -1;  // position in the payload's class table, once used
  bool creatable = true;
  int32_t size = 24;  // instance bytes, header included
  std::vector<std::unique_ptr<FieldInfo>> fields;
  std::vector<std::unique_ptr<MethodInfo>> methods;
  std::vector<PropertyInfo> properties;
  std::vector<EventInfo> events;  // built-in classes: the events they declare
  std::vector<std::unique_ptr<ConstInfo>> constants;
  std::vector<MethodInfo*> vtable;
  MethodInfo* destructor = nullptr;
  /* What the runtime calls on creation (field initial values) and destruction (the Destructor,
  ** then the fields released), class by class along the chain. */
  x86::Label initRoutine, finalRoutine;
  bool needsInit = false, needsFinal = false;
  bool anonymous = false;         // a control's subclass with its handlers: its record has no name
  bool windowPart = false;        // built-in: a window may hold it among its controls (Timer)
  uint32_t windowTemplate = 0;    // window classes: data offset of the description
  /* Window classes: the control arrays, by name, each with the class its elements share. */
  std::vector<std::pair<std::string, ClassInfo*>> controlArrays;

  bool isA(const ClassInfo* other) const;
  /* Lookups walk the super classes; names compare without regard to case. */
  FieldInfo* field(const std::string& n);
  const PropertyInfo* property(const std::string& n) const;
  std::vector<MethodInfo*> methodsNamed(const std::string& n);
  ConstInfo* constant(const std::string& n);
  /* The element class of this window's control array of that name, or null. */
  ClassInfo* controlArray(const std::string& n) const;
  /* The event of that name declared by this class or the nearest super class declaring one. */
  const EventInfo* event(const std::string& n) const;
};

/* A plug-in library the program carries in its payload. */
struct PluginLibrary {
  std::string name;   // the file name the runtime writes it out under
  std::string bytes;  // the library itself
};

struct Program {
  std::vector<std::unique_ptr<ClassInfo>> classes;  // application units first, then built-ins
  std::map<std::string, ClassInfo*> byName;         // folded names
  std::vector<ClassInfo*> classTable;               // payload class-table order
  MethodInfo* main = nullptr;                       // the module method "Main", if any
  const MenuDecl* menuBar = nullptr;                // the project's menu bar, if any
  SettingsDecl settings;                            // the Settings block, or its defaults
  std::vector<PictureDecl> pictures;                // the project's pictures, in project order
  std::vector<SoundDecl> sounds;                    // its sounds, in project order, after the pictures
  std::vector<std::unique_ptr<Expr>> libraryDefaults;  // default values of built-in parameters
  std::vector<FileTypeEntry> fileTypes;             // the settings' file-type table
  std::vector<PluginLibrary> plugins;               // in the order the project names them

  ClassInfo* find(const std::string& name) const;
  /* A type written as one letter in the built-in tables: I Integer, D Double, S String,
  ** B Boolean, C Color, V Variant, O Object, anything else nothing. */
  Type letterType(char c) const;
  /* A type as the built-in tables write it: one letter (above), or a class name. */
  Type tableType(std::string_view text) const;
  /* Gives cls a class-table index on first use. */
  int32_t classIndex(ClassInfo* cls);
};

} // namespace velt::lang
