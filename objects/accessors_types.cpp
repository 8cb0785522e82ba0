/* accessors_types.cpp: the simple property types and their text conversions. Only strings hold a
** reference (locked and unlocked through the type); integers, booleans and colours are 32-bit
** values; Single, Double and Form have no text conversion. */
#include <string>

#include "library/strings/string_routines.h"
#include "objects/accessors.h"

namespace {

stringStorage* storageOf(PropertyValue value) { return reinterpret_cast<stringStorage*>(value); }

} // namespace

velt::string StringToString(PropertyValue value) { return velt::string(storageOf(value)); }

bool StringFromString(const velt::string& text, PropertyValue* value) {
  *value = reinterpret_cast<PropertyValue>(text.ExtractStringStorage());
  return true;
}

void StringLock(PropertyValue value) { RuntimeLockString(storageOf(value)); }
void StringUnlock(PropertyValue value) { RuntimeUnlockString(storageOf(value)); }

velt::string IntToString(PropertyValue value) { return std::to_string(int32_t(value)).c_str(); }

bool IntFromString(const velt::string& text, PropertyValue* value) {
  std::string_view digits = velt::textOf(text);
  bool negative = !digits.empty() && digits.front() == '-';
  uint32_t total = 0;  // unsigned, so that long texts wrap instead of overflowing
  for (char c : digits.substr(negative ? 1 : 0))
    if (c >= '0' && c <= '9') total = total * 10 + uint32_t(c - '0');
  *value = int32_t(negative ? 0u - total : total);
  return true;
}

velt::string BooleanToString(PropertyValue value) { return int32_t(value) ? "True" : "False"; }

bool BooleanFromString(const velt::string& text, PropertyValue* value) {
  *value = velt::textOf(text).size() == 4 && text == "True";
  return true;
}

velt::string ColourToString(PropertyValue value) { return IntToString(value); }
bool ColourFromString(const velt::string& text, PropertyValue* value) { return IntFromString(text, value); }

PropertyType stringType{{kSimpleType}, "String", StringToString, StringFromString, StringUnlock, StringLock};
PropertyType integerType{{kSimpleType}, "Integer", IntToString, IntFromString, nullptr, nullptr};
PropertyType booleanType{{kSimpleType}, "Boolean", BooleanToString, BooleanFromString, nullptr, nullptr};
PropertyType singleType{{kSimpleType}, "Single", nullptr, nullptr, nullptr, nullptr};
PropertyType doubleType{{kSimpleType}, "Double", nullptr, nullptr, nullptr, nullptr};
PropertyType formType{{kSimpleType}, "Form", nullptr, nullptr, nullptr, nullptr};
PropertyType colourType{{kSimpleType}, "Color", ColourToString, ColourFromString, nullptr, nullptr};
