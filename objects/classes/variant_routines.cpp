/* variant_routines.cpp: the variant conversions compiled code calls. Each decides first whether the
** conversion is defined and, if not, raises a new "typeMismatchException" while it owns nothing;
** the value it then yields (0, false, 0.0, the empty string, nil) only matters should a raise return. */
#include "library/numbers/numbers.h"
#include "objects/exceptions/exceptions.h"
#include "objects/classes/variant.h"

namespace {

void requireConvertible(ObjectBase* variant, velt::VariantTarget target) {
  if (!velt::convertible(variant, target)) velt::raiseNewException(&typeMismatchExceptionClass);
}

} // namespace

extern "C" {

int32_t VELT_CDECL variantToInt(ObjectBase* variant) {
  requireConvertible(variant, velt::VariantTarget::kInteger);
  return velt::withoutExceptions([&] { return velt::variantInteger(variant, velt::userSeparators()); });
}

bool VELT_CDECL variantToBoolean(ObjectBase* variant) {
  requireConvertible(variant, velt::VariantTarget::kBoolean);
  return velt::withoutExceptions([&] { return velt::variantBoolean(variant); });
}

double VELT_CDECL variantToDouble(ObjectBase* variant) {
  requireConvertible(variant, velt::VariantTarget::kDouble);
  return velt::withoutExceptions([&] { return velt::variantDouble(variant, velt::userSeparators()); });
}

stringStorage* VELT_CDECL variantToString(ObjectBase* variant) {
  requireConvertible(variant, velt::VariantTarget::kString);
  return velt::withoutExceptions(
      [&] { return velt::variantText(variant, velt::userSeparators()).ExtractStringStorage(); });
}

ObjectBase* VELT_CDECL variantToObject(ObjectBase* variant) {
  requireConvertible(variant, velt::VariantTarget::kObject);
  return RuntimeLockObject(velt::variantObject(variant));
}

} // extern "C"
