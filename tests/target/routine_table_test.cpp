// The routine table as linked into the runtime: slots, lookups without regard to case, the names
// listed twice, and the map-based resolver agreeing with the linear lookup.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "abi/routines.h"
#include "loader/relocentry.h"

// Takes what it reads straight from gRelocTable as the reference for two lookups by name,
// velt::findRelocEntry and resolveRelocEntry. Results are compared as entry addresses, so both
// lookups must return pointers into that one table, not copies. The function declared here gives
// one test a real address to hold against the code pointer of the entry with its name.
extern "C" void lineTrace();

TEST(RoutineTable, SlotsAndEmptySlots) {
  size_t used = 0;
  for (size_t i = 0; i < velt::kRoutineSlots; ++i) {
    const RelocEntry& e = gRelocTable[i];
    // Named slots must be contiguous from slot 0. The loops below run up to kRoutineCount and
    // build strings from functionName without a null check.
    EXPECT_EQ(e.functionName != nullptr, i < velt::kRoutineCount) << i;
    if (e.functionName) {
      ++used;
      EXPECT_NE(e.code, nullptr) << e.functionName;
      EXPECT_EQ(e.uppInfo, 0);
      EXPECT_EQ(e.entry68k, nullptr);
    }
  }
  // Counts slots, so a name listed twice counts as two; the number has to change together with the
  // table.
  EXPECT_EQ(used, 958u);
  EXPECT_EQ(velt::findRelocEntry(""), nullptr);  // empty slots never match, not even an empty name
  EXPECT_EQ(resolveRelocEntry(""), nullptr);
}

TEST(RoutineTable, LookupIgnoresCase) {
  const RelocEntry* exact = velt::findRelocEntry("RuntimeUnlockString");
  ASSERT_NE(exact, nullptr);
  EXPECT_EQ(velt::findRelocEntry("runtimeunlockstring"), exact);
  EXPECT_EQ(velt::findRelocEntry("RUNTIMEUNLOCKSTRING"), exact);
  // One character short and one too many: a lookup that matched only a prefix would fail here.
  EXPECT_EQ(velt::findRelocEntry("RuntimeUnlockStrin"), nullptr);
  EXPECT_EQ(velt::findRelocEntry("RuntimeUnlockStringX"), nullptr);
  EXPECT_EQ(velt::findRelocEntry("lineTrace")->code, reinterpret_cast<void*>(&lineTrace));
}

TEST(RoutineTable, NamesListedTwiceFindTheFirstSlot) {
  for (const char* name : {"getSerialPortCount", "PluginRegisterClass"}) {
    const RelocEntry* first = nullptr;
    int slots = 0;
    for (size_t i = 0; i < velt::kRoutineCount; ++i) {
      if (std::string(gRelocTable[i].functionName) != name) continue;
      if (!first) first = &gRelocTable[i];
      EXPECT_EQ(gRelocTable[i].code, first->code);
      ++slots;
    }
    EXPECT_EQ(slots, 2) << name;
    EXPECT_EQ(velt::findRelocEntry(name), first);
    EXPECT_EQ(resolveRelocEntry(name), first);
  }
}

TEST(RoutineTable, ResolverAgreesWithLinearLookup) {
  for (size_t i = 0; i < velt::kRoutineCount; ++i) {
    std::string lower = gRelocTable[i].functionName;
    for (char& c : lower) c = char(std::tolower(uint8_t(c)));
    // For a name listed twice this is the first slot even when i is the second, so the resolver is
    // compared with the linear result and not with slot i.
    const RelocEntry* linear = velt::findRelocEntry(lower);
    ASSERT_NE(linear, nullptr) << lower;
    EXPECT_EQ(resolveRelocEntry(lower.c_str()), linear) << lower;
  }
  EXPECT_EQ(resolveRelocEntry("NoSuchRoutine"), nullptr);
}
