/* mainloop.cpp: the event loop: one pass delivers the drops recorded since the last one, brings
** windows to their wanted places, takes a message (waiting when nothing needs polling, at most until
** the next timer is due; a test's usage request is answered there, usage_report.h), passes it
** through the keyboard filters, dispatches it, applies deferred updates, fires due timers, idles the
** movies and runs background tasks; the loop ends when the system asks to quit, when the
** application signals it, or when no runtime window is left (with the multiple-document frame,
** only when the user closes the frame). */
#include <windows.h>

#include <atomic>

#include "controls/timer.h"
#include "loader/tasks.h"
#include "loader/usage_report.h"
#include "media/movie_list.h"
#include "ui/runtime_drops.h"
#include "ui/runtime_view.h"
#include "ui/window.h"

uint8_t bShutdown;
uint8_t bAppLoaded;

namespace {

/* Static initialisation runs on the main thread. */
const DWORD gMainThreadId = GetCurrentThreadId();

bool shutdownSignalled() { return std::atomic_ref<uint8_t>(bShutdown).load(std::memory_order_acquire) != 0; }

} // namespace

bool OnMainThread() { return GetCurrentThreadId() == gMainThreadId; }

void SignalShutdown() {
  std::atomic_ref<uint8_t>(bShutdown).store(1, std::memory_order_release);
  if (!OnMainThread()) PostThreadMessageA(gMainThreadId, WM_NULL, 0, 0);
}

namespace {

/* Without the multiple-document frame the application ends with its last window; the frame stays
** open without document windows until the user closes it. */
bool lastWindowGone() { return !velt::ui::Win32UsingMDI() && !velt::ui::AnyRuntimeWindow(); }

/* Polling is needed while something must run without a message arriving, and when the last window
** is gone: then nothing would ever send a message, and the pass must go on to end the loop. */
bool mustPoll() { return HasBackgroundTask() || lastWindowGone(); }

/* A message taken without waiting; the quit message ends the loop and is not dispatched. */
bool peek(MSG& msg) {
  if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (msg.message != WM_QUIT) return true;
  SignalShutdown();
  return false;
}

/* Takes the next message into msg; false when there is none to dispatch. While a timer runs the
** wait ends when it is due, so that an idle window with a timer uses no processor between firings. */
bool nextMessage(MSG& msg) {
  velt::ui::Window::AboutToYield();
  velt::ui::Pane::AboutToYield();
  if (mustPoll()) return peek(msg);
  if (velt::controls::HasLiveTimers()) {
    if (peek(msg)) return true;
    MsgWaitForMultipleObjectsEx(0, nullptr, velt::controls::TimerWait(), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    return peek(msg);
  }
  BOOL got = GetMessageA(&msg, nullptr, 0, 0);
  if (got == 0) SignalShutdown();  // the quit message
  return got > 0;
}

} // namespace

void HandleEvents() {
  bAppLoaded = 1;
  velt::ui::DeliverDeferredDrops();
  MSG msg;
  if (nextMessage(msg) && !velt::ReportUsageOnRequest(msg) && !velt::ui::Win32MessageFilter(msg) &&
      !velt::ui::WinMDIMessageFilter(msg)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  applyDeferredUpdates();
  velt::controls::RunFireTimers();
  velt::media::MovieIdle();
  if (lastWindowGone()) SignalShutdown();
  TriggerBackgroundTasks();
}

void ModalEvents() { HandleEvents(); }

void mainloop() {
  while (!shutdownSignalled()) HandleEvents();
}
