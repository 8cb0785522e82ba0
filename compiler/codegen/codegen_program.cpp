/* codegen_program.cpp: the payload as a whole. Code: two raise helpers, every method, the
** creation and destruction routines of classes, and the entry routine (RuntimeInit, globals, Main,
** RuntimeRun). Data: globals, string literals, the class records in class-table order, the settings
** record and the project description, with data relocations for every address they hold. */
#include <algorithm>

#include "compiler/codegen/codegen.h"

#include "compiler/front/declare.h"
#include "loader/settings.h"
#include "media/formats/stored_sound.h"
#include "objects/exceptions/exception_message.h"
#include <fstream>
#include <iterator>

#include "ui/menu_description.h"
#include "ui/picture_record.h"
#include "ui/window_description.h"

namespace velt::lang {

using namespace x86;

namespace {

/* Words for the data block, with the positions that hold data or code addresses. */
struct Words {
  std::vector<uint32_t> values;
  std::vector<size_t> data, code;
  void word(uint32_t v) { values.push_back(v); }
  void dataPointer(uint32_t at) { data.push_back(values.size()), values.push_back(at); }
  void codePointer(uint32_t at) { code.push_back(values.size()), values.push_back(at); }
  uint32_t place(PayloadWriter& w) const {
    uint32_t at = w.allocData(uint32_t(4 * values.size()));
    for (size_t i = 0; i < values.size(); ++i) w.putData32(at + uint32_t(4 * i), values[i]);
    for (size_t i : data) w.addDataDataPointer(at + uint32_t(4 * i));
    for (size_t i : code) w.addDataCodePointer(at + uint32_t(4 * i));
    return at;
  }
};

/* The interfaces instances of cls answer to: its own, then those of its super classes. */
std::vector<ClassInfo*> chainInterfaces(const ClassInfo& cls) {
  std::vector<ClassInfo*> all;
  for (const ClassInfo* c = &cls; c; c = c->super)
    for (ClassInfo* i : c->interfaces)
      if (std::find(all.begin(), all.end(), i) == all.end()) all.push_back(i);
  return all;
}

/* The interfaces cls's record lists: its own, and those of its super classes that it overrides a
** method of, for which the runtime then builds cls's own table. Any other interface of the chain
** is answered by the table of the class that lists it. */
std::vector<ClassInfo*> recordInterfaces(const ClassInfo& cls) {
  std::vector<ClassInfo*> listed;
  for (ClassInfo* iface : chainInterfaces(cls)) {
    bool own = std::find(cls.interfaces.begin(), cls.interfaces.end(), iface) != cls.interfaces.end();
    bool overrides = std::any_of(iface->methods.begin(), iface->methods.end(), [&](const auto& im) {
      return std::any_of(cls.methods.begin(), cls.methods.end(),
                         [&](const auto& m) { return !m->shared && !m->handles && sameName(m->name, im->name); });
    });
    if (own || overrides) listed.push_back(iface);
  }
  return listed;
}

bool sameSignature(const MethodInfo& a, const MethodInfo& b) {
  if (!sameName(a.name, b.name) || a.params.size() != b.params.size() || !(a.result == b.result)) return false;
  for (size_t i = 0; i < a.params.size(); ++i)
    if (!(a.params[i].type == b.params[i].type)) return false;
  return true;
}

/* The methods a class record lists, each under the name it is listed by. The runtime fills an
** interface table with the first method of the interface method's name in the class's chain, so
** every interface method comes first, under the interface's spelling, with the most derived
** override of its signature (from the method table); then the class's other own methods. */
std::vector<std::pair<std::string, MethodInfo*>> recordMethods(const ClassInfo& cls) {
  std::vector<std::pair<std::string, MethodInfo*>> methods;
  auto listed = [&](const std::string& name) {
    for (auto& [n, m] : methods)
      if (sameName(n, name)) return true;
    return false;
  };
  for (ClassInfo* iface : recordInterfaces(cls))
    for (auto& im : iface->methods)
      for (MethodInfo* m : cls.vtable)
        if (sameSignature(*m, *im) && !listed(im->name)) methods.push_back({im->name, m});
  for (auto& m : cls.methods)  // event and menu handlers are listed apart
    if (!m->shared && !m->external && !m->handles && !m->menuHandler && !listed(m->name))
      methods.push_back({m->name, m.get()});
  return methods;
}

bool isConstructor(const MethodInfo& m) {
  return !m.shared && m.owner->kind == ClassKind::Class && sameName(m.name, "Constructor");
}

/* Whether a block calls Super.Constructor anywhere: the base is then constructed only there. */
bool callsSuperConstructor(const Block& body) {
  for (const StmtPtr& s : body) {
    const Expr* e = s->kind == StmtKind::Call ? s->expr.get() : nullptr;
    if (e && e->kind == ExprKind::Call) e = e->object.get();
    if (e && e->kind == ExprKind::Member && e->object->kind == ExprKind::Super && sameName(e->text, "Constructor"))
      return true;
    for (const Block& b : s->blocks)
      if (callsSuperConstructor(b)) return true;
    if (callsSuperConstructor(s->elseBlock)) return true;
    for (const CaseClause& c : s->cases)
      if (callsSuperConstructor(c.body)) return true;
  }
  return false;
}

bool callsSuperConstructor(const Method& m) {
  if (callsSuperConstructor(m.body)) return true;
  for (const Handler& h : m.handlers)
    if (callsSuperConstructor(h.body)) return true;
  return false;
}

} // namespace

Type CodeGen::resolve(const TypeRef& ref) { return resolveType(ref, program_, diags_); }

bool CodeGen::generate(PayloadBlocks& blocks) {
  compileThunks();
  allocateGlobals();
  placeWindowDescriptions();
  for (auto& cls : program_.classes) {
    if (!cls->unit || cls->kind == ClassKind::Interface) continue;
    for (auto& m : cls->methods)
      if (!m->external) compileMethod(*m);
    if (cls->needsInit) compileLifecycle(*cls, true);
    if (cls->needsFinal) compileLifecycle(*cls, false);
  }
  uint32_t description = projectDescription();
  w_.setProjectDescription(description);
  compileEntry(description);
  if (diags_.failed()) return false;
  w_.code() = e_.bytes();
  blocks = w_.build();
  return true;
}

/* Raising through a helper with a frame of its own makes the raising routine the first one the
** unwinder examines with its handlers on: an Exception block catches what its own body raises.
** The helper's result slot is zero, as every frame's must be. */
void CodeGen::compileThunks() {
  for (Label* thunk : {&raiseThunk_, &nilThunk_}) {
    e_.place(*thunk);
    e_.pushReg(EBP);
    e_.movRegReg(EBP, ESP);
    e_.pushImm(0);
    if (thunk == &raiseThunk_) {
      e_.push(at(EBP, 8));
      callNoMarker("RuntimeRaiseException", 4);
    } else {
      callNoMarker("RuntimeNilObject", 0);
    }
    e_.leave();
    e_.ret();
    e_.byte(0x2F);
    e_.byte(0);
  }
}

void CodeGen::allocateGlobals() {
  for (auto& cls : program_.classes)
    for (auto& f : cls->fields)
      if (f->global) f->dataOffset = w_.allocData(uint32_t(f->type.size()));
}

/* A property line's value as a description stores it: a picture named by the line becomes its
** project object number. */
std::string CodeGen::describedValue(const PropertyLine& line) {
  if (!line.isName) return line.value;
  for (size_t i = 0; i < program_.pictures.size(); ++i)
    if (sameName(program_.pictures[i].name, line.value)) return std::to_string(i + 1);
  diags_.error(line.pos, "'" + line.value + "' is not a picture of the project");
  return "0";
}

/* A binding's end as its record names it: the ordinal of the control's key among the window's
** control keys (the runtime's control map, in insertion order). */
int32_t CodeGen::bindingOrdinal(const BindingEnd& end, const std::vector<std::string>& keys, const ClassInfo& window) {
  std::string key = controlMapKey(end.control, end.hasIndex, end.index);
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i] == key) return int32_t(i);
  diags_.error(end.pos, "'" + end.control + (end.hasIndex ? "(" + std::to_string(end.index) + ")" : "") +
                            "' is not a control of '" + window.name + "'");
  return 0;
}

std::string CodeGen::controlMapKey(const std::string& name, bool hasIndex, int32_t index) {
  return foldName(name) + (hasIndex ? "$" + std::to_string(index) : "");
}

/* The window's binding records: each end a control (and its part name), the binder a class that
** implements bindingInterface. */
void CodeGen::describeBindings(const ClassInfo& window, const std::vector<std::string>& keys, WindowDescription& d) {
  ClassInfo* bindingInterface = program_.find("bindingInterface");
  for (const BindingDecl& b : window.unit->bindings) {
    DescribedBinding record;
    record.source = bindingOrdinal(b.source, keys, window);
    record.target = bindingOrdinal(b.target, keys, window);
    record.sourceSubPart = b.source.part;
    record.targetSubPart = b.target.part;
    ClassInfo* binder = program_.find(b.binder);
    if (!binder || binder->kind == ClassKind::Module || binder->kind == ClassKind::Interface) {
      diags_.error(b.binderPos, "'" + b.binder + "' is not a class");
      continue;
    }
    if (!binder->isA(bindingInterface)) {
      diags_.error(b.binderPos, "the binder '" + binder->name + "' does not implement bindingInterface");
      continue;
    }
    record.bindingClass = program_.classIndex(binder);
    d.bindings.push_back(std::move(record));
  }
}

/* Each window's description: its property lines, then one record per control with its Name and
** Index before its own property lines, then its binding records. */
void CodeGen::placeWindowDescriptions() {
  for (auto& cls : program_.classes) {
    if (!cls->unit || !cls->unit->isWindow) continue;
    WindowDescription d;
    std::vector<std::string> keys;  // the control map's keys, in insertion order
    d.classIndex = program_.classIndex(cls.get());
    for (const PropertyLine& p : cls->unit->windowProperties) {
      if (!cls->property(p.name)) diags_.error(p.pos, "'" + p.name + "' is not a property of " + cls->super->name);
      d.properties.push_back({p.name, describedValue(p)});
    }
    for (const ControlDecl& c : cls->unit->controls) {
      ClassInfo* type = program_.find(c.handlerUnit.empty() ? c.type : c.handlerUnit);
      if (!type) continue;
      DescribedControl control;
      control.classIndex = program_.classIndex(type);
      control.properties.push_back({"Name", c.name});
      control.properties.push_back({"Index", std::to_string(c.hasIndex ? c.index : kNoControlIndex)});
      for (const PropertyLine& p : c.properties) control.properties.push_back({p.name, describedValue(p)});
      d.controls.push_back(std::move(control));
      std::string key = controlMapKey(c.name, c.hasIndex, c.index);
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
    describeBindings(*cls, keys, d);
    std::string bytes = writeWindowDescription(d);
    cls->windowTemplate = w_.allocData(uint32_t(bytes.size()), 4);
    w_.data().replace(cls->windowTemplate, bytes.size(), bytes);
  }
}

void CodeGen::loadImplicitWindow(uint32_t variable, ClassInfo& window) {
  Label made;
  ref(e_.mov(EAX, absolute(variable)));
  e_.alu(0x85, EAX, EAX);  // test eax, eax
  e_.jcc(JNE, made);
  pushData(variable);
  pushData(window.windowTemplate);
  callRoutine("RuntimeCreateWindow", 8);
  ref(e_.mov(EAX, absolute(variable)));
  e_.place(made);
}

void CodeGen::compileMethod(MethodInfo& m) {
  cls_ = m.owner, method_ = &m, hasSelf_ = !m.shared;
  beginRoutine(m.label);
  int32_t offset = m.shared ? 8 : 12;
  for (const ParamInfo& p : m.params) {
    if (p.byRef) {
      declareLocal(p.name, p.type, m.decl->pos, offset, true);
      offset += 4;
      continue;
    }
    Type local = p.type.base == Base::Single && !p.type.isArray() ? Type{Base::Double} : p.type;
    declareLocal(p.name, local, m.decl->pos, offset);
    if (local.isString() || local.isObject()) {  // held for the call, so the routine may assign it
      e_.push(at(EBP, offset));
      callNoMarker(local.isString() ? "RuntimeLockString" : "RuntimeLockObject", 4);
      (local.isString() ? f_.stringSlots : f_.objectSlots).push_back(offset);
    } else if (local.isArray()) {
      e_.mov(EAX, at(EBP, offset));
      holdArray();
      f_.arraySlots.push_back({offset, local});
    }
    offset += p.type.isFloat() ? 8 : 4;
  }
  f_.result = m.result;
  if (m.result.base != Base::Void) f_.resultSlot = allocSlot(m.result);
  if (isConstructor(m) && cls_->super && !callsSuperConstructor(*m.decl)) {
    TempMark mark = tempMark();
    construct(cls_->super, kSelfSlot, {}, m.decl->pos, true);
    releaseTemps(mark);
  }
  block(m.decl->body);
  e_.jmp(f_.exit);
  handlers(m.decl->handlers);
  endRoutine();
}

/* The routines the runtime calls with (instance, class): creation sets up array fields and
** initial values (constructors run afterwards, called by New); destruction runs the class's
** Destructor, then releases the strings, objects and arrays of the class's own fields. */
void CodeGen::compileLifecycle(ClassInfo& cls, bool init) {
  cls_ = &cls, method_ = nullptr, hasSelf_ = true;
  beginRoutine(init ? cls.initRoutine : cls.finalRoutine);
  if (!init && cls.destructor) {
    e_.push(at(EBP, kSelfSlot));
    e_.callLabel(cls.destructor->label);
    marker();
    popArgs(4);
  }
  for (auto& f : cls.fields) {
    if (f->global) continue;
    Place p;
    p.kind = Place::Kind::Field, p.type = f->type, p.offset = f->offset, p.baseSlot = kSelfSlot;
    TempMark mark = tempMark();
    if (init && (f->type.isArray() || f->decl->init)) {
      initVariable(p, *f->decl);
    } else if (!init && f->type.isArray()) {
      load(p);
      releaseArray(f->type);
    } else if (!init && (f->type.isString() || f->type.isObject())) {
      loadBase(p, ECX);
      e_.push(at(ECX, f->offset));
      callNoMarker(f->type.isString() ? "RuntimeUnlockString" : "RuntimeUnlockObject", 4);
    }
    resetTemps(mark);
  }
  endRoutine();
}

void CodeGen::compileEntry(uint32_t description) {
  Label entry;
  cls_ = nullptr, method_ = nullptr, hasSelf_ = false;
  beginRoutine(entry);
  if (!program_.plugins.empty()) {
    pushData(pluginList());
    callRoutine("Win32InstallPlugins", 4);
  }
  pushData(description);
  callRoutine("RuntimeInit", 4);
  for (auto& cls : program_.classes)
    for (auto& f : cls->fields) {
      if (!f->global || !(f->type.isArray() || f->decl->init)) continue;
      cls_ = cls.get();
      Place p;
      p.kind = Place::Kind::Global, p.type = f->type, p.dataOffset = f->dataOffset;
      TempMark mark = tempMark();
      initVariable(p, *f->decl);
      resetTemps(mark);
    }
  cls_ = nullptr;
  for (auto& cls : program_.classes)  // the default window: the holder's first field (declare.cpp)
    if (cls->kind == ClassKind::Module && !cls->unit && !cls->fields.empty() && cls->fields.front()->implicitWindow) {
      FieldInfo& first = *cls->fields.front();
      loadImplicitWindow(first.dataOffset, *first.implicitWindow);
    }
  if (program_.main) {
    e_.callLabel(program_.main->label);
    marker();
  }
  callRoutine("RuntimeRun", 0);
  endRoutine();
  w_.setEntry(uint32_t(entry.position));
}

/* The plug-in list: one entry per library, linked in project order: next, the bytes after the
** first 8, an unused word, the name's length byte, the name and the library. */
uint32_t CodeGen::pluginList() {
  uint32_t first = 0, previous = 0;
  for (const PluginLibrary& p : program_.plugins) {
    uint32_t size = uint32_t(5 + p.name.size() + p.bytes.size());
    uint32_t at = w_.allocData(8 + size);
    w_.putData32(at + 4, size);
    w_.data()[at + 12] = char(p.name.size());
    w_.data().replace(at + 13, p.name.size(), p.name);
    w_.data().replace(at + 13 + p.name.size(), p.bytes.size(), p.bytes);
    if (previous) {
      w_.putData32(previous, at);
      w_.addDataDataPointer(previous);
    } else {
      first = at;
    }
    previous = at;
  }
  return first;
}

/* One record per class-table entry; built-in classes are references by name. */
uint32_t CodeGen::classRecord(ClassInfo& cls) {
  Words r;
  if (cls.kind == ClassKind::BuiltIn || !cls.unit) {  // a class or interface of the library, by name
    r.word(1);
    r.dataPointer(literal(cls.name));
    return r.place(w_);
  }
  bool iface = cls.kind == ClassKind::Interface;
  r.word(0);
  r.word(uint32_t(cls.size));
  if (cls.anonymous) r.word(0);
  else r.dataPointer(literal(cls.name));
  r.word(cls.super ? uint32_t(program_.classIndex(cls.super)) : uint32_t(-1));
  bool lifecycle = cls.needsInit || cls.needsFinal;
  r.word(lifecycle);
  if (lifecycle) {
    for (bool init : {true, false}) {
      bool has = init ? cls.needsInit : cls.needsFinal;
      Label& routine = init ? cls.initRoutine : cls.finalRoutine;
      if (has) r.codePointer(uint32_t(routine.position));
      else r.word(0);
    }
  }
  r.word(iface);
  std::vector<ClassInfo*> interfaces = recordInterfaces(cls);
  r.word(uint32_t(interfaces.size()));
  for (ClassInfo* i : interfaces) r.word(uint32_t(program_.classIndex(i)));
  if (iface) {
    r.word(uint32_t(cls.methods.size()));
    for (auto& m : cls.methods) r.dataPointer(literal(m->name));
  } else {
    auto methods = recordMethods(cls);
    r.word(uint32_t(methods.size()));
    for (auto& [name, m] : methods) {
      r.dataPointer(literal(name));
      r.codePointer(uint32_t(m->label.position));
    }
  }
  std::vector<MethodInfo*> handlers, menuHandlers;
  for (auto& m : cls.methods)
    if (m->handles) handlers.push_back(m.get());
    else if (m->menuHandler) menuHandlers.push_back(m.get());
  r.word(uint32_t(handlers.size()));
  for (MethodInfo* m : handlers) {
    r.dataPointer(literal(m->name));
    r.codePointer(uint32_t(m->label.position));
    r.word(0);  // a built-in event: found by name
  }
  r.word(uint32_t(menuHandlers.size()));
  for (MethodInfo* m : menuHandlers) {
    r.dataPointer(literal(m->name));
    r.codePointer(uint32_t(m->label.position));
  }
  r.word(uint32_t(cls.vtable.size()));
  for (MethodInfo* m : cls.vtable) r.codePointer(uint32_t(m->label.position));
  return r.place(w_);
}

uint32_t CodeGen::settingsRecord() {
  Settings settings;
  const SettingsDecl& decl = program_.settings;
  settings.threed = decl.threeD;
  settings.language = decl.language;
  settings.constants = {"", "", "", "", decl.hasUnhandledText ? decl.unhandledText : std::string(kDefaultUnhandledText)};
  settings.fileTypes = program_.fileTypes;
  settings.mdi = decl.mdi;
  settings.mdiCaption = decl.caption;
  return streamRecord({4, 0}, writeSettings(settings));  // kind 4, an unused list pointer
}

/* A project object record of the given leading words, then the stream's length and bytes. */
uint32_t CodeGen::streamRecord(std::initializer_list<uint32_t> words, const std::string& stream) {
  Words r;
  for (uint32_t word : words) r.word(word);
  r.word(uint32_t(stream.size()));
  uint32_t at = r.place(w_);
  uint32_t bytes = w_.allocData(uint32_t(stream.size()), 1);
  w_.data().replace(bytes, stream.size(), stream);
  return at;
}

/* The menu bar's description: one record per menu of the bar, with its items. */
static DescribedMenuItem menuRecord(const MenuDecl& m, Program& program) {
  DescribedMenuItem d;
  d.text = m.text;
  d.name = m.name;
  d.index = m.hasIndex ? m.index : INT32_MIN;
  d.commandKey = m.key;
  ClassInfo* cls = program.find(m.className.empty() ? "MenuItem" : m.className);
  d.classIndex = cls ? program.classIndex(cls) : 0;
  d.hasSubmenu = m.isMenu;
  for (const MenuDecl& item : m.items) d.items.push_back(menuRecord(item, program));
  return d;
}

uint32_t CodeGen::menuBarRecord() {
  MenuDescription d;
  for (const MenuDecl& menu : program_.menuBar->items) d.menus.push_back(menuRecord(menu, program_));
  return streamRecord({2}, writeMenuDescription(d));
}

/* The whole file a picture or sound block names; false when it cannot be opened. */
static bool readProjectFile(const ProjectFileDecl& decl, std::string& bytes) {
  std::ifstream in(decl.path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return in.is_open();
}

/* A picture project object: its transparency and the depth-16 record of its BMP file, in place. */
uint32_t CodeGen::pictureRecord(const PictureDecl& picture) {
  std::string bytes;
  BitmapFile bmp;
  std::string why = "it cannot be read";
  if (!readProjectFile(picture, bytes) || !readBitmapFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), bmp, why)) {
    diags_.error(picture.filePos, "the picture file " + picture.file + " cannot be used: " + why);
    return 0;
  }
  std::string record = pictureRecordFromBitmap(bmp);
  uint32_t at = w_.allocData(uint32_t(8 + record.size()));
  w_.putData32(at, 1);
  w_.putData32(at + 4, uint32_t(picture.transparent));
  w_.data().replace(at + 8, record.size(), record);
  return at;
}

/* A sound project object: the sound file's samples as 8-bit unsigned mono at 22,050 Hz, in place. */
uint32_t CodeGen::soundRecord(const SoundDecl& sound) {
  std::string bytes;
  std::vector<uint8_t> samples;
  std::string why = "it cannot be read";
  if (!readProjectFile(sound, bytes) || !media::storedSoundFromFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                                   sound.file, samples, why)) {
    diags_.error(sound.filePos, "the sound file " + sound.file + " cannot be used: " + why);
    return 0;
  }
  uint32_t at = w_.allocData(uint32_t(8 + samples.size()));
  w_.putData32(at, 6);
  w_.putData32(at + 4, uint32_t(samples.size()));
  w_.data().replace(at + 8, samples.size(), reinterpret_cast<const char*>(samples.data()), samples.size());
  return at;
}

uint32_t CodeGen::projectDescription() {
  std::vector<uint32_t> files;  // project objects 1, 2, …: the numbers picture and sound values use
  for (const PictureDecl& p : program_.pictures) files.push_back(pictureRecord(p));
  for (const SoundDecl& s : program_.sounds) files.push_back(soundRecord(s));
  uint32_t menuBar = program_.menuBar ? menuBarRecord() : 0;  // first: it may give classes their index
  std::vector<uint32_t> records;
  for (size_t i = 0; i < program_.classTable.size(); ++i) records.push_back(classRecord(*program_.classTable[i]));
  uint32_t settings = settingsRecord();
  Words d;
  d.word(uint32_t(records.size()));
  for (uint32_t record : records) d.dataPointer(record);
  d.word(uint32_t(files.size()) + (menuBar ? 2 : 1));
  for (uint32_t p : files) d.dataPointer(p);
  d.dataPointer(settings);
  if (menuBar) d.dataPointer(menuBar);
  return d.place(w_);
}

} // namespace velt::lang
