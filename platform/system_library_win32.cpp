/* system_library_win32.cpp: system libraries loaded on first use (see system_library.h). */
#include "platform/system_library.h"

#include <windows.h>

void* velt::systemRoutine(const char* library, const char* name) {
  HMODULE module = LoadLibraryA(library);  // a library already loaded only gains a reference
  return module ? reinterpret_cast<void*>(GetProcAddress(module, name)) : nullptr;
}
