/* classes.cpp: class descriptors and their registries: definitionList, the built-in class map,
** interfaces a class lists, and the type tests that walk a class chain (own class, then each
** super). Descriptors are never freed once registered; class chains never loop. */
#include <string>
#include <unordered_map>

#include "library/strings/upper_map.h"
#include "objects/objects.h"
#include "objects/plugins/plugin_registry.h"

// Descriptors are chained through nextDefinition from definitionList, newest first, while a
// separate map finds the intrinsic ones by name; being on the list does not make a class findable.
// Lookup by name asks that map first, then the plugin classes. Type tests compare descriptor
// addresses along the super chain, not names.
ObjectDefinition* definitionList;

namespace {

using ClassMap = std::unordered_map<std::string, ObjectDefinition*, velt::NameHash, velt::NameEqual>;

ClassMap& gIntrinsicClassMap() {
  static ClassMap* map = new ClassMap;  // lives until the process ends, like the descriptors
  return *map;
}

} // namespace

// The descriptor is on the list before its caller fills it. ClassTableBuilder relies on that: when
// a load fails it pops the list back to the head it started from.
ObjectDefinition* newObjectDefinition() {
  auto* cls = new ObjectDefinition{};
  cls->nTypeType = kClassType;
  cls->objectSize = kObjectHeaderSize;
  cls->generation = -1;
  cls->nextDefinition = definitionList;
  definitionList = cls;
  return cls;
}

// Linking a listed descriptor again would corrupt the list: pushing the current head would make it
// its own successor, and every walk would hang.
void registerDefinition(ObjectDefinition* cls) {
  for (ObjectDefinition* d = definitionList; d; d = d->nextDefinition)
    if (d == cls) return;
  cls->nextDefinition = definitionList;
  definitionList = cls;
}

void ObjectDefinition::addInterface(ObjectDefinition* iface) {
  interfaces = new ObjectDefinitionInterface{interfaces, iface, nullptr, 0};
}

// The name must be set by now; a second class of the same name replaces the first.
void addIntrinsicClass(ObjectDefinition* cls) {
  gIntrinsicClassMap()[std::string(velt::textOf(cls->className))] = cls;
}

ObjectDefinition* getIntrinsicClass(std::string_view name) {
  const ClassMap& map = gIntrinsicClassMap();
  auto it = map.find(std::string(name));
  return it == map.end() ? nullptr : it->second;
}

// A class counts as its own ancestor; null on either side gives false.
bool classInChain(const ObjectDefinition* cls, const ObjectDefinition* ancestor) {
  for (const ObjectDefinition* c = cls; c; c = c->super)
    if (c == ancestor) return true;
  return false;
}

bool objectIsa(const ObjectBase* instance, const ObjectDefinition* target) {
  if (!instance || !target) return false;
  if (target->bInterface) return velt::findInterfaceTable(instance->classDef, target) != nullptr;
  return classInChain(instance->classDef, target);
}

bool supportsInterface(const ObjectBase* instance, const ObjectDefinition* iface) {
  return instance && velt::findInterfaceTable(instance->classDef, iface) != nullptr;
}

extern "C" bool VELT_CDECL RuntimeObjectIsa(ObjectBase* instance, int32_t classIndex) {
  if (classIndex < 0 || classIndex >= gClassCount) return false;
  return objectIsa(instance, gClassDefinitions[classIndex]);
}

namespace velt {

ObjectDefinition* findClassByName(std::string_view name) {
  ObjectDefinition* cls = getIntrinsicClass(name);
  return cls ? cls : findPluginClass(name);
}

// The nearest class that lists iface wins, so a subclass's own table hides its super's.
ObjectDefinitionInterface* findInterfaceTable(const ObjectDefinition* cls, const ObjectDefinition* iface) {
  for (const ObjectDefinition* c = cls; c; c = c->super)
    for (ObjectDefinitionInterface* e = c->interfaces; e; e = e->next)
      if (e->objectInterface == iface) return e;
  return nullptr;
}

const char* displayClassName(const ObjectDefinition* cls) {
  for (const ObjectDefinition* c = cls; c; c = c->super)
    if (c->className.Length() > 0) return c->className.CString();
  return "<Unnamed object class>";
}

} // namespace velt
