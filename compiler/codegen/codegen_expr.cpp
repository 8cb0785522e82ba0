/* codegen_expr.cpp: expressions. Operands are evaluated left to right; the left value waits on the
** machine stack (EAX pushed, or ST0 stored as a qword) while the right one is computed. Integer
** arithmetic wraps; "\" and Mod by zero give 0. "/" always divides as Double. And and Or on
** Booleans stop early; on Integers they work bit by bit. */
#include <cstring>

#include "compiler/codegen/codegen.h"

namespace velt::lang {

using namespace x86;

namespace {
const Type kInteger{Base::Integer}, kDouble{Base::Double}, kBoolean{Base::Boolean}, kString{Base::String};
} // namespace

Type CodeGen::expr(const Expr& e) {
  switch (e.kind) {
    case ExprKind::Int:
    case ExprKind::Double:
    case ExprKind::String:
    case ExprKind::Bool:
    case ExprKind::Nil: return literalExpr(e);
    case ExprKind::Self:
      if (!needSelf(e.pos)) return {};
      if (ClassInfo* window = handlerWindow(); window && !sameName(e.text, "Me")) {  // Self: the control's window
        e_.mov(EAX, at(EBP, windowSlot()));
        return {Base::Object, window};
      }
      e_.mov(EAX, at(EBP, kSelfSlot));
      return {Base::Object, cls_};
    case ExprKind::Super:
      diags_.error(e.pos, "Super can only call a method of the super class: Super.Name(…)");
      return {};
    case ExprKind::Name: {
      NameRef r = lookup(e.text);
      if (r.kind == NameRef::Kind::Const) return constantValue(*r.constant, e.pos);
      if (r.kind == NameRef::Kind::Methods || r.kind == NameRef::Kind::None) return call(e, false);
      if (r.kind == NameRef::Kind::Class) {
        diags_.error(e.pos, "'" + e.text + "' is a class, not a value");
        return {};
      }
      Place p;
      return place(e, p, false) ? load(p) : Type{};
    }
    case ExprKind::Member: {
      if (ClassInfo* c = namedClass(*e.object))
        if (ConstInfo* k = c->constant(e.text)) return constantValue(*k, e.pos);
      return call(e, false);
    }
    case ExprKind::Call: return call(e, false);
    case ExprKind::Unary: return unary(e);
    case ExprKind::Binary:
      return e.op == Op::And || e.op == Op::Or ? logical(e) : binary(e);
    case ExprKind::New: return newObject(e);
    case ExprKind::IsA: return isA(e);
  }
  return {};
}

void CodeGen::exprAs(const Expr& e, const Type& to) {
  Type from = expr(e);
  if (from.base != Base::Void || to.base == Base::Void) convert(from, to, e.pos);
}

void CodeGen::loadDouble(double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, 8);
  e_.pushImm(uint32_t(bits >> 32));
  e_.pushImm(uint32_t(bits));
  e_.fld64(at(ESP, 0));
  e_.addRegImm(ESP, 8);
}

void CodeGen::loadString(const std::string& text) {
  e_.movRegImm(EAX, literal(text));
  w_.addCodeDataReference(e_.here() - 4);
}

Type CodeGen::literalExpr(const Expr& e) {
  switch (e.kind) {
    case ExprKind::Int:
      if (e.intValue < INT32_MIN || e.intValue > UINT32_MAX) {
        diags_.error(e.pos, "this number does not fit in an Integer; write it as a Double (" + std::to_string(e.intValue) + ".0)");
        return {};
      }
      e_.movRegImm(EAX, uint32_t(e.intValue));
      return kInteger;
    case ExprKind::Double: loadDouble(e.doubleValue); return kDouble;
    case ExprKind::String: loadString(e.text); return kString;
    case ExprKind::Bool: e_.movRegImm(EAX, uint32_t(e.intValue != 0)); return kBoolean;
    default: e_.xorRegReg(EAX, EAX); return {Base::Nil};
  }
}

/* --- constants --- */

bool CodeGen::fold(const Expr& e, ConstValue& v) {
  switch (e.kind) {
    case ExprKind::Int: v = {kInteger, e.intValue}; return true;
    case ExprKind::Double: v = {kDouble, 0, e.doubleValue}; return true;
    case ExprKind::String: v = {kString}, v.s = e.text; return true;
    case ExprKind::Bool: v = {kBoolean, e.intValue}; return true;
    case ExprKind::Name:
    case ExprKind::Member: {
      ConstInfo* k = nullptr;
      if (e.kind == ExprKind::Name) {
        NameRef r = lookup(e.text);
        if (r.kind == NameRef::Kind::Const) k = r.constant;
      } else if (ClassInfo* c = namedClass(*e.object)) {
        k = c->constant(e.text);
      }
      return k && constInfoValue(*k, e.pos, v);
    }
    case ExprKind::Unary: {
      if (!fold(*e.left, v)) return false;
      if (e.op == Op::Neg && v.type.isIntegral()) v.i = -v.i;
      else if (e.op == Op::Neg && v.type.isFloat()) v.d = -v.d;
      else if (e.op == Op::Not && v.type.isBoolean()) v.i = !v.i;
      else return false;
      return true;
    }
    case ExprKind::Binary: {
      ConstValue l, r;
      if (!fold(*e.left, l) || !fold(*e.right, r)) return false;
      if (l.type.isString() && r.type.isString() && (e.op == Op::Add || e.op == Op::Concat)) {
        v = {kString}, v.s = l.s + r.s;
        return true;
      }
      if (!l.type.isNumeric() || !r.type.isNumeric()) return false;
      if (l.type.isIntegral() && r.type.isIntegral() && (e.op == Op::Add || e.op == Op::Sub || e.op == Op::Mul)) {
        int64_t x = e.op == Op::Add ? l.i + r.i : e.op == Op::Sub ? l.i - r.i : l.i * r.i;
        v = {kInteger, int64_t(int32_t(uint32_t(x)))};
        return true;
      }
      double a = l.type.isIntegral() ? double(l.i) : l.d, b = r.type.isIntegral() ? double(r.i) : r.d;
      if (e.op == Op::Add || e.op == Op::Sub || e.op == Op::Mul || e.op == Op::Div) {
        v = {kDouble, 0, e.op == Op::Add ? a + b : e.op == Op::Sub ? a - b : e.op == Op::Mul ? a * b : a / b};
        return true;
      }
      return false;
    }
    default: return false;
  }
}

bool CodeGen::constInfoValue(ConstInfo& k, Pos pos, ConstValue& v) {
  if (k.resolving) {
    diags_.error(pos, "the constant '" + k.name + "' is defined through itself");
    return false;
  }
  k.resolving = true;
  bool ok = k.value && fold(*k.value, v);
  k.resolving = false;
  if (!ok) {
    diags_.error(k.value ? k.value->pos : pos, "the value of '" + k.name + "' is not a constant expression");
    return false;
  }
  if (k.type.base != Base::Void && !(k.type == v.type)) {
    if (k.type.isFloat() && v.type.isIntegral()) v = {k.type, 0, double(v.i)};
    else if (!(k.type.isIntegral() && v.type.isIntegral())) {
      diags_.error(pos, "the constant '" + k.name + "' is declared " + typeName(k.type) + " but its value is " +
                            aType(v.type));
      return false;
    }
  }
  return true;
}

Type CodeGen::constantValue(ConstInfo& k, Pos pos) {
  ConstValue v;
  if (!constInfoValue(k, pos, v)) return {};
  return emitConst(v);
}

Type CodeGen::emitConst(const ConstValue& v) {
  if (v.type.isString()) loadString(v.s);
  else if (v.type.isFloat()) loadDouble(v.d);
  else e_.movRegImm(EAX, uint32_t(v.i));
  return v.type.isFloat() ? kDouble : v.type;
}

/* --- conversions --- */

bool CodeGen::assignable(const Type& from, const Type& to) const {
  if (from == to) return true;
  if (from.isArray() || to.isArray()) return false;
  if (to.base == Base::Variant) return from.base != Base::Void;
  if (from.base == Base::Variant) return to.base != Base::Void && to.base != Base::Nil;
  if (from.isNumeric() && to.isNumeric()) return true;
  if (from.base == Base::Nil) return to.base == Base::Object;
  if (from.base == Base::Object && to.base == Base::Object)  // "Object" is the root of every class
    return from.cls && to.cls && (from.cls->isA(to.cls) || (to.cls->kind == ClassKind::BuiltIn && sameName(to.cls->name, "Object")));
  return false;
}

bool CodeGen::convert(const Type& from, const Type& to, Pos pos) {
  if (!assignable(from, to)) {
    if (from.base != Base::Void) diags_.error(pos, aType(from) + " cannot be used as " + aType(to));
    return false;
  }
  if (from == to || from.isArray()) return true;
  if (to.base == Base::Variant) {
    if (from.base == Base::Variant || from.base == Base::Nil) return true;
    const char* routine = from.isIntegral() ? "intToVariant" : from.isBoolean() ? "booleanToVariant"
                          : from.isFloat()  ? "doubleToVariant" : from.isString() ? "stringToVariant"
                                                                                  : "objectToVariant";
    pushValue(from);
    callRoutine(routine, from.isFloat() ? 8 : 4);
    ownObject();
    return true;
  }
  if (from.base == Base::Variant) {
    Label nil;
    if (to.base == Base::Object) {  // a Variant that is Nil gives Nil
      e_.alu(0x85, EAX, EAX);
      e_.jcc(JE, nil);
    }
    e_.pushReg(EAX);
    if (to.isIntegral()) callRoutine("variantToInt", 4);
    else if (to.isBoolean()) callRoutine("variantToBoolean", 4), e_.movzxAl();
    else if (to.isFloat()) callRoutine("variantToDouble", 4);
    else if (to.isString()) callRoutine("variantToString", 4), ownString();
    else {
      callRoutine("variantToObject", 4);
      ownObject();
      if (to.cls && !sameName(to.cls->name, "Object")) variantClassCheck(to.cls);
    }
    e_.place(nil);
    return true;
  }
  if (from.isIntegral() && to.isFloat()) {
    e_.pushReg(EAX);
    e_.fild32(at(ESP, 0));
    e_.addRegImm(ESP, 4);
  } else if (from.isFloat() && to.isIntegral()) {
    pushValue(from);
    callRoutine("FPToInt", 8);
  }
  return true;
}

/* EAX holds an object: raises IllegalCastException unless it is a cls; EAX is kept. */
void CodeGen::checkCast(ClassInfo* cls) {
  int32_t slot = wordTemp();
  e_.mov(at(EBP, slot), EAX);
  e_.pushImm(uint32_t(program_.classIndex(cls)));
  e_.pushReg(EAX);
  callRoutine("RuntimeCheckCast", 8);
  e_.mov(EAX, at(EBP, slot));
}

/* EAX holds the object a Variant gave: raises typeMismatchException unless it is a cls, as every
** conversion a Variant cannot make does; EAX is kept. */
void CodeGen::variantClassCheck(ClassInfo* cls) {
  Label ok;
  int32_t slot = wordTemp();
  e_.mov(at(EBP, slot), EAX);
  e_.pushImm(uint32_t(program_.classIndex(cls)));
  e_.pushReg(EAX);
  callRoutine("RuntimeObjectIsa", 8);
  e_.testAlAl();
  e_.jcc(JNE, ok);
  e_.pushImm(uint32_t(program_.classIndex(program_.find("typeMismatchException"))));
  callRoutine("RuntimeNewObject", 4);
  ownObject();
  e_.pushReg(EAX);
  e_.callLabel(raiseThunk_);
  marker();
  popArgs(4);
  e_.place(ok);
  e_.mov(EAX, at(EBP, slot));
}

void CodeGen::pushValue(const Type& t) {
  if (t.isFloat()) {
    e_.subRegImm(ESP, 8);
    e_.fstp64(at(ESP, 0));
  } else {
    e_.pushReg(EAX);
  }
}

/* A string, object or array in EAX that is about to wait while code that may call runs gets a
** reference of its own, parked in a temporary: the code could otherwise release the variable it
** came from. */
int32_t CodeGen::holdReference(const Type& t) {
  if (t.isArray()) {
    holdArray();
    return ownArray(t);
  }
  if (!t.isString() && !t.isObject()) return 0;
  e_.pushReg(EAX);
  callNoMarker(t.isString() ? "RuntimeLockString" : "RuntimeLockObject", 0);
  e_.popReg(EAX);
  return park(t.isString() ? stringTemp() : objectTemp(), t.isString());
}

/* Whether evaluating e may run code of the program (a method, New, a property of an object, which
** may be a window's): array elements, built-in functions and casts run none of their own. */
bool CodeGen::mayCall(const Expr& e) {
  switch (e.kind) {
    case ExprKind::Member:
    case ExprKind::New: return true;
    case ExprKind::Call: {
      if (e.object->kind != ExprKind::Name) return true;
      NameRef r = lookup(e.object->text);
      bool none = r.kind == NameRef::Kind::Local || r.kind == NameRef::Kind::Field || r.kind == NameRef::Kind::Class ||
                  (r.kind == NameRef::Kind::None && isBuiltinFunction(e.object->text));
      return !none || anyCalls(e.args, 0, e.args.size());
    }
    case ExprKind::Name: {
      NameRef r = lookup(e.text);
      return r.kind == NameRef::Kind::Methods || r.kind == NameRef::Kind::Property ||
             (r.kind == NameRef::Kind::None && !isBuiltinFunction(e.text));
    }
    default:
      for (const Expr* child : {e.object.get(), e.left.get(), e.right.get()})
        if (child && mayCall(*child)) return true;
      return false;
  }
}

bool CodeGen::anyCalls(const std::vector<ExprPtr>& args, size_t from, size_t to) {
  for (size_t i = from; i < to && i < args.size(); ++i)
    if (mayCall(*args[i])) return true;
  return false;
}

void CodeGen::nilCheck() {
  Label ok;
  e_.alu(0x85, EAX, EAX);
  e_.jcc(JNE, ok);
  e_.callLabel(nilThunk_);
  marker();
  e_.place(ok);
}

/* --- operators --- */

Type CodeGen::unary(const Expr& e) {
  Type t = expr(*e.left);
  if (t.base == Base::Variant) {  // a Variant operand is a number for "-", a Boolean for Not
    Type kind = e.op == Op::Neg ? kDouble : kBoolean;
    if (convert(t, kind, e.pos)) t = kind;
  }
  if (e.op == Op::Neg && t.isIntegral()) {
    e_.unary(3, EAX);
    return kInteger;
  }
  if (e.op == Op::Neg && t.isFloat()) {
    e_.fchs();
    return t;
  }
  if (e.op == Op::Not && t.isBoolean()) {
    e_.byte(0x83), e_.byte(0xF0), e_.byte(0x01);  // xor eax, 1
    return kBoolean;
  }
  if (e.op == Op::Not && t.isIntegral()) {
    e_.unary(2, EAX);
    return kInteger;
  }
  if (t.base != Base::Void)
    diags_.error(e.pos, std::string(e.op == Op::Neg ? "'-'" : "'Not'") + " cannot be applied to " + aType(t));
  return {};
}

namespace {
bool isComparison(Op op) { return op >= Op::Eq && op <= Op::Ge; }
Cond signedCond(Op op) {
  switch (op) {
    case Op::Eq: return JE;
    case Op::Ne: return JNE;
    case Op::Lt: return JL;
    case Op::Le: return JLE;
    case Op::Gt: return JG;
    default: return JGE;
  }
}
Cond unsignedCond(Op op) {
  switch (op) {
    case Op::Eq: return JE;
    case Op::Ne: return JNE;
    case Op::Lt: return JB;
    case Op::Le: return JBE;
    case Op::Gt: return JA;
    default: return JAE;
  }
}
const char* opText(Op op) {
  static const char* const texts[] = {"+", "-", "*", "/", "\\", "Mod", "&", "=", "<>", "<", "<=", ">", ">=", "And", "Or"};
  return texts[int(op)];
}

bool isJoin(const Expr& e) { return e.kind == ExprKind::Binary && (e.op == Op::Add || e.op == Op::Concat); }

} // namespace

/* A join whose left operand is itself a join hands that operand's storage, which only this
** expression holds, to the next join: a + b + c + d grows one text instead of copying the prefix
** once per operand. */
Type CodeGen::binary(const Expr& e) {
  Type l = expr(*e.left);
  int32_t owned = l.isString() && isJoin(*e.left) ? joinSlot_ : 0;
  return operate(e.op, l, *e.right, e.pos, owned);
}

/* Loads an Integer operand that needs no code of its own (a literal, a constant, a local) into r;
** false, with nothing emitted, for any other expression. */
bool CodeGen::simpleInteger(const Expr& e, Reg r) {
  if (e.kind == ExprKind::Int && e.intValue >= INT32_MIN && e.intValue <= INT32_MAX) {
    e_.movRegImm(r, uint32_t(e.intValue));
    return true;
  }
  if (e.kind != ExprKind::Name) return false;
  NameRef n = lookup(e.text);
  if (n.kind == NameRef::Kind::Local && !n.local->byRef && n.local->type.isIntegral()) {
    e_.mov(r, at(EBP, n.local->offset));
    return true;
  }
  return false;
}

/* The kind a Variant operand takes beside an operand of type other: text beside a String (and
** for "&"), a number beside a number (an Integer for "\" and Mod, else a Double), a Boolean
** beside a Boolean, an object beside an object (compared as the same object). Nothing for other
** operands, which then do not mix. */
Type CodeGen::variantKind(Op op, const Type& other) {
  if (op == Op::Concat || other.isString()) return kString;
  if (other.isNumeric()) return op == Op::IntDiv || op == Op::Mod ? kInteger : kDouble;
  if (other.isBoolean()) return kBoolean;
  if (other.base == Base::Object && !other.isArray()) return {Base::Object, program_.find("Object")};
  return {};
}

/* The left operand is in EAX or ST0, of type l; owned: the temporary that holds a left String
** no one else holds (0: none). */
Type CodeGen::operate(Op op, Type l, const Expr& right, Pos pos, int32_t owned) {
  if (l.isIntegral() && op != Op::Div && op != Op::Concat && simpleInteger(right, ECX)) return integerOp(op, pos);
  if ((l.isString() && !owned) || l.base == Base::Variant)
    if (mayCall(right)) holdReference(l);
  if (l.isFloat() || (l.isIntegral() && (op == Op::Div))) {
    if (l.isIntegral()) convert(l, kDouble, pos), l = kDouble;
    pushValue(kDouble);
  } else {
    e_.pushReg(EAX);
  }
  Type r = expr(right);
  if (l.base == Base::Variant && r.base != Base::Variant && r.base != Base::Nil) {
    /* the Variant waits on the stack: set the right value aside, convert the left one */
    Type kind = variantKind(op, r);
    if (kind.base != Base::Void) {
      int32_t aside = r.isFloat() ? allocSlot(kDouble) : wordTemp();
      if (r.isFloat()) e_.fstp64(at(EBP, aside));
      else e_.mov(at(EBP, aside), EAX);
      e_.popReg(EAX);
      convert(l, kind, pos);
      l = kind;
      pushValue(l);
      if (r.isFloat()) e_.fld64(at(EBP, aside));
      else e_.mov(EAX, at(EBP, aside));
    }
  } else if (r.base == Base::Variant && l.base != Base::Variant && l.base != Base::Nil) {
    Type kind = variantKind(op, l);
    if (kind.base != Base::Void && convert(r, kind, pos)) r = kind;
  }
  return combine(op, l, r, pos, owned);
}

/* The left value waits on the stack (a word, or a qword when l is floating point), the right one
** is in EAX or ST0. */
Type CodeGen::combine(Op op, Type l, Type r, Pos pos, int32_t owned) {
  bool numeric = l.isNumeric() && r.isNumeric();
  bool floating = numeric && (l.isFloat() || r.isFloat() || op == Op::Div) && op != Op::IntDiv && op != Op::Mod;

  if (floating) {
    if (!l.isFloat()) {  // the left integer waits as a word: widen it under the right value
      convert(r, kDouble, pos);
      e_.fild32(at(ESP, 0));   // ST0 = left, ST1 = right
      e_.addRegImm(ESP, 4);
      e_.subRegImm(ESP, 8);
      e_.fstp64(at(ESP, 0));   // left as a qword; right back in ST0
    } else {
      convert(r, kDouble, pos);
    }
    if (isComparison(op)) {
      e_.fld64(at(ESP, 0));  // ST0 = left, ST1 = right
      e_.addRegImm(ESP, 8);
      e_.fucomip();
      e_.fpop();
      e_.setcc(unsignedCond(op));
      return kBoolean;
    }
    static const uint8_t ext[] = {0, 5, 1, 7};  // add, subr, mul, divr: left op right
    int which = op == Op::Add ? 0 : op == Op::Sub ? 1 : op == Op::Mul ? 2 : op == Op::Div ? 3 : -1;
    if (which < 0) {
      diags_.error(pos, std::string("'") + opText(op) + "' cannot be applied to numbers");
      e_.addRegImm(ESP, 8);
      return {};
    }
    e_.farith64(ext[which], at(ESP, 0));
    e_.addRegImm(ESP, 8);
    return kDouble;
  }
  if (numeric) {
    if (l.isFloat()) {  // "\" or Mod with a Double on the left: both become Integers
      int32_t right = wordTemp();
      if (r.isFloat()) convert(r, kInteger, pos);
      e_.mov(at(EBP, right), EAX);
      e_.fld64(at(ESP, 0));
      e_.addRegImm(ESP, 8);
      convert(kDouble, kInteger, pos);
      e_.pushReg(EAX);
      e_.mov(EAX, at(EBP, right));
    } else if (r.isFloat()) {
      convert(r, kInteger, pos);
    }
    e_.movRegReg(ECX, EAX);
    e_.popReg(EAX);
    return integerOp(op, pos);
  }
  if (l.isString() && r.isString()) {
    e_.popReg(ECX);
    if (op == Op::Add || op == Op::Concat) {
      e_.pushReg(EAX);
      if (owned) {  // the left text's only reference goes to the join, which may extend it
        e_.movImm(at(EBP, owned), 0);
        e_.orRegImm(ECX, 1);
      }
      e_.pushReg(ECX);
      callRoutine("RuntimeAddString", 8);
      joinSlot_ = park(owned ? owned : stringTemp(), true);
      return kString;
    }
    if (isComparison(op)) {
      e_.pushReg(EAX);
      e_.pushReg(ECX);
      callRoutine("RuntimeStringCompare", 8);
      e_.cmpRegImm(EAX, 0);
      e_.setcc(signedCond(op));
      return kBoolean;
    }
  }
  bool sameKind = (l.isBoolean() && r.isBoolean()) || (l.isObject() && r.isObject());  // objects: identity
  if (sameKind && (op == Op::Eq || op == Op::Ne)) {
    e_.popReg(ECX);
    e_.alu(0x39, ECX, EAX);
    e_.setcc(signedCond(op));
    return kBoolean;
  }
  e_.popReg(ECX);
  if (l.base != Base::Void && r.base != Base::Void) {
    std::string hint = l.base == Base::Variant && r.base == Base::Variant ? "; convert one of the Variants first" : "";
    diags_.error(pos, std::string("'") + opText(op) + "' cannot be applied to " + aType(l) + " and " + aType(r) + hint);
  }
  return {};
}

/* EAX op ECX on Integers. */
Type CodeGen::integerOp(Op op, Pos pos) {
  switch (op) {
    case Op::Add: e_.alu(0x01, EAX, ECX); return kInteger;
    case Op::Sub: e_.alu(0x29, EAX, ECX); return kInteger;
    case Op::Mul: e_.imul(EAX, ECX); return kInteger;
    case Op::IntDiv:
    case Op::Mod: {
      Label zero, minusOne, done;
      e_.cmpRegImm(ECX, 0);
      e_.jcc(JE, zero);
      e_.cmpRegImm(ECX, -1);
      e_.jcc(JE, minusOne);
      e_.cdq();
      e_.unary(7, ECX);  // idiv ecx
      if (op == Op::Mod) e_.movRegReg(EAX, EDX);
      e_.jmp(done);
      e_.place(minusOne);  // x \ -1 is -x (wrapping), x Mod -1 is 0
      if (op == Op::IntDiv) {
        e_.unary(3, EAX);
        e_.jmp(done);
      }
      e_.place(zero);
      e_.xorRegReg(EAX, EAX);
      e_.place(done);
      return kInteger;
    }
    case Op::Concat:
      diags_.error(pos, "'&' joins Strings; convert numbers with Str first");
      return {};
    default:
      if (isComparison(op)) {
        e_.alu(0x39, EAX, ECX);
        e_.setcc(signedCond(op));
        return kBoolean;
      }
      diags_.error(pos, std::string("'") + opText(op) + "' cannot be applied to numbers");
      return {};
  }
}

Type CodeGen::logical(const Expr& e) {
  Type l = expr(*e.left);
  if (l.isIntegral()) {  // bitwise
    e_.pushReg(EAX);
    Type r = expr(*e.right);
    if (!r.isIntegral()) convert(r, kInteger, e.right->pos);
    e_.popReg(ECX);
    e_.alu(e.op == Op::And ? 0x21 : 0x09, EAX, ECX);
    return kInteger;
  }
  if (!l.isBoolean()) {
    if (l.base != Base::Void) diags_.error(e.left->pos, std::string("'") + opText(e.op) + "' needs Booleans or Integers");
    return {};
  }
  Label shortcut, done;
  e_.alu(0x85, EAX, EAX);
  e_.jcc(e.op == Op::And ? JE : JNE, shortcut);
  exprAs(*e.right, kBoolean);
  e_.jmp(done);
  e_.place(shortcut);
  e_.movRegImm(EAX, e.op == Op::Or);
  e_.place(done);
  return kBoolean;
}

Type CodeGen::isA(const Expr& e) {
  Type t = expr(*e.left);
  if (!t.isObject()) {
    if (t.base != Base::Void) diags_.error(e.pos, "IsA needs an object on its left");
    return {};
  }
  Type target = resolve(e.type);
  if (target.base != Base::Object || target.isArray()) {
    diags_.error(e.type.pos, "IsA needs a class or an interface on its right");
    return {};
  }
  e_.pushImm(uint32_t(program_.classIndex(target.cls)));
  e_.pushReg(EAX);
  callRoutine("RuntimeObjectIsa", 8);
  e_.movzxAl();
  return kBoolean;
}

} // namespace velt::lang
