/* plugin_tables.h: a plug-in library's registration records, built from its member list: a file
** of VELT_PLUGIN_* lines (named by VELT_PLUGIN_MEMBERS) that tools/plugin_describe.cpp also turns
** into the description veltc reads, so the library and the compiler read one list.
**   VELT_PLUGIN_CONTROL(name, dataSize, flags, width, height, pict, pictDown, behaviour)
**   VELT_PLUGIN_CLASS(name, dataSize, constructor, destructor)
**   VELT_PLUGIN_PROPERTY(owner, group, name, type, getter, setter, param, flags)
**   VELT_PLUGIN_METHOD(owner, function, setterFunction, declaration)
**   VELT_PLUGIN_EVENT(owner, declaration)
**   VELT_PLUGIN_GLOBAL(function, setterFunction, declaration)   a global method
**   VELT_PLUGIN_INTERFACES(owner, names)   comma-separated interface names a control implements
**   VELT_PLUGIN_BINDING(owner, interface, description, part)
** Routine arguments name functions of the library, 0 for none, or VELT_GENERIC for the runtime's
** generic accessor. Members follow the control or class they belong to. */
#pragma once
#include <cstring>
#include <vector>

#include "abi/plugin_interface.h"

#define VELT_GENERIC VELT_GENERIC_ACCESSOR

namespace velt_plugin {

struct Entry {
  char kind;  // 'C' control, 'K' class, 'P' property, 'M' method, 'G' global method, 'E' event,
              // 'I' interfaces, 'B' binding
  const char* owner;
  const char* name;  // binding: its interface
  const char* group;  // binding: its description
  const char* type;   // binding: its part
  void* a;  // control: behaviour; class: constructor; property: getter; method: function
  void* b;  // class: destructor; property: setter; method: setterFunction
  int32_t numbers[6];
};

inline const Entry kEntries[] = {
#define VELT_PLUGIN_CONTROL(name, dataSize, flags, width, height, pict, pictDown, behaviour) \
  {'C', #name, #name, nullptr, nullptr, (void*)&(behaviour), nullptr, {dataSize, flags, width, height, pict, pictDown}},
#define VELT_PLUGIN_CLASS(name, dataSize, constructor, destructor) \
  {'K', #name, #name, nullptr, nullptr, (void*)(constructor), (void*)(destructor), {dataSize}},
#define VELT_PLUGIN_PROPERTY(owner, group, name, type, getter, setter, param, flags) \
  {'P', #owner, #name, group, type, (void*)(getter), (void*)(setter), {param, flags}},
#define VELT_PLUGIN_METHOD(owner, function, setterFunction, declaration) \
  {'M', #owner, declaration, nullptr, nullptr, (void*)(function), (void*)(setterFunction), {}},
#define VELT_PLUGIN_EVENT(owner, declaration) {'E', #owner, declaration, nullptr, nullptr, nullptr, nullptr, {}},
#define VELT_PLUGIN_GLOBAL(function, setterFunction, declaration) \
  {'G', "", declaration, nullptr, nullptr, (void*)(function), (void*)(setterFunction), {}},
#define VELT_PLUGIN_INTERFACES(owner, names) {'I', #owner, names, nullptr, nullptr, nullptr, nullptr, {}},
#define VELT_PLUGIN_BINDING(owner, interface, description, part) \
  {'B', #owner, interface, description, part, nullptr, nullptr, {}},
#include VELT_PLUGIN_MEMBERS
#undef VELT_PLUGIN_CONTROL
#undef VELT_PLUGIN_CLASS
#undef VELT_PLUGIN_PROPERTY
#undef VELT_PLUGIN_METHOD
#undef VELT_PLUGIN_EVENT
#undef VELT_PLUGIN_GLOBAL
#undef VELT_PLUGIN_INTERFACES
#undef VELT_PLUGIN_BINDING
};

/* One control's or class's member arrays; they live as long as the library. */
struct Members {
  std::vector<VELTproperty> properties;
  std::vector<VELTmethodDefinition> methods;
  std::vector<VELTevent> events;
  std::vector<VELTbindingDescription> bindings;
  const char* interfaces = nullptr;
};

inline Members& membersOf(const char* owner) {
  static std::vector<std::pair<const char*, Members*>> all;
  for (auto& [name, m] : all)
    if (std::strcmp(name, owner) == 0) return *m;
  all.emplace_back(owner, new Members);
  Members& m = *all.back().second;
  for (const Entry& e : kEntries) {
    if (std::strcmp(e.owner, owner) != 0) continue;
    if (e.kind == 'P')
      m.properties.push_back({e.group, e.name, e.type, e.numbers[1], e.a, e.b, e.numbers[0], nullptr, 0, nullptr});
    else if (e.kind == 'M') m.methods.push_back({e.a, e.b, e.name});
    else if (e.kind == 'E') m.events.push_back({e.name, nullptr});
    else if (e.kind == 'I') m.interfaces = e.name;
    else if (e.kind == 'B') m.bindings.push_back({e.name, e.group, e.type});
  }
  return m;
}

/* Registers version 4, then every control, class and global method of the list, in list order. */
inline void registerAll(VELTResolver resolve) {
  reinterpret_cast<void (*)(int32_t)>(resolve("RegisterPluginVersion"))(4);
  auto registerControl = reinterpret_cast<void (*)(VELTcontrol*)>(resolve("PluginRegisterControl"));
  auto registerClass = reinterpret_cast<void (*)(VELTclassDefinition*)>(resolve("PluginRegisterClass"));
  auto registerMethod = reinterpret_cast<void (*)(VELTmethodDefinition*)>(resolve("PluginRegisterMethod"));
  for (const Entry& e : kEntries) {
    if (e.kind == 'G') registerMethod(new VELTmethodDefinition{e.a, e.b, e.name});
    if (e.kind != 'C' && e.kind != 'K') continue;
    Members& m = membersOf(e.owner);
    auto* properties = m.properties.empty() ? nullptr : m.properties.data();
    auto* methods = m.methods.empty() ? nullptr : m.methods.data();
    auto* events = m.events.empty() ? nullptr : m.events.data();
    int32_t nProperties = int32_t(m.properties.size()), nMethods = int32_t(m.methods.size());
    int32_t nEvents = int32_t(m.events.size());
    auto* bindings = m.bindings.empty() ? nullptr : m.bindings.data();
    if (e.kind == 'C') {
      registerControl(new VELTcontrol{4, e.name, e.numbers[0], e.numbers[1], e.numbers[4], e.numbers[5], e.numbers[2],
                                      e.numbers[3], properties, nProperties, methods, nMethods, events, nEvents,
                                      static_cast<VELTcontrolBehaviour*>(e.a), 0, nullptr, 0, m.interfaces, bindings,
                                      int32_t(m.bindings.size())});
    } else {
      registerClass(new VELTclassDefinition{4, e.name, nullptr, e.numbers[0], 0,
                                            reinterpret_cast<void (*)(void*)>(e.a),
                                            reinterpret_cast<void (*)(void*)>(e.b), properties, nProperties, methods,
                                            nMethods, events, nEvents, nullptr, 0, nullptr, nullptr, 0});
    }
  }
}

/* The event of a control's or class's record with that declaration's name, for GetEventInstance. */
inline void* eventRecord(const char* owner, int32_t index) {
  Members& m = membersOf(owner);
  return index >= 0 && size_t(index) < m.events.size() ? m.events[size_t(index)].forSystemUse : nullptr;
}

} // namespace velt_plugin
