/* declare.cpp: the declaration pass. Builds the Program from the syntax tree: the built-in classes
** of the class library, every unit with its super class and interfaces, field layouts, method-table
** slots and interface slots. Application interfaces take the first class-table indexes, then the
** classes, so that an interface's record always precedes the records that list it. */
#include "compiler/front/declare.h"

#include <algorithm>
#include <set>

#include "abi/classlib.h"
#include "abi/routines.h"
#include "compiler/front/plugins.h"

namespace velt::lang {

namespace {

/* A parameter list of the class library; a class it names that the library lacks is an Object. */
std::vector<ParamInfo> libraryParams(Program& program, std::string_view list) {
  std::vector<ParamInfo> params;
  classlib::forEachParam(list, [&](const classlib::Param& p) {
    ParamInfo param;
    param.name = std::string(p.name);
    param.type = program.letterType(p.type);
    param.type.dims = p.array ? 1 : 0;
    if (ClassInfo* c = p.className.empty() ? nullptr : program.find(std::string(p.className))) param.type.cls = c;
    param.optional = p.optional;
    // The parameter holds a plain pointer to its default, so the literal built here is handed to
    // program.libraryDefaults, which keeps it alive. A source method's default points into the
    // syntax tree instead.
    if (p.hasDefault) {
      auto value = std::make_unique<Expr>();
      value->kind = ExprKind::Int;
      value->intValue = p.defaultValue;
      param.defaultValue = value.get();
      program.libraryDefaults.push_back(std::move(value));
    }
    params.push_back(param);
  });
  return params;
}

void addBuiltIns(Program& program) {
  for (const classlib::Class& c : classlib::kClasses) {
    auto cls = std::make_unique<ClassInfo>();
    cls->name = std::string(c.name);
    cls->kind = ClassKind::BuiltIn;
    cls->size = c.size;
    cls->creatable = c.creatable;
    // The super is looked up while the table is still being read, so a library class must be
    // listed after its super to be linked to it.
    cls->super = c.super == "none" ? nullptr : program.find(std::string(c.super));
    program.byName[foldName(cls->name)] = cls.get();
    program.classes.push_back(std::move(cls));
  }
  for (std::string_view name : classlib::kInterfaces) {
    auto iface = std::make_unique<ClassInfo>();
    iface->name = std::string(name);
    iface->kind = ClassKind::Interface;
    iface->creatable = false;
    program.byName[foldName(iface->name)] = iface.get();
    program.classes.push_back(std::move(iface));
  }
  // Parameter lists may name library classes and interfaces, so this loop has to follow the two
  // that register them.
  for (const classlib::InterfaceMethod& im : classlib::kInterfaceMethods) {
    ClassInfo* iface = program.find(std::string(im.iface));
    auto m = std::make_unique<MethodInfo>();
    m->name = std::string(im.name);
    m->owner = iface;
    m->result = program.tableType(im.result);
    m->params = libraryParams(program, im.params);
    iface->methods.push_back(std::move(m));
    // The slot is the method count after the push, so interface slots start at 1: the first method
    // gets 1, the second 2. addMethod numbers the project's interfaces the same way.
    iface->methods.back()->interfaceSlot = int32_t(iface->methods.size());
  }
  for (const classlib::Implements& i : classlib::kImplements)
    program.find(std::string(i.cls))->interfaces.push_back(program.find(std::string(i.iface)));
  for (std::string_view name : classlib::kWindowParts) program.find(std::string(name))->windowPart = true;

  /* A routine the runtime table does not list is linked by its member's name once the classes
  ** exist: "!" and a kind (G getter, S setter, M method), the class, "!", the member. */
  auto linked = [](char kind, const char* cls, const char* name, const char* routine) {
    // An empty routine counts as listed and stays empty, which is how a read-only property keeps
    // an empty setter. A getter missing from kRoutineNames, for a member Left of class Control,
    // becomes "!GControl!Left".
    bool listed = !*routine;
    for (const RoutineInfo& r : kRoutineNames) listed = listed || std::string_view(r.name) == routine;
    return listed ? std::string(routine) : std::string("!") + kind + cls + "!" + name;
  };
  auto property = [&](const char* cls, const char* name, const char* type, const char* getter, const char* setter,
                      int32_t param) {
    program.find(cls)->properties.push_back({name, program.tableType(type), linked('G', cls, name, getter),
                                             linked('S', cls, name, setter), param, {}});
  };
  auto method = [&](const char* cls, const char* name, const char* result, const char* routine, const char* writer,
                    const char* params) {
    ClassInfo* owner = program.find(cls);
    auto m = std::make_unique<MethodInfo>();
    m->name = name;
    m->owner = owner;
    m->result = program.tableType(result);
    m->routine = linked('M', cls, name, routine);
    // The writer is stored just as the table gives it, without passing through linked; for a plain
    // method it is empty.
    m->writer = writer;
    m->params = libraryParams(program, params);
    owner->methods.push_back(std::move(m));
  };
  auto event = [&](const char* cls, const char* name, char result, const char* params) {
    program.find(cls)->events.push_back({name, libraryParams(program, params), program.letterType(result)});
  };
// Each macro turns a line of the .def file into a call of one of the lambdas above, with names
// made into strings by #. VELT_CLASS expands to nothing because the classes were already added
// from kClasses.
#define VELT_CLASS(name, super, size, creatable)
#define VELT_PROPERTY(cls, name, type, getter, setter, param) property(#cls, #name, #type, #getter, #setter, param);
#define VELT_READONLY_PROPERTY(cls, name, type, getter, param) property(#cls, #name, #type, #getter, "", param);
#define VELT_METHOD(cls, name, result, routine, params) method(#cls, #name, #result, #routine, "", params);
#define VELT_ASSIGNABLE_METHOD(cls, name, type, reader, writer, params) \
  method(#cls, #name, #type, #reader, #writer, params);
// An event passes on just the first character of its result's text, the letter that letterType
// reads.
#define VELT_EVENT(cls, name, result, params) event(#cls, #name, #result[0], params);
#include "abi/classlib.def"
#undef VELT_CLASS
#undef VELT_PROPERTY
#undef VELT_READONLY_PROPERTY
#undef VELT_METHOD
#undef VELT_ASSIGNABLE_METHOD
#undef VELT_EVENT
}

// Runs the whole declaration pass over one project. Every step works on program_.classes and
// relies on what the earlier steps filled in, so the methods are meant to be reached through run()
// in its order.
class Declarer {
public:
  Declarer(const Project& project, Program& program, Diagnostics& diags)
      : project_(project), program_(program), diags_(diags) {}

  // All units are registered before supers are linked, so a class may name one from a later file.
  // Members wait for the links because layouts extend the super's, and the interface and control
  // checks wait for the members because they look methods and fields up by name.
  void run() {
    addBuiltIns(program_);
    addPlugins(project_, program_, diags_);
    for (const Unit& unit : project_.units) addUnit(unit);
    for (auto& cls : program_.classes)
      if (cls->unit) linkSupers(*cls);
    for (auto& cls : program_.classes)
      if (cls->unit) declareMembers(*cls);
    for (auto& cls : program_.classes)
      if (cls->kind == ClassKind::Class) checkInterfaces(*cls);
    for (auto& cls : program_.classes)
      if (cls->unit && cls->unit->isWindow) declareControls(*cls);
    addImplicitWindows();
    // The settings must be in place before the next two calls, since both chooseDefaultWindow and
    // indexClasses read defaultWindow from them. The holder that chooseDefaultWindow reorders
    // comes from addImplicitWindows just above.
    if (!project_.settings.empty()) program_.settings = project_.settings.front();
    chooseDefaultWindow();
    indexClasses();
    findMain();
    for (const FileTypeDecl& f : project_.fileTypes)
      program_.fileTypes.push_back({f.name, f.macCreator, f.macType, f.extensions});
  }

  Type resolve(const TypeRef& ref) { return resolveType(ref, program_, diags_); }

private:
  void addUnit(const Unit& unit) {
    // The lookup also finds library classes, so a unit can't take one of their names. Of two units
    // with the same name the first stays; the second gets no ClassInfo, and this pass declares
    // none of its members.
    if (program_.find(unit.name)) {
      diags_.error(unit.pos, "'" + unit.name + "' is already defined");
      return;
    }
    auto cls = std::make_unique<ClassInfo>();
    cls->name = unit.name;
    cls->unit = &unit;
    cls->kind = unit.kind == UnitKind::Module      ? ClassKind::Module
                : unit.kind == UnitKind::Interface ? ClassKind::Interface
                                                   : ClassKind::Class;
    program_.byName[foldName(unit.name)] = cls.get();
    program_.classes.push_back(std::move(cls));
  }

  /* A class a window may hold among its controls: a control, or a part such as a timer. */
  bool placeable(const ClassInfo* cls) {
    for (const ClassInfo* c = cls; c; c = c->super)
      if (c->windowPart) return true;
    return cls->isA(program_.find("Control"));
  }

  // Where a class is wanted, a built-in one will do too; for an interface the kind must match
  // exactly. A wrong name is reported here and gives null, so callers just skip it or leave the
  // super empty.
  ClassInfo* classNamed(const TypeRef& ref, ClassKind wanted, const char* what) {
    ClassInfo* found = program_.find(ref.name);
    bool ok = found && (found->kind == wanted || (wanted == ClassKind::Class && found->kind == ClassKind::BuiltIn));
    if (!ok) {
      diags_.error(ref.pos, "'" + ref.name + "' is not " + what);
      return nullptr;
    }
    return found;
  }

  void linkSupers(ClassInfo& cls) {
    const Unit& unit = *cls.unit;
    cls.anonymous = !unit.controlOf.empty();
    // A failed lookup leaves the super null, and the two checks below test for that, so one bad
    // name isn't reported twice. A window that names no super inherits from Window.
    if (!unit.super.name.empty()) cls.super = classNamed(unit.super, ClassKind::Class, "a class");
    else if (unit.isWindow) cls.super = program_.find("Window");
    if (unit.isWindow && cls.super && !cls.super->isA(program_.find("Window")))
      diags_.error(unit.super.pos, "a window inherits from Window or one of its subclasses");
    if (cls.anonymous && cls.super && !placeable(cls.super))
      diags_.error(unit.super.pos, "'" + unit.super.name + "' is not a control class");
    for (const TypeRef& ref : unit.interfaces)
      if (ClassInfo* i = classNamed(ref, ClassKind::Interface, "an interface")) cls.interfaces.push_back(i);
    // Later steps follow the super chain to its end, so a loop has to be cut here. If A inherits B
    // and B inherits A, linking A finds nothing, as B has no super yet; linking B walks to A and
    // back to B, reports B and clears its super.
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
    // A class may be reached twice, once as the super of an earlier class and once from the loop
    // in run(). If B extends A but is listed first, B's call declares A, and the later call for A
    // returns here at once; without this, A's members would be added twice.
    if (!declared_.insert(&cls).second) return;
    if (cls.super && cls.super->unit) declareMembers(*cls.super);
    // The method table is copied, so an override replaces a slot in this class's table without
    // touching the super's, and inherited methods keep their slot numbers. needsFinal and
    // needsInit are not copied; here they are set from the class's own members.
    if (cls.super) {
      cls.size = cls.super->size;
      cls.vtable = cls.super->vtable;
    }
    const Unit& unit = *cls.unit;
    bool module = cls.kind == ClassKind::Module;
    for (const Field& f : unit.fields) addField(cls, f, module || f.isShared);
    for (const Constant& c : unit.constants) {
      auto k = std::make_unique<ConstInfo>();
      k->name = c.name;
      k->value = c.value.get();
      // A constant with no written type keeps the default type here. Its value stays an expression
      // in the syntax tree and is not evaluated in this pass.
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
    if (!global) {
      // Instance fields start at the next multiple of 4, while the class size itself is not
      // rounded. With a size of 13 the field goes to 16; if it takes one byte the size becomes 17
      // and the following field starts at 20.
      field->offset = (cls.size + 3) / 4 * 4;
      cls.size = field->offset + field->type.size();
      // String, object and array fields mark the class as needing finalization; arrays and fields
      // with an initializer mark it as needing initialization. Global fields set neither flag and
      // take no room in the instance.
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
    // Module methods and external declarations count as shared even when not written so. That
    // keeps them out of the method table, through the early return further down.
    info->shared = module || m.isShared || m.isDeclare;
    info->external = m.isDeclare;
    // The link name of an external routine is "!X", the library, "!" and the alias, or the
    // method's own name when no alias is given: Beep from library Lib becomes "!XLib!Beep".
    info->routine = m.isDeclare ? "!X" + m.library + "!" + (m.alias.empty() ? m.name : m.alias) : "";
    if (m.isFunction) info->result = resolve(m.result);
    for (const Param& p : m.params) {
      ParamInfo param;
      param.name = p.name;
      param.type = resolve(p.type);
      param.byRef = p.byRef;
      // A default value makes a parameter optional even without the keyword.
      param.optional = p.optional || p.defaultValue != nullptr;
      param.defaultValue = p.defaultValue.get();
      info->params.push_back(param);
    }
    // The plain pointer is taken before ownership moves to cls.methods. It stays valid because the
    // MethodInfo itself doesn't move when the list grows.
    MethodInfo* method = info.get();
    cls.methods.push_back(std::move(info));
    // A menu handler leaves here whether or not it fits, so it gets no method-table slot and is
    // not matched against events, even if it shares an event's name.
    if (m.menuHandler) {
      method->menuHandler = true;
      bool fits = cls.kind == ClassKind::Class && !method->shared && method->result.base == Base::Boolean &&
                  (method->params.empty() || (method->params.size() == 1 && method->params[0].type.base == Base::Integer));
      if (!fits)
        diags_.error(m.pos, "a menu handler is a Function of a class returning Boolean, with no parameter or an "
                            "Integer index");
      return;
    }
    if (cls.kind == ClassKind::Interface) {
      method->interfaceSlot = int32_t(cls.methods.size());
      return;
    }
    if (cls.kind != ClassKind::Class || method->shared) return;
    // Events are looked up from the super class on, not in the class itself. This comes before the
    // constructor and table steps, so a method that handles an event takes no slot and can't be
    // overridden through the table.
    if (const EventInfo* event = cls.super ? cls.super->event(m.name) : nullptr) {
      bindHandler(*method, *event);
      return;
    }
    if (sameName(m.name, "Constructor") || sameName(m.name, "Destructor")) {
      bool ctor = sameName(m.name, "Constructor");
      if (!ctor && !m.params.empty()) diags_.error(m.pos, "a destructor takes no parameters");
      if (m.isFunction) diags_.error(m.pos, "a constructor or destructor is a Sub");
      // A destructor by itself makes the class need finalization, even if it has no string, object
      // or array field.
      if (!ctor) cls.destructor = method, cls.needsFinal = true;
      return;  // constructors are called directly by New and by Super.Constructor
    }
    // An override is matched by name and number of parameters, not by their types. If the super's
    // table holds Draw() in slot 0 and Move(x, y) in slot 1, a new Draw() takes over slot 0, while
    // Draw(x) is appended as slot 2. Changing the match would shift slots for all subclasses.
    for (MethodInfo*& slot : cls.vtable)
      if (sameName(slot->name, m.name) && slot->params.size() == method->params.size()) {
        if (!(slot->result == method->result)) diags_.error(m.pos, "'" + m.name + "' must return what it overrides returns");
        method->vtableSlot = slot->vtableSlot;
        slot = method;
        return;
      }
    // Table slots count from 0, unlike interface slots, and are always the method's index in the
    // table. Subclasses copy the table, so that number must stay fixed once given.
    method->vtableSlot = int32_t(cls.vtable.size());
    cls.vtable.push_back(method);
  }

  /* A method named as an event of a super class handles that event: it must take the event's
  ** parameters and give its result. */
  void bindHandler(MethodInfo& method, const EventInfo& event) {
    // The link to the event is set before the signature is checked, so a handler with wrong
    // parameters is still treated as a handler after its error.
    method.handles = &event;
    bool same = method.params.size() == event.params.size() && method.result == event.result;
    for (size_t i = 0; same && i < event.params.size(); ++i)
      same = method.params[i].type == event.params[i].type && !method.params[i].byRef;
    if (same) return;
    // The expected declaration is rebuilt for the message. A length above 1 means a parameter
    // already follows the opening bracket, so the next one needs a comma: (a As …, b As …).
    std::string form = "(";
    for (const ParamInfo& p : event.params) form += (form.size() > 1 ? ", " : "") + p.name + " As " + typeName(p.type);
    form += ")";
    if (event.result.base != Base::Void) form += " As " + typeName(event.result);
    diags_.error(method.decl->pos, "the event '" + event.name + "' is handled by " +
                                       (event.result.base == Base::Void ? "a Sub " : "a Function ") + event.name + form);
  }

  /* Every interface method needs a method of the same name and parameter types in the class chain. */
  void checkInterfaces(ClassInfo& cls) {
    for (ClassInfo* iface : cls.interfaces)
      for (auto& im : iface->methods) {
        bool found = false;
        // Several methods may share the name, and one that fits is enough. Shared methods don't
        // count, since an interface call needs an instance.
        for (MethodInfo* m : cls.methodsNamed(im->name)) {
          bool same = m->params.size() == im->params.size() && m->result == im->result && !m->shared;
          for (size_t i = 0; same && i < m->params.size(); ++i) same = m->params[i].type == im->params[i].type;
          found |= same;
        }
        if (!found)
          diags_.error(cls.unit->pos, "'" + cls.name + "' does not implement '" + iface->name + "." + im->name +
                                          "' with the same parameters");
      }
  }

  /* Each control of a window must be of a control class; a control that is not an element of a
  ** control array is a read-only member of its window, named like the control. A control array is
  ** reached by element, Name(index): its elements share the class written in their blocks. */
  void declareControls(ClassInfo& window) {
    for (const ControlDecl& c : window.unit->controls) {
      // A control with handlers of its own has a separate class, named by handlerUnit; otherwise
      // its written type is used. No error is given here for an unfit handler class, because
      // linkSupers already checks the super of such a class.
      ClassInfo* cls = program_.find(c.handlerUnit.empty() ? c.type : c.handlerUnit);
      if (!cls || !placeable(cls)) {
        if (c.handlerUnit.empty()) diags_.error(c.pos, "'" + c.type + "' is not a control class");
        continue;
      }
      // Elements are compared by their written type, so each may still have its own handler class.
      // The first element of an array passes on to the member check and is registered below; later
      // ones stop here, or that check would take the array's own name for a clash.
      if (c.hasIndex) {
        ClassInfo* element = program_.find(c.type);
        if (ClassInfo* earlier = window.controlArray(c.name)) {
          if (earlier != element)
            diags_.error(c.pos, "the elements of '" + c.name + "' must all be of class '" + earlier->name + "'");
          continue;
        }
      }
      if (window.property(c.name) || window.field(c.name) || !window.methodsNamed(c.name).empty() ||
          window.controlArray(c.name)) {
        diags_.error(c.pos, "'" + c.name + "' is already a member of '" + window.name + "'");
        continue;
      }
      if (c.hasIndex) {
        window.controlArrays.emplace_back(c.name, program_.find(c.type));
        continue;
      }
      // The property's type is the handler class where there is one, so members added in the
      // control's block can be reached through it. The empty setter makes it read-only.
      PropertyInfo p{c.name, Type{Base::Object, cls}, "RuntimeControlReference", "", 0, c.name};
      window.properties.push_back(p);
    }
  }

  /* Each window's name, used as a value, is its implicit instance: a global of the program. */
  void addImplicitWindows() {
    // These fields come from no source declaration, yet decl must point at something that lasts.
    // One static empty VarDecl serves them all.
    static const VarDecl kNoDeclaration;
    ClassInfo* windows = nullptr;
    for (auto& cls : program_.classes) {
      if (!cls->unit || !cls->unit->isWindow) continue;
      if (!windows) {
        // The holder is kept aside until the end of this method, because adding it to
        // program_.classes now would upset the loop running over that list. It has no unit and is
        // not entered in byName; a Module without a unit is how chooseDefaultWindow recognizes it.
        auto holder = std::make_unique<ClassInfo>();
        holder->name = "(windows)";
        holder->kind = ClassKind::Module;
        windows = holder.get();
        implicitHolder_ = std::move(holder);
      }
      auto field = std::make_unique<FieldInfo>();
      field->name = cls->name;
      field->type = Type{Base::Object, cls.get()};
      field->owner = windows;
      field->global = true;
      field->decl = &kNoDeclaration;
      field->implicitWindow = cls.get();
      windows->fields.push_back(std::move(field));
    }
    if (!project_.pictures.empty() || !project_.sounds.empty() || !project_.menuBars.empty()) {
      // A project with pictures, sounds or a menu bar but no window still needs a holder for their
      // fields. The menu step below depends on this, as it uses the holder without testing it.
      if (!windows) {
        implicitHolder_ = std::make_unique<ClassInfo>();
        implicitHolder_->name = "(windows)";
        implicitHolder_->kind = ClassKind::Module;
        windows = implicitHolder_.get();
      }
      addProjectFiles(*windows);
    }
    if (!project_.menuBars.empty()) {
      program_.menuBar = &project_.menuBars.front();
      for (const MenuDecl& menu : program_.menuBar->items) addMenuItems(*windows, menu.items);
    }
    if (implicitHolder_) program_.classes.push_back(std::move(implicitHolder_));
  }

  /* The class table begins with the project's interfaces, then each window (the default one
  ** first) after its super class and followed, control by control, by the control's library class
  ** and its own class; then the other classes of the project. Classes that only code or the menu
  ** bar names join the table where they are first used. */
  void indexClasses() {
    for (auto& cls : program_.classes)
      if (cls->unit && cls->kind == ClassKind::Interface) program_.classIndex(cls.get());
    std::vector<ClassInfo*> windows;
    for (auto& cls : program_.classes)
      if (cls->unit && cls->unit->isWindow) windows.push_back(cls.get());
    // Moves the default window to the front and leaves the others in project order. When no window
    // has that name the order is unchanged.
    std::stable_partition(windows.begin(), windows.end(),
                          [&](ClassInfo* w) { return sameName(w->name, program_.settings.defaultWindow); });
    for (ClassInfo* window : windows) {
      // The super class is indexed first so that its record comes before the window's. A control's
      // written type likewise goes before its handler class.
      if (window->super) program_.classIndex(window->super);
      program_.classIndex(window);
      for (const ControlDecl& c : window->unit->controls)
        for (const std::string& name : {c.type, c.handlerUnit})
          if (ClassInfo* cls = name.empty() ? nullptr : program_.find(name); cls && placeable(cls))
            program_.classIndex(cls);
    }
    // Windows and control classes already indexed come by here again, so this relies on classIndex
    // leaving a known class at its first index.
    for (auto& cls : program_.classes)
      if (cls->unit && cls->kind == ClassKind::Class) program_.classIndex(cls.get());
  }

  /* The implicit window opened at start is the holder's first field: the one DefaultWindow names,
  ** else the first window the project describes. */
  void chooseDefaultWindow() {
    const SettingsDecl& s = program_.settings;
    if (s.defaultWindow.empty()) return;
    for (auto& cls : program_.classes) {
      if (cls->kind != ClassKind::Module || cls->unit) continue;
      auto& fields = cls->fields;
      // Pictures and menu items live in the same holder, so the field must also be an implicit
      // window to match. With no default named, the method has already returned and the first
      // window stays in front.
      auto named = std::find_if(fields.begin(), fields.end(), [&](const std::unique_ptr<FieldInfo>& f) {
        return f->implicitWindow && sameName(f->name, s.defaultWindow);
      });
      if (named == fields.end()) continue;
      // Moves just the named window to the front and keeps the order of the rest: A, B, C with C
      // named becomes C, A, B.
      std::rotate(fields.begin(), named, named + 1);
      return;
    }
    diags_.error(s.defaultWindowPos, "'" + s.defaultWindow + "' is not a window of the project");
  }

  /* Pictures and sounds are values named like their blocks: project objects 1, 2, … in project
  ** order, the pictures first. */
  void addProjectFiles(ClassInfo& holder) {
    program_.pictures = project_.pictures;
    program_.sounds = project_.sounds;
    int32_t number = 0;
    // The number advances even when a name is rejected, so it always follows the position in the
    // project. With two pictures and one sound, the sound is object 3 even if the second picture's
    // name was already taken.
    for (const PictureDecl& p : project_.pictures) addProjectFile(holder, p, "Picture", ++number);
    for (const SoundDecl& s : project_.sounds) addProjectFile(holder, s, "Sound", ++number);
  }

  void addProjectFile(ClassInfo& holder, const ProjectFileDecl& p, const char* className, int32_t number) {
    static const VarDecl kNoDeclaration;
    // The first test catches classes, windows included; the second catches pictures and sounds
    // added earlier, which are fields but not classes.
    if (program_.find(p.name) || holder.field(p.name)) {
      diags_.error(p.pos, "'" + p.name + "' is already defined");
      return;
    }
    auto field = std::make_unique<FieldInfo>();
    field->name = p.name;
    field->type = Type{Base::Object, program_.find(className)};
    field->owner = &holder;
    field->global = true;
    field->decl = &kNoDeclaration;
    field->projectObject = number;
    holder.fields.push_back(std::move(field));
  }

  /* Items and submenus are values named like the item; an element of a menu array is not. */
  void addMenuItems(ClassInfo& holder, const std::vector<MenuDecl>& items) {
    static const VarDecl kNoDeclaration;
    ClassInfo* base = program_.find("MenuItem");
    for (const MenuDecl& item : items) {
      // Submenus are entered before the menu's own name is looked at, so the items of an unnamed
      // menu are still declared, and nested items come before their parent in the holder.
      if (item.isMenu) addMenuItems(holder, item.items);
      if (item.name.empty()) continue;
      ClassInfo* cls = item.className.empty() ? base : program_.find(item.className);
      if (!cls || !cls->isA(base)) {
        diags_.error(item.pos, "'" + item.className + "' is not a menu item class");
        continue;
      }
      // The class check above also covers elements of menu arrays, which then get no field. If the
      // holder already has the name, the earlier field stays and nothing is reported.
      if (item.hasIndex || holder.field(item.name)) continue;
      auto field = std::make_unique<FieldInfo>();
      field->name = item.name;
      field->type = Type{Base::Object, cls};
      field->owner = &holder;
      field->global = true;
      field->decl = &kNoDeclaration;
      field->menuItem = item.name;
      holder.fields.push_back(std::move(field));
    }
  }

  void findMain() {
    for (auto& cls : program_.classes)
      if (cls->kind == ClassKind::Module && cls->unit)  // the program's own modules
        for (auto& m : cls->methods)
          if (sameName(m->name, "Main") && !m->external) {
            // The form of Main is checked for the first one found; any further one is reported as
            // a duplicate.
            if (program_.main) diags_.error(m->decl->pos, "there is more than one Sub Main");
            else if (!m->params.empty() || m->result.base != Base::Void) diags_.error(m->decl->pos, "Main is a Sub without parameters");
            program_.main = m.get();
          }
    bool windows = false;
    for (const Unit& unit : project_.units) windows |= unit.isWindow;
    // A project with a window can start without Main. After earlier errors its absence is not
    // reported, since the module holding it may itself have been rejected.
    if (!program_.main && !diags_.failed() && !windows) {
      Pos at;
      // The message has no declaration to point at, so it goes to the start of a file when the
      // project has one.
      if (!project_.files.empty()) at.line = 1, at.col = 1;
      diags_.error(at, "the project has no Sub Main() in a module");
    }
  }

  const Project& project_;
  Program& program_;
  Diagnostics& diags_;
  std::set<const ClassInfo*> declared_;
  std::unique_ptr<ClassInfo> implicitHolder_;
};

} // namespace

// The Program keeps pointers to units, declarations and expressions of the project, so the project
// must stay in place and unchanged for as long as the Program is used.
void declare(const Project& project, Program& program, Diagnostics& diags) { Declarer(project, program, diags).run(); }

Type resolveType(const TypeRef& ref, Program& program, Diagnostics& diags) {
  Type t;
  // The array dimensions are set before any return, so simple types, classes and the Integer used
  // after an error all keep them.
  t.dims = ref.arrayDims;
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
  // Interfaces are accepted as types, modules are not, as they have no instances.
  if (!cls || cls->kind == ClassKind::Module) {
    diags.error(ref.pos, "unknown type '" + ref.name + "'");
    t.base = Base::Integer;
    return t;
  }
  // Variant is found as a class like the others but gets a base of its own; cls is set in both
  // cases.
  t.base = sameName(cls->name, "Variant") ? Base::Variant : Base::Object;
  t.cls = cls;
  return t;
}

} // namespace velt::lang
