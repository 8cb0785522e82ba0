/* classlib.h: the classes of abi/classlib.def as a constant table (the runtime's instance sizes
** come from it), and the reading of its method parameter lists, "name:T,name:T?" (T a type letter,
** "?" marking an optional parameter), the same way in the runtime and in veltc. */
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
#include "abi/classlib.def"
#undef VELT_CLASS
#undef VELT_PROPERTY
#undef VELT_READONLY_PROPERTY
#undef VELT_METHOD
};

/* The class of that name (exact spelling), or null. */
constexpr const Class* find(std::string_view name) {
  for (const Class& c : kClasses)
    if (c.name == name) return &c;
  return nullptr;
}

struct Param {
  std::string_view name;
  char type;
  bool optional;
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
    char type = colon != std::string_view::npos && colon + 1 < item.size() ? item[colon + 1] : 'v';
    f(Param{item.substr(0, colon), type, optional});
  }
}

} // namespace velt::classlib
