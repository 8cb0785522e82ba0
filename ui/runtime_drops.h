/* runtime_drops.h: drops as language events. Windows and controls register what they take
** (the Accept...Drop routines); a completed drop is recorded for its window and control and
** delivered by the main loop as a DropObject event, outside the system's drag-and-drop calls. */
#pragma once

namespace velt::ui {

/* Raises DropObject for every recorded drop, oldest first, and forgets them. */
void DeliverDeferredDrops();

} // namespace velt::ui
