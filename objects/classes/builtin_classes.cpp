/* builtin_classes.cpp: the built-in class descriptors of the object model: "Object", the nil class,
** the application class with its events, the exception classes and "Variant"; CreateApplicationClass
** fills and registers them once. Every built-in descriptor is marked external. */
#include "abi/classlib.h"
#include "objects/classes/class_library.h"
#include "objects/objects.h"
#include "objects/classes/variant.h"
#include "objects/classes/date_class.h"
#include "objects/classes/class_library.h"
#include "objects/classes/collection_class.h"
#include "objects/globals/globals.h"

// These descriptors are globals filled in place, so their addresses can serve as super links and
// in type tests. CreateApplicationClass puts each on definitionList, enters all but Object and Nil
// in the intrinsic map, and then sets up the date, collection and global classes. Order matters,
// because the class library resolves type names through that map and falls back to objectClass for
// a name not yet entered.
ObjectDefinition objectClass;
ObjectDefinition nilClass;
ObjectDefinition applicationClass;
ObjectDefinition runtimeExceptionClass;
ObjectDefinition nilObjectExceptionClass;
ObjectDefinition outOfBoundsExceptionClass;
ObjectDefinition illegalCastExceptionClass;
ObjectDefinition typeMismatchExceptionClass;
ObjectDefinition stackOverflowExceptionClass;
ObjectDefinition endExceptionClass;
ObjectDefinition variantClass;

/* Built from the class library's "Application" events, whose order the enum follows. */
ObjectHookTemplate ApplicationHooks[kApplicationHookCount];
// Only the count is compared here. The order must be kept by hand, since TestApplicationQuit picks
// the Close event by the index kAppClose.
static_assert(velt::classlib::eventCount("Application") == kApplicationHookCount,
              "abi/classlib.def lists the application's events in the order of ApplicationHook");

namespace {

/* Exception classes have no fields of their own. */
constexpr int32_t kExceptionSize = kObjectHeaderSize;

/* The application object holds its mouse cursor object. */
void VELT_CDECL ApplicationDestructor(ObjectBase* instance, ObjectDefinition*) {
  RuntimeUnlockObject(static_cast<ApplicationObject*>(instance)->mCursor);
}

// Puts the class on definitionList but not in the name map; destructor, hooks and members are left
// to the caller.
void fill(ObjectDefinition& cls, const char* name, int32_t size, ObjectDefinition* super, bool creatable) {
  cls.nTypeType = kClassType;
  cls.className = name;
  cls.objectSize = size;
  cls.super = super;
  cls.generation = -1;
  cls.bExternal = 1;
  cls.bExternalCreatable = creatable;
  registerDefinition(&cls);
}

} // namespace

void CreateApplicationClass() {
  static bool created = false;
  if (created) return;
  created = true;

  fill(objectClass, "Object", kObjectHeaderSize, nullptr, false);
  // Must precede FillClassLibrary, which looks each interface up by name and skips those it does
  // not find.
  DefineLibraryInterfaces();
  fill(nilClass, "Nil", kObjectHeaderSize, nullptr, false);

  fill(applicationClass, "Application", kApplicationObjectSize, nullptr, false);
  applicationClass.destructor = ApplicationDestructor;
  // The application's hooks come from this array because TestApplicationQuit reads its hook
  // entries. FillClassLibrary runs afterwards, sees that the class has hooks and builds no second
  // set.
  LibraryEventTemplates("Application", ApplicationHooks, kApplicationHookCount);
  FillHooks(&applicationClass, ApplicationHooks, kApplicationHookCount);
  FillClassLibrary(&applicationClass);

  fill(runtimeExceptionClass, "RuntimeException", kExceptionSize, nullptr, true);
  fill(nilObjectExceptionClass, "NilObjectException", kExceptionSize, &runtimeExceptionClass, true);
  fill(outOfBoundsExceptionClass, "OutOfBoundsException", kExceptionSize, &runtimeExceptionClass, true);
  fill(illegalCastExceptionClass, "IllegalCastException", kExceptionSize, &runtimeExceptionClass, true);
  fill(typeMismatchExceptionClass, "typeMismatchException", kExceptionSize, &runtimeExceptionClass, true);
  fill(stackOverflowExceptionClass, "stackOverflowException", kExceptionSize, &runtimeExceptionClass, true);
  fill(endExceptionClass, "EndException", kExceptionSize, &runtimeExceptionClass, false);

  fill(variantClass, "Variant", kVariantSize, nullptr, false);
  variantClass.destructor = VariantDestructor;

  // From here on, library members whose type names one of these classes resolve to it instead of
  // to Object.
  for (ObjectDefinition* cls : {&applicationClass, &nilObjectExceptionClass, &illegalCastExceptionClass,
                                &stackOverflowExceptionClass, &typeMismatchExceptionClass,
                                &outOfBoundsExceptionClass, &endExceptionClass, &runtimeExceptionClass, &variantClass})
    addIntrinsicClass(cls);
  CreateDateClass();
  CreateCollectionClass();
  CreateGlobalClasses();
}
