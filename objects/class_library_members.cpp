/* class_library_members.cpp: the member table of class_library_members.h. Each listed routine is
** declared here only by name (this file sees no other declaration of it): the table needs its
** address, and every caller uses it with its own signature. */
#include "objects/class_library_members.h"

#define VELT_CLASS(name, super, size, creatable)
#define VELT_PROPERTY(cls, name, type, getter, setter, param) extern "C" void getter(); extern "C" void setter();
#define VELT_READONLY_PROPERTY(cls, name, type, getter, param) extern "C" void getter();
#define VELT_METHOD(cls, name, result, routine, params) extern "C" void routine();
#include "abi/classlib.def"
#undef VELT_CLASS
#undef VELT_PROPERTY
#undef VELT_READONLY_PROPERTY
#undef VELT_METHOD

namespace velt {

namespace {

const ClassLibraryMember kMembers[] = {
#define VELT_CLASS(name, super, size, creatable)
#define VELT_PROPERTY(cls, name, type, getter, setter, param) {#cls, #name, #type, getter, setter, param, nullptr, nullptr},
#define VELT_READONLY_PROPERTY(cls, name, type, getter, param) {#cls, #name, #type, getter, nullptr, param, nullptr, nullptr},
#define VELT_METHOD(cls, name, result, routine, params) {#cls, #name, #result, nullptr, nullptr, 0, routine, params},
#include "abi/classlib.def"
#undef VELT_CLASS
#undef VELT_PROPERTY
#undef VELT_READONLY_PROPERTY
#undef VELT_METHOD
};

} // namespace

std::span<const ClassLibraryMember> classLibraryMembers() { return kMembers; }

} // namespace velt
