/* class_library.h: the members of the built-in classes that abi/classlib.def lists, turned into
** the runtime's property and method records. The same list tells veltc which routine and param
** implement each member, so the two cannot disagree. */
#pragma once
#include "objects/objects.h"

/* Appends the properties and methods the class library lists for cls->className to cls. The
** records are built once and live as long as the process. */
void FillClassLibrary(ObjectDefinition* cls);

/* Makes cls the built-in class `name` of the class library: its size, whether the application
** may create instances, its members; then registers it as an intrinsic class. */
void DefineLibraryClass(ObjectDefinition* cls, const char* name);

/* The routines of the class library's members, in the order abi/classlib.def lists properties and
** methods (class_library_routines.cpp). */
using LibraryRoutine = void (*)();
struct LibraryRoutines {
  LibraryRoutine getter, setter, routine, writer;
};
extern const LibraryRoutines kMemberRoutines[];
