/* declare.cpp: the declaration pass. Builds the Program from the syntax tree: the built-in classes
** of the class library, every unit with its super class and interfaces, field layouts, method-table
** slots and interface slots. Application interfaces take the first class-table indexes, then the
** classes, so that an interface's record always precedes the records that list it. */
#include "compiler/declare.h"

#include <set>

#include "abi/classlib.h"

namespace velt::lang {

namespace {

void addBuiltIns(Program& program) {
  // Supers are looked up among the classes added so far, so the table has to list a class after
  // its super.
  for (const classlib::Class& c : classlib::kClasses) {
    auto cls = std::make_unique<ClassInfo>();
    cls->name = std::string(c.name);
    cls->kind = ClassKind::BuiltIn;
    cls->size = c.size;
    cls->creatable = c.creatable;
    cls->super = c.super == "none" ? nullptr : program.find(std::string(c.super));
    // The map keeps a plain pointer while program.classes owns the object. It is entered before
    // the move, which leaves `cls` empty; growth of the vector does not move the object itself.
    program.byName[foldName(cls->name)] = cls.get();
    program.classes.push_back(std::move(cls));
  }

  auto property = [&](const char* cls, const char* name, const char* type, const char* getter, const char* setter,
                      int32_t param) {
    // The class must already have been added by the loop above; the lookup result is used without
    // a test.
    program.find(cls)->properties.push_back({name, program.tableType(type), getter, setter, param});
  };
  auto method = [&](const char* cls, const char* name, const char* result, const char* routine, const char* writer,
                    const char* params) {
    ClassInfo* owner = program.find(cls);
    auto m = std::make_unique<MethodInfo>();
    m->name = name;
    m->owner = owner;
    m->result = program.tableType(result);
    m->routine = routine;
    m->writer = writer;
    // The parameters arrive as one string in the table; forEachParam hands them over one by one,
    // and their order becomes the order of m->params.
    classlib::forEachParam(params, [&](const classlib::Param& p) {
      ParamInfo param;
      param.name = std::string(p.name);
      param.type = program.letterType(p.type);
      param.optional = p.optional;
      m->params.push_back(param);
    });
    // Built-in methods get no vtable entry here, so an application method of the same name does
    // not find one to replace.
    owner->methods.push_back(std::move(m));
  };
// Empty, because the loop above has already added the classes from kClasses. The other macros turn
// the lines of the included table into calls of the two lambdas, with names passed as strings.
#define VELT_CLASS(name, super, size, creatable)
#define VELT_PROPERTY(cls, name, type, getter, setter, param) property(#cls, #name, #type, #getter, #setter, param);
#define VELT_READONLY_PROPERTY(cls, name, type, getter, param) property(#cls, #name, #type, #getter, "", param);
#define VELT_METHOD(cls, name, result, routine, params) method(#cls, #name, #result, #routine, "", params);
#define VELT_ASSIGNABLE_METHOD(cls, name, type, reader, writer, params) \
  method(#cls, #name, #type, #reader, #writer, params);
#include "abi/classlib.def"
#undef VELT_CLASS
#undef VELT_PROPERTY
#undef VELT_READONLY_PROPERTY
#undef VELT_METHOD
#undef VELT_ASSIGNABLE_METHOD
}

class Declarer {
public:
  Declarer(const Project& project, Program& program, Diagnostics& diags)
      : project_(project), program_(program), diags_(diags) {}

  // The order matters. Names are entered before supers are linked, so a unit may inherit from one
  // defined later. Supers are linked before members, which build on them, and interfaces are
  // checked once the method lists are complete.
  void run() {
    addBuiltIns(program_);
    for (const Unit& unit : project_.units) addUnit(unit);
    for (auto& cls : program_.classes)
      if (cls->unit) linkSupers(*cls);
    // The results are dropped: the calls are made for the order in which classes ask for their
    // index. Modules do not ask here.
    for (ClassKind kind : {ClassKind::Interface, ClassKind::Class})
      for (auto& cls : program_.classes)
        if (cls->unit && cls->kind == kind) program_.classIndex(cls.get());
    for (auto& cls : program_.classes)
      if (cls->unit) declareMembers(*cls);
    for (auto& cls : program_.classes)
      if (cls->kind == ClassKind::Class) checkInterfaces(*cls);
    findMain();
  }

  Type resolve(const TypeRef& ref) { return resolveType(ref, program_, diags_); }

private:
  void addUnit(const Unit& unit) {
    // Built-ins are already present, so a unit cannot take their names. The first definition wins,
    // and a duplicate is reported and left out of the Program.
    if (program_.find(unit.name)) {
      diags_.error(unit.pos, "'" + unit.name + "' is already defined");
      return;
    }
    auto cls = std::make_unique<ClassInfo>();
    cls->name = unit.name;
    // Points into the Project, which must therefore outlive the Program.
    cls->unit = &unit;
    cls->kind = unit.kind == UnitKind::Module      ? ClassKind::Module
                : unit.kind == UnitKind::Interface ? ClassKind::Interface
                                                   : ClassKind::Class;
    program_.byName[foldName(unit.name)] = cls.get();
    program_.classes.push_back(std::move(cls));
  }

  ClassInfo* classNamed(const TypeRef& ref, ClassKind wanted, const char* what) {
    ClassInfo* found = program_.find(ref.name);
    // A built-in class may serve as a super class. An unknown name and a name of the wrong kind
    // give the same message, and the caller gets null.
    bool ok = found && (found->kind == wanted || (wanted == ClassKind::Class && found->kind == ClassKind::BuiltIn));
    if (!ok) {
      diags_.error(ref.pos, "'" + ref.name + "' is not " + what);
      return nullptr;
    }
    return found;
  }

  void linkSupers(ClassInfo& cls) {
    const Unit& unit = *cls.unit;
    if (!unit.super.name.empty()) cls.super = classNamed(unit.super, ClassKind::Class, "a class");
    for (const TypeRef& ref : unit.interfaces)
      if (ClassInfo* i = classNamed(ref, ClassKind::Interface, "an interface")) cls.interfaces.push_back(i);
    // Walks up the chain until it ends or repeats. If A inherits B and B inherits A, linking A
    // finds B still without a super; linking B then goes to A and back to B, reports the error and
    // cuts B's link. Later walks up the chain thus come to an end.
    std::set<const ClassInfo*> seen{&cls};
    for (ClassInfo* s = cls.super; s; s = s->super)
      if (!seen.insert(s).second) {
        diags_.error(unit.super.pos, "'" + cls.name + "' inherits from itself");
        cls.super = nullptr;
        break;
      }
  }

  /* Supers first, so that fields and method tables extend theirs. */
  void declareMembers(ClassInfo& cls) {
    // A class may be reached early through a subclass, and its turn in run() must not add its
    // members twice.
    if (!declared_.insert(&cls).second) return;
    if (cls.super && cls.super->unit) declareMembers(*cls.super);
    if (cls.super) {
      // Inherited fields keep their offsets because new ones start after the super's size. The
      // method table is copied, so an override changes this class's entry and leaves the super's
      // alone.
      cls.size = cls.super->size;
      cls.vtable = cls.super->vtable;
    }
    const Unit& unit = *cls.unit;
    bool module = cls.kind == ClassKind::Module;
    // Fields of a module are global even when not marked shared.
    for (const Field& f : unit.fields) addField(cls, f, module || f.isShared);
    for (const Constant& c : unit.constants) {
      auto k = std::make_unique<ConstInfo>();
      k->name = c.name;
      // The expression stays owned by the syntax tree. Without a stated type, k->type keeps its
      // default.
      k->value = c.value.get();
      if (!c.type.name.empty()) k->type = resolve(c.type);
      cls.constants.push_back(std::move(k));
    }
    for (const Method& m : unit.methods) addMethod(cls, m, module);
  }

  void addField(ClassInfo& cls, const Field& f, bool global) {
    if (cls.kind == ClassKind::Interface) {
      diags_.error(f.var.pos, "an interface has no properties");
      return;
    }
    auto field = std::make_unique<FieldInfo>();
    field->name = f.var.name;
    field->type = resolve(f.var.type);
    field->owner = &cls;
    field->global = global;
    field->decl = &f.var;
    // Global fields take no room in the instance and leave both flags untouched.
    if (!global) {
      // Rounds up to a multiple of four: after a size of 13 the field starts at 16, and an
      // eight-byte field brings the size to 24.
      field->offset = (cls.size + 3) / 4 * 4;
      cls.size = field->offset + field->type.size();
      // The flags accumulate over the fields. Strings, objects and arrays need work when an
      // instance dies; arrays and fields with an initial value need it at creation.
      cls.needsFinal |= field->type.isString() || field->type.isObject() || field->type.isArray();
      cls.needsInit |= field->type.isArray() || f.var.init != nullptr;
    }
    cls.fields.push_back(std::move(field));
  }

  void addMethod(ClassInfo& cls, const Method& m, bool module) {
    auto info = std::make_unique<MethodInfo>();
    info->name = m.name;
    info->owner = &cls;
    info->decl = &m;
    info->shared = module || m.isShared || m.isDeclare;
    info->external = m.isDeclare;
    // An external routine is named by library and entry point: Beep from kernel32 becomes
    // "!Xkernel32!Beep", and an alias takes the place of the method's name.
    info->routine = m.isDeclare ? "!X" + m.library + "!" + (m.alias.empty() ? m.name : m.alias) : "";
    if (m.isFunction) info->result = resolve(m.result);
    for (const Param& p : m.params) {
      ParamInfo param;
      param.name = p.name;
      param.type = resolve(p.type);
      param.byRef = p.byRef;
      // A default value makes the parameter optional even without the keyword.
      param.optional = p.optional || p.defaultValue != nullptr;
      param.defaultValue = p.defaultValue.get();
      info->params.push_back(param);
    }
    // Taken before the move, after which `info` no longer holds the method.
    MethodInfo* method = info.get();
    cls.methods.push_back(std::move(info));
    if (cls.kind == ClassKind::Interface) {
      // Counted after the method is added, so interface slots start at 1, while vtable slots below
      // start at 0.
      method->interfaceSlot = int32_t(cls.methods.size());
      return;
    }
    if (cls.kind != ClassKind::Class || method->shared) return;
    if (sameName(m.name, "Constructor") || sameName(m.name, "Destructor")) {
      bool ctor = sameName(m.name, "Constructor");
      if (!ctor && !m.params.empty()) diags_.error(m.pos, "a destructor takes no parameters");
      if (m.isFunction) diags_.error(m.pos, "a constructor or destructor is a Sub");
      // A destructor calls for finalization even if no field does.
      if (!ctor) cls.destructor = method, cls.needsFinal = true;
      return;  // constructors are called directly by New and by Super.Constructor
    }
    // An override is recognised by name and parameter count; parameter types are not compared. It
    // takes over the slot number, so calls through the super's type reach it. A different result
    // type is reported, but the entry is still replaced so that checking can go on.
    for (MethodInfo*& slot : cls.vtable)
      if (sameName(slot->name, m.name) && slot->params.size() == method->params.size()) {
        if (!(slot->result == method->result)) diags_.error(m.pos, "'" + m.name + "' must return what it overrides returns");
        method->vtableSlot = slot->vtableSlot;
        slot = method;
        return;
      }
    method->vtableSlot = int32_t(cls.vtable.size());
    cls.vtable.push_back(method);
  }

  /* Every interface method needs a method of the same name and parameter types in the class chain. */
  void checkInterfaces(ClassInfo& cls) {
    for (ClassInfo* iface : cls.interfaces)
      for (auto& im : iface->methods) {
        bool found = false;
        for (MethodInfo* m : cls.methodsNamed(im->name)) {
          // The counts are compared first, which keeps the index of the loop below within both
          // lists. One match among the overloads is enough.
          bool same = m->params.size() == im->params.size() && m->result == im->result && !m->shared;
          for (size_t i = 0; same && i < m->params.size(); ++i) same = m->params[i].type == im->params[i].type;
          found |= same;
        }
        if (!found)
          diags_.error(cls.unit->pos, "'" + cls.name + "' does not implement '" + iface->name + "." + im->name +
                                          "' with the same parameters");
      }
  }

  void findMain() {
    for (auto& cls : program_.classes)
      if (cls->kind == ClassKind::Module)
        for (auto& m : cls->methods)
          if (sameName(m->name, "Main") && !m->external) {
            if (program_.main) diags_.error(m->decl->pos, "there is more than one Sub Main");
            else if (!m->params.empty() || m->result.base != Base::Void) diags_.error(m->decl->pos, "Main is a Sub without parameters");
            // Recorded even after an error, so a Main with the wrong form is not also reported as
            // missing.
            program_.main = m.get();
          }
    if (!program_.main && !diags_.failed()) {
      Pos at;
      if (!project_.files.empty()) at.line = 1, at.col = 1;
      diags_.error(at, "the project has no Sub Main() in a module");
    }
  }

  const Project& project_;
  Program& program_;
  Diagnostics& diags_;
  std::set<const ClassInfo*> declared_;
};

} // namespace

void declare(const Project& project, Program& program, Diagnostics& diags) { Declarer(project, program, diags).run(); }

Type resolveType(const TypeRef& ref, Program& program, Diagnostics& diags) {
  Type t;
  t.dims = ref.arrayDims;
  // Spelled in lower case to compare equal to the folded name. These names are tried before the
  // classes, so they take precedence.
  static const std::pair<const char*, Base> simple[] = {
      {"integer", Base::Integer}, {"single", Base::Single}, {"double", Base::Double},
      {"boolean", Base::Boolean}, {"string", Base::String}, {"color", Base::Color}};
  std::string folded = foldName(ref.name);
  for (auto& [name, base] : simple)
    if (folded == name) {
      t.base = base;
      return t;
    }
  ClassInfo* cls = program.find(ref.name);
  if (!cls || cls->kind == ClassKind::Module) {
    diags.error(ref.pos, "unknown type '" + ref.name + "'");
    // Falls back to Integer so that the caller has a usable type and further errors can be found.
    // The array dimensions set above are kept.
    t.base = Base::Integer;
    return t;
  }
  // Variant is found by name like a class but gets its own base; `cls` is set in both cases.
  t.base = sameName(cls->name, "Variant") ? Base::Variant : Base::Object;
  t.cls = cls;
  return t;
}

} // namespace velt::lang
