/* instances.cpp: creating and destroying instances, reference counts, the live-instance list and
** the project objects. An instance occupies its class's objectSize rounded up to 4 bytes, taken
** from the small-block allocator; every live instance is on activeObjectList, newest first. The
** list changes only under the allocator's lock, since threads create and destroy instances too. */
#include <atomic>
#include <cstring>

#include "library/allocator.h"
#include "library/failure_hooks.h"
#include "objects/objects.h"
#include "platform/lock.h"

ObjectBase* activeObjectList;
int32_t gActiveObjectCount;
ObjectBase** projectObjects;
int32_t gProjectObjectCount;
ObjectBase* gApplicationObject;

namespace {

/* objectSize rounded up to 4 bytes. Sizes count 32-bit words; where pointers are wider (a 64-bit
** host running the tests), every word gets room to be a pointer. */
constexpr int32_t kWordScale = sizeof(void*) / 4;
int32_t instanceBytes(const ObjectDefinition* cls) { return ((cls->objectSize + 3) & ~3) * kWordScale; }

/* Root class first, then each subclass down to cls. */
void runConstructors(ObjectBase* instance, ObjectDefinition* cls) {
  if (cls->super) runConstructors(instance, cls->super);
  if (cls->constructor) cls->constructor(instance, cls);
}

void linkLive(ObjectBase* instance) {
  velt::enterMemoryCriticalSection();
  instance->prevObject = nullptr;
  instance->nextObject = activeObjectList;
  if (activeObjectList) activeObjectList->prevObject = instance;
  activeObjectList = instance;
  ++gActiveObjectCount;
  velt::leaveMemoryCriticalSection();
}

void unlinkLive(ObjectBase* instance) {
  velt::enterMemoryCriticalSection();
  if (instance->prevObject) instance->prevObject->nextObject = instance->nextObject;
  else activeObjectList = instance->nextObject;
  if (instance->nextObject) instance->nextObject->prevObject = instance->prevObject;
  --gActiveObjectCount;
  velt::leaveMemoryCriticalSection();
}

} // namespace

void ObjectBase::AddReference() { std::atomic_ref<int32_t>(refCount).fetch_add(1, std::memory_order_relaxed); }

/* A count that was already 0 or less goes one lower and nothing is destroyed. */
void ObjectBase::RemoveReference() {
  int32_t before = std::atomic_ref<int32_t>(refCount).fetch_sub(1, std::memory_order_acq_rel);
  if (before == 1) DestroyInstance(this);
  else if (before < 1) velt::internalCheckFailed("ObjectBase::RemoveReference: the count was already 0");
}

ObjectBase* CreateInstance(ObjectDefinition* cls) {
  if (!cls) return nullptr;
  int32_t bytes = instanceBytes(cls);
  auto* instance = static_cast<ObjectBase*>(velt::OSalloclen(bytes));
  std::memset(instance, 0, size_t(bytes));
  instance->refCount = 1;
  instance->classDef = cls;
  runConstructors(instance, cls);
  linkLive(instance);
  return instance;
}

void DestroyInstance(ObjectBase* instance) {
  if (!instance) return;
  for (ObjectDefinition* c = instance->classDef; c; c = c->super)
    if (c->destructor) c->destructor(instance, c);
  unlinkLive(instance);
  velt::OSfreelen(instance, instanceBytes(instance->classDef));
}

extern "C" {

ObjectBase* VELT_CDECL RuntimeNewObject(int32_t classIndex) {
  if (classIndex < 0 || classIndex >= gClassCount) {
    velt::internalCheckFailed("RuntimeNewObject: class index outside the class table");
    return nullptr;
  }
  return CreateInstance(gClassDefinitions[classIndex]);
}

ObjectBase* VELT_CDECL RuntimeLockObject(ObjectBase* instance) {
  if (instance) instance->AddReference();
  return instance;
}

void VELT_CDECL RuntimeUnlockObject(ObjectBase* instance) {
  if (instance) instance->RemoveReference();
}

ObjectBase* VELT_CDECL RuntimeProjectObject(int32_t number) {
  if (number == 0) return nullptr;
  if (number < 0 || number > gProjectObjectCount) {
    velt::internalCheckFailed("RuntimeProjectObject: no project object of that number");
    return nullptr;
  }
  return RuntimeLockObject(projectObjects[number]);
}

ObjectBase* VELT_CDECL RuntimePictureReference(int32_t number) { return RuntimeProjectObject(number); }

} // extern "C"
