/* engine_module.cpp: the engine as a module: its export table, generated from procedures.def,
** and the switch that makes it unavailable. */
#include "media/engine/engine.h"

#include <cstdlib>
#include <cstring>

namespace velt::media {

namespace {

struct Export {
  const char* name;
  void* address;
};

const Export kExports[] = {
#define MEDIA_PROC(result, name, params, args, failure) {#name, reinterpret_cast<void*>(&engine::name)},
#define MEDIA_VOID_PROC(name, params, args) {#name, reinterpret_cast<void*>(&engine::name)},
#include "media/engine/procedures.def"
#undef MEDIA_PROC
#undef MEDIA_VOID_PROC
};

bool gLoaded = false;

} // namespace

bool LoadMediaEngine() {
  const char* sw = std::getenv("VELT_MEDIA_ENGINE");
  gLoaded = !(sw && std::strcmp(sw, "off") == 0);
  return gLoaded;
}

void* FindMediaProcedure(const char* name) {
  if (!gLoaded || !name) return nullptr;
  for (const Export& e : kExports)
    if (std::strcmp(e.name, name) == 0) return e.address;
  return nullptr;
}

void FreeMediaEngine() { gLoaded = false; }

} // namespace velt::media
