/* relocentry.h: the runtime routine table: 1,099 slots, the first 958 used, each naming one routine
** that compiled code links against. Lookups compare names without regard to case and skip empty
** slots; a name listed twice is found in its first slot. Both lookups give the same answers. */
#pragma once
#include <cstdint>
#include <string_view>

struct RelocEntry {
  const char* functionName;  // null for an empty slot
  void* code;
  int32_t uppInfo;   // 0 on this platform
  void* entry68k;    // null on this platform
};

extern RelocEntry gRelocTable[];

namespace velt {

/* The linker's lookup. */
const RelocEntry* findRelocEntry(std::string_view name);

/* Reports a routine that is listed but not yet provided, then ends the application. */
[[noreturn]] void pendingRoutineCalled(const char* name);

} // namespace velt

/* The plug-in resolver's lookup; null for a null name. */
const RelocEntry* resolveRelocEntry(const char* name);
