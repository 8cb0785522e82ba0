/* accessors.cpp: the generic property accessors, which read and write a plain field of an instance
** at the byte offset registered as the property's parameter. String and object fields own one
** reference to their value; null is the empty string or nil. */
#include "objects/accessors.h"

#include "library/strings/string_routines.h"

extern "C" {

int32_t VELT_CDECL intGetter(ObjectBase* object, int32_t offset) { return *velt::fieldAt<int32_t>(object, offset); }

void VELT_CDECL intSetter(ObjectBase* object, int32_t offset, int32_t value) {
  *velt::fieldAt<int32_t>(object, offset) = value;
}

int32_t VELT_CDECL shortGetter(ObjectBase* object, int32_t offset) { return *velt::fieldAt<int16_t>(object, offset); }

void VELT_CDECL shortSetter(ObjectBase* object, int32_t offset, int32_t value) {
  *velt::fieldAt<int16_t>(object, offset) = int16_t(value);
}

int32_t VELT_CDECL boolGetter(ObjectBase* object, int32_t offset) { return *velt::fieldAt<int8_t>(object, offset); }

void VELT_CDECL boolSetter(ObjectBase* object, int32_t offset, int32_t value) {
  *velt::fieldAt<int8_t>(object, offset) = int8_t(value);
}

stringStorage* VELT_CDECL stringGetter(ObjectBase* object, int32_t offset) {
  stringStorage* value = *velt::fieldAt<stringStorage*>(object, offset);
  RuntimeLockString(value);
  return value;
}

void VELT_CDECL stringSetter(ObjectBase* object, int32_t offset, stringStorage* value) {
  stringStorage** field = velt::fieldAt<stringStorage*>(object, offset);
  RuntimeUnlockString(*field);
  RuntimeLockString(value);
  *field = value;
}

ObjectBase* VELT_CDECL objGetter(ObjectBase* object, int32_t offset) {
  return RuntimeLockObject(*velt::fieldAt<ObjectBase*>(object, offset));
}

void VELT_CDECL objSetter(ObjectBase* object, int32_t offset, ObjectBase* value) {
  ObjectBase** field = velt::fieldAt<ObjectBase*>(object, offset);
  RuntimeUnlockObject(*field);
  *field = RuntimeLockObject(value);
}

} // extern "C"
