/* routines.h: the names of the runtime routine table and whether each is built, for veltc and
** the runtime alike; the list itself is routines.def. The table has 1,099 slots: the 958
** listed, then empty ones. */
#pragma once
#include <cstddef>

namespace velt {

struct RoutineInfo {
  const char* name;
  bool built;
};

#define VELT_STATE_BUILT true
#define VELT_STATE_PENDING false
inline constexpr RoutineInfo kRoutineNames[] = {
#define VELT_ROUTINE(name, state) {#name, VELT_STATE_##state},
#define VELT_ROUTINE_AGAIN(name, state) {#name, VELT_STATE_##state},
#include "abi/routines.def"
#undef VELT_ROUTINE
#undef VELT_ROUTINE_AGAIN
};
#undef VELT_STATE_BUILT
#undef VELT_STATE_PENDING

inline constexpr size_t kRoutineCount = sizeof(kRoutineNames) / sizeof(kRoutineNames[0]);
inline constexpr size_t kRoutineSlots = 1099;
static_assert(kRoutineCount == 958, "the routine table lists 958 names");

} // namespace velt
