/* plugin_registry.cpp: the registration routines plug-ins call while their entry routine runs.
** Records are read only after their counts, sizes and texts were checked; a record that fails the
** checks registers nothing and marks the library failed, so start-up can name it and stop. A
** member whose declaration does not parse, or a property whose type names nothing, is skipped. */
#include "objects/plugins/plugin_registry.h"

#include <deque>

#include "library/tokenizer.h"
#include "library/strings/upper_map.h"
#include "objects/accessors.h"

// Turns the records a plug-in hands over into class descriptors, members, methods and data
// sources, kept on linked lists with the newest entry first. beginPluginLoad makes one library
// current through loadingPlugin, the registration routines attach what they build to it, and
// endPluginLoad closes that window. Version-1 controls are first converted to the newer layout, so
// both kinds then share one path through checking and registerControl. Member declarations are
// text, parsed into names and type descriptors by parsePluginDeclaration. The constructors and
// destructors set on the new descriptors later find the plug-in's own routines by searching the
// same lists.
LoadedPlugin* gLoadedPlugins;
LoadedControl* gLoadedControls;
LoadedClass* gLoadedClasses;
LoadedMethod* gLoadedMethods;
// The library whose entry routine is running, or null. The registration routines do nothing while
// it is null, and the version and export table they consult are those stored on it.
LoadedPlugin* loadingPlugin;
loadedDataSource* gLoadedDataSources;

namespace velt {

// Callbacks through which custom controls reach the window side. Each use here tests its pointer
// first, so an unset hook just leaves that step out.
CustomControlHooks gCustomControlHooks;

namespace {

/* Parameter arrays and texts of registered members; they live as long as the process. */
std::deque<std::vector<Parameter>> gParameterArrays;

// One token of lookahead over the tokenizer: token is the current, not yet consumed one. isWord
// also accepts the keywords from kTokenIf to kTokenDeclare, so a parameter may carry a keyword as
// its name. type consumes its word even when the lookup fails, and then returns false.
struct DeclarationReader {
  int token = kTokenEnd;
  void next() { token = yylex(); }
  bool isWord() const { return token == kTokenIdentifier || (token >= kTokenIf && token <= kTokenDeclare); }
  bool type(std::string& name, TypeDescriptor*& type) {
    if (!isWord()) return false;
    name = token_text();
    type = pluginTypeNamed(name);
    next();
    return type != nullptr;
  }
};

} // namespace

// The simple types are compared before any class, so a class of the same name cannot replace them.
// Null means that nothing has this name, and callers then drop the property or declaration that
// used it.
TypeDescriptor* pluginTypeNamed(std::string_view name) {
  static const std::pair<const char*, PropertyType*> kSimple[] = {
      {"Integer", &integerType}, {"String", &stringType},   {"Single", &singleType},
      {"Double", &doubleType},   {"Boolean", &booleanType}, {"Color", &colourType}};
  for (auto [word, type] : kSimple)
    if (namesEqual(word, name)) return type;
  return findClassByName(name);
}

// Reads a name, an optional parameter list and an optional "As" type. "F(a As Integer, ByRef b As
// String) As Boolean" gives the name F, two parameters of which the second has bReference set, and
// booleanType as result. The tokenizer holds its position itself, so no other parse may start
// before this one returns. On false, out may be partly filled and must not be used.
bool parsePluginDeclaration(const char* text, PluginDeclaration& out) {
  if (!text) return false;
  out = {};
  start_parse(text);
  DeclarationReader in;
  in.next();
  if (in.token != kTokenIdentifier) return false;
  out.name = token_text();
  in.next();
  if (in.token == '(') {
    // Offset just behind the parenthesis, kept so that the parameter text can be copied as
    // written. In "F(a As Integer)" it is 2 and the closing parenthesis starts at 14, so params
    // becomes the 12 characters "a As Integer".
    int32_t open = token_end();
    in.next();
    while (in.token != ')') {
      // Tested before each parameter is added, so the list never grows past the limit. Text that
      // ends without a closing parenthesis also leaves the loop, since the end token is not a
      // word.
      if (out.parameters.size() == size_t(kMaxDeclarationParameters)) return false;
      Parameter p{};
      if (in.token == kTokenByRef || in.token == kTokenByVal) {
        p.bReference = in.token == kTokenByRef;
        in.next();
      }
      if (!in.isWord()) return false;
      in.next();
      std::string typeName;
      if (in.token != kTokenAs) return false;
      in.next();
      if (!in.type(typeName, p.parameterType)) return false;
      out.parameters.push_back(p);
      if (in.token == ',') in.next();
      else if (in.token != ')') return false;
    }
    out.params.assign(text + open, size_t(token_start() - open));
    in.next();
  }
  if (in.token == kTokenAs) {
    in.next();
    if (!in.type(out.resultName, out.result)) return false;
  }
  // Anything left over after the result type refuses the whole declaration.
  return in.token == kTokenEnd;
}

// Plug-in classes are searched before controls. Since both lists have the newest entry first, the
// later of two controls with one name is the one found.
ObjectDefinition* findPluginClass(std::string_view name) {
  for (LoadedClass* c = gLoadedClasses; c; c = c->mNext)
    if (namesEqual(textOf(c->defn->className), name)) return c->defn;
  for (LoadedControl* c = gLoadedControls; c; c = c->mNext)
    if (namesEqual(textOf(c->defn->className), name)) return c->defn;
  return nullptr;
}

// The plug-in's entry routine has to run between this call and endPluginLoad. The entry joins
// gLoadedPlugins at once, so it is on the list even if its registration fails.
LoadedPlugin* beginPluginLoad(const std::string& fileName) {
  auto* p = new LoadedPlugin{gLoadedPlugins, nullptr, -1, -1, 0, 0, 0, 1, 0, fileName, {}};
  gLoadedPlugins = p;
  loadingPlugin = p;
  return p;
}

// Only ends the registration window; the plug-in's entry and everything it registered stay on
// their lists.
void endPluginLoad() { loadingPlugin = nullptr; }

} // namespace velt

using namespace velt;

namespace {

// Keeps the first message only, since later failures often follow from the first. It does not stop
// the plug-in's entry routine, so further records are still processed.
bool fail(const char* what) {
  if (loadingPlugin && loadingPlugin->failure.empty()) loadingPlugin->failure = what;
  return false;
}

/* A count and its array: within bounds, and an array wherever the count is not zero. */
bool validList(int32_t count, const void* array) { return count >= 0 && count <= kMaxPluginMembers && (count == 0 || array); }

// The counts and arrays are checked before the loops, which index those arrays. Only the presence
// of the texts is tested here; whether they parse or name a type is decided when the members are
// added.
bool validMembers(const VELTproperty* properties, int32_t propertyCount, const VELTmethodDefinition* methods,
                  int32_t methodCount, const VELTevent* events, int32_t eventCount) {
  if (!validList(propertyCount, properties) || !validList(methodCount, methods) || !validList(eventCount, events))
    return false;
  for (int32_t i = 0; i < propertyCount; ++i)
    if (!properties[i].name || !properties[i].type) return false;
  for (int32_t i = 0; i < methodCount; ++i)
    if (!methods[i].declaration) return false;
  for (int32_t i = 0; i < eventCount; ++i)
    if (!events[i].declaration) return false;
  return true;
}

bool isGeneric(const void* routine) { return routine == VELT_GENERIC_ACCESSOR; }

/* The generic getter or setter of a property type; redrawing setters for controls on request. */
PropertyGetter genericGetter(TypeDescriptor* type) {
  // Accessors with other value types are cast to the one pointer type that InstanceVariable
  // stores. The simple types are told apart by descriptor address, classes by nTypeType, and what
  // remains uses the integer accessor.
  if (type == &stringType) return reinterpret_cast<PropertyGetter>(stringGetter);
  if (type == &booleanType) return boolGetter;
  if (type->nTypeType == kClassType) return reinterpret_cast<PropertyGetter>(objGetter);
  return intGetter;
}

// Makes the same choice by type as genericGetter, so a property's two generic accessors agree on
// how the value is stored. With redraw set it picks the variant that also calls the invalidate
// hook.
PropertySetter genericSetter(TypeDescriptor* type, bool redraw) {
  if (type == &stringType)
    return reinterpret_cast<PropertySetter>(redraw ? stringInvalidateSetter : stringSetter);
  if (type == &booleanType) return redraw ? boolInvalidateSetter : boolSetter;
  if (type->nTypeType == kClassType) return reinterpret_cast<PropertySetter>(redraw ? objInvalidateSetter : objSetter);
  return redraw ? intInvalidateSetter : intSetter;
}

// Appends behind the members the class already has, which keeps the record's order and lets an
// extension add to an existing class. base is where the plug-in's data starts in an instance, and
// control allows the redrawing setters.
void addProperties(ObjectDefinition* cls, const VELTproperty* properties, int32_t count, int32_t base, bool control) {
  InstanceVariable** tail = &cls->instance;
  while (*tail) tail = &(*tail)->next;
  for (int32_t i = 0; i < count; ++i) {
    const VELTproperty& p = properties[i];
    TypeDescriptor* type = pluginTypeNamed(p.type);
    if (!type) continue;
    auto* v = new InstanceVariable{};
    v->fieldName = p.name;
    v->fieldDeclaration = (std::string(p.name) + " As " + p.type).c_str();
    v->varType = type;
    bool redraw = control && (p.flags & kVELTPropertyRedraws);
    // A generic accessor needs an offset from the start of the object, while the record counts
    // from the start of the plug-in's data. With a param of 8 and a base of 100 the accessor would
    // get 108.
    int32_t genericParam = p.param + base;
    v->getter = isGeneric(p.getter) ? genericGetter(type) : reinterpret_cast<PropertyGetter>(p.getter);
    v->setter = isGeneric(p.setter) ? genericSetter(type, redraw) : reinterpret_cast<PropertySetter>(p.setter);
    /* One parameter serves both accessors: a generic one takes the offset, the plug-in's own its param. */
    v->param = isGeneric(p.getter) || isGeneric(p.setter) ? genericParam : p.param;
    v->methodSource = reinterpret_cast<void*>(3);
    // Points into the property array itself, so that array must stay in place as long as the class
    // does. For converted version-1 controls it is the copy that is never freed.
    v->methodSourceParam = const_cast<VELTproperty*>(&p);
    *tail = v;
    tail = &v->next;
  }
}

// Copies the list into storage that keeps its address: adding at the end of a deque does not move
// the elements already there, so pointers handed out earlier stay valid. For an empty list the
// pointer must not be read; the parameter count of 0 goes with it.
Parameter* keepParameters(const std::vector<Parameter>& params) {
  return gParameterArrays.emplace_back(params).data();
}

// Works like addProperties: new methods go behind the existing ones, and a skipped declaration
// leaves no gap in the list.
void addMethods(ObjectDefinition* cls, const VELTmethodDefinition* methods, int32_t count) {
  ObjectMethod** tail = &cls->methods;
  while (*tail) tail = &(*tail)->next;
  for (int32_t i = 0; i < count; ++i) {
    PluginDeclaration d;
    if (!parsePluginDeclaration(methods[i].declaration, d)) continue;
    auto* m = new ObjectMethod{};
    m->name = d.name.c_str();
    m->params = d.params.c_str();
    m->rvtype = d.resultName.c_str();
    m->linkSpec = methods[i].declaration;
    // A plain pointer to the plug-in's text, not a copy, so the text must outlive the class.
    m->decl.sName = methods[i].declaration;
    m->decl.rv = d.result;
    m->decl.parameters = keepParameters(d.parameters);
    m->decl.parameterCount = int32_t(d.parameters.size());
    m->decl.reader.toc = methods[i].function;
    m->decl.writer.toc = methods[i].setterFunction;
    *tail = m;
    tail = &m->next;
  }
}

void addEvents(ObjectDefinition* cls, VELTevent* events, int32_t count) {
  ObjectHook** tail = &cls->hooks;
  while (*tail) tail = &(*tail)->next;
  for (int32_t i = 0; i < count; ++i) {
    PluginDeclaration d;
    if (!parsePluginDeclaration(events[i].declaration, d)) continue;
    auto* h = new ObjectHook{nullptr, d.name.c_str(), d.params.c_str(), d.resultName.c_str(), 0, d.result,
                             keepParameters(d.parameters), int32_t(d.parameters.size())};
    // Hands the built event back through the plug-in's own record, which is why events is not
    // const here. An event whose declaration was skipped keeps whatever value the field had.
    events[i].forSystemUse = h;
    *tail = h;
    tail = &h->next;
  }
}

// Binds handlers to events by name, with the code taken from the export table. The table has no
// stored length: it is counted up to the first entry without a name, at most kMaxPluginMembers.
// With 3 exports the indexes 0 to 2 are accepted and 3 is skipped. Without a current plug-in or a
// table the count is 0, so the loop never reaches the table access.
void addEventInstances(ObjectDefinition* cls, const VELTeventInstance* instances, int32_t count) {
  int32_t exports = 0;
  if (loadingPlugin && loadingPlugin->exportTable)
    while (exports < kMaxPluginMembers && loadingPlugin->exportTable[exports].entryName) ++exports;
  for (int32_t i = 0; i < count; ++i) {
    if (!instances[i].name || instances[i].exportIndex < 0 || instances[i].exportIndex >= exports) continue;
    cls->hookInstances = new ObjectHookInstance{cls->hookInstances, instances[i].name, 0,
                                                loadingPlugin->exportTable[instances[i].exportIndex].proc};
  }
}

// Splits a comma-separated list and trims spaces, so "A, B" yields "A" and "B"; null counts as an
// empty list. Names that lead to no class, or to a class that is not an interface, are passed
// over. addInterface pushes at the front, so the class ends up with them in reverse order.
void addInterfaces(ObjectDefinition* cls, const char* names) {
  std::string_view rest = names ? names : "";
  while (!rest.empty()) {
    size_t comma = rest.find(',');
    std::string_view name = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    ObjectDefinition* iface = findClassByName(name);
    if (iface && iface->bInterface) cls->addInterface(iface);
  }
}

LoadedControl* controlOf(const ObjectDefinition* cls) {
  for (LoadedControl* c = gLoadedControls; c; c = c->mNext)
    if (c->defn == cls) return c;
  return nullptr;
}

// cls is the descriptor whose constructor is running, not necessarily the instance's own class, so
// a subclass of a control still finds the right LoadedControl. The pointer goes in the word
// directly before the plug-in's data, and is stored before the plug-in's constructor runs so that
// it is already there for it.
void VELT_CDECL customControlConstructor(ObjectBase* o, ObjectDefinition* cls) {
  LoadedControl* c = controlOf(cls);
  *fieldAt<LoadedControl*>(o, kCustomControlDataOffset - 4) = c;
  if (c && c->behaviour && c->behaviour->constructorFunction) c->behaviour->constructorFunction(o);
}

// The pane is closed first, while the plug-in's data is still intact. DestroyInstance runs
// destructors derived first, so the parts belonging to the superclass still exist as well.
void VELT_CDECL customControlDestructor(ObjectBase* o, ObjectDefinition* cls) {
  if (gCustomControlHooks.closePane) gCustomControlHooks.closePane(o);
  LoadedControl* c = controlOf(cls);
  if (c && c->behaviour && c->behaviour->destructorFunction) c->behaviour->destructorFunction(o);
}

// The built-in handler for "CreatePane" that registerControl installs on every custom control.
void VELT_CDECL customControlCreatePane(ObjectBase* o) {
  if (gCustomControlHooks.createPane) gCustomControlHooks.createPane(o);
}

LoadedClass* loadedClassOf(const ObjectDefinition* cls) {
  for (LoadedClass* c = gLoadedClasses; c; c = c->mNext)
    if (c->defn == cls) return c;
  return nullptr;
}

// c->declaration needs no null test: PluginRegisterClass stores only records that passed
// validClassRecord. The routine itself is optional.
void VELT_CDECL pluginClassConstructor(ObjectBase* o, ObjectDefinition* cls) {
  LoadedClass* c = loadedClassOf(cls);
  if (c && c->declaration->constructor) c->declaration->constructor(o);
}

void VELT_CDECL pluginClassDestructor(ObjectBase* o, ObjectDefinition* cls) {
  LoadedClass* c = loadedClassOf(cls);
  if (c && c->declaration->destructor) c->declaration->destructor(o);
}

// Whether class records are accepted at all. Callers return quietly when it is false, so a plug-in
// must have registered version 3 or 4 before its classes.
bool modernPlugin() { return loadingPlugin && (loadingPlugin->version == 3 || loadingPlugin->version == 4); }

/* The version-1 layout in the version-4 one; the copies live as long as the process. */
VELTcontrol* convertControl10(const VELTcontrol10* old) {
  // Has to come first, because these counts size the arrays below. The event list is left to the
  // caller, which checks the converted record as a whole.
  if (!validList(old->propertyCount, old->properties) || !validList(old->methodCount, old->methods)) return nullptr;
  int32_t exports = 0;
  if (loadingPlugin->exportTable)
    while (exports < kMaxPluginMembers && loadingPlugin->exportTable[exports].entryName) ++exports;
  // The extra element leaves a zeroed entry behind the last one.
  auto* properties = new VELTproperty[size_t(old->propertyCount) + 1]{};
  for (int32_t i = 0; i < old->propertyCount; ++i) {
    const VELTproperty10& p = old->properties[i];
    // A version-1 property has an offset but no accessor routines, so both become generic and the
    // offset becomes the param, to which addProperties adds the base.
    properties[i] = {p.group, p.name, p.type, p.flags, VELT_GENERIC_ACCESSOR, VELT_GENERIC_ACCESSOR,
                     p.propertyOffset, nullptr, 0, nullptr};
  }
  auto* methods = new VELTmethodDefinition[size_t(old->methodCount) + 1]{};
  int32_t methodCount = 0;
  for (int32_t i = 0; i < old->methodCount; ++i) {
    const VELTmethodDefinition10& m = old->methods[i];
    // Methods with a bad export index are dropped and the rest move up. With two exports, the
    // indexes 0, 9 and 1 give two methods, and methodCount counts just those.
    if (m.exportIndex < 0 || m.exportIndex >= exports) continue;
    methods[methodCount++] = {loadingPlugin->exportTable[m.exportIndex].proc, nullptr, m.declaration};
  }
  // Marked as version 4 so that it takes the same route as a new record. Events and behaviour are
  // still the plug-in's own, passed on by pointer.
  return new VELTcontrol{4,       old->name,       old->dataSize,         old->flags,  old->toolbarPICT,
                         old->toolbarDownPICT, 100, 100, properties, old->propertyCount, methods, methodCount,
                         old->events, old->eventCount, old->behaviour, 0, nullptr, 0, nullptr, nullptr, 0};
}

// Expects a record that PluginRegisterControl has checked. ctl is the record to read from; record
// is what the plug-in passed in, and the two differ only for version 1.
void registerControl(VELTcontrol* ctl, VELTcontrol* record) {
  auto* cls = new PluginObjectDefinition{};
  cls->nTypeType = kClassType;
  cls->generation = -1;
  cls->super = findClassByName("RectControl");
  cls->className = ctl->name;
  cls->bExternal = 1;
  // The plug-in's data follows the RectControl part, the reserved word included.
  cls->objectSize = ctl->dataSize + kCustomControlDataOffset;
  cls->constructor = customControlConstructor;
  cls->destructor = customControlDestructor;
  registerDefinition(cls);
  auto* loaded = new LoadedControl{gLoadedControls, cls, ctl, ctl->behaviour, loadingPlugin};
  cls->mControl = loaded;
  // Set before addEventInstances, which pushes at the front, so the plug-in's own handlers stand
  // ahead of this one.
  cls->hookInstances = new ObjectHookInstance{nullptr, "CreatePane", 0, reinterpret_cast<CodeAddress>(customControlCreatePane)};
  record->forSystemUse = kCustomControlDataOffset;
  ctl->forSystemUse = kCustomControlDataOffset;
  addProperties(cls, ctl->properties, ctl->propertyCount, kCustomControlDataOffset, true);
  addMethods(cls, ctl->methods, ctl->methodCount);
  addEvents(cls, ctl->events, ctl->eventCount);
  // The event instances and interfaces are read from version-4 records only, the same condition
  // under which PluginRegisterControl checks the instance list.
  if (ctl->version == 4) {
    addEventInstances(cls, ctl->eventInstances, ctl->eventInstanceCount);
    addInterfaces(cls, ctl->interfaces);
  }
  gLoadedControls = loaded;
}

// The tests run left to right and stop at the first failure, so a null record is never read.
// dataSize is bounded here because it is later added to an offset to give the instance size.
bool validClassRecord(const VELTclassDefinition* d) {
  return d && d->name && d->dataSize >= 0 && d->dataSize <= kMaxPluginDataSize &&
         validMembers(d->properties, d->propertyCount, d->methods, d->methodCount, d->events, d->eventCount) &&
         validList(d->eventInstanceCount, d->eventInstances);
}

} // namespace

extern "C" {

// Decides how later records are read: the method layout, and whether classes are accepted. It
// therefore has to be called before them.
void VELT_CDECL RegisterPluginVersion(int32_t version) {
  if (loadingPlugin) loadingPlugin->version = version;
}

// Only the pointer is kept. Export indexes are resolved while a record is registered, so the table
// must be given before any record that uses them.
void VELT_CDECL RegisterPluginExports(VELTexport* table) {
  if (loadingPlugin) loadingPlugin->exportTable = table;
}

void VELT_CDECL PluginRegisterControl(VELTcontrol* record) {
  if (!loadingPlugin) return;
  if (!record || !record->name) {
    fail("a control record without a name");
    return;
  }
  // Other versions, such as 0, 2 or 5, are ignored without marking the library as failed. The
  // version tested is the record's own, not the one given to RegisterPluginVersion.
  if (record->version < 1 || record->version > 4 || record->version == 2) return;
  VELTcontrol* ctl = record;
  if (record->version == 1) {
    ctl = convertControl10(reinterpret_cast<VELTcontrol10*>(record));
    if (!ctl) {
      fail("a control record with damaged member lists");
      return;
    }
  }
  // Applied to converted records too, which is where the events of a version-1 control get
  // checked.
  if (ctl->dataSize < 0 || ctl->dataSize > kMaxPluginDataSize ||
      !validMembers(ctl->properties, ctl->propertyCount, ctl->methods, ctl->methodCount, ctl->events, ctl->eventCount) ||
      (ctl->version == 4 && !validList(ctl->eventInstanceCount, ctl->eventInstances))) {
    fail("a control record with damaged sizes or member lists");
    return;
  }
  registerControl(ctl, record);
}

void VELT_CDECL PluginRegisterClass(VELTclassDefinition* d) {
  if (!modernPlugin()) return;
  if (!validClassRecord(d)) {
    fail("a class record with damaged sizes or member lists");
    return;
  }
  // The first class of a name wins, built-in ones included; a second one is ignored without a
  // failure.
  if (findClassByName(d->name)) return;
  ObjectDefinition* cls = newObjectDefinition();
  cls->className = d->name;
  cls->bExternal = cls->bExternalCreatable = 1;
  /* Instances get room for the plug-in's data, and the members the record lists. */
  cls->objectSize = kPluginClassDataOffset + d->dataSize;
  cls->constructor = pluginClassConstructor;
  cls->destructor = pluginClassDestructor;
  d->forSystemUse = kPluginClassDataOffset;
  // Put on the list before its members are added, so that a property or method may name the class
  // itself as a type.
  gLoadedClasses = new LoadedClass{gLoadedClasses, cls, loadingPlugin, d};
  addProperties(cls, d->properties, d->propertyCount, kPluginClassDataOffset, false);
  addMethods(cls, d->methods, d->methodCount);
  addEvents(cls, d->events, d->eventCount);
}

// Adds members to a class that already exists, behind those it has. A name that leads to no class
// is ignored and is not a failure, so the class has to be registered before its extension.
void VELT_CDECL PluginRegisterClassExtension(VELTclassDefinition* d) {
  if (!modernPlugin()) return;
  if (!validClassRecord(d)) {
    fail("a class extension record with damaged sizes or member lists");
    return;
  }
  ObjectDefinition* cls = findClassByName(d->name);
  if (!cls) return;
  addProperties(cls, d->properties, d->propertyCount, kPluginClassDataOffset, false);
  addMethods(cls, d->methods, d->methodCount);
  addEvents(cls, d->events, d->eventCount);
}

// Registers a method that belongs to no class. The record does not say which layout it has, so the
// plug-in's version decides, and version 2 is ignored.
void VELT_CDECL PluginRegisterMethod(void* record) {
  if (!loadingPlugin || loadingPlugin->version == 2) return;
  if (!record) {
    fail("a null method record");
    return;
  }
  VELTmethodDefinition given{};
  if (loadingPlugin->version == 1) {
    auto* old = static_cast<VELTmethodDefinition10*>(record);
    int32_t exports = 0;
    if (loadingPlugin->exportTable)
      while (exports < kMaxPluginMembers && loadingPlugin->exportTable[exports].entryName) ++exports;
    // An export that is not there fails the library here, whereas convertControl10 merely drops
    // such a method.
    if (old->exportIndex < 0 || old->exportIndex >= exports) {
      fail("a method record naming a missing export");
      return;
    }
    given = {loadingPlugin->exportTable[old->exportIndex].proc, nullptr, old->declaration};
  } else {
    given = *static_cast<VELTmethodDefinition*>(record);
  }
  if (!given.declaration) {
    fail("a method record without a declaration");
    return;
  }
  PluginDeclaration d;
  if (!parsePluginDeclaration(given.declaration, d)) return;
  auto* m = new LoadedMethod{gLoadedMethods, {}, {}, loadingPlugin, given};
  m->pm.sName = given.declaration;
  m->pm.rv = d.result;
  m->pm.parameters = keepParameters(d.parameters);
  m->pm.parameterCount = int32_t(d.parameters.size());
  m->pm.reader.toc = given.function;
  m->pm.writer.toc = given.setterFunction;
  // Linked in last, when the method is completely filled in.
  gLoadedMethods = m;
}

void VELT_CDECL PluginMarkSocketUsage() {
  if (loadingPlugin) loadingPlugin->bUsesSocket = 1;
}

// An entry without a driver name or connect routine is ignored and does not fail the library.
void VELT_CDECL RegisterDataSource(const char* driver, void* connect) {
  if (!loadingPlugin || !driver || !connect) return;
  gLoadedDataSources = new loadedDataSource{gLoadedDataSources, loadingPlugin, driver, connect};
}

// Accepted so that plug-ins calling it can run; the argument is not looked at. The same goes for
// DesignAddDataSource.
void VELT_CDECL RegisterDataSourceInterface(void*) {}
void VELT_CDECL DesignAddDataSource(void*) {}

// The value is stored before the hook runs, so a redraw started from there already sees the new
// one. The three setters below keep the same order.
void VELT_CDECL intInvalidateSetter(ObjectBase* o, int32_t offset, int32_t value) {
  intSetter(o, offset, value);
  if (gCustomControlHooks.invalidate) gCustomControlHooks.invalidate(o);
}

void VELT_CDECL boolInvalidateSetter(ObjectBase* o, int32_t offset, int32_t value) {
  boolSetter(o, offset, value);
  if (gCustomControlHooks.invalidate) gCustomControlHooks.invalidate(o);
}

void VELT_CDECL stringInvalidateSetter(ObjectBase* o, int32_t offset, stringStorage* value) {
  stringSetter(o, offset, value);
  if (gCustomControlHooks.invalidate) gCustomControlHooks.invalidate(o);
}

void VELT_CDECL objInvalidateSetter(ObjectBase* o, int32_t offset, ObjectBase* value) {
  objSetter(o, offset, value);
  if (gCustomControlHooks.invalidate) gCustomControlHooks.invalidate(o);
}

} // extern "C"
