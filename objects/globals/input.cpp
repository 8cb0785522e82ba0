/* input.cpp: the keyboard object and the mouse's state. The modifier properties read the state the
** window layer recorded with the last message (gLastModifiers); the asynchronous ones and
** AsyncKeyDown ask the system for the keys' state now. */
#include "objects/globals/globals.h"
#include "platform/system.h"

int32_t gLastModifiers = 0;

namespace {

/* The key each modifier mask stands for: Shift, Control, Option as the Alt key, and Command as
** Control, the key Windows programs use for commands. */
int32_t modifierKey(int32_t mask) {
  constexpr int32_t kShift = 0x10, kControl = 0x11, kAlt = 0x12;
  switch (mask) {
    case 1: return kShift;
    case 4: return kAlt;
    default: return kControl;
  }
}

} // namespace

extern "C" {

ObjectBase* VELT_CDECL getKeyboardObject() { return CreateInstance(&keyboardClass); }

bool VELT_CDECL modifierKeyGetter(ObjectBase*, int32_t mask) { return (gLastModifiers & mask) != 0; }

bool VELT_CDECL asyncModifierKeyGetter(ObjectBase*, int32_t mask) { return velt::hostAsyncKeyDown(modifierKey(mask)); }

bool VELT_CDECL keyboardAsyncKeyDown(ObjectBase*, int32_t keyCode) { return velt::hostAsyncKeyDown(keyCode); }

int32_t VELT_CDECL getMouseX() {
  int32_t x, y;
  velt::hostMousePosition(x, y);
  return x;
}

int32_t VELT_CDECL getMouseY() {
  int32_t x, y;
  velt::hostMousePosition(x, y);
  return y;
}

bool VELT_CDECL getMouseDown() { return velt::hostPrimaryButtonDown(); }

} // extern "C"
