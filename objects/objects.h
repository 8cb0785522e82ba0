/* objects.h: the object model core: instance header, class descriptors and their records, the
** process-wide registries, instance life cycle, type tests, method tables and event lookup.
** Compiled code depends on ObjectBase's layout and on the extern "C" routines declared here. */
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "library/strings/strings.h"
#include "loader/relocation.h"

/* Routines that compiled code calls, or that call compiled code, use cdecl (the default for
** free functions on the 32-bit target; the attribute only makes it explicit there). */
#if defined(__i386__)
#define VELT_CDECL __attribute__((cdecl))
#else
#define VELT_CDECL
#endif

struct ObjectDefinition;

/* A code address in the loaded program or the runtime. */
using CodeAddress = void*;

/* The header of every language object; the class's own fields follow it.
** Reference counts: refCount changes only through atomic operations (adding relaxed, releasing
** with acquire-release ordering), like string storage, so threads of the application may take and
** drop references to one object at once. Everything else about an object (its fields, the live
** list, the variables that hold it) is unprotected: the application synchronises its threads. */
struct ObjectBase {
  int32_t refCount;
  ObjectDefinition* classDef;
  ObjectBase* prevObject;  // neighbours in activeObjectList
  ObjectBase* nextObject;
  ObjectBase* mContainer;  // a control's window, or null
  int32_t mContainerIndex;

  void AddReference();
  /* Drops one reference and destroys the object when the count drops from 1 to 0. */
  void RemoveReference();
};

/* Instance sizes (objectSize) count bytes of the 32-bit layout that compiled code shares. */
inline constexpr int32_t kObjectHeaderSize = 24;
/* Compiled code reads and writes these fields at fixed offsets. */
static_assert(sizeof(void*) != 4 || (offsetof(ObjectBase, refCount) == 0 && offsetof(ObjectBase, classDef) == 4 &&
                                     offsetof(ObjectBase, prevObject) == 8 && offsetof(ObjectBase, nextObject) == 12 &&
                                     offsetof(ObjectBase, mContainer) == 16 &&
                                     offsetof(ObjectBase, mContainerIndex) == 20 &&
                                     sizeof(ObjectBase) == kObjectHeaderSize),
              "the object header is shared with compiled code");

/* Type descriptors share their first field: 0 simple type, 1 array type, 3 class. */
enum : int32_t { kSimpleType = 0, kArrayType = 1, kClassType = 3 };
struct TypeDescriptor {
  int32_t nTypeType;
};

struct ArrayType : TypeDescriptor {
  TypeDescriptor* elementType;
  int32_t dimensions;
};

struct Parameter {
  const char* sName;
  TypeDescriptor* parameterType;
  uint8_t bReference;
  uint8_t bOptional;
  int32_t defaultValue;
  ArrayType arrayBase;
};

struct MethodImplementation {
  CodeAddress toc;
  void* javaProcess;  // the four java fields belong to the language's other target
  const char* sJavaType;
  const char* sJavaName;
  const char* sJavaClass;
  uint8_t bUniversalProc;
  int32_t uppInfo;
  void* methodSource;
  void* methodSourceParam;
  int32_t vtableIndex;  // interface methods: 1-based position in the interface; otherwise 0
};

/* A method's declaration; built-in classes list theirs in static tables of these. */
struct PropertyMethod {
  const char* sName;
  TypeDescriptor* rv;
  Parameter* parameters;
  int32_t parameterCount;
  MethodImplementation reader;  // a plain method, or the reading half of an assignable pair
  MethodImplementation writer;  // the assigning half
};

/* Bit of ObjectMethod::userFlags set on the methods of interfaces. */
inline constexpr int32_t kInterfaceMethodFlag = 1 << 3;

struct ObjectMethod {
  ObjectMethod* next;
  velt::string name, params, rvtype, linkSpec;
  int32_t userFlags;
  velt::string sJavaName, sJavaType;
  PropertyMethod decl;
  void* src;  // always null at run time
};

using PropertyGetter = int32_t(VELT_CDECL*)(ObjectBase* object, int32_t param);
using PropertySetter = void(VELT_CDECL*)(ObjectBase* object, int32_t param, int32_t value);

struct InstanceVariable {
  InstanceVariable* next;
  velt::string fieldDeclaration, fieldName;
  TypeDescriptor* varType;
  int32_t userFlags, flags;
  PropertyGetter getter;
  PropertySetter setter;
  int32_t param;  // passed to getter and setter
  uint8_t bUniversalProc;
  void* methodSource;
  void* methodSourceParam;
  ArrayType arrayBase;
  int32_t* arrayInit;  // bounds
};

/* An event a class declares. Built-in classes fill only the three texts. */
struct ObjectHook {
  ObjectHook* next;
  velt::string name, params, rvtype;
  int32_t hookId;  // 0 for built-in events
  TypeDescriptor* rv;
  Parameter* parameters;
  int32_t parameterCount;
};

/* An event handler a class implements. */
struct ObjectHookInstance {
  ObjectHookInstance* next;
  velt::string name;  // the event's name
  int32_t hookId;     // an event the application declares itself, else 0
  CodeAddress toc;
};

struct ObjectMenuHandler {
  ObjectMenuHandler* next;
  velt::string name;  // the menu item's name
  CodeAddress toc;
};

/* A static table entry from which a built-in class builds one event (FillHooks). */
struct ObjectHookTemplate {
  int32_t flags;
  const char* name;
  const char* params;
  const char* rvtype;
  int32_t javaEventCode;
  ObjectHook* hook;  // built by FillHooks; runtime code names the event through it
};

/* An interface a class implements, with the class's table for it: slot 0 is unused, slot i
** holds the implementation of the interface's i-th method. */
struct ObjectDefinitionInterface {
  ObjectDefinitionInterface* next;
  ObjectDefinition* objectInterface;
  CodeAddress* vtable;
  int32_t vtableSize;  // slots, slot 0 included
};

using ObjectLifecycle = void(VELT_CDECL*)(ObjectBase* instance, ObjectDefinition* cls);

/* A class descriptor. Built-in ones are static; all others are made by newObjectDefinition and
** live until the process ends (those of a refused payload are discarded at once). Every
** descriptor is on definitionList. */
struct ObjectDefinition : TypeDescriptor {
  ObjectDefinition* super;
  CodeAddress* vtable;  // for virtual calls
  int32_t vtableGeneration;
  int32_t vtableSize;
  velt::string className;  // empty for anonymous classes
  velt::string javaClassName;
  uint8_t bExternal;           // built by the runtime or a plug-in rather than the payload
  uint8_t bExternalCreatable;  // a built-in or plug-in class the application may create
  ObjectDefinition* nextDefinition;
  int32_t objectSize;  // instance bytes in the 32-bit layout, header included
  int32_t segment, objectId, dataOffset, generation;  // kept as recorded; nothing reads them
  uint8_t bReferenced;
  InstanceVariable* instance;
  ObjectMethod* methods;  // in declaration order
  ObjectHook* hooks;
  ObjectHookInstance* hookInstances;
  ObjectMenuHandler* menuHandlers;
  ObjectDefinitionInterface* interfaces;
  uint8_t bInterface;
  ObjectLifecycle constructor;
  ObjectLifecycle destructor;
  uint8_t bConstructorUniversalProc, bDestructorUniversalProc;
  ObjectDefinition* collectionClass;

  /* Pushes a new entry for iface at the front of interfaces. */
  void addInterface(ObjectDefinition* iface);
  /* Rebuilds this class's interface tables when they are stale; false when an interface method
  ** has no implementation with the same parameters in the class chain (why says which). */
  bool RebuildVTable(std::string* why = nullptr);
};

/* Registries. */
extern ObjectDefinition* definitionList;  // every descriptor, newest first
extern ObjectBase* activeObjectList;      // every live instance, newest first
extern int32_t gActiveObjectCount;        // its length
extern ObjectDefinition** gClassDefinitions;  // the payload's class table, gClassCount entries
extern int32_t gClassCount;
extern ObjectBase** projectObjects;  // entries 1 to gProjectObjectCount; entry 0 stays null
extern int32_t gProjectObjectCount;
extern int32_t gApplicationClassIndex;  // the application's own application class, or -1
extern int32_t currentVTableGeneration;
extern ObjectBase* gApplicationObject;
/* Whether the application agrees to quit: false while a quit is already being asked; otherwise its
** "Close" event runs and the answer is true (application_quit.cpp). */
bool TestApplicationQuit();

/* Built-in descriptors, filled in by CreateApplicationClass, objectClass and nilClass first. */
extern ObjectDefinition objectClass;
extern ObjectDefinition nilClass;
extern ObjectDefinition applicationClass;
extern ObjectDefinition runtimeExceptionClass;
extern ObjectDefinition nilObjectExceptionClass;
extern ObjectDefinition outOfBoundsExceptionClass;
extern ObjectDefinition illegalCastExceptionClass;
extern ObjectDefinition typeMismatchExceptionClass;
extern ObjectDefinition stackOverflowExceptionClass;
extern ObjectDefinition endExceptionClass;

/* The application object's layout ("Application"). */
struct ApplicationObject : ObjectBase {
  ObjectBase* mCursor;  // mouse cursor object, owned
};
inline constexpr int32_t kApplicationObjectSize = 28;
static_assert(sizeof(void*) != 4 || sizeof(ApplicationObject) == kApplicationObjectSize,
              "compiled subclasses of \"Application\" put their fields after 28 bytes");

/* The application class's events, in declaration order. */
enum ApplicationHook {
  kAppOpen, kAppClose, kAppEnableMenuItems, kAppNewDocument, kAppOpenDocument, kAppHandleAppleEvent,
  kAppActivate, kAppDeactivate, kApplicationHookCount
};
extern ObjectHookTemplate ApplicationHooks[kApplicationHookCount];

/* Fills in the built-in descriptors and builds their events, once; registers those a payload may
** name ("Application" and the exception classes) with addIntrinsicClass. */
void CreateApplicationClass();

/* Descriptors. */
/* A new zeroed descriptor (nTypeType 3, objectSize 24, generation -1) at the front of
** definitionList. */
ObjectDefinition* newObjectDefinition();
/* Puts a static descriptor on definitionList (once). */
void registerDefinition(ObjectDefinition* cls);
void addIntrinsicClass(ObjectDefinition* cls);
/* Built-in class by name without regard to case, or null. */
ObjectDefinition* getIntrinsicClass(std::string_view name);
/* Builds cls->hooks from a template table, in table order, filling each template's hook. */
void FillHooks(ObjectDefinition* cls, ObjectHookTemplate* templates, int32_t count);

/* Instances. */
/* A new instance of cls with refCount 1 and zeroed fields, constructed base first and put at the
** front of activeObjectList; null for a null class. */
ObjectBase* CreateInstance(ObjectDefinition* cls);
/* Runs the destructors derived first, unlinks and frees; nothing for null. */
void DestroyInstance(ObjectBase* instance);

/* Type tests along the class chain (own class, then each super). */
bool classInChain(const ObjectDefinition* cls, const ObjectDefinition* ancestor);
bool objectIsa(const ObjectBase* instance, const ObjectDefinition* target);
bool supportsInterface(const ObjectBase* instance, const ObjectDefinition* iface);

/* Method tables. */
int32_t interfaceMethodIndex(const ObjectDefinition* iface, std::string_view method);
CodeAddress interfaceMethodProc(const ObjectBase* instance, const ObjectDefinition* iface, std::string_view method);

/* Events. */
/* The handler of event in cls's chain (the lookup rule is in events.cpp); ownClass, when given,
** tells whether the handler is cls's own. */
ObjectHookInstance* FindHookInstanceCode(ObjectDefinition* cls, const ObjectHook* event, bool* ownClass);
ObjectHookInstance* FindObjectCodeInstance(const ObjectBase* object, const ObjectHook* event);
CodeAddress FindObjectCode(const ObjectBase* object, const ObjectHook* event);

extern "C" {
ObjectBase* VELT_CDECL RuntimeNewObject(int32_t classIndex);
/* The lock and unlock routines leave their argument's stack slot unchanged: compiled code pops
** the pushed reference back after the call. */
ObjectBase* VELT_CDECL RuntimeLockObject(ObjectBase* instance);
void VELT_CDECL RuntimeUnlockObject(ObjectBase* instance);
ObjectBase* VELT_CDECL RuntimeProjectObject(int32_t number);
ObjectBase* VELT_CDECL RuntimePictureReference(int32_t number);
bool VELT_CDECL RuntimeObjectIsa(ObjectBase* instance, int32_t classIndex);
/* Raises "IllegalCastException" when a non-null instance fails the type test. */
void VELT_CDECL RuntimeCheckCast(ObjectBase* instance, int32_t classIndex);
CodeAddress VELT_CDECL FindVTableCode(ObjectBase* instance, int32_t slot);
CodeAddress VELT_CDECL FindInterfaceVTableCode(ObjectBase* instance, int32_t slot, int32_t interfaceIndex);
bool VELT_CDECL RebuildAllVTables();
CodeAddress VELT_CDECL RuntimeFindHookCode(ObjectBase* object, int32_t hookId);
/* The exception unwinder: raises exception into compiled code; returns only into a handler. */
void VELT_CDECL RuntimeRaiseException(ObjectBase* exception);
}

namespace velt {

/* A string's text as a view (for name comparisons). */
inline std::string_view textOf(const string& s) { return {s.CString(), size_t(s.Length())}; }

/* The class a class record names: built-in classes first, then the plug-in classes and controls.
** Null when no class has that name (without regard to case). */
ObjectDefinition* findClassByName(std::string_view name);

/* The entry of iface in the first class of cls's chain that lists it, or null. */
ObjectDefinitionInterface* findInterfaceTable(const ObjectDefinition* cls, const ObjectDefinition* iface);

/* The first non-empty class name up cls's chain, or "<Unnamed object class>". */
const char* displayClassName(const ObjectDefinition* cls);

/* RebuildAllVTables with the reason of a failure. */
bool rebuildAllVTables(std::string& why);

/* Building the payload's classes. The project description and everything it points to are read
** from image's data block through 32-bit addresses; nothing outside the block is read. A payload
** with an index, a name or an address that cannot be resolved is refused with a message (and
** leaves no classes behind); the class table is then empty. */
bool buildClassTable(const LinkImage& image, uint32_t projectDescription, std::string& error);

/* What the project objects need from start-up. */
struct ProjectObjectHandlers {
  /* The settings stream of a kind-4 record, in place in the data block. */
  std::function<bool(const uint8_t* stream, uint32_t length, std::string& error)> settings;
  /* The menu bar's description (kind 2), in place; error says what is wrong with it. */
  std::function<bool(const uint8_t* description, uint32_t length, std::string& error)> menuBar;
  /* A picture (kind 1): its stored record in place, with available bytes to the end of the data
  ** block; the new picture object, or null with why. */
  std::function<ObjectBase*(const uint8_t* record, uint32_t available, int32_t transparent, std::string& why)> picture;
  /* The objects of a stored movie (kind 3: a file-resource index) and a stored sound (kind 6: its
  ** sample data, in place), kept as project objects under their record's number. */
  std::function<ObjectBase*(int32_t fileResource)> movie;
  std::function<ObjectBase*(const uint8_t* data, uint32_t length)> sound;
};

/* Creates the project objects after buildClassTable: instances of classes (stored into their
** global variables) and the settings stream. Refuses a record it cannot read or whose class
** index or variable address is out of range. */
bool createProjectObjects(const LinkImage& image, uint32_t projectDescription, const ProjectObjectHandlers& handlers,
                          std::string& error);

} // namespace velt
