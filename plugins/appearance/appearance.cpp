/* appearance.cpp: the appearance library's entry: it keeps the resolver, then registers its
** controls from the member list (appearance.def), version 4. */
#include "abi/plugin_interface.h"
#include "plugins/appearance/controls.h"
#include "plugins/appearance/services.h"

#define VELT_PLUGIN_MEMBERS "plugins/appearance/appearance.def"
#include "plugins/plugin_tables.h"

namespace appearance {
void* eventRecord(const char* owner, int32_t index) { return velt_plugin::eventRecord(owner, index); }
} // namespace appearance

extern "C" __declspec(dllexport) void VELTPluginMain(VELTResolver resolve) {
  appearance::setResolver(resolve);
  velt_plugin::registerAll(resolve);
}
