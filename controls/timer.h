/* timer.h: the language's "Timer": an object (not a control: it has no pane) whose "Action" runs
** from the main loop, once (mode 1, which then becomes 0) or repeatedly (any mode but 0 and 1),
** each time its period has passed since it last fired or its mode was set. */
#pragma once
#include <cstdint>

#include "abi/classlib.h"
#include "controls/runtime_control.h"

namespace velt::controls {

struct TimerControl : ObjectBase {
  TimerControl* mNextTimer;  // every timer, newest first
  int16_t mMode;
  int32_t mPeriod;           // milliseconds
  uint32_t mLastFire;        // millisecond tick of the last firing or mode change
};
static_assert(sizeof(void*) != 4 || sizeof(TimerControl) == classlib::find("Timer")->size,
              "compiled subclasses of Timer put their fields after this layout");

extern ControlKind timerKind;

/* Whether any timer's mode is not 0. */
bool HasLiveTimers();
/* Milliseconds until the next live timer is due (0: now), or INFINITE when none is live: how long
** the main loop may wait for a message. */
uint32_t TimerWait();
/* Once per pass of the main loop: fires every live timer that is due, in list order, unless the
** tick count has not changed since the last pass. Handlers may create, stop and delete timers. */
void RunFireTimers();
/* A window holding the timer closed: it stops. */
void StopTimer(ObjectBase* timer);

} // namespace velt::controls
