/* refused_plugins.cpp: libraries the runtime must refuse at start-up, one per build: without
** an entry routine (VELT_NO_ENTRY), or registering a control record with a damaged member count. */
#include "abi/plugin_interface.h"

#ifndef VELT_NO_ENTRY
namespace {
VELTcontrolBehaviour gNothing;
VELTcontrol gDamaged = {4, "Damaged", 4, 0, 0, 0, 10, 10, nullptr, -5, nullptr, 0, nullptr, 0, &gNothing, 0,
                        nullptr, 0, nullptr, nullptr, 0};
} // namespace

extern "C" __declspec(dllexport) void VELTPluginMain(VELTResolver resolve) {
  reinterpret_cast<void (*)(int32_t)>(resolve("RegisterPluginVersion"))(4);
  reinterpret_cast<void (*)(VELTcontrol*)>(resolve("PluginRegisterControl"))(&gDamaged);
}
#else
extern "C" __declspec(dllexport) int velt_something_else() { return 1; }
#endif
