/* test_plugin.cpp: a small plug-in library for the tests: the class Counter with a count and a
** label kept by the runtime's generic accessors, a read-only property of its own and methods that
** take and return integers and strings, one of them by reference; and global methods, two of them
** reaching the runtime's folder-item and picture services. A method
** whose declaration names an unknown type is listed too: the runtime must skip it. */
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "abi/plugin_interface.h"

namespace {

VELTResolver gResolve;

struct CounterData {
  int32_t total;
  void* label;  // a string, one reference held
};

CounterData* dataOf(void* object) { return reinterpret_cast<CounterData*>(static_cast<char*>(object) + 24); }

template <class F>
F routine(const char* name) {
  return reinterpret_cast<F>(gResolve(name));
}

extern "C" {

void counterDestructor(void* object) { routine<void (*)(void*)>("VELTUnlockString")(dataOf(object)->label); }

int32_t counterDoubled(void* object, int32_t) { return dataOf(object)->total * 2; }

int32_t counterAdd(void* object, int32_t amount) { return dataOf(object)->total += amount; }

void* counterDescribe(void* object, void* prefix) {
  const char* text = routine<const char* (*)(void*)>("StringGetCString")(prefix);
  const char* label = routine<const char* (*)(void*)>("StringToCString")(dataOf(object)->label);
  char buffer[200];
  int n = std::snprintf(buffer, sizeof buffer, "%s%s=%d", text, label, int(dataOf(object)->total));
  return routine<void* (*)(const char*, int32_t)>("VELTBuildString")(buffer, n);
}

void counterSwap(void* object, int32_t* into) {
  *into = dataOf(object)->total;
  dataOf(object)->total = 0;
}

void counterIgnored(void*, int32_t) {}

int32_t twiceOf(int32_t n) { return 2 * n; }

void* joined(void* a, void* b) {
  auto text = routine<const char* (*)(void*)>("StringGetCString");
  char buffer[200];
  int n = std::snprintf(buffer, sizeof buffer, "%s+%s", text(a), text(b));
  return routine<void* (*)(const char*, int32_t)>("VELTBuildString")(buffer, n);
}

void* folderFor(void* path) {
  const char* text = routine<const char* (*)(void*)>("StringGetCString")(path);
  return routine<void* (*)(const char*)>("FolderItemFromPath")(text);
}

void* described(void* picture) {
  drawableDescription d;
  routine<void (*)(void*, drawableDescription*)>("lockPictureDescription")(picture, &d);
  routine<void (*)(void*)>("VELTPictureClearCache")(picture);
  char buffer[100];
  int n = std::snprintf(buffer, sizeof buffer, "%dx%d type %d", int(d.width), int(d.height), int(d.nType));
  routine<void (*)(void*, drawableDescription*)>("unlockPictureDescription")(picture, &d);
  return routine<void* (*)(const char*, int32_t)>("VELTBuildString")(buffer, n);
}

} // extern "C"

} // namespace

#define VELT_PLUGIN_MEMBERS "tests/plugin/test_plugin.def"
#include "plugins/plugin_tables.h"

extern "C" __declspec(dllexport) void VELTPluginMain(VELTResolver resolve) {
  gResolve = resolve;
  velt_plugin::registerAll(resolve);
}
