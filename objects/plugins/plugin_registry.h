/* plugin_registry.h: what plug-in libraries registered: the libraries themselves, their controls,
** classes and global methods, and the registration routines they reach through the resolver.
** Registration acts on the library whose entry routine is running (loadingPlugin); a record that
** cannot be read safely marks that library as failed instead of being registered. */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "abi/plugin_interface.h"
#include "objects/objects.h"

struct LoadedControl;

struct LoadedPlugin {
  LoadedPlugin* mNext;
  VELTexport* exportTable;
  int32_t resId, resForkId, compileResId;
  uint8_t bCompile, bUsesSocket;
  int32_t version;
  uint8_t bUniversal;
  std::string fileName;  // for messages
  std::string failure;   // why its registration was refused, empty when none
};

/* A plug-in control's class: the descriptor, then the control it belongs to. */
struct PluginObjectDefinition : ObjectDefinition {
  LoadedControl* mControl;
};

struct LoadedControl {
  LoadedControl* mNext;
  PluginObjectDefinition* defn;
  VELTcontrol* ctl;
  VELTcontrolBehaviour* behaviour;
  LoadedPlugin* plugin;
};

struct LoadedClass {
  LoadedClass* mNext;
  ObjectDefinition* defn;
  LoadedPlugin* plugin;
  VELTclassDefinition* declaration;
};

struct LoadedMethod {
  LoadedMethod* mNext;
  velt::string name;
  PropertyMethod pm;
  LoadedPlugin* plugin;
  VELTmethodDefinition exportSpec;  // a copy: version-1 records are converted into it
};

/* A database driver a plug-in registered: connecting by that driver name calls proc. */
struct loadedDataSource {
  loadedDataSource* next;
  LoadedPlugin* plugin;
  std::string driver;
  void* proc;
};

extern LoadedPlugin* gLoadedPlugins;
extern loadedDataSource* gLoadedDataSources;
extern LoadedControl* gLoadedControls;
extern LoadedClass* gLoadedClasses;
extern LoadedMethod* gLoadedMethods;
extern LoadedPlugin* loadingPlugin;

/* Byte offset of a plug-in control's own data inside the control object, and of a plug-in
** class's data inside its instances. */
inline constexpr int32_t kCustomControlDataOffset = 92;
inline constexpr int32_t kPluginClassDataOffset = kObjectHeaderSize;
/* Bounds a registration record must keep. */
inline constexpr int32_t kMaxPluginDataSize = 1 << 20;
inline constexpr int32_t kMaxPluginMembers = 4096;
inline constexpr int32_t kMaxDeclarationParameters = 32;

namespace velt {

/* A declaration "Name(a As Integer, ByRef b As String) As Boolean", parsed. */
struct PluginDeclaration {
  std::string name, params, resultName;
  TypeDescriptor* result = nullptr;
  std::vector<Parameter> parameters;
};
/* False for any other shape, an unknown type or more than 32 parameters. */
bool parsePluginDeclaration(const char* text, PluginDeclaration& out);

/* The simple type or class a plug-in type name names (without regard to case), or null. */
TypeDescriptor* pluginTypeNamed(std::string_view name);

/* A plug-in control or class of that name (without regard to case), or null. */
ObjectDefinition* findPluginClass(std::string_view name);

/* Begins and ends running one library's entry routine: registration acts on plugin meanwhile. */
LoadedPlugin* beginPluginLoad(const std::string& fileName);
void endPluginLoad();

/* The generic setters that also mark the control for redrawing, and the custom-control hooks the
** control layer installs (null until it does). */
struct CustomControlHooks {
  void (*invalidate)(ObjectBase* control);
  void (*createPane)(ObjectBase* control);  // the "CreatePane" handler of every plug-in control
  void (*closePane)(ObjectBase* control);   // before the plug-in's destructor runs
};
extern CustomControlHooks gCustomControlHooks;

} // namespace velt

extern "C" {
void VELT_CDECL RegisterPluginVersion(int32_t version);
void VELT_CDECL RegisterPluginExports(VELTexport* table);
void VELT_CDECL PluginRegisterControl(VELTcontrol* control);
void VELT_CDECL PluginRegisterClass(VELTclassDefinition* definition);
void VELT_CDECL PluginRegisterClassExtension(VELTclassDefinition* definition);
void VELT_CDECL PluginRegisterMethod(void* definition);
void VELT_CDECL PluginMarkSocketUsage();
void VELT_CDECL RegisterDataSource(const char* driver, void* connect);
void VELT_CDECL RegisterDataSourceInterface(void*);
void VELT_CDECL DesignAddDataSource(void*);
void VELT_CDECL intInvalidateSetter(ObjectBase* object, int32_t offset, int32_t value);
void VELT_CDECL boolInvalidateSetter(ObjectBase* object, int32_t offset, int32_t value);
void VELT_CDECL stringInvalidateSetter(ObjectBase* object, int32_t offset, stringStorage* value);
void VELT_CDECL objInvalidateSetter(ObjectBase* object, int32_t offset, ObjectBase* value);
}
