/* tasks.h: work the event loop does besides messages: background tasks (periodic, newest first),
** deferred updates (applied after the current message) and the end-of-loop flag.
** Everything here runs on the main thread, except SignalShutdown, which any thread may call. */
#pragma once
#include <cstdint>

/* A periodic task; constructing one registers it, destroying it unregisters it. Times are in
** units of 16 milliseconds (the millisecond tick count shifted right by 4). */
class BackgroundTask {
public:
  explicit BackgroundTask(int32_t period);
  virtual ~BackgroundTask();
  BackgroundTask(const BackgroundTask&) = delete;
  BackgroundTask& operator=(const BackgroundTask&) = delete;
  virtual void Run() = 0;

private:
  friend void TriggerBackgroundTasks();
  BackgroundTask* mNext;
  uint32_t mLastTick;
  int32_t mPeriod;
};

/* Runs every task whose period has passed since its last run. */
void TriggerBackgroundTasks();
bool HasBackgroundTask();

/* An update to apply once the current message has been handled. */
class DeferredUpdateDelegate {
public:
  virtual ~DeferredUpdateDelegate() = default;
  virtual void Update() = 0;
};
void addDeferredUpdate(DeferredUpdateDelegate* update);
void removeDeferredUpdate(DeferredUpdateDelegate* update);  // every occurrence
void applyDeferredUpdates();

extern uint8_t bShutdown;
extern uint8_t bAppLoaded;
extern uint32_t gStartTime;

/* Ends the event loop at its next pass; called from another thread, it also wakes the main
** thread's wait for a message. */
void SignalShutdown();
/* Whether the caller runs on the main thread (the one that started the process). */
bool OnMainThread();
/* One pass of the event loop; modal windows run their own loop of these. */
void HandleEvents();
void ModalEvents();
void mainloop();

/* The host's tick counts: milliseconds / 60, and the double-click time in the same units. */
uint32_t TickCount();
uint32_t GetDblTime();
