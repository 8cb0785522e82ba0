/* date_class.cpp: the "Date" class and its accessors (see date_class.h). Every accessor but the
** TotalSeconds setter first gives the object the current time if it has none. Ticks the calendar
** cannot convert (2^63 up) read as 0 and empty texts in every property but TotalSeconds. */
#include "objects/classes/date_class.h"

#include "library/numbers/dates.h"
#include "library/numbers/numbers.h"
#include "objects/classes/class_library.h"
#include "platform/date_text.h"

ObjectDefinition dateClass;

namespace {

uint64_t ticksOf(const DateObject* date) { return uint64_t(date->dwHighDateTime) << 32 | date->dwLowDateTime; }

void setTicks(DateObject* date, uint64_t ticks) {
  date->dwLowDateTime = uint32_t(ticks);
  date->dwHighDateTime = uint32_t(ticks >> 32);
  date->bInited = 1;
}

/* The object's calendar fields after AutoInitDate; false when its ticks cannot be converted, and
** then the field setters leave the time unchanged. */
bool currentFields(DateObject* date, velt::CalendarFields& fields) {
  AutoInitDate(date);
  return velt::ticksToFields(ticksOf(date), fields);
}

/* The locale form that dateStringGetter's param selects; AbbreviatedDate is the short date. */
bool textForm(int32_t param, velt::DateTextForm& form) {
  using enum velt::DateTextForm;
  static constexpr velt::DateTextForm forms[5] = {kShortDate, kLongDate, kShortDate, kShortTime, kLongTime};
  if (param < 0 || param >= 5) return false;
  form = forms[param];
  return true;
}

} // namespace

void CreateDateClass() {
  static bool created = false;
  if (created) return;
  created = true;
  DefineLibraryClass(&dateClass, "Date");
}

void AutoInitDate(DateObject* date) {
  if (!date->bInited) setTicks(date, velt::localClockTicks());
}

extern "C" {

int32_t VELT_CDECL dateFieldGetter(DateObject* date, int32_t param) {
  velt::CalendarFields fields{};
  return currentFields(date, fields) ? velt::dateField(fields, param) : 0;
}

void VELT_CDECL dateFieldSetter(DateObject* date, int32_t param, int32_t value) {
  velt::CalendarFields fields{};
  uint64_t ticks = 0;
  if (currentFields(date, fields) && velt::fieldsToTicks(velt::withDateField(fields, param, value), ticks))
    setTicks(date, ticks);
}

stringStorage* VELT_CDECL dateStringGetter(DateObject* date, int32_t param) {
  return velt::withoutExceptions([&]() -> stringStorage* {
    velt::CalendarFields fields{};
    velt::DateTextForm form{};
    if (!currentFields(date, fields) || !textForm(param, form)) return nullptr;
    return velt::ownedStorage(velt::dateText(fields, form));
  });
}

double VELT_CDECL dateTotalSecondsGetter(DateObject* date, int32_t) {
  AutoInitDate(date);
  return velt::ticksToTotalSeconds(ticksOf(date));
}

void VELT_CDECL dateTotalSecondsSetter(DateObject* date, int32_t, double seconds) {
  setTicks(date, velt::totalSecondsToTicks(seconds));
}

} // extern "C"
