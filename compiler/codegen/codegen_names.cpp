/* codegen_names.cpp: what names mean and where values live. A plain name is, in this order: a
** local or parameter, a member of the class being compiled (field, constant, method, built-in
** property, control array), a member of any module, a built-in function, a class. In a handler of
** a window's control, the members the control's block declares come first, then the window's
** members, then the control's built-in ones. Places load and store values
** with the reference rules: a stored string, object or array is held first, then exchanged with
** the old content, which is released. */
#include "compiler/codegen/codegen.h"

namespace velt::lang {

using namespace x86;

// Stops at the first scope that knows the name. A result of kind None means that no scope did;
// reporting it is left to callers such as place.
NameRef CodeGen::lookup(const std::string& name) {
  NameRef r;
  if (const Local* local = findLocal(name)) {
    if (local->constant) r.kind = NameRef::Kind::Const, r.constant = local->constant;
    else r.kind = NameRef::Kind::Local, r.local = local;
    return r;
  }
  // Tries one class and fills r with the first kind of member that matches. On a miss r stays as
  // it was, so the same r can be offered to the next scope.
  auto inClass = [&](ClassInfo* c) {
    if (FieldInfo* field = c->field(name)) r.kind = NameRef::Kind::Field, r.field = field;
    else if (ConstInfo* k = c->constant(name)) r.kind = NameRef::Kind::Const, r.constant = k;
    else if (auto methods = c->methodsNamed(name); !methods.empty()) r.kind = NameRef::Kind::Methods, r.methods = methods;
    else if (const PropertyInfo* p = c->property(name)) r.kind = NameRef::Kind::Property, r.property = p;
    else if (ClassInfo* element = c->controlArray(name)) r.kind = NameRef::Kind::ControlArray, r.cls = element;
    return r.kind != NameRef::Kind::None;
  };
  if (ClassInfo* window = handlerWindow()) {
    // Tells the program's own members from inherited built-in ones. A built-in field or method, a
    // property or a control array gives false here and has to wait until the window has been
    // searched.
    auto declaredByProgram = [&] {
      switch (r.kind) {
        case NameRef::Kind::Field: return r.field->owner->kind != ClassKind::BuiltIn;
        case NameRef::Kind::Methods: return r.methods[0]->owner->kind != ClassKind::BuiltIn;
        case NameRef::Kind::Const: return true;
        default: return false;
      }
    };
    if (inClass(cls_) && declaredByProgram()) return r;
    // The rejected match must be wiped: inClass reports success from r.kind, so a kind left over
    // from the control would make the window search succeed for a name the window lacks.
    r = {};
    if (inClass(window)) {
      r.window = true;
      return r;
    }
  }
  // In a control's handler this second search of the same class picks up the built-in members
  // passed over above. Elsewhere it is the first search. The entry routine compiles with no class,
  // hence the null test.
  if (cls_ && inClass(cls_)) return r;
  std::string key = foldName(name);
  if (auto it = moduleMembers().find(key); it != moduleMembers_.end() && inClass(it->second)) return r;
  // Classes come last, so a variable or member that shares a class's name hides the class.
  if (ClassInfo* c = program_.find(name)) r.kind = NameRef::Kind::Class, r.cls = c;
  return r;
}

ClassInfo* CodeGen::handlerWindow() const {
  // A Shared method is excluded because the window is reached through the control instance in the
  // self slot. The unit is read without a test, so an anonymous class must have one.
  return cls_ && cls_->anonymous && hasSelf_ ? program_.find(cls_->unit->controlOf) : nullptr;
}

// Emits code and returns a frame offset, not a window. The reference is checked while still in
// EAX, then parked in a temporary so that it survives later expressions that overwrite the
// register.
int32_t CodeGen::windowSlot() {
  e_.mov(EAX, at(EBP, kSelfSlot));
  e_.mov(EAX, at(EAX, 16));  // the control's container: Nil once its window has closed
  nilCheck();
  int32_t slot = wordTemp();
  e_.mov(at(EBP, slot), EAX);
  return slot;
}

Type CodeGen::controlArrayElement(ClassInfo* element, const std::string& name, int32_t windowSlot,
                                  const std::vector<ExprPtr>& args, Pos pos) {
  if (args.size() != 1) {
    diags_.error(pos, "'" + name + "' is a control array: name one element, " + name + "(index)");
    return {};
  }
  // The index is computed before anything is pushed. Arguments then go last to first, so the
  // routine receives window, name, index: three words, 12 bytes.
  exprAs(*args[0], {Base::Integer});
  e_.pushReg(EAX);
  pushData(literal(name));
  e_.push(at(EBP, windowSlot));
  callRoutine("RuntimeControlArrayItemReference", 12);
  Type t{Base::Object, element};
  takeResult(t);
  return t;
}

/* Module members are names of the whole program: the first module (in project order) that
** declares a name owns it. */
const std::unordered_map<std::string, ClassInfo*>& CodeGen::moduleMembers() {
  // Built on first use, with an empty map meaning "not built yet". Once filled it is not
  // refreshed, so the modules' members must all be declared before the first lookup that gets this
  // far.
  if (!moduleMembers_.empty() || program_.classes.empty()) return moduleMembers_;
  for (auto& c : program_.classes) {
    if (c->kind != ClassKind::Module) continue;
    // emplace leaves an existing key alone, which is what lets the first module keep a name that a
    // later one repeats.
    auto add = [&](const std::string& n) { moduleMembers_.emplace(foldName(n), c.get()); };
    for (auto& f : c->fields) add(f->name);
    for (auto& k : c->constants) add(k->name);
    for (auto& m : c->methods) add(m->name);
  }
  return moduleMembers_;
}

ClassInfo* CodeGen::namedClass(const Expr& e) {
  if (e.kind != ExprKind::Name) return nullptr;
  NameRef r = lookup(e.text);
  return r.kind == NameRef::Kind::Class ? r.cls : nullptr;
}

/* A field as a place: globals live in the data block, instance fields at an offset of the object
** in baseSlot. */
static Place fieldPlace(const FieldInfo& f, int32_t baseSlot) {
  Place p;
  p.type = f.type;
  // A global ignores baseSlot. The window, menu item and project object marks are copied along
  // because load uses them to choose how the value is obtained.
  if (f.global) {
    p.kind = Place::Kind::Global, p.dataOffset = f.dataOffset, p.implicitWindow = f.implicitWindow;
    p.menuItem = f.menuItem;
    p.projectObject = f.projectObject;
  } else {
    p.kind = Place::Kind::Field, p.offset = f.offset, p.baseSlot = baseSlot;
  }
  return p;
}

bool CodeGen::needSelf(Pos pos) {
  if (cls_ && hasSelf_) return true;
  diags_.error(pos, "this needs an instance: it cannot be used in a Shared method or a module");
  return false;
}

// Works out where a value lives and emits the code for its object and indexes, leaving them in
// frame slots. On false an error has been reported and out must not be used. Call it before
// computing a value to store, since the code it emits overwrites EAX.
bool CodeGen::place(const Expr& e, Place& out, bool forWrite) {
  switch (e.kind) {
    case ExprKind::Name: {
      NameRef r = lookup(e.text);
      switch (r.kind) {
        case NameRef::Kind::Local:
          out = {};
          // A ByRef parameter's slot holds the address of the caller's variable, so access takes
          // one more step than for an ordinary local.
          out.kind = r.local->byRef ? Place::Kind::Indirect : Place::Kind::Frame;
          out.type = r.local->type, out.offset = r.local->offset;
          return true;
        case NameRef::Kind::Field:
          if (!r.field->global && !needSelf(e.pos)) return false;
          if (forWrite && (r.field->implicitWindow || !r.field->menuItem.empty() || r.field->projectObject)) {
            diags_.error(e.pos, "'" + e.text + "' names a window, a menu item or a picture and cannot be assigned");
            return false;
          }
          // For a global, kSelfSlot is only a filler that fieldPlace discards; a base is worked
          // out for instance fields alone.
          out = fieldPlace(*r.field, r.field->global ? kSelfSlot : baseSlot(r));
          return true;
        case NameRef::Kind::Property:
          if (!needSelf(e.pos)) return false;
          out = {};
          out.kind = Place::Kind::Property, out.type = r.property->type, out.property = r.property;
          out.baseSlot = baseSlot(r);
          return true;
        case NameRef::Kind::Const:
          diags_.error(e.pos, "'" + e.text + "' is a constant");
          return false;
        case NameRef::Kind::None:
          diags_.error(e.pos, "unknown name '" + e.text + "'");
          return false;
        default:
          diags_.error(e.pos, "'" + e.text + "' is not a variable");
          return false;
      }
    }
    case ExprKind::Member: return memberPlace(e, out);
    case ExprKind::Call: {
      if (e.object && e.object->kind == ExprKind::Member) return callPlace(e, out);
      Place array;
      // The array is asked for with forWrite false even in an assignment: storing an element reads
      // the array reference and does not replace it.
      if (!e.object || e.object->kind != ExprKind::Name || !place(*e.object, array, false)) break;
      if (!array.type.isArray()) {
        diags_.error(e.pos, "'" + e.object->text + "' is not an array");
        return false;
      }
      return elementPlace(array, e.args, e.pos, out);
    }
    default: break;
  }
  diags_.error(e.pos, forWrite ? "this cannot be assigned to" : "this is not a variable");
  return false;
}

// Evaluates what stands before the dot. The outcome is a class name with no slot, or a frame slot
// holding the reference. Super is the current instance seen as its super class.
Target CodeGen::target(const Expr& object) {
  Target t;
  if (object.kind == ExprKind::Super) {
    if (!needSelf(object.pos) || !cls_->super) {
      if (cls_ && !cls_->super) diags_.error(object.pos, "'" + cls_->name + "' has no super class");
      t.ok = false;
      return t;
    }
    t.super = true, t.slot = kSelfSlot, t.type = {Base::Object, cls_->super};
    return t;
  }
  // Tested before expr because a class name has no value to evaluate.
  if (ClassInfo* c = namedClass(object)) {
    t.staticClass = c;
    return t;
  }
  t.type = expr(object);
  if (t.type.isArray()) {
    t.slot = wordTemp();
    e_.mov(at(EBP, t.slot), EAX);
    return t;
  }
  if (!t.type.isObject() || !t.type.cls) {
    if (t.type.base != Base::Void) diags_.error(object.pos, aType(t.type) + " has no members");
    t.ok = false;
    return t;
  }
  // The one Nil test for this object: later loads through the slot read the fields without testing
  // again.
  nilCheck();
  t.slot = wordTemp();
  e_.mov(at(EBP, t.slot), EAX);
  return t;
}

bool CodeGen::memberPlace(const Expr& e, Place& out) {
  Target t = target(*e.object);
  return t.ok && memberOf(t, e.text, e.pos, out);
}

// Settles what object.name(args) means. A method with a writer is tried first, so it takes
// precedence over an array member of the same name.
bool CodeGen::callPlace(const Expr& e, Place& out) {
  const Expr& member = *e.object;
  Target t = target(*member.object);
  if (!t.ok) return false;
  ClassInfo* c = t.staticClass ? t.staticClass : t.type.cls;
  for (MethodInfo* m : c && !t.type.isArray() && !t.staticClass ? c->methodsNamed(member.text) : std::vector<MethodInfo*>{}) {
    // Selection is by writer and argument count alone. The arguments are then converted to the
    // parameter types of the first method that fits.
    if (m->writer.empty() || m->params.size() != e.args.size()) continue;
    out = {};
    out.kind = Place::Kind::Assignable, out.type = m->result, out.method = m, out.baseSlot = t.slot;
    for (size_t i = 0; i < e.args.size(); ++i) {
      // Each argument is kept as one 4-byte word taken from EAX, which cannot carry a
      // floating-point value.
      if (m->params[i].type.isFloat()) {
        diags_.error(e.args[i]->pos, "this argument cannot be a floating-point value");
        return false;
      }
      exprAs(*e.args[i], m->params[i].type);
      // Saving the arguments lets a place be loaded and then stored without evaluating them twice.
      int32_t slot = wordTemp();
      e_.mov(at(EBP, slot), EAX);
      out.indexSlots.push_back(slot);
    }
    return true;
  }
  Place array;
  if (!memberOf(t, member.text, member.pos, array)) return false;
  if (!array.type.isArray()) {
    diags_.error(e.pos, "'" + member.text + "' is not an array");
    return false;
  }
  return elementPlace(array, e.args, e.pos, out);
}

// Pushes the arguments last to first, then the object, and returns the bytes pushed: two arguments
// give 12. For a writer the value must already be on the stack, which makes it the last argument.
int32_t CodeGen::pushAssignableArgs(const Place& p) {
  for (size_t i = p.indexSlots.size(); i-- > 0;) e_.push(at(EBP, p.indexSlots[i]));
  e_.push(at(EBP, p.baseSlot));
  return int32_t(4 * (p.indexSlots.size() + 1));
}

bool CodeGen::memberOf(const Target& t, const std::string& name, Pos pos, Place& out) {
  ClassInfo* c = t.staticClass ? t.staticClass : t.type.cls;
  if (!c || t.type.isArray()) {
    diags_.error(pos, "an array has no property '" + name + "'");
    return false;
  }
  if (FieldInfo* f = c->field(name)) {
    // Through a class name only global fields can be reached, because the target has no instance
    // slot. The property test below excludes class names for the same reason.
    if (t.staticClass && !f->global) {
      diags_.error(pos, "'" + name + "' belongs to each instance of '" + c->name + "'");
      return false;
    }
    out = fieldPlace(*f, t.slot);
    return true;
  }
  if (const PropertyInfo* p = c->property(name); p && !t.staticClass) {
    out = {};
    out.kind = Place::Kind::Property, out.type = p->type, out.property = p, out.baseSlot = t.slot;
    return true;
  }
  diags_.error(pos, "'" + c->name + "' has no property '" + name + "'");
  return false;
}

bool CodeGen::elementPlace(const Place& array, const std::vector<ExprPtr>& indexes, Pos pos, Place& out) {
  if (int32_t(indexes.size()) != array.type.dims) {
    diags_.error(pos, "this array has " + std::to_string(array.type.dims) + " dimension(s), not " +
                          std::to_string(indexes.size()));
    return false;
  }
  // The array reference is parked before the indexes are evaluated, since each of them passes
  // through EAX. For a(1, 2) the slots hold the array, then 1, then 2.
  load(array);
  out = {};
  out.kind = Place::Kind::Element, out.type = array.type.element();
  out.baseSlot = wordTemp();
  e_.mov(at(EBP, out.baseSlot), EAX);
  for (const ExprPtr& index : indexes) {
    exprAs(*index, {Base::Integer});
    int32_t slot = wordTemp();
    e_.mov(at(EBP, slot), EAX);
    out.indexSlots.push_back(slot);
  }
  return true;
}

void CodeGen::loadBase(const Place& p, Reg r) { e_.mov(r, at(EBP, p.baseSlot)); }

/* The array routine family of an element type. */
static std::string elementKind(const Type& t) {
  // Gives the middle of a routine's name: a one-dimensional Double array is read by
  // RuntimeDirectReadDoubleArray. Integers, Booleans and whatever else is left share "Int".
  if (t.isString()) return "String";
  if (t.isObject()) return "Object";
  if (t.base == Base::Double) return "Double";
  if (t.base == Base::Single) return "Single";
  return "Int";
}

/* Reads a value returned by a routine into the usual places: booleans from AL, owned strings and
** objects parked in temporaries. */
void CodeGen::takeResult(const Type& t) {
  // Integers and floating-point values match no branch: they are already where load leaves them.
  if (t.isBoolean()) e_.movzxAl();
  else if (t.isString()) ownString();
  else if (t.isObject()) ownObject();
  else if (t.isArray()) ownArray(t);
}

/* Starts a multi-index access and descends to the last dimension. */
void CodeGen::descend(const Place& p, bool write) {
  const char* start = write ? "RuntimeArrayStartWriteAccess" : "RuntimeArrayStartReadAccess";
  const char* add = write ? "RuntimeArrayAddWriteIndex" : "RuntimeArrayAddReadIndex";
  // Stops one short, leaving the last index to the caller's read or write call. Three indexes give
  // one start call and one add call; a single index gives none.
  for (size_t i = 0; i + 1 < p.indexSlots.size(); ++i) {
    e_.push(at(EBP, p.indexSlots[i]));
    e_.push(at(EBP, p.baseSlot));
    callRoutine(i == 0 ? start : add, 8);
  }
}

/* The generic accessors of plain Integer, 16-bit and Boolean fields are not runtime routines:
** compiled code reads and writes those fields itself, at the offset the property names. Bytes: 4,
** 2 or 1, or 0 for any other accessor. */
static int32_t directFieldBytes(const std::string& accessor) {
  if (accessor == "intGetter" || accessor == "intSetter") return 4;
  if (accessor == "shortGetter" || accessor == "shortSetter") return 2;
  if (accessor == "boolGetter" || accessor == "boolSetter") return 1;
  return 0;
}

// Leaves the value in EAX, or on the floating-point stack for Double and Single. Reading a
// variable takes no reference, while a string, object or array returned by a routine goes through
// takeResult.
Type CodeGen::load(const Place& p) {
  const Type& t = p.type;
  // An array of Double also has base Double, but its value is a reference that travels in EAX,
  // hence the isArray tests.
  bool isDouble = t.base == Base::Double && !t.isArray(), isSingle = t.base == Base::Single && !t.isArray();
  auto read = [&](const Mem& m) {
    if (isDouble) ref(e_.fld64(m));
    else if (isSingle) ref(e_.fld32(m));
    else ref(e_.mov(EAX, m));
  };
  switch (p.kind) {
    case Place::Kind::Frame: read(at(EBP, p.offset)); break;
    case Place::Kind::Global:
      // These three kinds come before the plain read because the data slot alone does not give
      // their value: a window may have to be created first, and the others are fetched by number
      // or name.
      if (p.implicitWindow) {
        loadImplicitWindow(p.dataOffset, *p.implicitWindow);
      } else if (p.projectObject) {
        e_.pushImm(uint32_t(p.projectObject));
        bool picture = p.type.cls && p.type.cls->name == "Picture";
        callRoutine(picture ? "RuntimePictureReference" : "RuntimeProjectObject", 4);
        takeResult(t);
      } else if (!p.menuItem.empty()) {
        pushData(literal(p.menuItem));
        callRoutine("RuntimeMenuReference", 4);
        takeResult(t);
      } else {
        read(absolute(p.dataOffset));
      }
      break;
    case Place::Kind::Indirect:
      e_.mov(ECX, at(EBP, p.offset));
      read(at(ECX, 0));
      break;
    case Place::Kind::Field:
      loadBase(p, ECX);
      read(at(ECX, p.offset));
      break;
    case Place::Kind::Property:
      if (int32_t bytes = directFieldBytes(p.property->getter)) {
        e_.mov(ECX, at(EBP, p.baseSlot));
        if (bytes == 4) {
          e_.mov(EAX, at(ECX, p.property->param));
        } else {  // movsx eax, word or byte
          e_.byte(0x0F);
          // The sign is extended, so a stored word of 0xFFFE arrives in EAX as -2, not 65534.
          e_.memOp(bytes == 2 ? 0xBF : 0xBE, EAX, at(ECX, p.property->param));
        }
        break;
      }
      if (p.property->textParam.empty()) e_.pushImm(uint32_t(p.property->param));
      else pushData(literal(p.property->textParam));
      e_.push(at(EBP, p.baseSlot));
      callRoutine(p.property->getter, 8);
      takeResult(t);
      break;
    case Place::Kind::Assignable:
      callRoutine(p.method->routine, pushAssignableArgs(p));
      takeResult(t);
      break;
    case Place::Kind::Element: {
      // One index needs a single direct call. For a(1, 2), descend passes 1 to the start routine
      // and the plain read routine below takes 2.
      bool direct = p.indexSlots.size() == 1;
      descend(p, false);
      e_.push(at(EBP, p.indexSlots.back()));
      e_.push(at(EBP, p.baseSlot));
      callRoutine((direct ? "RuntimeDirectRead" : "RuntimeRead") + elementKind(t) + "Array", 8);
      takeResult(t);
      break;
    }
  }
  return t;
}

// Expects the value in EAX, or on the floating-point stack for Double and Single, and the place's
// slots already filled.
void CodeGen::store(const Place& p) {
  const Type& t = p.type;
  bool isDouble = t.base == Base::Double && !t.isArray(), isSingle = t.base == Base::Single && !t.isArray();
  bool counted = t.isString() || t.isObject();
  if (int32_t bytes = p.kind == Place::Kind::Property ? directFieldBytes(p.property->setter) : 0) {
    e_.mov(ECX, at(EBP, p.baseSlot));
    if (bytes == 2) e_.byte(0x66);
    // Only the low bytes are written: 70000 stored in a 2-byte field leaves 4464.
    e_.memOp(bytes == 1 ? 0x88 : 0x89, EAX, at(ECX, p.property->param));
    return;
  }
  if (p.kind == Place::Kind::Property || p.kind == Place::Kind::Element || p.kind == Place::Kind::Assignable) {
    // Pushed before descend, whose calls would overwrite EAX. They remove only their own
    // arguments, so the value stays beneath those pushed later.
    pushValue(t);  // the value is the accessor's last argument
    int32_t valueBytes = isDouble || isSingle ? 8 : 4;
    if (p.kind == Place::Kind::Assignable) {
      callRoutine(p.method->writer, pushAssignableArgs(p) + valueBytes);
      return;
    }
    if (p.kind == Place::Kind::Property) {
      e_.pushImm(uint32_t(p.property->param));
      e_.push(at(EBP, p.baseSlot));
      callRoutine(p.property->setter, 8 + valueBytes);
      return;
    }
    descend(p, true);
    e_.push(at(EBP, p.indexSlots.back()));
    e_.push(at(EBP, p.baseSlot));
    callRoutine((p.indexSlots.size() == 1 ? "RuntimeDirectWrite" : "RuntimeWrite") + elementKind(t) + "Array",
                8 + valueBytes);
    return;
  }
  if (counted) {
    // The pushed word is both the routine's argument and the saved value. The count of 0 leaves it
    // on the stack for the pop.
    e_.pushReg(EAX);
    callNoMarker(t.isString() ? "RuntimeLockString" : "RuntimeLockObject", 0);
    e_.popReg(EAX);
  } else if (t.isArray()) {
    holdArray();
  }
  // Must follow the hold calls: it may put an address in ECX, which a call is free to overwrite.
  Mem m = variableMem(p);
  if (isDouble) ref(e_.fstp64(m));
  else if (isSingle) ref(e_.fstp32(m));
  else if (t.isArray()) {
    ref(e_.xchg(EAX, m));
    releaseArray(t);
  } else if (!counted) ref(e_.mov(m, EAX));
  else {
    // The exchange leaves the old content in EAX, ready for release. In x = x with a count of 1,
    // holding first makes it 2 and the release returns it to 1; releasing first would free the
    // value being stored. The variable must therefore hold a valid reference or Nil beforehand.
    ref(e_.xchg(EAX, m));
    releaseEax(t.isString());
  }
}

// Uses ECX alone, so the value waiting in EAX survives. The default case serves instance fields,
// as store has already dealt with properties, elements and assignable methods.
Mem CodeGen::variableMem(const Place& p) {
  switch (p.kind) {
    case Place::Kind::Frame: return at(EBP, p.offset);
    case Place::Kind::Global: return absolute(p.dataOffset);
    case Place::Kind::Indirect:
      e_.mov(ECX, at(EBP, p.offset));
      return at(ECX, 0);
    default:
      loadBase(p, ECX);
      return at(ECX, p.offset);
  }
}

// Only places with storage of their own have an address to pass. Those reached through accessor or
// array routines end in the error.
void CodeGen::addressOf(const Place& p, Reg r, Pos pos) {
  switch (p.kind) {
    case Place::Kind::Frame: e_.lea(r, at(EBP, p.offset)); break;
    case Place::Kind::Global:
      e_.movRegImm(r, p.dataOffset);
      // The instruction ends with its 4-byte immediate, so the address to relocate starts 4 bytes
      // back.
      w_.addCodeDataReference(e_.here() - 4);
      break;
    case Place::Kind::Indirect: e_.mov(r, at(EBP, p.offset)); break;
    case Place::Kind::Field:
      loadBase(p, r);
      e_.lea(r, at(r, p.offset));
      break;
    default: diags_.error(pos, "an array element or a built-in property cannot be passed ByRef"); break;
  }
}

} // namespace velt::lang
