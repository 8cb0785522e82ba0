/* relocentry.cpp: the routine table, generated from abi/routines.def, and its two lookups, both
** answered from one index of the used slots by name, built on first use (a scan of the table for
** every name the payload links cost milliseconds of every start). A built routine's slot points at
** the routine itself; a pending one's at a stub that names it. */
#include "loader/relocentry.h"

#include <windows.h>

#include <string>
#include <unordered_map>

#include "abi/routines.h"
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

namespace {

using SlotIndex = std::unordered_map<std::string_view, const RelocEntry*, NameHash, NameEqual>;

/* Every used slot under its name; a name listed twice keeps its first slot. */
const SlotIndex& slotsByName() {
  static const SlotIndex* const index = [] {
    auto* slots = new SlotIndex;  // never freed: lookups may come until the process ends
    slots->reserve(kRoutineSlots);
    for (const RelocEntry& e : gRelocTable)
      if (e.functionName) slots->try_emplace(e.functionName, &e);
    return slots;
  }();
  return *index;
}

} // namespace

const RelocEntry* findRelocEntry(std::string_view name) {
  const SlotIndex& slots = slotsByName();
  auto at = slots.find(name);
  return at != slots.end() ? at->second : nullptr;
}

void pendingRoutineCalled(const char* name) {
  std::string text = std::string("The application called the runtime routine ") + name +
                     ", which this version of the runtime does not provide yet. "
                     "The application must shut down.";
  hostMessageBox(text.c_str(), "Velt", MB_OK | MB_ICONSTOP);
  ExitProcess(1);
}

} // namespace velt

const RelocEntry* resolveRelocEntry(const char* name) { return name ? velt::findRelocEntry(name) : nullptr; }
