/* plugin_describe.cpp: prints the description veltc reads for a plug-in library, from the same
** member list (VELT_PLUGIN_MEMBERS, see plugins/plugin_tables.h) the library registers. A property
** served by a generic accessor is reached with its byte offset in the whole instance: 92 bytes of
** control object or 24 bytes of object header come before the plug-in's own data. */
#include <cstdio>
#include <cstring>

namespace {

struct Entry {
  char kind;
  const char* owner;
  const char* name;
  const char* type;
  const char* getter;
  const char* setter;
  int param, size;
};

const Entry kEntries[] = {
#define VELT_PLUGIN_CONTROL(name, dataSize, flags, width, height, pict, pictDown, behaviour) \
  {'C', #name, #name, nullptr, nullptr, nullptr, 0, dataSize},
#define VELT_PLUGIN_CLASS(name, dataSize, constructor, destructor) {'K', #name, #name, nullptr, nullptr, nullptr, 0, dataSize},
#define VELT_PLUGIN_PROPERTY(owner, group, name, type, getter, setter, param, flags) \
  {'P', #owner, #name, type, #getter, #setter, param, 0},
#define VELT_PLUGIN_METHOD(owner, function, setterFunction, declaration) \
  {'M', #owner, declaration, nullptr, #function, #setterFunction, 0, 0},
#define VELT_PLUGIN_EVENT(owner, declaration) {'E', #owner, declaration, nullptr, nullptr, nullptr, 0, 0},
#define VELT_PLUGIN_GLOBAL(function, setterFunction, declaration) \
  {'G', "", declaration, nullptr, #function, #setterFunction, 0, 0},
#define VELT_PLUGIN_INTERFACES(owner, names) {'I', #owner, names, nullptr, nullptr, nullptr, 0, 0},
#define VELT_PLUGIN_BINDING(owner, interface, description, part) {'B', #owner, interface, nullptr, nullptr, nullptr, 0, 0},
#include VELT_PLUGIN_MEMBERS
};

constexpr int kControlData = 92, kClassData = 24;

} // namespace

int main() {
  std::printf("# Generated from the plug-in's member list; veltc reads it beside the library.\n");
  int base = 0;
  for (const Entry& e : kEntries) {
    switch (e.kind) {
      case 'C':
      case 'K':
        base = e.kind == 'C' ? kControlData : kClassData;
        std::printf("%s %s %d\n", e.kind == 'C' ? "control" : "class", e.name, base + e.size);
        break;
      case 'P': {
        bool getGeneric = std::strcmp(e.getter, "VELT_GENERIC") == 0, setGeneric = std::strcmp(e.setter, "VELT_GENERIC") == 0;
        int param = getGeneric || setGeneric ? base + e.param : e.param;
        const char* access = std::strcmp(e.getter, "0") == 0 ? " writeonly" : std::strcmp(e.setter, "0") == 0 ? " readonly" : "";
        std::printf("property %s %s %d%s\n", e.name, e.type, param, access);
        break;
      }
      case 'M':
        std::printf("%s %s\n", std::strcmp(e.setter, "0") == 0 ? "method" : "assignable", e.name);
        break;
      case 'G':
        std::printf("function %s\n", e.name);
        break;
      case 'E':
        std::printf("event %s\n", e.name);
        break;
      case 'I':
        std::printf("implements %s\n", e.name);
        break;
      case 'B':  // design-time bindings: nothing the compiler needs
        break;
    }
  }
  return 0;
}
