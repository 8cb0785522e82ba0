/* shutdown.cpp: the shutdown tasks (see shutdown.h). The list is singly linked, newest first; a
** task unlinks itself in its destructor, so destroying the first task until none is left runs
** each exactly once. Portable: native builds of the runtime's pieces use it too. */
#include "loader/shutdown.h"

namespace {

runShutdownTask* gShutdownTasks;

} // namespace

runShutdownTask::runShutdownTask() : next(gShutdownTasks) { gShutdownTasks = this; }

runShutdownTask::~runShutdownTask() {
  for (runShutdownTask** at = &gShutdownTasks; *at; at = &(*at)->next)
    if (*at == this) {
      *at = next;
      return;
    }
}

void runShutdownAll() {
  while (gShutdownTasks) delete gShutdownTasks;
}
