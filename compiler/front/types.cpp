/* types.cpp: type names, case-insensitive lookups through class chains, class-table indexes. */
#include "compiler/front/types.h"

namespace velt::lang {

// Names types for messages, finds class members by name and turns names or letter codes into
// types. Member lookups mostly start at the class itself and climb super, so the nearest
// declaration wins, and a null or empty result means not found. Program::find is the base for the
// type lookups and depends on byName being keyed by foldName. classIndex hands out table positions
// on first request.
std::string typeName(const Type& t) {
  // Indexed by the value of Base, so the order must follow that enum.
  static const char* const names[] = {"nothing", "Integer", "Single", "Double", "Boolean",
                                      "String",  "Color",   "Variant", "",      "Nil"};
  std::string name = t.base == Base::Object && t.cls ? t.cls->name : names[int(t.base)];
  // One dimension gives "Integer()", three give "Integer(,,)".
  if (t.dims > 0) name += "(" + std::string(size_t(t.dims - 1), ',') + ")";
  return name;
}

std::string aType(const Type& t) {
  std::string name = typeName(t);
  // The article depends on the first letter alone: "an Integer", "a String".
  bool vowel = !name.empty() && std::string("AEIOUaeiou").find(name[0]) != std::string::npos;
  return (vowel ? "an " : "a ") + name;
}

bool ClassInfo::isA(const ClassInfo* other) const {
  // Compares pointers, not names. The class itself counts, as do the interfaces listed by it or by
  // a class above it.
  for (const ClassInfo* c = this; c; c = c->super) {
    if (c == other) return true;
    for (const ClassInfo* i : c->interfaces)
      if (i == other) return true;
  }
  return false;
}

FieldInfo* ClassInfo::field(const std::string& n) {
  for (ClassInfo* c = this; c; c = c->super)
    for (auto& f : c->fields)
      if (sameName(f->name, n)) return f.get();
  return nullptr;
}

const PropertyInfo* ClassInfo::property(const std::string& n) const {
  for (const ClassInfo* c = this; c; c = c->super)
    for (const PropertyInfo& p : c->properties)
      if (sameName(p.name, n)) return &p;
  return nullptr;
}

/* The nearest class that declares methods of that name gives all its overloads; an interface also
** offers the methods of the interfaces it lists. */
std::vector<MethodInfo*> ClassInfo::methodsNamed(const std::string& n) {
  // The climb stops at the first class with a match, so its overloads hide those of the same name
  // further up. Event and menu handlers are skipped and do not stop the climb.
  std::vector<MethodInfo*> found;
  for (ClassInfo* c = this; c && found.empty(); c = c->super)
    for (auto& m : c->methods)
      if (!m->handles && !m->menuHandler && sameName(m->name, n)) found.push_back(m.get());
  return found;
}

const EventInfo* ClassInfo::event(const std::string& n) const {
  for (const ClassInfo* c = this; c; c = c->super)
    for (const EventInfo& e : c->events)
      if (sameName(e.name, n)) return &e;
  return nullptr;
}

// Looks in this class only, without climbing super.
ClassInfo* ClassInfo::controlArray(const std::string& n) const {
  for (const auto& [name, element] : controlArrays)
    if (sameName(name, n)) return element;
  return nullptr;
}

ConstInfo* ClassInfo::constant(const std::string& n) {
  for (ClassInfo* c = this; c; c = c->super)
    for (auto& k : c->constants)
      if (sameName(k->name, n)) return k.get();
  return nullptr;
}

Type Program::letterType(char c) const {
  switch (c) {
    case 'I': return {Base::Integer};
    case 'D': return {Base::Double};
    case 'S': return {Base::String};
    case 'B': return {Base::Boolean};
    case 'C': return {Base::Color};
    // The class pointer is null if byName has no such entry.
    case 'V': return {Base::Variant, find("Variant")};
    case 'O': return {Base::Object, find("Object")};
    default: return {Base::Void};
  }
}

Type Program::tableType(std::string_view text) const {
  // A single character is always read as a letter code, never as a class name. Unknown text of
  // either kind gives Void.
  if (text.size() == 1) return letterType(text[0]);
  ClassInfo* cls = find(std::string(text));
  return cls ? Type{Base::Object, cls} : Type{Base::Void};
}

ClassInfo* Program::find(const std::string& name) const {
  auto it = byName.find(foldName(name));
  return it == byName.end() ? nullptr : it->second;
}

int32_t Program::classIndex(ClassInfo* cls) {
  // A negative index means not yet listed. With three classes in the table the next one gets 3,
  // taken from the size before it is appended; later calls return the same number.
  if (cls->classIndex < 0) {
    cls->classIndex = int32_t(classTable.size());
    classTable.push_back(cls);
  }
  return cls->classIndex;
}

} // namespace velt::lang
