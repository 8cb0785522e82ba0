/* runtime_cleanup.h: what runtime code that calls compiled code must have undone if an exception
** unwinds past it. Such a frame never gets control back, so it registers a record first; the
** unwinder runs the records of the frames it discards, newest first, before entering a handler. */
#pragma once
#include <cstdint>

namespace velt {

/* A cleanup record, registered for the lifetime of the object on this thread's stack of records.
** Declare it in the runtime frame that calls compiled code, before the call: its own address
** then lies inside that frame, below the frames of every caller, and serves as the frame bound.
** A frame that ends normally unregisters it without running the action. */
class RuntimeCleanup {
public:
  /* Must not call compiled code or raise: it runs while an exception is being delivered. */
  using Action = void (*)(void* context) noexcept;

  RuntimeCleanup(Action action, void* context);
  ~RuntimeCleanup();
  RuntimeCleanup(const RuntimeCleanup&) = delete;
  RuntimeCleanup& operator=(const RuntimeCleanup&) = delete;

private:
  friend void runCleanupsBelow(uintptr_t frame);
  RuntimeCleanup* next_;  // the record registered before this one, at a higher address
  Action action_;
  void* context_;
};

/* Control passes to a handler in the frame at `frame`: unregisters and runs, newest first, every
** record of this thread below that address (their frames are being discarded). */
void runCleanupsBelow(uintptr_t frame);

} // namespace velt
