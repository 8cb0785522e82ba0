/* timer.cpp: timers (timer.h). Invariant: every live TimerControl is on the list exactly once,
** from its construction to its destruction; a walk that runs handlers holds a reference to each
** timer it will visit and visits only those still listed when their turn comes. */
#include "controls/timer.h"

#include <windows.h>

#include <algorithm>

#include "controls/callout.h"
#include "objects/classes/class_library.h"
#include "objects/handler_call.h"

namespace velt::controls {

namespace {

TimerControl* gTimerList;
ObjectHook* gAction;
uint32_t gLastPass;  // tick of the last pass that looked at the timers

TimerControl* timer(ObjectBase* o) { return static_cast<TimerControl*>(o); }

bool listed(const TimerControl* t) {
  for (const TimerControl* e = gTimerList; e; e = e->mNextTimer)
    if (e == t) return true;
  return false;
}

/* Whether a live timer's period has passed since it last fired (ticks wrap around). */
bool due(const TimerControl* t, uint32_t now) { return t->mMode != 0 && now - t->mLastFire >= uint32_t(std::max(t->mPeriod, 0)); }

void VELT_CDECL RuntimeTimerConstructor(ObjectBase* o, ObjectDefinition*) {
  TimerControl* t = timer(o);
  t->mMode = 2;
  t->mPeriod = 1000;
  t->mLastFire = GetTickCount();
  t->mNextTimer = gTimerList;
  gTimerList = t;
}

void VELT_CDECL RuntimeTimerDestructor(ObjectBase* o, ObjectDefinition*) {
  for (TimerControl** e = &gTimerList; *e; e = &(*e)->mNextTimer)
    if (*e == timer(o)) {
      *e = timer(o)->mNextTimer;
      return;
    }
}

} // namespace

ControlKind timerKind{"Timer", RuntimeTimerConstructor, RuntimeTimerDestructor, nullptr, {}};

bool HasLiveTimers() {
  for (const TimerControl* t = gTimerList; t; t = t->mNextTimer)
    if (t->mMode != 0) return true;
  return false;
}

uint32_t TimerWait() {
  uint32_t now = GetTickCount(), wait = INFINITE;
  for (const TimerControl* t = gTimerList; t; t = t->mNextTimer) {
    if (t->mMode == 0) continue;
    uint32_t left = due(t, now) ? 0 : uint32_t(t->mPeriod) - (now - t->mLastFire);
    wait = std::min(wait, left);
  }
  return wait == 0 && now == gLastPass ? 1 : wait;  // due timers wait for the next tick
}

void RunFireTimers() {
  uint32_t now = GetTickCount();
  if (now == gLastPass || !gTimerList) return;
  gLastPass = now;
  if (!gAction) gAction = findEvent(&timerKind.definition, "Action");
  HeldObjects pass;  // the timers of this pass
  for (TimerControl* t = gTimerList; t; t = t->mNextTimer) pass.hold(t);
  for (ObjectBase* o : pass.objects()) {
    TimerControl* t = timer(o);
    if (!listed(t) || !due(t, now)) continue;
    t->mLastFire = now;
    if (t->mMode == 1) t->mMode = 0;
    raiseEvent(t, gAction);
  }
}

void StopTimer(ObjectBase* o) {
  if (classInChain(o->classDef, &timerKind.definition)) timer(o)->mMode = 0;
}

} // namespace velt::controls

using namespace velt::controls;

extern "C" {

int32_t VELT_CDECL timerModeGetter(ObjectBase* o, int32_t) { return timer(o)->mMode; }

void VELT_CDECL timerModeSetter(ObjectBase* o, int32_t, int32_t value) {
  timer(o)->mMode = int16_t(std::clamp(value, int32_t(INT16_MIN), int32_t(INT16_MAX)));
  timer(o)->mLastFire = GetTickCount();
}

int32_t VELT_CDECL timerPeriodGetter(ObjectBase* o, int32_t) { return timer(o)->mPeriod; }
void VELT_CDECL timerPeriodSetter(ObjectBase* o, int32_t, int32_t value) { timer(o)->mPeriod = value; }

} // extern "C"
