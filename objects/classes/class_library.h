/* class_library.h: the members of the built-in classes that abi/classlib.def lists, turned into
** the runtime's property and method records. The same list tells veltc which routine and param
** implement each member, so the two cannot disagree. */
#pragma once
#include "objects/objects.h"

/* Appends the properties and methods the class library lists for cls->className to cls, and
** builds its events when it has none yet. The records are built once and live as long as the
** process. */
void FillClassLibrary(ObjectDefinition* cls);

/* Registers the interfaces of the class library, once, before any class that implements or names
** them: their methods are found by name in the classes that implement them. */
void DefineLibraryInterfaces();

/* Makes cls the built-in class `name` of the class library: its size, whether the application
** may create instances, its members; then registers it as an intrinsic class. */
void DefineLibraryClass(ObjectDefinition* cls, const char* name);

/* Fills out[0..capacity) with the templates of the events the class library lists for the class
** cls, in declaration order, and returns how many it lists. */
int32_t LibraryEventTemplates(const char* cls, ObjectHookTemplate* out, int32_t capacity);

/* The event of that name (exact spelling) declared by cls or its nearest super class that
** declares one, or null: how runtime code names the built-in events it raises. */
ObjectHook* findEvent(const ObjectDefinition* cls, std::string_view name);

/* The routines of the class library's members, in the order abi/classlib.def lists properties and
** methods (class_library_routines.cpp); null where a native build lacks the routine. */
using LibraryRoutine = void (*)();
struct LibraryRoutines {
  LibraryRoutine getter, setter, routine, writer;
};
extern const LibraryRoutines kMemberRoutines[];
