/* system_library.h: routines of system libraries that the program loads on first use instead of
** at start, because loading them (and what they load in turn) would cost every start for work
** many runs never do: the common dialogs, the sound devices. */
#pragma once

namespace velt {

/* The routine called name in the system library file library, which the first request loads and
** which stays loaded; null when the library or the routine is missing. */
void* systemRoutine(const char* library, const char* name);

template <class Routine>
Routine systemRoutine(const char* library, const char* name) {
  return reinterpret_cast<Routine>(systemRoutine(library, name));
}

} // namespace velt
