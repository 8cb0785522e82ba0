/* upper_map.cpp: the fixed upper-case map and the comparison built on it. */
#include "library/strings/upper_map.h"

namespace velt {

int ustrcmpi(std::string_view a, std::string_view b) {
  size_t common = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < common; ++i) {
    uint8_t x = upperMap[uint8_t(a[i])], y = upperMap[uint8_t(b[i])];
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

int ustrcmpi(const char* a, const char* b) {
  if (!a) a = "";
  if (!b) b = "";
  for (;; ++a, ++b) {
    uint8_t x = upperMap[uint8_t(*a)], y = upperMap[uint8_t(*b)];
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;  // only the zero byte maps to zero
  }
}

} // namespace velt
