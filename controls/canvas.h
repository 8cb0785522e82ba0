/* canvas.h: the language's canvas: its object (laid out after RuntimeControl, its size as
** abi/classlib.def gives it) and what the window layer asks of it (canvas.cpp). */
#pragma once
#include "abi/classlib.h"
#include "controls/runtime_control.h"

namespace velt::controls {

struct CanvasControl : RuntimeControl {
  ObjectBase* mBackdrop;  // a Picture, or null
  ObjectBase* mGraphics;  // the Graphics property's object, made on first use
  int32_t mBackdropGeneration;
};

static_assert(sizeof(void*) != 4 || sizeof(CanvasControl) == classlib::find("Canvas")->size,
              "compiled subclasses of Canvas put their fields after this layout");

extern ControlKind canvasKind;

/* A canvas whose window closed: its Graphics object no longer draws (nothing for other objects). */
void DetachCanvasGraphics(ObjectBase* control);

} // namespace velt::controls
