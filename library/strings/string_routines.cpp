/* string_routines.cpp: RuntimeLockString, RuntimeUnlockString and RuntimeAddString (see
** string_routines.h). They work on the storage directly: no handle, so no reference is taken and
** dropped again on the way. */
#include "library/strings/string_routines.h"

#include <cstdint>

extern "C" {

void RuntimeLockString(stringStorage* s) {
  if (s) s->AddReference();
}

void RuntimeUnlockString(stringStorage* s) {
  if (s) s->RemoveReference();
}

stringStorage* RuntimeAddString(stringStorage* lss, stringStorage* rss) {
  auto handed = reinterpret_cast<uintptr_t>(lss);
  if (handed & 1) return velt::extendString(reinterpret_cast<stringStorage*>(handed - 1), rss);
  return velt::concatenate(lss, rss);
}

} // extern "C"
