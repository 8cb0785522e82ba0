/* class_library.cpp: property and method records from abi/classlib.def (see class_library.h).
** Each listed routine is declared here only by name: the records need its address, and every
** caller uses it with its own signature. */
#include "objects/class_library.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "abi/classlib.h"
#include "objects/accessors.h"
#include "objects/fill_methods.h"
#include "objects/variant.h"

// First pass over the list. Names with C linkage carry no parameter types, so void() is enough to
// link each routine, and declaring one again for a second member that shares it does no harm.
#define VELT_CLASS(name, super, size, creatable)
#define VELT_PROPERTY(cls, name, type, getter, setter, param) extern "C" void getter(); extern "C" void setter();
#define VELT_READONLY_PROPERTY(cls, name, type, getter, param) extern "C" void getter();
#define VELT_METHOD(cls, name, result, routine, params) extern "C" void routine();
#include "abi/classlib.def"
#undef VELT_CLASS
#undef VELT_PROPERTY
#undef VELT_READONLY_PROPERTY
#undef VELT_METHOD

namespace {

using Routine = void (*)();

// One row layout for both kinds of member; a non-null routine is what marks a method.
struct Member {
  const char* cls;
  const char* name;
  char type;  // a property's type or a method's result
  Routine getter, setter;  // properties; setter null when read-only
  int32_t param;
  Routine routine;  // methods
  const char* params;
};

// Second pass, in list order, which becomes the order of the properties. Only the first letter of
// a type is kept: Integer becomes 'I'.
const Member kMembers[] = {
#define VELT_CLASS(name, super, size, creatable)
#define VELT_PROPERTY(cls, name, type, getter, setter, param) {#cls, #name, #type[0], getter, setter, param, nullptr, nullptr},
#define VELT_READONLY_PROPERTY(cls, name, type, getter, param) {#cls, #name, #type[0], getter, nullptr, param, nullptr, nullptr},
#define VELT_METHOD(cls, name, result, routine, params) {#cls, #name, #result[0], nullptr, nullptr, 0, routine, params},
#include "abi/classlib.def"
#undef VELT_CLASS
#undef VELT_PROPERTY
#undef VELT_READONLY_PROPERTY
#undef VELT_METHOD
};

// First letters must stay distinct: a new type name starting with a letter used here would get
// that letter's type. Other letters give null, while typeWord falls back to Object.
TypeDescriptor* typeOf(char letter) {
  switch (letter) {
    case 'I': return &integerType;
    case 'D': return &doubleType;
    case 'S': return &stringType;
    case 'B': return &booleanType;
    case 'V': return &variantClass;
    case 'O': return &objectClass;
    default: return nullptr;
  }
}

const char* typeWord(char letter) {
  switch (letter) {
    case 'I': return "Integer";
    case 'D': return "Double";
    case 'S': return "String";
    case 'B': return "Boolean";
    case 'V': return "Variant";
    default: return "Object";
  }
}

/* Records handed to the object model; never freed. */
std::deque<InstanceVariable> gProperties;
// A deque, since emplace_back leaves existing elements where they are: method records keep
// pointers into these vectors and into the strings of gTexts.
std::deque<std::vector<Parameter>> gParameters;
std::deque<std::string> gTexts;

// tail is the link to fill next, passed by reference so that the caller's copy moves on with each
// property.
void addProperty(const Member& m, InstanceVariable**& tail) {
  InstanceVariable& v = gProperties.emplace_back();
  v.fieldName = m.name;
  // A property Count of type 'I' gives "Count As Integer".
  v.fieldDeclaration = (std::string(m.name) + " As " + typeWord(m.type)).c_str();
  v.varType = typeOf(m.type);
  v.getter = reinterpret_cast<PropertyGetter>(m.getter);
  v.setter = reinterpret_cast<PropertySetter>(m.setter);
  v.param = m.param;
  *tail = &v;
  tail = &v.next;
}

PropertyMethod methodRecord(const Member& m) {
  std::vector<Parameter>& params = gParameters.emplace_back();
  velt::classlib::forEachParam(m.params, [&](const velt::classlib::Param& p) {
    params.push_back({gTexts.emplace_back(p.name).c_str(), typeOf(p.type), 0, uint8_t(p.optional), 0, {}});
  });
  PropertyMethod record{};
  record.sName = m.name;
  record.rv = typeOf(m.type);
  // Taken after the last push_back, because growth moves the vector's buffer.
  record.parameters = params.data();
  record.parameterCount = int32_t(params.size());
  record.reader.toc = reinterpret_cast<CodeAddress>(m.routine);
  return record;
}

} // namespace

// Meant for one call per class: properties go after those already linked, and a second call would
// append them again. Methods are gathered and handed to FillMethods together.
void FillClassLibrary(ObjectDefinition* cls) {
  std::string_view name = cls->className.CString();
  InstanceVariable** tail = &cls->instance;
  while (*tail) tail = &(*tail)->next;
  std::vector<PropertyMethod> methods;
  for (const Member& m : kMembers) {
    if (name != m.cls) continue;
    if (m.routine) methods.push_back(methodRecord(m));
    else addProperty(m, tail);
  }
  if (!methods.empty()) FillMethods(cls, methods.data(), int32_t(methods.size()));
}

void DefineLibraryClass(ObjectDefinition* cls, const char* name) {
  const velt::classlib::Class* c = velt::classlib::find(name);
  // An unknown name leaves cls untouched and unregistered.
  if (!c) return;
  cls->nTypeType = kClassType;
  cls->className = name;
  cls->objectSize = c->size;
  cls->generation = -1;
  cls->bExternal = 1;
  cls->bExternalCreatable = c->creatable;
  // Finds the rows by className, so that must be set first; running before registration means the
  // class is registered with its members in place.
  FillClassLibrary(cls);
  registerDefinition(cls);
  addIntrinsicClass(cls);
}
