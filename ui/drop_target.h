/* drop_target.h: a window as a target of the system's drag and drop. A window takes drops once
** one of its panes registered a drop type or file type; the pane under the point that takes what
** the data offers receives it. Completed drops are handed on as drag items, never handled inside
** the system's callbacks: the handler only records them. */
#pragma once
#include "files/dragdrop/drag_item.h"
#include "ui/window.h"

namespace velt::ui {

/* Registers w's native window as a drop target, once; nothing without a native window. Until the
** window has been drawn once the registration waits for that first drawing: it costs tens of
** milliseconds the user would otherwise wait before seeing the window, and nothing can be dropped
** on a window before it is seen. */
void AcceptDrops(Window* w);
/* Unregisters w before its native window goes. */
void StopDrops(Window* w);

/* Receives each completed drop: the target window, the pane that takes it and the drag item (one
** reference, handed over). Set by the language layer. */
extern void (*gDropHandler)(Window* w, SubPane* recipient, DragItemObject* drag);

} // namespace velt::ui
