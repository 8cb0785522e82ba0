/* codegen.h: x86-32 code and data for a checked Program. One routine at a time, straight from the
** tree: every expression leaves its value in EAX (Integer, Boolean, Color, String, object, array)
** or on the x87 stack (Single, Double). Strings and objects in EAX are borrowed: a result the code
** owns is first parked in a temporary frame slot that keeps its reference until the slot is reused
** or the routine ends. Every slot that holds a string or an object is listed in the routine's
** trailer, so unwinding releases it. Values never live in registers across statements. */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "compiler/front/diagnostics.h"
#include "compiler/payload/payload_writer.h"
#include "compiler/front/types.h"
#include "compiler/codegen/x86.h"
#include "ui/window_description.h"

namespace velt::lang {

/* Where an assignable value lives. Object and array bases are kept in a word slot of the frame
** (Self is the slot of the first argument). */
struct Place {
  enum class Kind : uint8_t { Frame, Global, Indirect, Field, Element, Property, Assignable } kind = Kind::Frame;
  Type type;
  int32_t offset = 0;      // Frame: slot; Indirect: slot holding the address; Field: byte offset
  uint32_t dataOffset = 0; // Global
  int32_t baseSlot = 0;    // Field, Property, Assignable: the object; Element: the array
  std::vector<int32_t> indexSlots;  // Element: the evaluated indexes; Assignable: the arguments
  const PropertyInfo* property = nullptr;
  const MethodInfo* method = nullptr;  // Assignable: a built-in method with a writer
  ClassInfo* implicitWindow = nullptr;  // Global: a window's implicit instance
  std::string menuItem;                 // Global: a menu item, read by its name
  int32_t projectObject = 0;            // Global: a picture or sound, read by its project object number
};

/* The value of a constant expression. */
struct ConstValue {
  ConstValue(Type type = {}, int64_t i = 0, double d = 0, std::string s = {}) : type(type), i(i), d(d), s(std::move(s)) {}
  Type type;
  int64_t i;
  double d;
  std::string s;
};

/* What a plain name means where it is used. */
struct NameRef {
  enum class Kind : uint8_t { None, Local, Field, Const, Methods, Property, Class, ControlArray } kind = Kind::None;
  /* A member of the window, named in a handler of one of its controls: its instance is the
  ** control's container, not Self. */
  bool window = false;
  const struct Local* local = nullptr;
  FieldInfo* field = nullptr;
  ConstInfo* constant = nullptr;
  std::vector<MethodInfo*> methods;
  const PropertyInfo* property = nullptr;
  ClassInfo* cls = nullptr;  // Class; ControlArray: the class of its elements
};

/* The object of a member access once evaluated: a class named statically, Super, or a value kept
** in a word slot (an object already checked for nil, or an array). */
struct Target {
  ClassInfo* staticClass = nullptr;
  bool super = false;
  bool ok = true;
  int32_t slot = 0;
  Type type;
};

/* A local variable or parameter of the routine being compiled. */
struct Local {
  std::string name;
  Type type;
  int32_t offset = 0;   // frame offset of the value, or of its address for ByRef parameters
  bool byRef = false;
  ConstInfo* constant = nullptr;  // a local Const
};

class CodeGen {
public:
  CodeGen(Program& program, Diagnostics& diags) : program_(program), diags_(diags) {}
  /* The whole payload; false when errors were reported. */
  bool generate(PayloadBlocks& blocks);

private:
  /* --- routines and frames (codegen_frame.cpp) --- */
  /* Temporaries of one kind: slots taken by depth within a statement and reused by the next. */
  enum TempKind { kStringTemp, kObjectTemp, kWordTemp, kIntArrayTemp, kStringArrayTemp, kObjectArrayTemp, kTempKinds };
  struct TempPool {
    std::vector<int32_t> slots;
    size_t depth = 0;
  };
  struct Frame {
    int32_t bytes = 4;  // reserved below EBP: the result slot, locals, temps
    std::vector<int32_t> stringSlots, objectSlots;
    /* Slots holding a reference to an array (locals, parameters, results, temporaries): released
    ** when the routine ends, or by the unwinder. */
    std::vector<std::pair<int32_t, Type>> arraySlots;
    std::vector<std::pair<int16_t, uint32_t>> handlers;  // (class index, code position)
    std::vector<std::unique_ptr<ConstInfo>> constants;  // local constants
    std::vector<std::map<std::string, Local>> scopes;
    TempPool temps[kTempKinds];
    x86::Label exit;
    Type result;
    int32_t resultSlot = 0;   // where a function's value is kept until it returns
    bool inHandler = false;   // calls made here skip the routine's own handlers
    uint32_t reserveAt = 0, zeroCountAt = 0, zeroStartAt = 0;
    std::vector<uint32_t> espFixups;
    struct Loop {
      std::string kind;
      x86::Label* exit;
    };
    std::vector<Loop> loops;
  };
  void beginRoutine(x86::Label& label);
  void endRoutine();
  void restoreStack();
  int32_t allocSlot(const Type& type);
  Local& declareLocal(const std::string& name, const Type& type, Pos pos, int32_t offset = 0, bool byRef = false);
  const Local* findLocal(const std::string& name) const;
  int32_t temp(TempKind kind, const Type& type);
  int32_t stringTemp() { return temp(kStringTemp, {Base::String}); }
  int32_t objectTemp() { return temp(kObjectTemp, {Base::Object}); }
  int32_t wordTemp() { return temp(kWordTemp, {Base::Integer}); }
  int32_t arrayTemp(const Type& array);
  /* Statement boundaries: temporaries above the mark may be reused by the next statement. */
  struct TempMark {
    size_t depth[kTempKinds];
  };
  TempMark tempMark() const;
  void releaseTemps(const TempMark& m);
  void resetTemps(const TempMark& m);

  /* Calls. A call that may raise is followed by a call-site marker. */
  void callRoutine(const std::string& name, int32_t argBytes);
  void callNoMarker(const std::string& name, int32_t argBytes);
  void marker();
  void popArgs(int32_t bytes);
  /* EAX holds an owned string or object: park it in a fresh temporary slot (releasing the slot's
  ** old content); EAX keeps the value. */
  int32_t ownString();
  int32_t ownObject();
  int32_t park(int32_t slot, bool string);
  void releaseEax(bool string);
  /* Empties the slot, then releases what it held. */
  void releaseSlot(int32_t offset, bool string);
  /* Arrays count their holders in their first word, which compiled code changes atomically:
  ** hold adds one for the array in EAX, release drops the one EAX holds and disposes the array
  ** with the last (both do nothing for null; EAX is kept by hold, not by release). */
  void holdArray();
  void releaseArray(const Type& array);
  /* EAX holds an owned array: parked in a temporary like ownString. */
  int32_t ownArray(const Type& array);

  /* Data-block addressing: records the reference when the operand is absolute. */
  void ref(uint32_t at) {
    if (at != x86::kNoAddress) w_.addCodeDataReference(at);
  }
  void pushData(uint32_t dataOffset) { w_.addCodeDataReference(e_.pushImm(dataOffset)); }
  uint32_t literal(const std::string& text);

  /* --- names and places (codegen_names.cpp) --- */
  static constexpr int32_t kSelfSlot = 8;  // the first argument of an instance method
  NameRef lookup(const std::string& name);
  /* The window whose control's handler is being compiled, or null. */
  ClassInfo* handlerWindow() const;
  /* A word slot holding the window of the control in Self (Nil checked: the window has closed). */
  int32_t windowSlot();
  /* The slot of the instance a name's member belongs to: the window's, or Self. */
  int32_t baseSlot(const NameRef& r) { return r.window ? windowSlot() : kSelfSlot; }
  /* Element `index` of a window's control array: the window in windowSlot. */
  Type controlArrayElement(ClassInfo* element, const std::string& name, int32_t windowSlot,
                           const std::vector<ExprPtr>& args, Pos pos);
  const std::unordered_map<std::string, ClassInfo*>& moduleMembers();
  bool needSelf(Pos pos);
  Target target(const Expr& object);
  void takeResult(const Type& t);
  void descend(const Place& p, bool write);

  /* --- expressions (codegen_expr.cpp) --- */
  Type expr(const Expr& e);
  /* Evaluates e converted to `to`. */
  void exprAs(const Expr& e, const Type& to);
  bool convert(const Type& from, const Type& to, Pos pos);
  bool assignable(const Type& from, const Type& to) const;
  void pushValue(const Type& t);  // pushes EAX or ST0 as an argument
  bool fold(const Expr& e, ConstValue& v);
  bool constInfoValue(ConstInfo& k, Pos pos, ConstValue& v);
  Type constantValue(ConstInfo& k, Pos pos);
  Type emitConst(const ConstValue& v);
  void loadDouble(double d);
  void loadString(const std::string& text);
  void checkCast(ClassInfo* cls);
  void variantClassCheck(ClassInfo* cls);
  Type integerOp(Op op, Pos pos);
  Type operate(Op op, Type left, const Expr& right, Pos pos, int32_t owned = 0);
  Type combine(Op op, Type left, Type right, Pos pos, int32_t owned);
  Type variantKind(Op op, const Type& other);
  bool simpleInteger(const Expr& e, x86::Reg r);
  Type literalExpr(const Expr& e);
  /* The type an argument will have, worked out without code, to choose among overloads. */
  Type guessType(const Expr& e);
  Type binary(const Expr& e);
  Type logical(const Expr& e);
  Type unary(const Expr& e);
  Type newObject(const Expr& e);
  Type newWindow(ClassInfo& window, const Expr& e);
  /* Runs the constructor that New c(args) runs on the object in slot; implicit: the call a
  ** constructor without Super.Constructor makes to its super class's. False after an error. */
  bool construct(ClassInfo* c, int32_t slot, const std::vector<ExprPtr>& args, Pos pos, bool implicit);
  Type isA(const Expr& e);
  Type call(const Expr& e, bool statement);
  /* Calls m; selfSlot holds the instance (0 for Shared methods); direct skips the method table. */
  Type callMethod(MethodInfo* m, int32_t selfSlot, const Type& selfType, const std::vector<ExprPtr>& args, Pos pos,
                  bool direct);
  Type callBuiltin(const std::string& name, const std::vector<ExprPtr>& args, Pos pos, bool& found);
  Type arrayMethod(const Target& array, const std::string& name, const std::vector<ExprPtr>& args, Pos pos);
  Type memberCall(const Expr& member, const std::vector<ExprPtr>& args, bool hasArgs, Pos pos);
  /* Pushes the address of a ByRef argument, which must be a place of exactly that type. */
  void pushAddress(const Expr& a, const Type& type);
  void pushArgs(const std::vector<ParamInfo>& params, const std::vector<ExprPtr>& args, Pos pos, int32_t& bytes);
  MethodInfo* pickOverload(const std::vector<MethodInfo*>& candidates, const std::vector<ExprPtr>& args, Pos pos,
                           const std::string& name);
  void nilCheck();
  /* The temporary now holding the value's own reference; 0 for a value without references. */
  int32_t holdReference(const Type& t);
  bool mayCall(const Expr& e);
  /* A built-in function that gives a value (the routines behind them never run the program's code). */
  bool isBuiltinFunction(const std::string& name) const;
  bool anyCalls(const std::vector<ExprPtr>& args, size_t from, size_t to);
  /* The object an expression names as a class or module (for Shared members), or null. */
  ClassInfo* namedClass(const Expr& e);

  /* Places: what a name, a member or an element refers to. */
  bool place(const Expr& e, Place& out, bool forWrite);
  bool memberPlace(const Expr& e, Place& out);
  bool memberOf(const Target& t, const std::string& name, Pos pos, Place& out);
  bool elementPlace(const Place& array, const std::vector<ExprPtr>& indexes, Pos pos, Place& out);
  /* obj.Name(arguments) as a place: a built-in method the program assigns to, or an element of an
  ** array property. */
  bool callPlace(const Expr& e, Place& out);
  /* Pushes an assignable method's arguments and object for its reader or writer. */
  int32_t pushAssignableArgs(const Place& p);
  /* c.Red and the other channels of a Color value. */
  Type colourMember(const Expr& member, const std::vector<ExprPtr>& args, Pos pos);
  Type load(const Place& p);
  void store(const Place& p);  // the value in EAX or ST0, already of the place's type
  void addressOf(const Place& p, x86::Reg r, Pos pos);  // for ByRef arguments
  /* The word of a variable (Frame, Global, Indirect or Field place); may load ECX. */
  x86::Mem variableMem(const Place& p);
  void loadBase(const Place& p, x86::Reg r);

  /* --- statements (codegen_stmt.cpp) --- */
  void block(const Block& b);
  void statement(const Stmt& s);
  void dim(const Stmt& s);
  void initVariable(const Place& p, const VarDecl& v);
  void createArray(const Type& type, const std::vector<ExprPtr>& bounds, Pos pos);
  void assign(const Stmt& s);
  bool appendInPlace(const Stmt& s, const Place& p);
  bool mayShare(const Expr& piece, const Place& p);
  void ifStmt(const Stmt& s);
  void loop(const char* kind, x86::Label& exit, const Block& body);
  void forStmt(const Stmt& s);
  void whileStmt(const Stmt& s);
  void doStmt(const Stmt& s);
  void selectStmt(const Stmt& s);
  void exitStmt(const Stmt& s);
  void returnStmt(const Stmt& s);
  void raiseStmt(const Stmt& s);
  void redimStmt(const Stmt& s);
  void condition(const Expr& e, x86::Label& whenFalse);
  void handlers(const std::vector<Handler>& list);

  /* --- program (codegen_program.cpp) --- */
  void allocateGlobals();
  void compileMethod(MethodInfo& m);
  void compileLifecycle(ClassInfo& cls, bool init);
  void compileEntry(uint32_t description);
  void compileThunks();
  void placeWindowDescriptions();
  void describeBindings(const ClassInfo& window, const std::vector<std::string>& keys, WindowDescription& d);
  int32_t bindingOrdinal(const BindingEnd& end, const std::vector<std::string>& keys, const ClassInfo& window);
  static std::string controlMapKey(const std::string& name, bool hasIndex, int32_t index);
  /* EAX = the implicit instance of a window, made from its description first when Nil. */
  void loadImplicitWindow(uint32_t variable, ClassInfo& window);
  uint32_t classRecord(ClassInfo& cls);
  uint32_t settingsRecord();
  uint32_t menuBarRecord();
  uint32_t streamRecord(std::initializer_list<uint32_t> words, const std::string& stream);
  uint32_t pictureRecord(const PictureDecl& picture);
  uint32_t soundRecord(const SoundDecl& sound);
  std::string describedValue(const PropertyLine& line);
  uint32_t projectDescription();
  uint32_t pluginList();
  Type resolve(const TypeRef& ref);

  Program& program_;
  Diagnostics& diags_;
  PayloadWriter w_;
  x86::Emitter e_;
  Frame f_;
  ClassInfo* cls_ = nullptr;        // the class whose method is being compiled
  MethodInfo* method_ = nullptr;
  bool hasSelf_ = false;            // the routine has an instance as its first argument
  std::map<std::string, uint32_t> literals_;
  std::unordered_map<std::string, ClassInfo*> moduleMembers_;  // folded name -> module
  x86::Label raiseThunk_, nilThunk_;
  int32_t joinSlot_ = 0;  // the temporary holding the result of the last string join emitted
};

} // namespace velt::lang
