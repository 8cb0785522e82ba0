/* callout.h: what runtime code holds while it runs the program's code (an event handler, a
** receiver's method): a reference to an object, a busy flag, a counter. Each is given back when the
** call-out returns, and also when a language exception raised in the program's code unwinds past
** the runtime frame that holds it (the frame never gets control back; its cleanup record runs).
** Declare them in the frame that calls out, before the call; a held object before a flag inside it. */
#pragma once
#include <cstdint>
#include <vector>

#include "objects/objects.h"
#include "objects/exceptions/runtime_cleanup.h"

namespace velt::controls {

/* One reference to an object for the length of a call-out: a handler that closes the window
** cannot destroy the control whose event is running. */
class HeldObject {
public:
  explicit HeldObject(ObjectBase* object) : mObject(RuntimeLockObject(object)), mCleanup(release, this) {}
  ~HeldObject() { release(this); }
  HeldObject(const HeldObject&) = delete;
  HeldObject& operator=(const HeldObject&) = delete;

private:
  static void release(void* self) noexcept {
    auto* h = static_cast<HeldObject*>(self);
    RuntimeUnlockObject(h->mObject);
    h->mObject = nullptr;
  }
  ObjectBase* mObject;
  RuntimeCleanup mCleanup;
};

/* References to several objects for the length of a call-out, such as the receivers or timers a
** walk will visit: each stays alive even if the program drops it from its list meanwhile. */
class HeldObjects {
public:
  HeldObjects() : mCleanup(release, this) {}
  ~HeldObjects() { release(this); }
  HeldObjects(const HeldObjects&) = delete;
  HeldObjects& operator=(const HeldObjects&) = delete;
  void hold(ObjectBase* object) { mObjects.push_back(RuntimeLockObject(object)); }
  const std::vector<ObjectBase*>& objects() const { return mObjects; }

private:
  static void release(void* self) noexcept {
    auto* h = static_cast<HeldObjects*>(self);
    for (ObjectBase* o : h->mObjects) RuntimeUnlockObject(o);
    std::vector<ObjectBase*>().swap(h->mObjects);
  }
  std::vector<ObjectBase*> mObjects;
  RuntimeCleanup mCleanup;
};

/* A re-entrancy flag set for the length of a call-out. */
class BusyFlag {
public:
  explicit BusyFlag(uint8_t& flag) : mFlag(flag), mCleanup(clear, this) { flag = 1; }
  ~BusyFlag() { mFlag = 0; }
  BusyFlag(const BusyFlag&) = delete;
  BusyFlag& operator=(const BusyFlag&) = delete;

private:
  static void clear(void* self) noexcept { static_cast<BusyFlag*>(self)->mFlag = 0; }
  uint8_t& mFlag;
  RuntimeCleanup mCleanup;
};

/* A counter raised by one for the length of a call-out. */
class CountedScope {
public:
  explicit CountedScope(int32_t& counter) : mCounter(counter), mCleanup(lower, this) { ++counter; }
  ~CountedScope() { --mCounter; }
  CountedScope(const CountedScope&) = delete;
  CountedScope& operator=(const CountedScope&) = delete;

private:
  static void lower(void* self) noexcept { --static_cast<CountedScope*>(self)->mCounter; }
  int32_t& mCounter;
  RuntimeCleanup mCleanup;
};

} // namespace velt::controls
