/* date_class.cpp: the "Date" class and its accessors (see date_class.h). Every accessor but the
** TotalSeconds setter first gives the object the current time if it has none. Ticks the calendar
** cannot convert (2^63 up) read as 0 and empty texts in every property but TotalSeconds. */
#include "objects/date_class.h"

#include <iterator>

#include "library/dates.h"
#include "library/numbers.h"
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

struct DateProperty {
  const char* name;
  const char* declaration;
  PropertyGetter getter;
  PropertySetter setter;
  int32_t param;
};

/* Accessor tables hold every accessor under one type; compiled code calls each with its own. */
using AnyRoutine = void (*)();
template <class F>
PropertyGetter asGetter(F f) { return reinterpret_cast<PropertyGetter>(reinterpret_cast<AnyRoutine>(f)); }
template <class F>
PropertySetter asSetter(F f) { return reinterpret_cast<PropertySetter>(reinterpret_cast<AnyRoutine>(f)); }

/* The fifteen properties in declaration order. */
const DateProperty kDateInstances[] = {
    {"Year", "Year As Integer", asGetter(dateFieldGetter), asSetter(dateFieldSetter), 0},
    {"Month", "Month As Integer", asGetter(dateFieldGetter), asSetter(dateFieldSetter), 1},
    {"Day", "Day As Integer", asGetter(dateFieldGetter), asSetter(dateFieldSetter), 2},
    {"Hour", "Hour As Integer", asGetter(dateFieldGetter), asSetter(dateFieldSetter), 3},
    {"Minute", "Minute As Integer", asGetter(dateFieldGetter), asSetter(dateFieldSetter), 4},
    {"Second", "Second As Integer", asGetter(dateFieldGetter), asSetter(dateFieldSetter), 5},
    {"DayOfWeek", "DayOfWeek As Integer", asGetter(dateFieldGetter), nullptr, 6},
    {"DayOfYear", "DayOfYear As Integer", asGetter(dateFieldGetter), nullptr, 7},
    {"WeekOfYear", "WeekOfYear As Integer", asGetter(dateFieldGetter), nullptr, 8},
    {"ShortDate", "ShortDate As String", asGetter(dateStringGetter), nullptr, 0},
    {"LongDate", "LongDate As String", asGetter(dateStringGetter), nullptr, 1},
    {"AbbreviatedDate", "AbbreviatedDate As String", asGetter(dateStringGetter), nullptr, 2},
    {"ShortTime", "ShortTime As String", asGetter(dateStringGetter), nullptr, 3},
    {"LongTime", "LongTime As String", asGetter(dateStringGetter), nullptr, 4},
    {"TotalSeconds", "TotalSeconds As Double", asGetter(dateTotalSecondsGetter), asSetter(dateTotalSecondsSetter), 0},
};

/* Links the property records into dateClass.instance in table order. */
void addDateProperties() {
  static InstanceVariable variables[std::size(kDateInstances)];
  InstanceVariable** tail = &dateClass.instance;
  for (size_t i = 0; i < std::size(kDateInstances); ++i) {
    const DateProperty& p = kDateInstances[i];
    InstanceVariable& v = variables[i];
    v.fieldName = p.name;
    v.fieldDeclaration = p.declaration;
    v.getter = p.getter;
    v.setter = p.setter;
    v.param = p.param;
    *tail = &v;
    tail = &v.next;
  }
}

} // namespace

void CreateDateClass() {
  static bool created = false;
  if (created) return;
  created = true;
  dateClass.nTypeType = kClassType;
  dateClass.className = "Date";
  dateClass.objectSize = kDateObjectSize;
  dateClass.generation = -1;
  dateClass.bExternal = 1;
  dateClass.bExternalCreatable = 1;
  addDateProperties();
  registerDefinition(&dateClass);
  addIntrinsicClass(&dateClass);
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
