/* class_library.cpp: property, method and event records from abi/classlib.def (see
** class_library.h). The routines' addresses come from class_library_routines.cpp, in the same
** member order. */
#include "objects/classes/class_library.h"

#include <deque>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "abi/classlib.h"
#include "objects/accessors.h"
#include "objects/classes/fill_methods.h"
#include "objects/classes/variant.h"

namespace {

// Expands abi/classlib.def into a flat member table and turns the rows of one class into records
// linked to its descriptor. FillClassLibrary appends properties directly, gathers methods for
// FillMethods, then adds interfaces and events; DefineLibraryClass adds size and registration
// around it. Class names used as types are looked up while records are built, so registration
// order decides what they resolve to. Records, parameters and texts are kept in deques that only
// grow at the end, which leaves the addresses already handed out valid.
struct Member {
  std::string_view cls;  // its length known at compile time: the scan per class compares lengths first
  const char* name;
  const char* type;  // a property's type or a method's result: a letter or a class name
  int32_t param;     // properties
  const char* params;  // methods; null for a property
};

// Row i belongs to kMemberRoutines[i], so a kind of line that adds a row here must add one there
// too. Null params marks a property; a method without parameters therefore needs an empty string.
const Member kMembers[] = {
#define VELT_CLASS(name, super, size, creatable)
#define VELT_PROPERTY(cls, name, type, getter, setter, param) {#cls, #name, #type, param, nullptr},
#define VELT_READONLY_PROPERTY(cls, name, type, getter, param) {#cls, #name, #type, param, nullptr},
#define VELT_METHOD(cls, name, result, routine, params) {#cls, #name, #result, 0, params},
#define VELT_ASSIGNABLE_METHOD(cls, name, type, reader, writer, params) {#cls, #name, #type, 0, params},
#include "abi/classlib.def"
#undef VELT_CLASS
#undef VELT_PROPERTY
#undef VELT_READONLY_PROPERTY
#undef VELT_METHOD
#undef VELT_ASSIGNABLE_METHOD
};

// An unlisted letter gives null. Case matters: 'V' is Variant, while the 'v' that marks an event
// without a result is not a type.
TypeDescriptor* typeOf(char letter) {
  switch (letter) {
    case 'I': return &integerType;
    case 'D': return &doubleType;
    case 'S': return &stringType;
    case 'B': return &booleanType;
    case 'C': return &colourType;
    case 'V': return &variantClass;
    case 'O': return &objectClass;
    default: return nullptr;
  }
}

/* A type as the table writes it: one letter, or a class name (that class once it is registered,
** "Object" before). */
TypeDescriptor* typeOf(std::string_view text) {
  if (text.size() == 1) return typeOf(text[0]);
  ObjectDefinition* cls = getIntrinsicClass(text);
  return cls ? cls : &objectClass;
}

// A class name passes through unchanged even while typeOf still falls back to Object for it, so
// the declaration text can name a class the descriptor does not yet show.
std::string typeWord(std::string_view text) {
  if (text.size() != 1) return std::string(text);
  switch (text[0]) {
    case 'I': return "Integer";
    case 'D': return "Double";
    case 'S': return "String";
    case 'B': return "Boolean";
    case 'C': return "Color";
    case 'V': return "Variant";
    default: return "Object";
  }
}

/* Records handed to the object model; never freed. */
std::deque<InstanceVariable> gProperties;
std::deque<std::vector<Parameter>> gParameters;
// A short std::string may keep its characters inside the object, so elements must never move while
// c_str pointers to them are in use; a vector would move them as it grows.
std::deque<std::string> gTexts;

void addProperty(const Member& m, const LibraryRoutines& r, InstanceVariable**& tail) {
  InstanceVariable& v = gProperties.emplace_back();
  v.fieldName = m.name;
  v.fieldDeclaration = (std::string(m.name) + " As " + typeWord(m.type)).c_str();
  v.varType = typeOf(m.type);
  v.getter = reinterpret_cast<PropertyGetter>(r.getter);
  v.setter = reinterpret_cast<PropertySetter>(r.setter);
  v.param = m.param;
  *tail = &v;
  // The next property links here, which keeps the list in table order without walking it again.
  tail = &v.next;
}

PropertyMethod methodRecord(const Member& m, const LibraryRoutines& r) {
  std::vector<Parameter>& params = gParameters.emplace_back();
  velt::classlib::forEachParam(m.params, [&](const velt::classlib::Param& p) {
    params.push_back({gTexts.emplace_back(p.name).c_str(), typeOf(p.type), 0, uint8_t(p.optional), 0, {}});
  });
  PropertyMethod record{};
  record.sName = m.name;
  record.rv = typeOf(m.type);
  // Taken only after the last push_back, since growth would move the array. The vector must not
  // change from now on.
  record.parameters = params.data();
  record.parameterCount = int32_t(params.size());
  record.reader.toc = reinterpret_cast<CodeAddress>(r.routine);
  record.writer.toc = reinterpret_cast<CodeAddress>(r.writer);
  return record;
}

/* "name As Type, …" from a parameter list of the class library. */
const char* declarationText(std::string_view params) {
  // An Integer array named items followed by a String named title gives "items() As Integer, title
  // As String".
  std::string text;
  velt::classlib::forEachParam(params, [&](const velt::classlib::Param& p) {
    if (!text.empty()) text += ", ";
    text += std::string(p.name) + (p.array ? "() As " : " As ") + (p.className.empty() ? typeWord(std::string_view(&p.type, 1)) : std::string(p.className));
  });
  return gTexts.emplace_back(text).c_str();
}

std::deque<std::vector<ObjectHookTemplate>> gEventTemplates;  // FillHooks keeps pointers into them

} // namespace

// Returns the full number of events even when capacity is smaller, so a call with a null out and
// capacity 0 just counts them.
int32_t LibraryEventTemplates(const char* cls, ObjectHookTemplate* out, int32_t capacity) {
  int32_t n = 0;
  const std::string_view name = cls;
  for (const velt::classlib::Event& e : velt::classlib::kEvents) {
    if (e.cls != name) continue;
    if (n < capacity) {
      const char* result = e.result == 'v' ? "" : gTexts.emplace_back(typeWord(std::string_view(&e.result, 1))).c_str();
      out[n] = {0, gTexts.emplace_back(e.name).c_str(), declarationText(e.params), result, 0, nullptr};
    }
    ++n;
  }
  return n;
}

// Searches the class itself before its supers, so the nearest event of that name is returned, or
// null.
ObjectHook* findEvent(const ObjectDefinition* cls, std::string_view name) {
  for (const ObjectDefinition* c = cls; c; c = c->super)
    for (ObjectHook* h = c->hooks; h; h = h->next)
      if (velt::textOf(h->name) == name) return h;
  return nullptr;
}

// Needs className set, as rows are matched by it. Call it once per class: a second call would
// append the properties and interface entries again.
void FillClassLibrary(ObjectDefinition* cls) {
  std::string_view name = cls->className.CString();
  // Starts at the end of the list, so properties the class already has stay in front.
  InstanceVariable** tail = &cls->instance;
  while (*tail) tail = &(*tail)->next;
  std::vector<PropertyMethod> methods;
  for (size_t i = 0; i < std::size(kMembers); ++i) {
    const Member& m = kMembers[i];
    if (name != m.cls) continue;
    if (m.params) methods.push_back(methodRecord(m, kMemberRoutines[i]));
    else addProperty(m, kMemberRoutines[i], tail);
  }
  if (!methods.empty()) FillMethods(cls, methods.data(), int32_t(methods.size()));
  for (ObjectMethod* m = cls->methods; m; m = m->next)  // deferred references name them so
    if (m->linkSpec.Length() == 0) m->linkSpec = m->name;
  for (const velt::classlib::Implements& i : velt::classlib::kImplements)
    if (i.cls == name)
      if (ObjectDefinition* iface = getIntrinsicClass(i.iface); iface && iface->bInterface) cls->addInterface(iface);
  int32_t events = LibraryEventTemplates(cls->className.CString(), nullptr, 0);
  if (events == 0 || cls->hooks) return;
  // Sized once and never resized, because FillHooks keeps pointers to the elements.
  std::vector<ObjectHookTemplate>& templates = gEventTemplates.emplace_back(size_t(events));
  LibraryEventTemplates(cls->className.CString(), templates.data(), events);
  FillHooks(cls, templates.data(), events);
}

void DefineLibraryInterfaces() {
  // Never destroyed: the interfaces' method records stay reachable through them until exit.
  static std::deque<ObjectDefinition>& interfaces = *new std::deque<ObjectDefinition>;
  if (!interfaces.empty()) return;
  // All names are registered before any method is built; otherwise a result type naming a later
  // interface would resolve to Object.
  for (std::string_view name : velt::classlib::kInterfaces) {
    ObjectDefinition& iface = interfaces.emplace_back();
    iface.nTypeType = kClassType;
    iface.className = gTexts.emplace_back(name).c_str();
    iface.objectSize = kObjectHeaderSize;
    iface.generation = -1;
    iface.bExternal = 1;
    iface.bInterface = 1;
    registerDefinition(&iface);
    addIntrinsicClass(&iface);
  }
  for (ObjectDefinition& iface : interfaces) {  // parameters may name any of them
    std::vector<PropertyMethod> methods;
    for (const velt::classlib::InterfaceMethod& m : velt::classlib::kInterfaceMethods)
      if (m.iface == velt::textOf(iface.className)) {
        // The class field stays empty because methodRecord does not read it.
        Member member{{}, gTexts.emplace_back(m.name).c_str(), gTexts.emplace_back(m.result).c_str(), 0,
                      gTexts.emplace_back(m.params).c_str()};
        // Interface methods have no code of their own, so the reader and writer addresses are
        // null.
        methods.push_back(methodRecord(member, LibraryRoutines{}));
      }
    FillMethods(&iface, methods.data(), int32_t(methods.size()));
  }
}

void DefineLibraryClass(ObjectDefinition* cls, const char* name) {
  const velt::classlib::Class* c = velt::classlib::find(name);
  // An unlisted name leaves cls untouched and unregistered, and the caller is not told.
  if (!c) return;
  cls->nTypeType = kClassType;
  cls->className = name;
  cls->objectSize = c->size;
  cls->generation = -1;
  cls->bExternal = 1;
  cls->bExternalCreatable = c->creatable;
  // Runs before the class enters the name map, so a member typed as this very class gets Object
  // unless the name was registered earlier.
  FillClassLibrary(cls);
  registerDefinition(cls);
  addIntrinsicClass(cls);
}
