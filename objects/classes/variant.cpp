/* variant.cpp: the "Variant" instances, the routines that make and test them, and the conversions
** of their values. A string or object variant owns one reference to its value, released by the
** destructor. Conversions never raise: variant_routines.cpp raises where convertible says no. */
#include "objects/classes/variant.h"

#include "library/numbers/numbers.h"
#include "library/strings/string_routines.h"
#include "objects/accessors.h"
#include "platform/locale.h"

// Tagged values are made, tested and converted here, with the type code alone deciding how the
// data bytes are read. The makers go through newVariant, which writes the code and the value
// together; the conversions switch on typeOf before they call valueOf. Nil reads as code 0, which
// no case matches, so it ends in the default results. Where text and numbers meet, the caller
// passes in the separators. References taken by the string and object makers are the ones the
// destructor gives back.
void VELT_CDECL VariantDestructor(ObjectBase* instance, ObjectDefinition*) {
  auto* v = static_cast<Variant*>(instance);
  if (v->nType == kVariantString) RuntimeUnlockString(v->value<stringStorage*>());
  if (v->nType == kVariantObject) RuntimeUnlockObject(v->value<ObjectBase*>());
}

namespace {

/* A new variant of type holding value. */
template <class T>
ObjectBase* newVariant(VariantType type, T value) {
  auto* v = static_cast<Variant*>(CreateInstance(&variantClass));
  // T must be the type the conversions read for this code, such as int32_t for a boolean; nothing
  // checks the pairing.
  v->nType = type;
  v->setValue(value);
  return v;
}

/* The type code of a variant, 0 for nil. */
int32_t typeOf(const ObjectBase* variant) { return variant ? static_cast<const Variant*>(variant)->nType : 0; }

template <class T>
T valueOf(const ObjectBase* variant) {
  // Neither nil nor the type code is checked here, so callers must have settled both through
  // typeOf first.
  return static_cast<const Variant*>(variant)->value<T>();
}

/* The number a text gives, read in the locale's form. */
double textNumber(const ObjectBase* variant, const velt::NumberSeparators& separators) {
  stringStorage* s = valueOf<stringStorage*>(variant);
  std::string_view text(velt::stringText(s), velt::stringLength(s));
  // parseVal is not given the separators, so the text has to leave its locale form first.
  return velt::parseVal(velt::delocalizedNumber(text, separators.decimal, separators.thousands));
}

/* Text equal to word without regard to case (through upperMap). */
bool textIs(const ObjectBase* variant, const char* word) {
  velt::string text(valueOf<stringStorage*>(variant));
  // The lengths must agree too: " true" with a leading space has 5 characters against 4 and fails.
  return velt::textOf(text).size() == std::strlen(word) && text == word;
}

} // namespace

namespace velt {

bool convertible(const ObjectBase* variant, VariantTarget target) {
  // Only the type code counts, not the content: a string such as "abc" still converts to an
  // integer as far as this test goes.
  switch (typeOf(variant)) {
  case kVariantInteger:
  case kVariantDouble:
  case kVariantString:
  case kVariantBoolean: return target != VariantTarget::kObject;
  case kVariantObject: return target == VariantTarget::kObject;
  default: return false;
  }
}

NumberSeparators userSeparators() { return {localeDecimalSeparator(), localeThousandsSeparator()}; }

int32_t variantInteger(const ObjectBase* variant, const NumberSeparators& separators) {
  switch (typeOf(variant)) {
  case kVariantInteger:
  case kVariantBoolean: return valueOf<int32_t>(variant);
  case kVariantDouble: return FPToInt(valueOf<double>(variant));
  // Text becomes a double first, so it is turned into an integer by the same rule as a double
  // variant.
  case kVariantString: return FPToInt(textNumber(variant, separators));
  default: return 0;
  }
}

bool variantBoolean(const ObjectBase* variant) {
  switch (typeOf(variant)) {
  case kVariantInteger:
  case kVariantBoolean: return valueOf<int32_t>(variant) != 0;
  case kVariantDouble: return valueOf<double>(variant) != 0.0;
  // Text is not read as a number here: "2" gives false, although the integer 2 gives true.
  case kVariantString: return textIs(variant, "true") || textIs(variant, "1");
  default: return false;
  }
}

double variantDouble(const ObjectBase* variant, const NumberSeparators& separators) {
  switch (typeOf(variant)) {
  case kVariantInteger:
  case kVariantBoolean: return valueOf<int32_t>(variant);
  case kVariantDouble: return valueOf<double>(variant);
  case kVariantString: return textNumber(variant, separators);
  default: return 0.0;
  }
}

string variantText(const ObjectBase* variant, const NumberSeparators& separators) {
  switch (typeOf(variant)) {
  case kVariantInteger: return IntToString(valueOf<int32_t>(variant));
  case kVariantBoolean: return BooleanToString(valueOf<int32_t>(variant));
  // Only the decimal separator is handed on; the thousands separator matters just for reading
  // text.
  case kVariantDouble: return localizedDoubleStr(valueOf<double>(variant), separators.decimal).c_str();
  case kVariantString: return valueOf<stringStorage*>(variant);
  default: return {};
  }
}

ObjectBase* variantObject(const ObjectBase* variant) {
  return typeOf(variant) == kVariantObject ? valueOf<ObjectBase*>(variant) : nullptr;
}

} // namespace velt

extern "C" {

ObjectBase* VELT_CDECL intToVariant(int32_t value) { return newVariant(kVariantInteger, value); }

ObjectBase* VELT_CDECL booleanToVariant(int32_t value) {
  // The cast drops the upper bytes before the test: 0x100 is stored as 0 and 0x1FF as 1.
  // variantInteger returns the stored word unchanged, so it relies on this.
  return newVariant(kVariantBoolean, int32_t(uint8_t(value) != 0));
}

ObjectBase* VELT_CDECL doubleToVariant(double value) { return newVariant(kVariantDouble, value); }

ObjectBase* VELT_CDECL stringToVariant(stringStorage* value) {
  // The variant takes its own reference; the caller's stays with the caller.
  RuntimeLockString(value);
  return newVariant(kVariantString, value);
}

ObjectBase* VELT_CDECL objectToVariant(ObjectBase* value) {
  return newVariant(kVariantObject, RuntimeLockObject(value));
}

// This is a real instance with code 1, distinct from a nil reference, whose code reads as 0.
ObjectBase* VELT_CDECL getNilVariant() { return newVariant(kVariantNull, int32_t(0)); }

int32_t VELT_CDECL VarType(ObjectBase* variant) { return typeOf(variant); }

bool VELT_CDECL IsNumeric(ObjectBase* variant) {
  // Booleans and texts such as "12" are not numeric here, though convertible lets them become
  // numbers.
  return typeOf(variant) == kVariantInteger || typeOf(variant) == kVariantDouble;
}

bool VELT_CDECL IsNull(ObjectBase* variant) { return typeOf(variant) == kVariantNull; }

} // extern "C"
