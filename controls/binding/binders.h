/* binders.h: the binder classes a window's binding records make ("enablingBinder", "actionBinder",
** "stringBinder", "listBinder", binders.cpp), for the control layer's registration. Their members are
** the routines abi/classlib.def names. */
#pragma once
#include "controls/runtime_control.h"

namespace velt::controls {

extern ControlKind enablingBinderKind, actionBinderKind, stringBinderKind, listBinderKind;

} // namespace velt::controls
