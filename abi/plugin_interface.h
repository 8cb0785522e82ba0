/* plugin_interface.h: the records a native plug-in library hands the runtime, and the entry it
** exports. Every field is one 32-bit word on the target; plug-ins compiled by any C compiler lay
** them out the same way, so the sizes are pinned below. Texts are zero-terminated and stay owned
** by the plug-in; the runtime keeps pointers to them. */
#pragma once
#include <cstdint>

extern "C" {

/* The resolver: a runtime routine's address by name (any letter case), or null. */
typedef void* (*VELTResolver)(const char* name);
/* The entry every plug-in library exports undecorated as "VELTPluginMain". */
typedef void (*VELTPluginEntry)(VELTResolver resolver);

/* A routine field holding this value selects the runtime's generic accessor. */
#define VELT_GENERIC_ACCESSOR ((void*)0xFFFFFFFFu)

/* Flags of VELTcontrol. */
enum {
  kVELTControlAcceptFocus = 1 << 0,
  kVELTControlNoPane = 1 << 2,
  kVELTControlOpaque = 1 << 3,
};
/* Flag of VELTproperty: a generic setter also redraws the control. */
enum { kVELTPropertyRedraws = 1 << 0 };

typedef struct {
  const char* group;
  const char* name;
  const char* type;  // "Integer", "String", "Single", "Double", "Boolean", "Color" or a class name
  int32_t flags;
  void* getter;      // (object, param); null: none; VELT_GENERIC_ACCESSOR: the runtime's
  void* setter;      // (object, param, value)
  int32_t param;     // generic accessors: the value's byte offset in the instance data
  const char* editor;
  int32_t enumCount;
  const char** enumEntries;
} VELTproperty;

typedef struct {
  const char* group;
  const char* name;
  const char* type;
  int32_t flags;
  int32_t propertyOffset;
} VELTproperty10;

typedef struct {
  void* function;        // the method's code: (object, arguments...)
  void* setterFunction;  // code used when the method is assigned to, or null
  const char* declaration;
} VELTmethodDefinition;

typedef struct {
  int32_t exportIndex;
  const char* declaration;
} VELTmethodDefinition10;

typedef struct {
  const char* declaration;
  void* forSystemUse;  // set by the runtime: the event, for GetEventInstance
} VELTevent;

typedef struct {
  const char* name;
  int32_t exportIndex;
} VELTeventInstance;

typedef struct {
  const char* entryName;
  void* proc;
  int32_t flags;
} VELTexport;

typedef struct {
  const char* szInterface;
  const char* szDescription;
  const char* szPart;
} VELTbindingDescription;

/* The operations of a plug-in control; null entries are not called. */
typedef struct {
  void (*constructorFunction)(void* control);
  void (*destructorFunction)(void* control);
  void (*redrawFunction)(void* control, void* graphics);
  bool (*clickFunction)(void* control, int32_t x, int32_t y, int32_t modifiers);
  void (*mouseDragFunction)(void* control, int32_t x, int32_t y);
  void (*mouseUpFunction)(void* control, int32_t x, int32_t y);
  void (*gainedFocusFunction)(void* control);
  void (*lostFocusFunction)(void* control);
  bool (*keyDownFunction)(void* control, int32_t character, int32_t keyCode, int32_t modifiers);
  void (*openFunction)(void* control);
  void (*closeFunction)(void* control);
  void (*backgroundIdleFunction)(void* control);
  void (*drawOffscreen)(void* control, void* graphics);
  void (*setSpecialBackground)(void* control);
  void (*constantChanging)(void* control, ...);
  void (*droppedNewInstance)(void* control);
} VELTcontrolBehaviour;

typedef struct {
  int32_t version;
  const char* name;
  int32_t dataSize;
  int32_t flags;
  int32_t toolbarPICT, toolbarDownPICT;
  int32_t defaultWidth, defaultHeight;
  VELTproperty* properties;
  int32_t propertyCount;
  VELTmethodDefinition* methods;
  int32_t methodCount;
  VELTevent* events;
  int32_t eventCount;
  VELTcontrolBehaviour* behaviour;
  int32_t forSystemUse;  // set by the runtime: the byte offset of the instance data
  /* version 4 only */
  VELTeventInstance* eventInstances;
  int32_t eventInstanceCount;
  const char* interfaces;
  VELTbindingDescription* bindDescriptions;
  int32_t bindDescriptionCount;
} VELTcontrol;

typedef struct {
  int32_t version;
  const char* name;
  int32_t dataSize;
  int32_t flags;
  int32_t toolbarPICT, toolbarDownPICT;
  VELTproperty10* properties;
  int32_t propertyCount;
  VELTmethodDefinition10* methods;
  int32_t methodCount;
  VELTevent* events;
  int32_t eventCount;
  VELTcontrolBehaviour* behaviour;
  int32_t forSystemUse;
} VELTcontrol10;

typedef struct {
  int32_t version;
  const char* name;
  const char* superName;
  int32_t dataSize;
  int32_t forSystemUse;  // set by the runtime: the byte offset of the instance data
  void (*constructor)(void* object);
  void (*destructor)(void* object);
  VELTproperty* properties;
  int32_t propertyCount;
  VELTmethodDefinition* methods;
  int32_t methodCount;
  VELTevent* events;
  int32_t eventCount;
  VELTeventInstance* eventInstances;
  int32_t eventInstanceCount;
  const char* interfaceClass;
  VELTbindingDescription* bindDescriptions;
  int32_t bindDescriptionCount;
} VELTclassDefinition;

typedef struct {
  int32_t version;
  const char* name;
  VELTmethodDefinition* methods;
  int32_t methodCount;
} VELTinterfaceDefinition;

/* What lockPictureDescription fills for a picture: type 0, no data, its width and height. */
typedef struct {
  int32_t nType;
  void* data;
  int32_t width, height;
} drawableDescription;

} // extern "C"

/* Record sizes in 32-bit words, as every plug-in lays them out. */
#if defined(__i386__)
static_assert(sizeof(VELTproperty) == 40 && sizeof(VELTproperty10) == 20, "property records");
static_assert(sizeof(VELTmethodDefinition) == 12 && sizeof(VELTmethodDefinition10) == 8, "method records");
static_assert(sizeof(VELTevent) == 8 && sizeof(VELTeventInstance) == 8 && sizeof(VELTexport) == 12, "event records");
static_assert(sizeof(VELTcontrolBehaviour) == 64, "behaviour record");
static_assert(sizeof(VELTcontrol) == 84 && sizeof(VELTcontrol10) == 56, "control records");
static_assert(sizeof(VELTclassDefinition) == 72 && sizeof(VELTinterfaceDefinition) == 16, "class records");
static_assert(sizeof(drawableDescription) == 16, "picture description");
#endif
