/* array_layout.h: the one word of a language array that compiled code reads and writes itself:
** the number of holders (variables, fields, parameters, results and temporaries) that keep the
** array. The array routines know nothing of it: compiled code adds and drops holders with locked
** increments and decrements, and disposes of the array when the last one lets go. */
#pragma once
#include <cstdint>

namespace velt {

constexpr int32_t kArrayHoldersOffset = 0;  // 32-bit signed; RuntimeCreateArray makes it 1

} // namespace velt
