/* classlib.h: reading the method parameter lists of abi/classlib.def, "name:T,name:T?" (T a type
** letter, "?" marking an optional parameter), the same way in the runtime and in veltc. */
#pragma once
#include <string_view>

namespace velt::classlib {

struct Param {
  std::string_view name;
  char type;
  bool optional;
};

/* Calls f(Param) for each parameter of spec, in order. */
template <class F>
void forEachParam(std::string_view spec, F f) {
  while (!spec.empty()) {
    size_t comma = spec.find(',');
    std::string_view item = spec.substr(0, comma);
    spec = comma == std::string_view::npos ? std::string_view() : spec.substr(comma + 1);
    size_t colon = item.find(':');
    bool optional = !item.empty() && item.back() == '?';
    char type = colon != std::string_view::npos && colon + 1 < item.size() ? item[colon + 1] : 'v';
    f(Param{item.substr(0, colon), type, optional});
  }
}

} // namespace velt::classlib
