/* plugin_services.cpp: the runtime services plug-ins reach through the resolver that need no
** window: strings and references, new instances by class name, the application's handler of an
** event, interface routines and the default texts of plug-in controls. */
#include <cstring>

#include "library/strings/string_routines.h"
#include "library/strings/string_storage.h"
#include "objects/plugins/plugin_registry.h"

extern "C" {

const uint8_t* VELT_CDECL StringToPString(stringStorage* s);
const char* VELT_CDECL StringToCString(stringStorage* s);

const char* VELT_CDECL StringGetCString(stringStorage* s) { return StringToCString(s); }
const uint8_t* VELT_CDECL StringGetPString(stringStorage* s) { return StringToPString(s); }

/* A new string of length bytes with one reference; null (the empty string) for no bytes. */
stringStorage* VELT_CDECL VELTBuildString(const char* bytes, int32_t length) {
  if (!bytes || length <= 0) return nullptr;
  stringStorage* s = velt::newStringStorage(length);
  std::memcpy(const_cast<uint8_t*>(s->m_stringData) + 1, bytes, size_t(length));
  return s;
}

ObjectBase* VELT_CDECL VELTLockObject(ObjectBase* o) { return RuntimeLockObject(o); }
void VELT_CDECL VELTUnlockObject(ObjectBase* o) { RuntimeUnlockObject(o); }
void VELT_CDECL VELTLockString(stringStorage* s) { RuntimeLockString(s); }
void VELT_CDECL VELTUnlockString(stringStorage* s) { RuntimeUnlockString(s); }

ObjectBase* VELT_CDECL PluginNewInstance(const char* className) {
  ObjectDefinition* cls = className ? velt::findClassByName(className) : nullptr;
  return cls && !cls->bInterface ? CreateInstance(cls) : nullptr;
}

CodeAddress VELT_CDECL GetEventInstance(ObjectBase* object, ObjectHook* event) {
  return object && event ? FindObjectCode(object, event) : nullptr;
}

CodeAddress VELT_CDECL GetEventInstancePPC() { return nullptr; }

CodeAddress VELT_CDECL GetInterfaceRoutine(ObjectBase* object, const char* interfaceName, const char* methodName) {
  if (!object || !interfaceName || !methodName) return nullptr;
  ObjectDefinition* iface = velt::findClassByName(interfaceName);
  if (!iface || !iface->bInterface || !supportsInterface(object, iface)) return nullptr;
  return interfaceMethodProc(object, iface, methodName);
}

stringStorage* VELT_CDECL PluginInterpretConstantValue(stringStorage* s) {
  RuntimeLockString(s);
  return s;
}

stringStorage* VELT_CDECL PluginDefaultControlFont() { return VELTBuildString("System", 6); }
int32_t VELT_CDECL PluginDefaultControlFontSize() { return 12; }
stringStorage* VELT_CDECL PluginDefaultControlCaption() { return VELTBuildString("Untitled", 8); }

ObjectBase* VELT_CDECL VELTBuildPictureFromPictureDescription(void*) { return nullptr; }

} // extern "C"
