/* runtime_cleanup.cpp: the per-thread stack of cleanup records (see runtime_cleanup.h).
** Invariant: records are linked newest first, and a newer record lies at a lower address than
** every older one, since frames that are called lie below the frames that call them. */
#include "objects/exceptions/runtime_cleanup.h"

#include "library/failure_hooks.h"

namespace velt {

namespace {

thread_local RuntimeCleanup* newestCleanup;

} // namespace

RuntimeCleanup::RuntimeCleanup(Action action, void* context)
    : next_(newestCleanup), action_(action), context_(context) {
  newestCleanup = this;
}

/* Only the newest record's frame can end normally; any other order means a record outlived the
** frame it was declared in. */
RuntimeCleanup::~RuntimeCleanup() {
  if (newestCleanup != this) {
    internalCheckFailed("a runtime cleanup record ended out of order");
    return;
  }
  newestCleanup = next_;
}

/* Each record is unlinked before its action runs, so an action sees a consistent stack. */
void runCleanupsBelow(uintptr_t frame) {
  while (newestCleanup && uintptr_t(newestCleanup) < frame) {
    RuntimeCleanup* record = newestCleanup;
    newestCleanup = record->next_;
    record->action_(record->context_);
  }
}

} // namespace velt
