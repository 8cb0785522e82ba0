/* mainloop.cpp: the event loop: one pass delivers the drops recorded since the last one, brings
** windows to their wanted places, takes a message (waiting when nothing needs polling), passes it
** through the keyboard filter, dispatches it, applies deferred updates and runs background tasks;
** the loop ends when the system asks to quit, when the application signals it, or when no runtime
** window is left. */
#include <windows.h>

#include "loader/tasks.h"
#include "ui/runtime_drops.h"
#include "ui/runtime_view.h"
#include "ui/window.h"

uint8_t bShutdown;
uint8_t bAppLoaded;

void SignalShutdown() { bShutdown = 1; }

namespace {

bool anyRuntimeWindow() { return velt::ui::AnyRuntimeWindow(); }

/* Polling is needed while something must run without a message arriving, and when no window is
** left: then nothing would ever send a message, and the pass must go on to end the loop. */
bool mustPoll() { return HasBackgroundTask() || !anyRuntimeWindow(); }

/* Takes the next message into msg; false when there is none to dispatch. */
bool nextMessage(MSG& msg) {
  velt::ui::Window::AboutToYield();
  velt::ui::Pane::AboutToYield();
  if (mustPoll()) return PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
  BOOL got = GetMessageA(&msg, nullptr, 0, 0);
  if (got == 0) SignalShutdown();  // the quit message
  return got > 0;
}

} // namespace

void HandleEvents() {
  bAppLoaded = 1;
  velt::ui::DeliverDeferredDrops();
  MSG msg;
  if (nextMessage(msg) && !velt::ui::Win32MessageFilter(msg)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  applyDeferredUpdates();
  if (!anyRuntimeWindow()) SignalShutdown();
  TriggerBackgroundTasks();
}

void ModalEvents() { HandleEvents(); }

void mainloop() {
  while (!bShutdown) HandleEvents();
}
