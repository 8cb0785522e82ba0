/* string_routines.h: the string reference routines of the runtime routine table, for compiled code.
** Arguments are borrowed; a returned storage carries one reference for the caller. Null is the
** empty string everywhere. */
#pragma once

#include "library/strings/string_storage.h"

extern "C" {

/* Adds one reference; null does nothing. */
void RuntimeLockString(stringStorage* s);
/* Releases one reference, freeing the storage at the last; null does nothing. */
void RuntimeUnlockString(stringStorage* s);
/* lss followed by rss: an operand itself when the other is empty, otherwise a new storage.
** Compiled code that holds the only reference it knows of to lss, and will not use lss again,
** passes lss + 1 (storages are 4-byte aligned): that reference goes to the routine, which may then
** extend lss in place (velt::extendString). s = s + piece in a loop costs linear time so. */
stringStorage* RuntimeAddString(stringStorage* lss, stringStorage* rss);

} // extern "C"

namespace velt {

/* Makes field hold value: value gains a reference first, then the old content loses one, so
** assigning a field its own content is safe. */
inline void replaceString(stringStorage*& field, stringStorage* value) {
  RuntimeLockString(value);
  RuntimeUnlockString(field);
  field = value;
}

} // namespace velt
