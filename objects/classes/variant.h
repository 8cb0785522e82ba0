/* variant.h: the built-in class "Variant", an object holding one value of a simple type, with the
** routines that make variants and convert them. The conversions are portable and never raise; the
** routines of variant_routines.cpp raise "typeMismatchException" where convertible says no. */
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include "library/strings/strings.h"
#include "objects/objects.h"

/* Type codes (nType). */
enum VariantType : int32_t {
  kVariantNull = 1,
  kVariantInteger = 2,
  kVariantDouble = 5,
  kVariantString = 8,     // data holds one reference
  kVariantBoolean = 11,   // 0 or 1
  kVariantObject = 13,    // data holds one reference
};

/* The instance: the header, nType, and 12 bytes of value (a 32-bit integer, boolean, string or
** object reference in the first word, or an 8-byte double). Values are copied in and out of data
** so that the 4-byte alignment of the 32-bit layout is all they need. */
struct Variant : ObjectBase {
  int32_t nType;
  uint8_t data[12];

  template <class T>
  T value() const {
    static_assert(sizeof(T) <= sizeof data);
    T v;
    std::memcpy(&v, data, sizeof v);
    return v;
  }
  template <class T>
  void setValue(T v) {
    static_assert(sizeof(T) <= sizeof data);
    std::memcpy(data, &v, sizeof v);
  }
};
inline constexpr int32_t kVariantSize = 40;
/* nType directly after the header and data after it, with nothing between them. */
static_assert(sizeof(void*) != 4 || sizeof(Variant) == kVariantSize,
              "the variant layout is the 32-bit instance layout of \"Variant\"");

extern ObjectDefinition variantClass;

/* Releases the string or object a variant holds. */
void VELT_CDECL VariantDestructor(ObjectBase* instance, ObjectDefinition* cls);

namespace velt {

/* What a variant is converted to. */
enum class VariantTarget { kInteger, kBoolean, kDouble, kString, kObject };

/* Whether the conversion of variant to target is defined: integers, doubles, strings and booleans
** convert to every simple type, objects only to objects; nil, null and unknown codes to nothing. */
bool convertible(const ObjectBase* variant, VariantTarget target);

/* The number separators of the locale that texts of numbers use. */
struct NumberSeparators {
  std::string decimal, thousands;
};
NumberSeparators userSeparators();

/* The conversions; a variant that is not convertible gives 0, false, 0.0, the empty string or nil.
** Texts of numbers are written with the locale's decimal separator and read back in the locale's
** form, so a number converted to text and back is the number again. */
int32_t variantInteger(const ObjectBase* variant, const NumberSeparators& separators);
bool variantBoolean(const ObjectBase* variant);
double variantDouble(const ObjectBase* variant, const NumberSeparators& separators);
string variantText(const ObjectBase* variant, const NumberSeparators& separators);
/* Borrowed: the caller adds its own reference. */
ObjectBase* variantObject(const ObjectBase* variant);

} // namespace velt

/* Routines of compiled code. New variants carry one reference for the caller. */
extern "C" {
ObjectBase* VELT_CDECL intToVariant(int32_t value);
/* A boolean argument is its low byte, the rest of the word being garbage; nonzero is stored as 1. */
ObjectBase* VELT_CDECL booleanToVariant(int32_t value);
ObjectBase* VELT_CDECL doubleToVariant(double value);
ObjectBase* VELT_CDECL stringToVariant(stringStorage* value);
ObjectBase* VELT_CDECL objectToVariant(ObjectBase* value);
ObjectBase* VELT_CDECL getNilVariant();
/* The type code; 0 for nil. */
int32_t VELT_CDECL VarType(ObjectBase* variant);
/* Integer or double; false for nil. */
bool VELT_CDECL IsNumeric(ObjectBase* variant);
/* The null variant; false for nil. */
bool VELT_CDECL IsNull(ObjectBase* variant);
/* The conversions raise "typeMismatchException" where velt::convertible says no (see there). */
int32_t VELT_CDECL variantToInt(ObjectBase* variant);
bool VELT_CDECL variantToBoolean(ObjectBase* variant);
double VELT_CDECL variantToDouble(ObjectBase* variant);
stringStorage* VELT_CDECL variantToString(ObjectBase* variant);
ObjectBase* VELT_CDECL variantToObject(ObjectBase* variant);
}
