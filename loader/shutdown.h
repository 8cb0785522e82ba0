/* shutdown.h: clean-up at the end of the process, and the settings the application was loaded with.
** Shutdown tasks run newest first, each exactly once, whether the application ends through the
** event loop, the end exception or an unhandled exception. */
#pragma once
#include "loader/settings.h"

/* A clean-up task: constructing one registers it, destroying it unregisters it; subclasses do
** their clean-up in their destructors. */
class runShutdownTask {
public:
  runShutdownTask();
  virtual ~runShutdownTask();
  runShutdownTask(const runShutdownTask&) = delete;
  runShutdownTask& operator=(const runShutdownTask&) = delete;

private:
  runShutdownTask* next;
};

/* Destroys every registered task, newest first. */
void runShutdownAll();

/* The settings stream read at start-up (empty until then). */
const velt::Settings& programSettings();
