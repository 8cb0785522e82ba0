/* vtables.cpp: method tables: a class's own table for virtual calls, and the tables of the
** interfaces it implements, rebuilt per generation. Interface methods are numbered from 1 in
** declaration order; slot i of an interface table holds the implementation of method i. */
#include "library/failure_hooks.h"
#include "library/strings/upper_map.h"
#include "objects/objects.h"

// Builds, for each class in definitionList that is not itself an interface, one table of code
// addresses per interface it implements, and answers lookups in those tables. A rebuild first
// numbers the methods, then raises this counter, which makes the stamps in the classes stale, then
// refills table by table until one cannot be filled. Lookups turn an interface method into its
// number and use that as the slot in the table of the instance's class, so numbering and filling
// must walk the same method list in the same order.
int32_t currentVTableGeneration;

namespace {

// Types match by descriptor identity, except that two separate array descriptors match when
// element type and dimensions agree. A null type matches only another null.
bool sameParameterType(const TypeDescriptor* a, const TypeDescriptor* b) {
  if (a == b) return true;
  if (!a || !b || a->nTypeType != kArrayType || b->nTypeType != kArrayType) return false;
  auto* x = static_cast<const ArrayType*>(a);
  auto* y = static_cast<const ArrayType*>(b);
  return x->elementType == y->elementType && x->dimensions == y->dimensions;
}

bool sameParameters(const PropertyMethod& a, const PropertyMethod& b) {
  if (a.parameterCount != b.parameterCount) return false;
  for (int32_t i = 0; i < a.parameterCount; ++i)
    if (!sameParameterType(a.parameters[i].parameterType, b.parameters[i].parameterType)) return false;
  return true;
}

/* The first method named like wanted in cls's chain; null when there is none or when its
** parameters differ from wanted's. A program's own classes record no parameters: the compiler
** checked their methods against the interface. */
const ObjectMethod* findImplementation(const ObjectDefinition* cls, const ObjectMethod& wanted, std::string& why) {
  // The walk starts at cls, so an override hides its super's method. The first method with the
  // name settles the search: if its parameters differ, a fitting one further up is not tried.
  for (const ObjectDefinition* c = cls; c; c = c->super)
    for (const ObjectMethod* m = c->methods; m; m = m->next) {
      if (!(m->name == wanted.name)) continue;
      if (!c->bExternal || sameParameters(m->decl, wanted.decl)) return m;
      why = "its method " + std::string(velt::textOf(m->name)) + " has other parameters than the interface's";
      return nullptr;
    }
  why = "it has no method " + std::string(velt::textOf(wanted.name));
  return nullptr;
}

int32_t methodCount(const ObjectDefinition* cls) {
  int32_t n = 0;
  for (const ObjectMethod* m = cls->methods; m; m = m->next) ++n;
  return n;
}

bool fillInterfaceTable(const ObjectDefinition* cls, ObjectDefinitionInterface& entry, std::string& why) {
  delete[] entry.vtable;
  // One entry more than there are methods, because slot 0 is unused: three methods give size 4,
  // with code in slots 1 to 3 and null in slot 0.
  entry.vtableSize = methodCount(entry.objectInterface) + 1;
  entry.vtable = new CodeAddress[size_t(entry.vtableSize)]{};
  int32_t slot = 1;
  for (const ObjectMethod* m = entry.objectInterface->methods; m; m = m->next, ++slot) {
    const ObjectMethod* impl = findImplementation(cls, *m, why);
    if (!impl) {
      // Wraps the bare reason findImplementation left in why with the class and interface names.
      why = "the class " + std::string(velt::displayClassName(cls)) + " does not implement the interface " +
            std::string(velt::displayClassName(entry.objectInterface)) + ": " + why;
      return false;
    }
    entry.vtable[slot] = impl->decl.reader.toc;
  }
  return true;
}

void numberMethods(ObjectDefinition* cls) {
  int32_t index = 0;
  for (ObjectMethod* m = cls->methods; m; m = m->next) {
    if (cls->bInterface) {
      // Incremented before use, so the first method gets 1; 0 stays free to mean "no interface
      // method", as interfaceMethodIndex returns it.
      m->decl.reader.vtableIndex = ++index;
      m->userFlags |= kInterfaceMethodFlag;
    } else {
      m->decl.reader.vtableIndex = 0;
      m->userFlags &= ~kInterfaceMethodFlag;
    }
  }
}

} // namespace

bool ObjectDefinition::RebuildVTable(std::string* why) {
  if (bInterface || vtableGeneration == currentVTableGeneration) return true;
  // Stamped before the tables are filled, so a class reached both through a subclass and through
  // the list is built once per generation.
  vtableGeneration = currentVTableGeneration;
  std::string reason;
  for (ObjectDefinitionInterface* e = interfaces; e; e = e->next)
    if (!fillInterfaceTable(this, *e, reason)) {
      if (why) *why = reason;
      return false;
    }
  bool pluginClass = bExternal && getIntrinsicClass(velt::textOf(className)) != this;
  // The super may come later in the list; it is brought up to date here, and its failure becomes
  // this class's result.
  if (!pluginClass && super && super->vtableGeneration != currentVTableGeneration) return super->RebuildVTable(why);
  return true;
}

namespace velt {

bool rebuildAllVTables(std::string& why) {
  for (ObjectDefinition* cls = definitionList; cls; cls = cls->nextDefinition) numberMethods(cls);
  ++currentVTableGeneration;
  for (ObjectDefinition* cls = definitionList; cls; cls = cls->nextDefinition)
    if (!cls->RebuildVTable(&why)) return false;
  return true;
}

} // namespace velt

int32_t interfaceMethodIndex(const ObjectDefinition* iface, std::string_view method) {
  for (const ObjectMethod* m = iface ? iface->methods : nullptr; m; m = m->next)
    if (velt::namesEqual(velt::textOf(m->name), method)) return m->decl.reader.vtableIndex;
  return 0;
}

namespace {

CodeAddress interfaceSlot(const ObjectBase* instance, const ObjectDefinition* iface, int32_t slot) {
  if (!instance) return nullptr;
  const ObjectDefinitionInterface* e = velt::findInterfaceTable(instance->classDef, iface);
  // The slot can come straight from a caller of FindInterfaceVTableCode, so it is checked against
  // this table's size; slot 0 passes and yields the null stored there.
  if (!e || slot < 0 || slot >= e->vtableSize) return nullptr;
  return e->vtable[slot];
}

} // namespace

// For the second method declared in iface, the index is 2 and the result is entry 2 of the
// instance's table for iface. An unknown name gives null.
CodeAddress interfaceMethodProc(const ObjectBase* instance, const ObjectDefinition* iface, std::string_view method) {
  int32_t slot = interfaceMethodIndex(iface, method);
  return slot ? interfaceSlot(instance, iface, slot) : nullptr;
}

extern "C" {

bool VELT_CDECL RebuildAllVTables() {
  std::string why;
  return velt::rebuildAllVTables(why);
}

// Reads the class's own table, not an interface's. A null instance quietly gives null, while a
// slot out of range is also reported.
CodeAddress VELT_CDECL FindVTableCode(ObjectBase* instance, int32_t slot) {
  if (!instance) return nullptr;
  const ObjectDefinition* cls = instance->classDef;
  if (slot < 0 || slot >= cls->vtableSize) {
    velt::internalCheckFailed("FindVTableCode: slot outside the class's method table");
    return nullptr;
  }
  return cls->vtable[slot];
}

CodeAddress VELT_CDECL FindInterfaceVTableCode(ObjectBase* instance, int32_t slot, int32_t interfaceIndex) {
  if (interfaceIndex < 0 || interfaceIndex >= gClassCount) return nullptr;
  return interfaceSlot(instance, gClassDefinitions[interfaceIndex], slot);
}

} // extern "C"
