/* runtime_graphics.h: the language's "Graphics" object, a handle on a framework drawing context:
** the g of Paint events (detached when the event returns) and the cached Graphics of a window. */
#pragma once
#include "objects/objects.h"
#include "ui/graphics.h"

namespace velt::ui {

struct RuntimeGraphics : ObjectBase {
  Graphics* mGfx;
  int32_t mCopies, mFirstPage, mLastPage;
  uint8_t mOwned;  // mGfx is released with the object
};
inline constexpr int32_t kRuntimeGraphicsSize = 44;
static_assert(sizeof(void*) != 4 || sizeof(RuntimeGraphics) == kRuntimeGraphicsSize, "Graphics objects share their layout");

void CreateGraphicsClass();
/* The framework context a "Graphics" object draws through, or null once it is detached. */
Graphics* GraphicsOf(ObjectBase* graphics);
/* Where (0, 0) of the program's coordinates lies in g's window coordinates: a control's pane's
** top-left corner, else the corner of the window or picture. */
POINT GraphicsOrigin(Graphics* g);
/* A new "Graphics" object drawing through g; owned: g is released with it. */
ObjectBase* NewGraphicsObject(Graphics* g, bool owned = false);
/* The object stops drawing (its context is released when owned); routines on it then do nothing. */
void DetachGraphicsObject(ObjectBase* graphics);

} // namespace velt::ui
