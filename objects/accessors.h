/* accessors.h: the simple property types with their text conversions, and the generic accessors
** that read and write a plain field of an instance, the accessor's parameter being the field's byte
** offset in the 32-bit instance layout. Accessors are extern "C" routines compiled code calls. */
#pragma once
#include <cstdint>

#include "library/strings/strings.h"
#include "objects/objects.h"

/* A property value as the simple types hold it: a 32-bit value or a string reference, as wide as a
** pointer so that native builds can hold references too. */
using PropertyValue = intptr_t;

/* Text of a value, owned by the returned handle. */
using PropertyToString = velt::string (*)(PropertyValue value);
/* Value of a text; a string value carries one reference for the caller. Result: success. */
using PropertyFromString = bool (*)(const velt::string& text, PropertyValue* value);
/* Adds or releases the reference a value holds. */
using PropertyReference = void (*)(PropertyValue value);

/* A simple type descriptor (nTypeType kSimpleType); absent routines are null. */
struct PropertyType : TypeDescriptor {
  const char* typeName;
  PropertyToString prop_tostring;
  PropertyFromString prop_fromstring;
  PropertyReference prop_unlock;
  PropertyReference prop_lock;
};

extern PropertyType stringType;
extern PropertyType integerType;
extern PropertyType booleanType;
extern PropertyType singleType;
extern PropertyType doubleType;
extern PropertyType formType;
extern PropertyType colourType;

/* The conversions of the simple types. */
velt::string StringToString(PropertyValue value);
bool StringFromString(const velt::string& text, PropertyValue* value);
void StringLock(PropertyValue value);
void StringUnlock(PropertyValue value);
/* Decimal, with a minus sign when negative. */
velt::string IntToString(PropertyValue value);
/* A leading "-" makes the result negative; every decimal digit after it is accumulated (wrapping
** at 32 bits) and every other byte skipped. Always succeeds. */
bool IntFromString(const velt::string& text, PropertyValue* value);
/* "True" for nonzero, else "False". */
velt::string BooleanToString(PropertyValue value);
/* 1 when the text is "True" without regard to case, else 0. Always succeeds. */
bool BooleanFromString(const velt::string& text, PropertyValue* value);
/* A colour's 32-bit value is written and read as an integer's. */
velt::string ColourToString(PropertyValue value);
bool ColourFromString(const velt::string& text, PropertyValue* value);

namespace velt {

/* The field at offset bytes of the 32-bit instance layout. Where pointers are wider (a 64-bit
** host), every layout word has room for a pointer (instances.cpp), so offsets scale alike. */
template <class T>
T* fieldAt(ObjectBase* object, int32_t offset) {
  return reinterpret_cast<T*>(reinterpret_cast<char*>(object) + intptr_t(offset) * intptr_t(sizeof(void*) / 4));
}

} // namespace velt

/* The generic accessors: object is never nil (compiled code tests it before the call). Getters of
** strings and objects return the field with one added reference; their setters release the old
** value before referencing the new one, the caller's own reference keeping a value alive that is
** assigned to the field already holding it. */
extern "C" {
int32_t VELT_CDECL intGetter(ObjectBase* object, int32_t offset);
void VELT_CDECL intSetter(ObjectBase* object, int32_t offset, int32_t value);
/* The 16-bit field, sign-extended; the setter stores the low 16 bits. */
int32_t VELT_CDECL shortGetter(ObjectBase* object, int32_t offset);
void VELT_CDECL shortSetter(ObjectBase* object, int32_t offset, int32_t value);
/* The byte field, sign-extended (callers use the low byte); the setter stores the low byte. */
int32_t VELT_CDECL boolGetter(ObjectBase* object, int32_t offset);
void VELT_CDECL boolSetter(ObjectBase* object, int32_t offset, int32_t value);
stringStorage* VELT_CDECL stringGetter(ObjectBase* object, int32_t offset);
void VELT_CDECL stringSetter(ObjectBase* object, int32_t offset, stringStorage* value);
ObjectBase* VELT_CDECL objGetter(ObjectBase* object, int32_t offset);
void VELT_CDECL objSetter(ObjectBase* object, int32_t offset, ObjectBase* value);
}
