/* relocentry.cpp: the routine table, generated from abi/routines.def, and its two lookups.
** A built routine's slot points at the routine itself; a pending one's at a stub that names it. */
#include "loader/relocentry.h"

#include <windows.h>

#include <string>

#include "abi/routines.h"
#include "library/string_map.h"
#include "library/strings/upper_map.h"
#include "platform/msgbox.h"

/* Each built routine is declared here only by name: the table needs its address, not its type. */
#define VELT_DECLARE_BUILT(name) extern "C" void name();
#define VELT_DECLARE_PENDING(name) \
  static void pending_##name() { velt::pendingRoutineCalled(#name); }
#define VELT_ROUTINE(name, state) VELT_DECLARE_##state(name)
#define VELT_ROUTINE_AGAIN(name, state)
#include "abi/routines.def"
#undef VELT_ROUTINE
#undef VELT_ROUTINE_AGAIN

#define VELT_CODE_BUILT(name) name
#define VELT_CODE_PENDING(name) pending_##name
#define VELT_ROUTINE(name, state) {#name, reinterpret_cast<void*>(&VELT_CODE_##state(name)), 0, nullptr},
#define VELT_ROUTINE_AGAIN(name, state) VELT_ROUTINE(name, state)
RelocEntry gRelocTable[velt::kRoutineSlots] = {
#include "abi/routines.def"
};
#undef VELT_ROUTINE
#undef VELT_ROUTINE_AGAIN

namespace velt {

const RelocEntry* findRelocEntry(std::string_view name) {
  for (const RelocEntry& e : gRelocTable)
    if (e.functionName && namesEqual(e.functionName, name)) return &e;
  return nullptr;
}

void pendingRoutineCalled(const char* name) {
  std::string text = std::string("The application called the runtime routine ") + name +
                     ", which this version of the runtime does not provide yet. "
                     "The application must shut down.";
  hostMessageBox(text.c_str(), "Velt", MB_OK | MB_ICONSTOP);
  ExitProcess(1);
}

} // namespace velt

const RelocEntry* resolveRelocEntry(const char* name) {
  static velt::StringMap* const map = [] {
    velt::StringMap* m = velt::newStringMap();
    for (const RelocEntry& e : gRelocTable)  // a name listed twice keeps its first slot
      if (e.functionName && !velt::getStringMapEntry(m, e.functionName))
        velt::addStringMapEntry(m, e.functionName, reinterpret_cast<velt::StringMapValue>(&e));
    return m;
  }();
  if (!name) return nullptr;
  return reinterpret_cast<const RelocEntry*>(velt::getStringMapEntry(map, name));
}
