/* classlib.h: the classes and events of abi/classlib.def as constant tables (the runtime's instance
** sizes and event records come from them), and the reading of parameter lists, "name:T,name:T?"
** (T a type letter or a class name, "?" marking an optional parameter), the same way in the
** runtime and in veltc. */
#pragma once
#include <cstdint>
#include <string_view>

namespace velt::classlib {

struct Class {
  std::string_view name, super;  // super "none" for a root class
  int32_t size;
  bool creatable;
};

inline constexpr Class kClasses[] = {
#define VELT_CLASS(name, super, size, creatable) {#name, #super, size, creatable},
#define VELT_PROPERTY(cls, name, type, getter, setter, param)
#define VELT_READONLY_PROPERTY(cls, name, type, getter, param)
#define VELT_METHOD(cls, name, result, routine, params)
#define VELT_EVENT(cls, name, result, params)
#include "abi/classlib.def"
#undef VELT_CLASS
#undef VELT_PROPERTY
#undef VELT_READONLY_PROPERTY
#undef VELT_METHOD
#undef VELT_EVENT
};

struct Event {
  std::string_view cls, name;
  char result;  // 'v' or a type letter
  std::string_view params;
};

inline constexpr Event kEvents[] = {
#define VELT_CLASS(name, super, size, creatable)
#define VELT_PROPERTY(cls, name, type, getter, setter, param)
#define VELT_READONLY_PROPERTY(cls, name, type, getter, param)
#define VELT_METHOD(cls, name, result, routine, params)
#define VELT_EVENT(cls, name, result, params) {#cls, #name, #result[0], params},
#include "abi/classlib.def"
#undef VELT_CLASS
#undef VELT_PROPERTY
#undef VELT_READONLY_PROPERTY
#undef VELT_METHOD
#undef VELT_EVENT
};

/* The library's interfaces: their methods in slot order, and the classes that implement them. */
struct InterfaceMethod {
  std::string_view iface, name, result, params;
};

inline constexpr InterfaceMethod kInterfaceMethods[] = {
#define VELT_CLASS(name, super, size, creatable)
#define VELT_PROPERTY(cls, name, type, getter, setter, param)
#define VELT_READONLY_PROPERTY(cls, name, type, getter, param)
#define VELT_METHOD(cls, name, result, routine, params)
#define VELT_INTERFACE(name)
#define VELT_INTERFACE_METHOD(iface, name, result, params) {#iface, #name, #result, params},
#define VELT_IMPLEMENTS(cls, iface)
#define VELT_WINDOW_PART(cls)
#include "abi/classlib.def"
#undef VELT_CLASS
#undef VELT_PROPERTY
#undef VELT_READONLY_PROPERTY
#undef VELT_METHOD
#undef VELT_INTERFACE
#undef VELT_INTERFACE_METHOD
#undef VELT_IMPLEMENTS
#undef VELT_WINDOW_PART
};

inline constexpr std::string_view kInterfaces[] = {
#define VELT_CLASS(name, super, size, creatable)
#define VELT_PROPERTY(cls, name, type, getter, setter, param)
#define VELT_READONLY_PROPERTY(cls, name, type, getter, param)
#define VELT_METHOD(cls, name, result, routine, params)
#define VELT_INTERFACE(name) #name,
#define VELT_INTERFACE_METHOD(iface, name, result, params)
#define VELT_IMPLEMENTS(cls, iface)
#define VELT_WINDOW_PART(cls)
#include "abi/classlib.def"
#undef VELT_CLASS
#undef VELT_PROPERTY
#undef VELT_READONLY_PROPERTY
#undef VELT_METHOD
#undef VELT_INTERFACE
#undef VELT_INTERFACE_METHOD
#undef VELT_IMPLEMENTS
#undef VELT_WINDOW_PART
};

struct Implements {
  std::string_view cls, iface;
};

inline constexpr Implements kImplements[] = {
#define VELT_CLASS(name, super, size, creatable)
#define VELT_PROPERTY(cls, name, type, getter, setter, param)
#define VELT_READONLY_PROPERTY(cls, name, type, getter, param)
#define VELT_METHOD(cls, name, result, routine, params)
#define VELT_INTERFACE(name)
#define VELT_INTERFACE_METHOD(iface, name, result, params)
#define VELT_IMPLEMENTS(cls, iface) {#cls, #iface},
#define VELT_WINDOW_PART(cls)
#include "abi/classlib.def"
#undef VELT_CLASS
#undef VELT_PROPERTY
#undef VELT_READONLY_PROPERTY
#undef VELT_METHOD
#undef VELT_INTERFACE
#undef VELT_INTERFACE_METHOD
#undef VELT_IMPLEMENTS
#undef VELT_WINDOW_PART
};

/* Classes a window holds among its controls without their being controls. */
inline constexpr std::string_view kWindowParts[] = {
#define VELT_CLASS(name, super, size, creatable)
#define VELT_PROPERTY(cls, name, type, getter, setter, param)
#define VELT_READONLY_PROPERTY(cls, name, type, getter, param)
#define VELT_METHOD(cls, name, result, routine, params)
#define VELT_INTERFACE(name)
#define VELT_INTERFACE_METHOD(iface, name, result, params)
#define VELT_IMPLEMENTS(cls, iface)
#define VELT_WINDOW_PART(cls) #cls,
#include "abi/classlib.def"
#undef VELT_CLASS
#undef VELT_PROPERTY
#undef VELT_READONLY_PROPERTY
#undef VELT_METHOD
#undef VELT_INTERFACE
#undef VELT_INTERFACE_METHOD
#undef VELT_IMPLEMENTS
#undef VELT_WINDOW_PART
};

/* The number of events class declares itself. */
constexpr int eventCount(std::string_view cls) {
  int n = 0;
  for (const Event& e : kEvents) n += e.cls == cls;
  return n;
}

/* The type letter of a type token of the list: the letter itself, or 'O' for a class name. */
constexpr char typeLetter(std::string_view token) { return token.size() == 1 ? token[0] : 'O'; }

/* The class of that name (exact spelling), or null. */
constexpr const Class* find(std::string_view name) {
  for (const Class& c : kClasses)
    if (c.name == name) return &c;
  return nullptr;
}

struct Param {
  std::string_view name;
  char type;                   // a type letter; 'O' for a class type
  bool optional;
  std::string_view className;  // the class of a class type, else empty
  bool hasDefault = false;     // "name:I=-10000": optional, with that Integer default
  int32_t defaultValue = 0;
  bool array = false;          // "name:I()": a one-dimensional array of that type
};

/* Calls f(Param) for each parameter of the list, in order. */
template <class F>
void forEachParam(std::string_view list, F f) {
  while (!list.empty()) {
    size_t comma = list.find(',');
    std::string_view item = list.substr(0, comma);
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    size_t colon = item.find(':');
    bool optional = !item.empty() && item.back() == '?';
    std::string_view type = colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
    if (optional) type.remove_suffix(1);
    Param p{item.substr(0, colon), 'v', optional, {}};
    if (type.size() > 2 && type.substr(type.size() - 2) == "()") p.array = true, type.remove_suffix(2);
    if (size_t equals = type.find('='); equals != std::string_view::npos) {
      p.optional = p.hasDefault = true;
      std::string_view digits = type.substr(equals + 1);
      bool negative = !digits.empty() && digits[0] == '-';
      for (char c : digits.substr(negative ? 1 : 0)) p.defaultValue = p.defaultValue * 10 + (c - '0');
      if (negative) p.defaultValue = -p.defaultValue;
      type = type.substr(0, equals);
    }
    if (type.size() > 1) p.type = 'O', p.className = type;
    else if (!type.empty()) p.type = type[0];
    f(p);
  }
}

} // namespace velt::classlib
