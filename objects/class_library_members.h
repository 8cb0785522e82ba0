/* class_library_members.h: every member abi/classlib.def lists, with the address of its routine,
** in the order of the list. */
#pragma once
#include <cstdint>
#include <span>

namespace velt {

struct ClassLibraryMember {
  using Routine = void (*)();
  const char* cls;
  const char* name;
  const char* type;  // a property's type or a method's result: a type letter or a class name
  Routine getter, setter;  // properties; setter null when read-only
  int32_t param;
  Routine routine;  // methods
  const char* params;
};

std::span<const ClassLibraryMember> classLibraryMembers();

} // namespace velt
