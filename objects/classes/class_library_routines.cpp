/* class_library_routines.cpp: the addresses of the routines behind the class library's members,
** in the order abi/classlib.def lists properties and methods. Each routine is declared here only by
** name (nothing else is included, so no other declaration meets it): the records need its address,
** and every caller uses it with its own signature. Native builds hold no window layer and no media
** layer: their routines are weak there and come out null. */
#include "objects/classes/class_library.h"

#if defined(_WIN32)
#define VELT_LIBRARY_ROUTINE
#else
#define VELT_LIBRARY_ROUTINE __attribute__((weak))
#endif
/* A routine's declaration, nothing for an empty name (a write-only property's getter). */
#define VELT_DECLARE_ROUTINE(...) __VA_OPT__(extern "C" VELT_LIBRARY_ROUTINE void __VA_ARGS__();)
#define VELT_CLASS(name, super, size, creatable)
#define VELT_PROPERTY(cls, name, type, getter, setter, param) \
  VELT_DECLARE_ROUTINE(getter) extern "C" VELT_LIBRARY_ROUTINE void setter();
#define VELT_READONLY_PROPERTY(cls, name, type, getter, param) extern "C" VELT_LIBRARY_ROUTINE void getter();
#define VELT_METHOD(cls, name, result, routine, params) extern "C" VELT_LIBRARY_ROUTINE void routine();
#define VELT_ASSIGNABLE_METHOD(cls, name, type, reader, writer, params) \
  extern "C" VELT_LIBRARY_ROUTINE void reader(); extern "C" VELT_LIBRARY_ROUTINE void writer();
#define VELT_EVENT(cls, name, result, params)
#include "abi/classlib.def"
#undef VELT_CLASS
#undef VELT_PROPERTY
#undef VELT_READONLY_PROPERTY
#undef VELT_METHOD
#undef VELT_ASSIGNABLE_METHOD

/* A routine's address; null for an empty name. */
constexpr LibraryRoutine routineOrNull() { return nullptr; }
constexpr LibraryRoutine routineOrNull(LibraryRoutine routine) { return routine; }

const LibraryRoutines kMemberRoutines[] = {
#define VELT_CLASS(name, super, size, creatable)
#define VELT_PROPERTY(cls, name, type, getter, setter, param) {routineOrNull(getter), setter, nullptr, nullptr},
#define VELT_READONLY_PROPERTY(cls, name, type, getter, param) {getter, nullptr, nullptr, nullptr},
#define VELT_METHOD(cls, name, result, routine, params) {nullptr, nullptr, routine, nullptr},
#define VELT_ASSIGNABLE_METHOD(cls, name, type, reader, writer, params) {nullptr, nullptr, reader, writer},
#include "abi/classlib.def"
#undef VELT_CLASS
#undef VELT_PROPERTY
#undef VELT_READONLY_PROPERTY
#undef VELT_METHOD
#undef VELT_ASSIGNABLE_METHOD
#undef VELT_EVENT
};
