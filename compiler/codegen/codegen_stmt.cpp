/* codegen_stmt.cpp: statements. Each statement may reuse the temporaries of the statements before
** it in the same block; compound statements keep theirs (a Select's subject, a For's limit) until
** they end, and then release what they hold. Dim runs where it stands: it gives the variable its
** initial value each time. */
#include <algorithm>

#include "compiler/codegen/codegen.h"

namespace velt::lang {

using namespace x86;

namespace {
const Type kInteger{Base::Integer}, kBoolean{Base::Boolean};
const Block kNoBody;
} // namespace

void CodeGen::block(const Block& b) {
  f_.scopes.emplace_back();
  for (const StmtPtr& s : b) {
    TempMark mark = tempMark();
    statement(*s);
    releaseTemps(mark);
  }
  f_.scopes.pop_back();
}

void CodeGen::statement(const Stmt& s) {
  switch (s.kind) {
    case StmtKind::Dim: dim(s); break;
    case StmtKind::Const:
      for (const VarDecl& v : s.vars) {
        auto k = std::make_unique<ConstInfo>();
        k->name = v.name;
        k->value = v.init.get();
        if (!v.type.name.empty()) k->type = resolve(v.type);
        Local& local = declareLocal(v.name, {}, v.pos, 1);
        local.constant = k.get();
        ConstValue check;
        constInfoValue(*k, v.pos, check);
        f_.constants.push_back(std::move(k));
      }
      break;
    case StmtKind::Assign: assign(s); break;
    case StmtKind::Call: {
      Type t = call(*s.expr, true);
      if (t.isFloat()) e_.fpop();  // a function called as a statement: its Double is dropped
      break;
    }
    case StmtKind::If: ifStmt(s); break;
    case StmtKind::For: forStmt(s); break;
    case StmtKind::While: whileStmt(s); break;
    case StmtKind::Do: doStmt(s); break;
    case StmtKind::Select: selectStmt(s); break;
    case StmtKind::Exit: exitStmt(s); break;
    case StmtKind::Return: returnStmt(s); break;
    case StmtKind::Raise: raiseStmt(s); break;
    case StmtKind::Redim: redimStmt(s); break;
    case StmtKind::Quit: callRoutine("ApplicationQuit", 0); break;
  }
}

void CodeGen::dim(const Stmt& s) {
  for (const VarDecl& v : s.vars) {
    Type t = resolve(v.type);
    Local& local = declareLocal(v.name, t, v.pos);
    Place p;
    p.kind = Place::Kind::Frame, p.type = t, p.offset = local.offset;
    initVariable(p, v);
  }
}

/* Gives a variable its declared start: a new array, the initial value, or zero, empty or nil. */
void CodeGen::initVariable(const Place& p, const VarDecl& v) {
  const Type& t = p.type;
  if (t.isArray()) {  // a Dim that runs again replaces the array it held before
    if (v.init && !v.bounds.empty()) diags_.error(v.pos, "an array with bounds takes no initial value");
    if (v.init) {
      exprAs(*v.init, t);
    } else {
      createArray(t, v.bounds, v.pos);
      ownArray(t);
    }
    store(p);
    return;
  }
  if (v.init) {
    exprAs(*v.init, t);
  } else if (t.isFloat()) {
    e_.fldz();
  } else {
    e_.xorRegReg(EAX, EAX);
  }
  store(p);
}

/* EAX: a new array with the given upper bounds (−1 for each dimension when none are given). */
void CodeGen::createArray(const Type& type, const std::vector<ExprPtr>& bounds, Pos pos) {
  if (!bounds.empty() && int32_t(bounds.size()) != type.dims) diags_.error(pos, "the bounds do not match the array's dimensions");
  int32_t array = wordTemp();
  callRoutine("RuntimeCreateArray", 0);
  e_.mov(at(EBP, array), EAX);
  for (int32_t d = 0; d < type.dims; ++d) {
    if (size_t(d) < bounds.size()) exprAs(*bounds[size_t(d)], kInteger);
    else e_.movRegImm(EAX, uint32_t(-1));
    e_.pushReg(EAX);
    e_.pushImm(0);
    e_.push(at(EBP, array));
    callRoutine("RuntimeArrayCreateAddIndex", 12);
  }
  e_.mov(EAX, at(EBP, array));
}

void CodeGen::assign(const Stmt& s) {
  Place p;
  if (!place(*s.target, p, true)) return;
  if (p.kind == Place::Kind::Property && p.property->setter.empty()) {
    diags_.error(s.pos, "'" + p.property->name + "' is read-only");
    return;
  }
  if (p.type.isString() && appendInPlace(s, p)) return;
  exprAs(*s.value, p.type);
  store(p);
}

/* s = s + a + b …, s a String variable named by itself: the pieces are computed first, then the
** variable's reference goes to RuntimeAddString, which extends the text in place when nothing
** else holds it, and each further piece extends the result. Building a text piece by piece so
** takes linear time, and no other variable sees a change: a piece that reads a variable which may
** hold the same text takes a reference of its own, and a shared text is copied. When a piece may
** run the program's code, s is read before the pieces (with a reference of its own) and the
** variable gives its reference up only if it still holds that text. False, with nothing emitted,
** for an assignment of another form. */
bool CodeGen::appendInPlace(const Stmt& s, const Place& p) {
  std::vector<const Expr*> pieces, joins;  // the joins and their right operands, the last first
  const Expr* e = s.value.get();
  for (; e->kind == ExprKind::Binary && (e->op == Op::Add || e->op == Op::Concat); e = e->left.get())
    joins.push_back(e), pieces.push_back(e->right.get());
  bool variable = p.kind == Place::Kind::Frame || p.kind == Place::Kind::Global || p.kind == Place::Kind::Indirect ||
                  p.kind == Place::Kind::Field;
  if (pieces.empty() || !variable || s.target->kind != ExprKind::Name || e->kind != ExprKind::Name ||
      !sameName(e->text, s.target->text))
    return false;
  std::reverse(pieces.begin(), pieces.end());
  std::reverse(joins.begin(), joins.end());
  bool programRuns = std::any_of(pieces.begin(), pieces.end(), [&](const Expr* x) { return mayCall(*x); });
  int32_t held = 0;  // s as it was before the pieces ran, with a reference of its own
  if (programRuns) {
    load(p);
    held = holdReference(p.type);
  }
  std::vector<int32_t> values;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Expr* piece = pieces[i];
    Type t = expr(*piece);
    if (t.base == Base::Variant && convert(t, p.type, piece->pos)) t = p.type;
    if (!t.isString()) {
      if (t.base != Base::Void)
        diags_.error(joins[i]->pos, std::string("'") + (joins[i]->op == Op::Add ? "+" : "&") +
                                        "' cannot be applied to a String and " + aType(t));
      return true;
    }
    if (mayShare(*piece, p)) holdReference(t);
    values.push_back(wordTemp());
    e_.mov(at(EBP, values.back()), EAX);
  }
  if (programRuns) {
    Label kept;
    ref(e_.mov(EAX, variableMem(p)));
    e_.memOp(0x3B, EAX, at(EBP, held));  // cmp: does the variable still hold s?
    e_.jcc(JNE, kept);
    ref(e_.movImm(variableMem(p), 0));
    e_.pushReg(EAX);
    callNoMarker("RuntimeUnlockString", 4);  // the variable's reference; the held one keeps s
    e_.place(kept);
    e_.mov(EAX, at(EBP, held));
    e_.movImm(at(EBP, held), 0);
  } else {
    Mem m = variableMem(p);
    ref(e_.mov(EAX, m));
    ref(e_.movImm(m, 0));
  }
  for (int32_t value : values) {
    e_.push(at(EBP, value));
    e_.orRegImm(EAX, 1);  // the reference in EAX goes with it
    e_.pushReg(EAX);
    callRoutine("RuntimeAddString", 8);
  }
  Mem m = variableMem(p);
  if (programRuns) {  // the pieces' code may have stored another text there
    ref(e_.xchg(EAX, m));
    releaseEax(true);
  } else {
    ref(e_.mov(m, EAX));
  }
  return true;
}

/* Whether a piece's value is a reference borrowed from a variable that may hold the text of the
** target variable p: p itself, or a variable that may be p under another name. */
bool CodeGen::mayShare(const Expr& piece, const Place& p) {
  if (piece.kind == ExprKind::Member) return true;
  if (piece.kind != ExprKind::Name) return false;
  NameRef r = lookup(piece.text);
  if (r.kind == NameRef::Kind::Local) return r.local->byRef || (p.kind == Place::Kind::Frame && r.local->offset == p.offset);
  return r.kind == NameRef::Kind::Field;
}

void CodeGen::condition(const Expr& e, Label& whenFalse) {
  exprAs(e, kBoolean);
  e_.alu(0x85, EAX, EAX);
  e_.jcc(JE, whenFalse);
}

void CodeGen::ifStmt(const Stmt& s) {
  Label end;
  for (size_t i = 0; i < s.conds.size(); ++i) {
    Label next;
    condition(*s.conds[i], next);
    block(s.blocks[i]);
    e_.jmp(end);
    e_.place(next);
  }
  if (s.hasElse) block(s.elseBlock);
  e_.place(end);
}

void CodeGen::loop(const char* kind, Label& exit, const Block& body) {
  f_.loops.push_back({kind, &exit});
  block(body);
  f_.loops.pop_back();
}

/* For v = a To b [Step s]: the limit and the step are computed once (constants stay immediates).
** Counting up goes on while v <= limit, down (DownTo, or a negative step) while v >= limit. The
** test sits after the body, so each pass takes one branch. An Integer step that would overflow
** ends the loop with v at its last value, so a limit at either end of the range is reached. */
void CodeGen::forStmt(const Stmt& s) {
  Expr var;
  var.kind = ExprKind::Name, var.text = s.name, var.pos = s.pos;
  Place v;
  if (!place(var, v, true)) return;
  if (!v.type.isNumeric() || v.kind == Place::Kind::Element || v.kind == Place::Kind::Property ||
      v.kind == Place::Kind::Assignable || !s.from || !s.to) {
    if (s.from && s.to) diags_.error(s.pos, "a For variable must be a numeric variable");
    return;
  }
  bool floating = v.type.isFloat();
  Type wide = floating ? Type{Base::Double} : kInteger;
  exprAs(*s.from, v.type);
  store(v);

  /* An Integer bound is an immediate when it is a constant, else a slot. */
  struct Bound {
    bool constant = false;
    int32_t value = 0, slot = 0;
  };
  auto bound = [&](const Expr* e, int32_t otherwise) {
    Bound b;
    ConstValue c;
    if (!floating && (!e || (fold(*e, c) && c.type.isIntegral()))) {
      b.constant = true, b.value = e ? int32_t(c.i) : otherwise;
      return b;
    }
    b.slot = allocSlot(wide);
    if (e) exprAs(*e, wide);
    else loadDouble(otherwise);
    if (floating) e_.fstp64(at(EBP, b.slot));
    else e_.mov(at(EBP, b.slot), EAX);
    return b;
  };
  Bound limit = bound(s.to.get(), 0), step = bound(s.step.get(), 1);
  ConstValue stepValue;
  bool known = !s.step || fold(*s.step, stepValue);
  bool down = s.downTo || (s.step && known && (stepValue.type.isFloat() ? stepValue.d < 0 : stepValue.i < 0));

  Label top, test, exit;
  e_.jmp(test);
  e_.place(top);
  loop("For", exit, s.blocks.empty() ? kNoBody : s.blocks[0]);
  load(v);  // v = v + step (DownTo: v - step)
  if (floating) {
    convert(v.type, wide, s.pos);
    e_.farith64(s.downTo ? 5 : 0, at(EBP, step.slot));  // DownTo: step − v, negated below
    if (s.downTo) e_.fchs();
    convert(wide, v.type, s.pos);
  } else {
    if (step.constant && s.downTo) e_.subRegImm(EAX, step.value);
    else if (step.constant) e_.addRegImm(EAX, step.value);
    else e_.mov(ECX, at(EBP, step.slot)), e_.alu(s.downTo ? 0x29 : 0x01, EAX, ECX);
    e_.jcc(JO, exit);  // the next value would pass the Integer range, so it passes the limit too
  }
  store(v);

  e_.place(test);
  auto repeatWhileInRange = [&](bool countingDown) {
    load(v);
    if (floating) {
      convert(v.type, wide, s.pos);
      e_.fld64(at(EBP, limit.slot));  // ST0 = limit, ST1 = v
      e_.fucomip();
      e_.fpop();
      e_.jcc(countingDown ? JBE : JAE, top);
    } else {
      if (limit.constant) e_.cmpRegImm(EAX, limit.value);
      else e_.mov(ECX, at(EBP, limit.slot)), e_.alu(0x39, EAX, ECX);
      e_.jcc(countingDown ? JGE : JLE, top);
    }
  };
  if (known || s.downTo) {
    repeatWhileInRange(down);
  } else {  // the step's sign decides at run time
    Label negative;
    if (floating) {
      e_.fldz();
      e_.fld64(at(EBP, step.slot));
      e_.fucomip();
      e_.fpop();
      e_.jcc(JB, negative);
    } else {
      e_.mov(EAX, at(EBP, step.slot));
      e_.cmpRegImm(EAX, 0);
      e_.jcc(JL, negative);
    }
    repeatWhileInRange(false);
    e_.jmp(exit);
    e_.place(negative);
    repeatWhileInRange(true);
  }
  e_.place(exit);
}

void CodeGen::whileStmt(const Stmt& s) {
  Label top, exit;
  e_.place(top);
  condition(*s.conds[0], exit);
  loop("While", exit, s.blocks[0]);
  e_.jmp(top);
  e_.place(exit);
}

/* Do [Until c] … Loop [Until c]: the loop ends when the condition is true. */
void CodeGen::doStmt(const Stmt& s) {
  Label top, exit;
  const Expr* until = s.conds.empty() ? nullptr : s.conds[0].get();
  e_.place(top);
  if (until && !s.atEnd) {
    exprAs(*until, kBoolean);
    e_.alu(0x85, EAX, EAX);
    e_.jcc(JNE, exit);
  }
  loop("Do", exit, s.blocks[0]);
  if (until && s.atEnd) {
    exprAs(*until, kBoolean);
    e_.alu(0x85, EAX, EAX);
    e_.jcc(JE, top);
  } else {
    e_.jmp(top);
  }
  e_.place(exit);
}

/* The subject is computed once into a slot; each case compares it with its items in order. */
void CodeGen::selectStmt(const Stmt& s) {
  Type t = expr(*s.expr);
  if (t.base == Base::Void) return;
  if (t.isArray() || t.base == Base::Variant) {
    diags_.error(s.expr->pos, "Select Case needs a number, a String, a Boolean or an object");
    return;
  }
  Place subject;
  subject.kind = Place::Kind::Frame, subject.type = t.isFloat() ? Type{Base::Double} : t;
  subject.offset = allocSlot(t.isString() || t.isObject() ? kInteger : subject.type);
  if (t.isFloat()) e_.fstp64(at(EBP, subject.offset));
  else e_.mov(at(EBP, subject.offset), EAX);

  Label end;
  for (const CaseClause& c : s.cases) {
    Label match, next;
    for (const CaseClause::Item& item : c.items) {
      Label miss;
      TempMark mark = tempMark();
      if (item.high) {
        load(subject);
        operate(Op::Ge, subject.type, *item.value, item.value->pos);
        e_.alu(0x85, EAX, EAX);
        e_.jcc(JE, miss);
        load(subject);
        operate(Op::Le, subject.type, *item.high, item.high->pos);
      } else {
        load(subject);
        operate(item.isCompare ? item.compare : Op::Eq, subject.type, *item.value, item.value->pos);
      }
      e_.alu(0x85, EAX, EAX);
      e_.jcc(JNE, match);
      e_.place(miss);
      resetTemps(mark);
    }
    if (!c.items.empty()) e_.jmp(next);
    e_.place(match);
    block(c.body);
    e_.jmp(end);
    e_.place(next);
  }
  e_.place(end);
}

void CodeGen::exitStmt(const Stmt& s) {
  std::string what = foldName(s.name);
  if (what == "sub" || what == "function" || (what.empty() && f_.loops.empty())) {
    e_.jmp(f_.exit);
    return;
  }
  for (auto loop = f_.loops.rbegin(); loop != f_.loops.rend(); ++loop)
    if (what.empty() || foldName(loop->kind) == what) {
      e_.jmp(*loop->exit);
      return;
    }
  diags_.error(s.pos, "'Exit " + s.name + "' is not inside a " + s.name + " loop");
}

void CodeGen::returnStmt(const Stmt& s) {
  if (f_.result.base == Base::Void) {
    if (s.expr) diags_.error(s.pos, "a Sub returns no value");
  } else if (!s.expr) {
    diags_.error(s.pos, "this Function must return " + aType(f_.result));
  } else {
    Place p;
    p.kind = Place::Kind::Frame, p.type = f_.result, p.offset = f_.resultSlot;
    exprAs(*s.expr, f_.result);
    store(p);
  }
  e_.jmp(f_.exit);
}

void CodeGen::raiseStmt(const Stmt& s) {
  Type t = expr(*s.expr);
  ClassInfo* base = program_.find("RuntimeException");
  if (!t.isObject() || !t.cls || !t.cls->isA(base)) {
    if (t.base != Base::Void) diags_.error(s.expr->pos, "Raise needs a RuntimeException or a subclass of it");
    return;
  }
  e_.pushReg(EAX);
  e_.callLabel(raiseThunk_);
  marker();
  popArgs(4);
}

/* Redim a(n[, m]): every dimension gets its new upper bound; what lies beyond is released. */
void CodeGen::redimStmt(const Stmt& s) {
  Place p;
  if (!place(*s.target, p, true)) return;
  if (!p.type.isArray()) {
    diags_.error(s.pos, "Redim needs an array");
    return;
  }
  if (int32_t(s.args.size()) != p.type.dims) {
    diags_.error(s.pos, "Redim must give every dimension of the array a bound");
    return;
  }
  Type element = p.type.element();
  std::string routine = element.isString() ? "RuntimeRedimStringArrayLevel"
                        : element.isObject() ? "RuntimeRedimObjectArrayLevel"
                                             : "RuntimeRedimIntArrayLevel";
  int32_t array = wordTemp();
  load(p);
  e_.mov(at(EBP, array), EAX);
  for (size_t level = 0; level < s.args.size(); ++level) {
    exprAs(*s.args[level], kInteger);
    e_.pushReg(EAX);
    e_.pushImm(uint32_t(level));
    e_.push(at(EBP, array));
    callRoutine(routine, 12);
  }
}

/* The handlers close the routine body: each takes the caught exception out of the result slot
** into its variable, runs with the routine's own handlers switched off, and leaves the routine. */
void CodeGen::handlers(const std::vector<Handler>& list) {
  for (const Handler& h : list) {
    ClassInfo* cls = program_.find("RuntimeException");
    if (!h.type.name.empty()) {
      Type t = resolve(h.type);
      if (t.base == Base::Object && t.cls && !t.isArray() && t.cls->isA(cls)) cls = t.cls;
      else diags_.error(h.type.pos, "an Exception block catches a RuntimeException or a subclass of it");
    }
    f_.scopes.emplace_back();
    Type type{Base::Object, cls};
    int32_t slot = h.var.empty() ? allocSlot(type) : declareLocal(h.var, type, h.pos).offset;
    f_.handlers.push_back({int16_t(program_.classIndex(cls)), e_.here()});
    restoreStack();
    e_.mov(EAX, at(EBP, -4));
    e_.movImm(at(EBP, -4), 0);
    park(slot, false);  // the unwinder's reference now belongs to the variable
    f_.inHandler = true;
    block(h.body);
    f_.inHandler = false;
    e_.jmp(f_.exit);
    f_.scopes.pop_back();
  }
}

} // namespace velt::lang
