/* codegen_calls.cpp: calls of every kind. Arguments are pushed from the last to the first; an
** instance method gets its object first (pushed last). Methods of the application's classes are
** called through the method table (FindVTableCode) or, for an interface type, through the
** interface table (FindInterfaceVTableCode); Shared methods, module methods, constructors and
** Super calls go straight to the routine. Built-in methods and functions call runtime routines. */
#include <algorithm>

#include "compiler/codegen/codegen.h"

namespace velt::lang {

using namespace x86;

namespace {

// One row of builtins.def, each field kept as text. The params string does double duty: arity
// counts it to match a call, and callBuiltin walks it to push the arguments.
struct Builtin {
  const char* name;
  const char* result;
  const char* routine;
  const char* params;
};

// One name may fill several rows that differ in their number of arguments, so a search by name
// must not assume that its first hit is the right row.
const Builtin kBuiltins[] = {
#define VELT_BUILTIN(name, result, routine, params) {#name, #result, #routine, params},
#include "compiler/front/builtins.def"
#undef VELT_BUILTIN
};

/* Letters are arguments; a digit is a constant the compiler passes, "&" makes the next letter ByRef. */
size_t arity(const char* params) {
  // For params "a1&b" the digit and the "&" add nothing and the two letters add one each, so the
  // row takes 2 arguments.
  size_t n = 0;
  for (const char* p = params; *p; ++p) n += !(*p >= '0' && *p <= '9') && *p != '&';
  return n;
}

// Lets call() point at an empty list when a name is used without parentheses; it has to outlive
// the call, hence a constant here and not a local.
const std::vector<ExprPtr> kNoArgs;

} // namespace

// Accepts a Call node as well as a bare name or member, since a method without arguments may be
// written without parentheses. An empty Type is returned after an error.
Type CodeGen::call(const Expr& e, bool statement) {
  const Expr* callee = &e;
  const std::vector<ExprPtr>* args = &kNoArgs;
  bool hasArgs = e.kind == ExprKind::Call;
  if (hasArgs) callee = e.object.get(), args = &e.args;

  if (callee->kind == ExprKind::Member) return memberCall(*callee, *args, hasArgs, e.pos);
  if (callee->kind != ExprKind::Name) {
    diags_.error(e.pos, "this cannot be called");
    return {};
  }
  const std::string& name = callee->text;
  NameRef r = lookup(name);
  switch (r.kind) {
    case NameRef::Kind::Methods: {
      MethodInfo* m = pickOverload(r.methods, *args, e.pos, name);
      if (!m) return {};
      // Slot 0 is never read here: callMethod pushes an instance only for methods that are not
      // Shared.
      if (m->shared) return callMethod(m, 0, {}, *args, e.pos, true);
      if (!needSelf(e.pos)) return {};
      // The static type must be the class that owns the slot: in a control's handler that is the
      // window, not the class being compiled. With direct false the call goes through the method
      // table, so an override in a subclass runs.
      return callMethod(m, baseSlot(r), {Base::Object, r.window ? handlerWindow() : cls_}, *args, e.pos, false);
    }
    case NameRef::Kind::ControlArray:
      if (!needSelf(e.pos)) return {};
      return controlArrayElement(r.cls, name, baseSlot(r), *args, e.pos);
    case NameRef::Kind::Class: {
      if (r.cls->kind == ClassKind::BuiltIn) {  // a global function may share a built-in class's name: Screen(0)
        bool found = false;
        Type t = callBuiltin(name, *args, e.pos, found);
        // found is also true when the name matched but the argument count did not. callBuiltin has
        // then reported the error, and the name is not tried again as a cast.
        if (found) return t;
      }
      // A module has no instances to cast to, and a cast takes exactly one object; both cases
      // leave the switch for the error at the end.
      if (args->size() != 1 || r.cls->kind == ClassKind::Module) break;
      Type from = expr(*(*args)[0]);
      Type to{sameName(r.cls->name, "Variant") ? Base::Variant : Base::Object, r.cls};
      // A Variant is not an object reference yet, so it is unpacked by convert and does not reach
      // the class check below.
      if (from.base == Base::Variant && to.base == Base::Object) return convert(from, to, e.pos) ? to : Type{};
      if (!from.isObject()) {
        if (from.base != Base::Void) diags_.error(e.pos, "only objects can be cast to '" + r.cls->name + "'");
        return {};
      }
      // A cast to the same class or a super class is proven at compile time and costs no code. Any
      // other cast, or a value whose class is unknown, is checked when the program runs.
      if (!(from.cls && from.cls->isA(r.cls))) checkCast(r.cls);
      return to;
    }
    case NameRef::Kind::None: {
      // Handled ahead of the table because the argument may be an array of any element type, while
      // callBuiltin converts each argument to the one type its letter names.
      if (sameName(name, "UBound") && args->size() == 1) {
        Type t = expr(*(*args)[0]);
        if (!t.isArray()) {
          if (t.base != Base::Void) diags_.error(e.pos, "UBound needs an array");
          return {};
        }
        e_.pushReg(EAX);
        callRoutine("RuntimeUBound", 4);
        return {Base::Integer};
      }
      bool found = false;
      Type t = callBuiltin(name, *args, e.pos, found);
      // A wrong argument count has already been reported by callBuiltin, so only a name without
      // any row is called unknown.
      if (!found) diags_.error(callee->pos, "unknown name '" + name + "'");
      return t;
    }
    case NameRef::Kind::Const:
      diags_.error(e.pos, "'" + name + "' is a constant");
      return {};
    default: {
      Place p;
      // The whole expression is passed, not just the callee, so that the indexes of an array
      // element such as a(3) are part of the place.
      if (!place(e, p, false)) return {};
      if (statement) diags_.error(e.pos, "a value is not a statement");
      return load(p);
    }
  }
  diags_.error(e.pos, "'" + name + "' is a class: a cast takes one object");
  return {};
}

// The order of the attempts decides what a name means: colour channel, array method,
// Super.Constructor, method, control array, and last a property or field.
Type CodeGen::memberCall(const Expr& member, const std::vector<ExprPtr>& args, bool hasArgs, Pos pos) {
  // This test comes before target() because guessType emits no code: colourMember can then
  // evaluate the object itself, once. Names of classes are ruled out first, as they are not
  // values.
  if (!namedClass(*member.object) && guessType(*member.object).base == Base::Color)
    return colourMember(member, args, pos);
  Target t = target(*member.object);
  if (!t.ok) return {};
  if (t.type.isArray()) return arrayMethod(t, member.text, args, pos);
  if (t.super && sameName(member.text, "Constructor")) {
    if (!method_ || !sameName(method_->name, "Constructor")) {
      diags_.error(pos, "Super.Constructor can only be called in a constructor");
      return {};
    }
    // The last argument only selects the wording of an error about missing arguments; the call
    // itself is the same as for New.
    construct(t.type.cls, t.slot, args, pos, true);
    return {};
  }
  ClassInfo* c = t.staticClass ? t.staticClass : t.type.cls;
  std::vector<MethodInfo*> methods = c->methodsNamed(member.text);
  if (!methods.empty()) {
    MethodInfo* m = pickOverload(methods, args, pos, member.text);
    if (!m) return {};
    if (m->shared) return callMethod(m, 0, {}, args, pos, true);
    if (t.staticClass) {
      diags_.error(pos, "'" + m->name + "' needs an instance of '" + c->name + "'");
      return {};
    }
    // A Super call must bypass the method table: the lookup would find the override that is making
    // the call, which would then call itself without end.
    return callMethod(m, t.slot, t.type, args, pos, t.super);
  }
  if (ClassInfo* element = c->controlArray(member.text); element && !t.staticClass)
    return controlArrayElement(element, member.text, t.slot, args, pos);
  Place p;
  if (!memberOf(t, member.text, member.pos, p)) return {};
  // Without parentheses the value is loaded whole, even an array. With them, empty ones included,
  // the member must be an array and the arguments are its indexes.
  if (!hasArgs) return load(p);
  if (!p.type.isArray()) {
    diags_.error(pos, "'" + member.text + "' is not a method or an array");
    return {};
  }
  Place element;
  return elementPlace(p, args, pos, element) ? load(element) : Type{};
}

Type CodeGen::colourMember(const Expr& member, const std::vector<ExprPtr>& args, Pos pos) {
  // The order of the rows matters: the return below gives Integer for the first three and Double
  // for the rest.
  static const char* const kChannels[][2] = {
      {"Red", "readColorRed"},       {"Green", "readColorGreen"},     {"Blue", "readColorBlue"},
      {"Hue", "readColorHue"},       {"Saturation", "readColorSaturation"}, {"Value", "readColorValue"},
      {"Cyan", "readColorCyan"},     {"Magenta", "readColorMagenta"}, {"Yellow", "readColorYellow"}};
  for (size_t i = 0; i < std::size(kChannels); ++i) {
    if (!sameName(kChannels[i][0], member.text)) continue;
    if (!args.empty()) diags_.error(pos, "'" + member.text + "' takes no arguments");
    exprAs(*member.object, {Base::Color});
    e_.pushReg(EAX);
    callRoutine(kChannels[i][1], 4);
    return i < 3 ? Type{Base::Integer} : Type{Base::Double};
  }
  diags_.error(member.pos, "a Color has no member '" + member.text + "'");
  return {};
}

// Chooses in two steps: first by the number of arguments, then, if several candidates remain, by
// the guessed type of the first argument alone. Ties go to the earlier candidate.
MethodInfo* CodeGen::pickOverload(const std::vector<MethodInfo*>& candidates, const std::vector<ExprPtr>& args, Pos pos,
                                  const std::string& name) {
  std::vector<MethodInfo*> fit;
  for (MethodInfo* m : candidates) {
    size_t required = 0;
    // With one required and one optional parameter, required is 1 and params.size() is 2, so calls
    // with 1 or 2 arguments fit.
    for (const ParamInfo& p : m->params) required += !p.optional;
    if (args.size() >= required && args.size() <= m->params.size()) fit.push_back(m);
  }
  if (fit.empty()) {
    diags_.error(pos, "'" + name + "' does not take " + std::to_string(args.size()) + " argument(s)");
    return nullptr;
  }
  // params[0] exists for each method in fit, because args is not empty and no longer than the
  // parameter list. Numeric types match each other, so an Integer overload listed before a Double
  // one also takes a Double argument.
  if (fit.size() > 1 && !args.empty()) {
    Type first = guessType(*args[0]);
    for (MethodInfo* m : fit)
      if (m->params[0].type.base == first.base || (m->params[0].type.isNumeric() && first.isNumeric())) return m;
  }
  return fit[0];
}

void CodeGen::pushAddress(const Expr& a, const Type& type) {
  Place place;
  if (!this->place(a, place, true)) return;
  // The callee works directly on the caller's variable, so there is no point at which a value
  // could be converted; even Integer and Double do not mix here.
  if (!(place.type == type)) diags_.error(a.pos, "a ByRef argument must be " + aType(type) + ", not " + aType(place.type));
  addressOf(place, EAX, a.pos);
  e_.pushReg(EAX);
}

// Adds to bytes what it pushes, so the caller can take it off the stack again. An Integer and a
// Double make 4 + 8 = 12; callMethod adds 4 for the object.
void CodeGen::pushArgs(const std::vector<ParamInfo>& params, const std::vector<ExprPtr>& args, Pos pos, int32_t& bytes) {
  if (args.size() > params.size()) {
    diags_.error(pos, "too many arguments: " + std::to_string(params.size()) + " expected");
    return;
  }
  // The test comes before the decrement, so three parameters are visited as 2, 1, 0 and an empty
  // list not at all, without the unsigned index wrapping.
  for (size_t i = params.size(); i-- > 0;) {
    const ParamInfo& p = params[i];
    if (i < args.size()) {
      const Expr& a = *args[i];
      if (p.byRef) {
        pushAddress(a, p.type);
        bytes += 4;
        continue;
      }
      exprAs(a, p.type);
      // Arguments further left are evaluated after this one. If they can run code, that code might
      // drop the last reference to a borrowed string or object, so a temporary holds one until the
      // call is made.
      if (i > 0 && anyCalls(args, 0, std::min(i, args.size()))) holdReference(p.type);
    } else if (!p.optional) {
      diags_.error(pos, "the argument '" + p.name + "' is missing");
      continue;
    } else if (p.defaultValue) {
      ConstValue v;
      if (!fold(*p.defaultValue, v)) {
        diags_.error(p.defaultValue->pos, "a default value must be a constant");
        continue;
      }
      convert(emitConst(v), p.type, p.defaultValue->pos);
    } else if (p.type.isFloat()) {
      // An omitted optional parameter without a default is passed as zero. pushValue takes floats
      // from the x87 stack and the rest from EAX, so the zero must be put in the matching place.
      e_.fldz();
    } else {
      e_.xorRegReg(EAX, EAX);
    }
    pushValue(p.type);
    bytes += p.type.isFloat() ? 8 : 4;
  }
}

// The kinds of call are tested in a fixed order: external library, named runtime routine, direct
// label, interface table, method table. Each one must leave the stack as it was before the
// arguments.
Type CodeGen::callMethod(MethodInfo* m, int32_t selfSlot, const Type& selfType, const std::vector<ExprPtr>& args,
                         Pos pos, bool direct) {
  int32_t bytes = 0, savedEsp = 0;
  if (m->external) {  // the library routine may pop its own arguments: ESP is restored from a slot
    savedEsp = wordTemp();
    // ESP is saved before the first push, so restoring it drops the arguments whether or not the
    // library routine has popped them.
    e_.mov(at(EBP, savedEsp), ESP);
  }
  pushArgs(m->params, args, pos, bytes);
  if (!m->shared) {
    // Pushed last, the object ends up as the first argument, where the callee expects it at
    // kSelfSlot.
    e_.push(at(EBP, selfSlot));
    bytes += 4;
  }
  if (m->external) {
    // A size of 0 is passed because the saved ESP, not callRoutine, cleans up the arguments.
    callRoutine(m->routine, 0);
    e_.mov(ESP, at(EBP, savedEsp));
  } else if (!m->routine.empty()) {
    callRoutine(m->routine, bytes);
  } else if (m->shared || direct || (m->vtableSlot < 0 && !m->interfaceSlot)) {  // constructors have no slot
    e_.callLabel(m->label);
    // The marker has to follow the call instruction at once, before the arguments are popped.
    marker();
    popArgs(bytes);
  } else if (selfType.cls && selfType.cls->kind == ClassKind::Interface) {
    // The object is pushed a second time, for the lookup only. Its 12 bytes are gone again when
    // callRoutine returns, so the method's own arguments are back on top of the stack when the
    // address in EAX is called.
    e_.pushImm(uint32_t(program_.classIndex(selfType.cls)));
    e_.pushImm(uint32_t(m->interfaceSlot));
    e_.push(at(EBP, selfSlot));
    callRoutine("FindInterfaceVTableCode", 12);
    e_.callReg(EAX);
    marker();
    popArgs(bytes);
  } else {
    // Same scheme with 8 bytes for the lookup. For a method with one Integer, 8 bytes of arguments
    // lie below them and are popped only after the method returns.
    e_.pushImm(uint32_t(m->vtableSlot));
    e_.push(at(EBP, selfSlot));
    callRoutine("FindVTableCode", 8);
    e_.callReg(EAX);
    marker();
    popArgs(bytes);
  }
  takeResult(m->result);
  return m->result;
}

bool CodeGen::isBuiltinFunction(const std::string& name) const {
  // Named here because call() compiles UBound itself, outside the table search.
  if (sameName(name, "UBound")) return true;
  for (const Builtin& b : kBuiltins)
    if (sameName(b.name, name) && std::string_view(b.result) != "v") return true;
  return false;
}

// The caller sets found to false beforehand; it becomes true on a matching name, which tells an
// unknown name from a wrong argument count.
Type CodeGen::callBuiltin(const std::string& name, const std::vector<ExprPtr>& args, Pos pos, bool& found) {
  const Builtin* chosen = nullptr;
  for (const Builtin& b : kBuiltins)
    if (sameName(b.name, name)) {
      found = true;
      // The search does not stop at a match, so of two rows with the same name and count the later
      // one is used.
      if (arity(b.params) == args.size()) chosen = &b;
    }
  if (!chosen) {
    if (found) diags_.error(pos, "'" + name + "' does not take " + std::to_string(args.size()) + " argument(s)");
    return {};
  }
  std::string params = chosen->params;
  int32_t bytes = 0;
  // Counts down separately from i, since digits and "&" use up no argument. With "a1&b", b takes
  // args[1] by address, "&" is skipped, the constant 1 is pushed and a takes args[0]. The match by
  // arity ensures that arg ends at exactly 0.
  size_t arg = args.size();
  for (size_t i = params.size(); i-- > 0;) {
    char c = params[i];
    if (c >= '0' && c <= '9') {
      e_.pushImm(uint32_t(c - '0'));
      bytes += 4;
      continue;
    }
    // Already dealt with: the letter to its right looked back at it in the previous step.
    if (c == '&') continue;
    Type t = program_.letterType(c);
    if (i > 0 && params[i - 1] == '&') {
      pushAddress(*args[--arg], t);
      bytes += 4;
      continue;
    }
    exprAs(*args[--arg], t);
    // As in pushArgs, a borrowed value must survive whatever the arguments to its left run.
    if (arg > 0 && anyCalls(args, 0, arg)) holdReference(t);
    pushValue(t);
    bytes += t.isFloat() ? 8 : 4;
  }
  callRoutine(chosen->routine, bytes);
  Type result = program_.tableType(chosen->result);
  takeResult(result);
  return result;
}

Type CodeGen::arrayMethod(const Target& array, const std::string& name, const std::vector<ExprPtr>& args, Pos pos) {
  Type element = array.type.element();
  // The word becomes part of the routine's name: a Double array gives RuntimeDoubleArrayAppend,
  // while Integer, Boolean and Color elements share the Int routines.
  std::string kind = element.isString() ? "String" : element.isObject() ? "Object"
                     : element.base == Base::Double ? "Double" : element.base == Base::Single ? "Single" : "Int";
  auto need = [&](size_t n) {
    if (args.size() == n) return true;
    diags_.error(pos, name + " takes " + std::to_string(n) + " argument(s)");
    return false;
  };
  bool oneDim = array.type.dims == 1;
  // Comes before the test of dimensions, as it is the one method here that also accepts arrays of
  // several dimensions.
  if (sameName(name, "Ubound")) {
    if (!need(0)) return {};
    e_.push(at(EBP, array.slot));
    callRoutine("RuntimeUBound", 4);
    return {Base::Integer};
  }
  if (!oneDim) {
    diags_.error(pos, "'" + name + "' works on one-dimensional arrays");
    return {};
  }
  if (sameName(name, "Append")) {
    if (!need(1)) return {};
    exprAs(*args[0], element);
    pushValue(element);
    e_.push(at(EBP, array.slot));
    // A float element takes 8 bytes and the array 4, which makes 12; other elements take one word,
    // which makes 8.
    callRoutine("Runtime" + kind + "ArrayAppend", element.isFloat() ? 12 : 8);
  } else if (sameName(name, "Insert")) {
    if (!need(2)) return {};
    // The value is the routine's last argument and so is evaluated and pushed before the index.
    // For a Double array that makes 8 + 4 + 4 = 16 bytes.
    exprAs(*args[1], element);
    pushValue(element);
    exprAs(*args[0], {Base::Integer});
    e_.pushReg(EAX);
    e_.push(at(EBP, array.slot));
    callRoutine("Runtime" + kind + "ArrayInsert", element.isFloat() ? 16 : 12);
  } else if (sameName(name, "Remove")) {
    if (!need(1)) return {};
    exprAs(*args[0], {Base::Integer});
    e_.pushReg(EAX);
    e_.push(at(EBP, array.slot));
    // Only String and Object arrays have a Remove routine of their own; Single and Double use the
    // Int one too, unlike in Append and Insert.
    callRoutine("Runtime" + std::string(element.isString() || element.isObject() ? kind : "Int") + "ArrayRemove", 8);
  } else if (sameName(name, "Sort")) {
    if (!need(0)) return {};
    if (element.isObject() || element.isBoolean()) {
      diags_.error(pos, "arrays of " + typeName(element) + " cannot be sorted");
      return {};
    }
    e_.push(at(EBP, array.slot));
    callRoutine("Runtime" + (element.isIntegral() ? std::string("Int") : kind) + "ArraySort", 4);
  } else {
    diags_.error(pos, "arrays have no method '" + name + "'");
  }
  return {};
}

Type CodeGen::newObject(const Expr& e) {
  Type t = resolve(e.type);
  ClassInfo* c = t.cls;
  if (t.base != Base::Object || t.isArray() || !c || c->kind == ClassKind::Interface || !c->creatable) {
    diags_.error(e.type.pos, "'" + e.type.name + "' cannot be created with New");
    return {};
  }
  if (c->windowTemplate) return newWindow(*c, e);
  e_.pushImm(uint32_t(program_.classIndex(c)));
  callRoutine("RuntimeNewObject", 4);
  // Parked before the constructor runs: the slot keeps the new object alive meanwhile and is also
  // where callMethod reads the instance from.
  int32_t slot = ownObject();
  if (!construct(c, slot, e.args, e.pos, false)) return {};
  // The constructor call may have overwritten EAX, so the object is loaded again; the slot still
  // owns the reference.
  e_.mov(EAX, at(EBP, slot));
  return t;
}

/* New of a window class opens another window from its description, as the implicit instance
** opens; no variable is patched when it closes. The window keeps itself while open, so the new
** reference is the program's own. */
Type CodeGen::newWindow(ClassInfo& window, const Expr& e) {
  if (!e.args.empty()) {
    diags_.error(e.pos, "New " + window.name + " takes no arguments: a window is made from its description");
    return {};
  }
  e_.pushImm(0);
  pushData(window.windowTemplate);
  callRoutine("RuntimeCreateWindow", 8);
  holdReference(Type{Base::Object, &window});
  return Type{Base::Object, &window};
}

/* The constructors of c are those of the nearest class of its chain that declares any; New
** without arguments needs one of them that needs none. A chain without constructors takes no
** arguments and runs nothing. */
bool CodeGen::construct(ClassInfo* c, int32_t slot, const std::vector<ExprPtr>& args, Pos pos, bool implicit) {
  std::vector<MethodInfo*> ctors = c->methodsNamed("Constructor");
  if (ctors.empty()) {
    if (args.empty()) return true;
    diags_.error(pos, "'" + c->name + "' has no constructor that takes arguments");
    return false;
  }
  MethodInfo* chosen = nullptr;
  if (args.empty()) {
    // A constructor whose parameters are all optional qualifies as well as one with none; if
    // several do, the last one is taken.
    for (MethodInfo* m : ctors)
      if (std::none_of(m->params.begin(), m->params.end(), [](const ParamInfo& p) { return !p.optional; })) chosen = m;
    if (!chosen) {
      // The constructors may come from a class further up the chain, so the message names their
      // owner and not c.
      diags_.error(pos, implicit ? "this constructor must call Super.Constructor with the arguments of '" +
                                       ctors[0]->owner->name + "''s constructor"
                                 : "New " + c->name + " needs the arguments of its constructor");
      return false;
    }
  } else if (!(chosen = pickOverload(ctors, args, pos, "Constructor"))) {
    return false;
  }
  // Called directly, since constructors have no slot in the method table.
  callMethod(chosen, slot, {Base::Object, c}, args, pos, true);
  return true;
}

// Must not emit code, because the same expression is compiled afterwards. The result is an
// estimate: what it cannot tell, such as a member access, counts as Integer.
Type CodeGen::guessType(const Expr& e) {
  switch (e.kind) {
    case ExprKind::Int: return {Base::Integer};
    case ExprKind::Double: return {Base::Double};
    case ExprKind::String: return {Base::String};
    case ExprKind::Bool:
    case ExprKind::IsA: return {Base::Boolean};
    case ExprKind::Nil: return {Base::Nil};
    case ExprKind::Unary: return guessType(*e.left);
    case ExprKind::Binary: {
      // Relies on the comparison operators standing together in Op from Eq to Ge. It must come
      // first, or comparing two strings would be guessed as String. After it, a string on either
      // side gives String, 7 / 2 gives Double and 7 + 2 the type of its left side.
      if (e.op >= Op::Eq && e.op <= Op::Ge) return {Base::Boolean};
      Type l = guessType(*e.left), r = guessType(*e.right);
      if (e.op == Op::Concat || l.isString() || r.isString()) return {Base::String};
      if (e.op == Op::Div || l.isFloat() || r.isFloat()) return {Base::Double};
      return l;
    }
    case ExprKind::Name:
    case ExprKind::Call: {
      const Expr& callee = e.kind == ExprKind::Call && e.object ? *e.object : e;
      if (callee.kind != ExprKind::Name) return {Base::Integer};
      NameRef r = lookup(callee.text);
      switch (r.kind) {
        // Parentheses after a variable mean an index, so the guess is the type of the element and
        // not of the array.
        case NameRef::Kind::Local: return e.kind == ExprKind::Call ? r.local->type.element() : r.local->type;
        case NameRef::Kind::Field: return e.kind == ExprKind::Call ? r.field->type.element() : r.field->type;
        case NameRef::Kind::Property: return r.property->type;
        // Takes the first overload's result without looking at the arguments, as choosing one
        // would call pickOverload, which can report errors.
        case NameRef::Kind::Methods: return r.methods[0]->result;
        case NameRef::Kind::ControlArray: return {Base::Object, r.cls};
        case NameRef::Kind::None:
          for (const Builtin& b : kBuiltins)
            if (sameName(b.name, callee.text)) return program_.tableType(b.result);
          return {Base::Integer};
        default: return {Base::Integer};
      }
    }
    default: return {Base::Integer};
  }
}

} // namespace velt::lang
