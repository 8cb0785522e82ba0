/* drag_source_host.cpp: native builds have no drag and drop: a drag ends at once (see drag_item.h). */
#include "files/dragdrop/drag_item.h"

namespace velt {

void runDragLoop(DragItemObject*) {}

} // namespace velt
