/* fast_bool_array.h: the compact Boolean array: one handle block holding a signed 32-bit element
** count N and then N bytes, each 0 or 1 (the block may hold spare zero bytes after them, so that
** appending is amortised constant time). The upper bound is N - 1. */
#pragma once
#include <cstdint>

#include "library/handles.h"

namespace velt {

/* The work of the routines that check a position; false (nothing changed) when the position is
** outside 0 ... N - 1 (insert: 0 ... N) or the array is null: the routine then raises
** "OutOfBoundsException". Values are taken as one byte, nonzero stored as 1. */
bool readFastBool(Handle a, int32_t position, bool* value);
bool writeFastBool(Handle a, int32_t position, int32_t value);
bool insertFastBool(Handle a, int32_t position, int32_t value);
bool removeFastBool(Handle a, int32_t position);

} // namespace velt

/* Routines of compiled code; a null array does nothing and reads as empty. A count that would
** pass 2^31 - 5 runs out of memory. */
extern "C" {
/* bound + 1 zero elements (none for a bound below 0). */
velt::Handle RuntimeCreateFastBooleanArray(int32_t bound);
void RuntimeDisposeFastBooleanArray(velt::Handle a);
/* N - 1. */
int32_t RuntimeFastArrayUBound(velt::Handle a);
/* bound + 1 elements, new ones 0. */
void RuntimeRedimFastBoolArray(velt::Handle a, int32_t bound);
void RuntimeFastBooleanArrayAppend(velt::Handle a, int32_t value);
/* Positions are checked: see the velt functions above. */
bool RuntimeFastReadBoolArray(velt::Handle a, int32_t position);
void RuntimeFastWriteBoolArray(velt::Handle a, int32_t position, int32_t value);
void RuntimeFastBooleanArrayInsert(velt::Handle a, int32_t position, int32_t value);
void RuntimeFastBooleanArrayRemove(velt::Handle a, int32_t position);
}
