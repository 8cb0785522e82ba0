/* dates.cpp: the calendar of the Date class (see dates.h). Day numbers count from 1601-01-01, a
** Monday; the conversions go through a calendar whose years begin on 1 March, so that the leap
** day ends its year and every 400 years hold exactly 146,097 days. */
#include "library/numbers/dates.h"

#include <cmath>
#include <limits>

namespace velt {

namespace {

constexpr int64_t kDaysPer400Years = 146'097;
/* Day number of 0000-03-01 relative to 1601-01-01 (both proleptic Gregorian). */
constexpr int64_t kMarchYearZero = -584'694;
constexpr int32_t kFirstYear = 1601;
constexpr int32_t kLastYear = 30827;
constexpr int64_t kTicksPerMillisecond = 10'000;

bool isLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int32_t daysInMonth(int32_t year, int32_t month) {
  static constexpr int32_t lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

/* Day number of a valid date (year >= 1601, so every quantity below is non-negative). */
int64_t dayNumber(int32_t year, int32_t month, int32_t day) {
  const int64_t marchYear = year - (month <= 2);
  const int64_t era = marchYear / 400, yearOfEra = marchYear % 400;
  const int64_t dayOfMarchYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfMarchYear;
  return era * kDaysPer400Years + dayOfEra + kMarchYearZero;
}

/* The date of a non-negative day number. */
void civilDate(int64_t days, CalendarFields& fields) {
  const int64_t sinceMarchYearZero = days - kMarchYearZero;
  const int64_t era = sinceMarchYearZero / kDaysPer400Years;
  const int64_t dayOfEra = sinceMarchYearZero % kDaysPer400Years;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfMarchYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t monthFromMarch = (5 * dayOfMarchYear + 2) / 153;
  const int64_t month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
  fields.year = uint16_t(era * 400 + yearOfEra + (month <= 2));
  fields.month = uint16_t(month);
  fields.day = uint16_t(dayOfMarchYear - (153 * monthFromMarch + 2) / 5 + 1);
}

} // namespace

bool ticksToFields(uint64_t ticks, CalendarFields& fields) {
  if (ticks > uint64_t(std::numeric_limits<int64_t>::max())) return false;
  const int64_t days = int64_t(ticks) / kTicksPerDay;
  const int64_t timeOfDay = int64_t(ticks) % kTicksPerDay;
  civilDate(days, fields);
  fields.dayOfWeek = uint16_t((days + 1) % 7);
  fields.hour = uint16_t(timeOfDay / (3600 * kTicksPerSecond));
  fields.minute = uint16_t(timeOfDay / (60 * kTicksPerSecond) % 60);
  fields.second = uint16_t(timeOfDay / kTicksPerSecond % 60);
  fields.milliseconds = uint16_t(timeOfDay / kTicksPerMillisecond % 1000);
  return true;
}

bool fieldsToTicks(const CalendarFields& f, uint64_t& ticks) {
  if (f.year < kFirstYear || f.year > kLastYear || f.month < 1 || f.month > 12 || f.day < 1 ||
      f.day > daysInMonth(f.year, f.month) || f.hour > 23 || f.minute > 59 || f.second > 59 ||
      f.milliseconds > 999)
    return false;
  const int64_t seconds = (f.hour * 60 + f.minute) * 60 + f.second;
  ticks = uint64_t(dayNumber(f.year, f.month, f.day) * kTicksPerDay + seconds * kTicksPerSecond +
                   f.milliseconds * kTicksPerMillisecond);
  return true;
}

uint64_t getMacDelta() {
  uint64_t ticks = 0;
  fieldsToTicks(CalendarFields{1904, 1, 0, 1, 0, 0, 0, 0}, ticks);
  return ticks;
}

int32_t dayOfYear(const CalendarFields& fields, int32_t& weekdayOfJan1) {
  CalendarFields jan1 = fields;
  jan1.month = 1;
  jan1.day = 1;
  uint64_t given = 0, start = 0;
  fieldsToTicks(fields, given);
  fieldsToTicks(jan1, start);
  ticksToFields(start, jan1);
  weekdayOfJan1 = -int32_t(jan1.dayOfWeek);
  return int32_t((int64_t(given - start) + kTicksPerDay / 2) / kTicksPerDay);
}

int32_t dateField(const CalendarFields& fields, int32_t param) {
  int32_t weekdayOfJan1 = 0;
  switch (param) {
    case 0: return fields.year;
    case 1: return fields.month;
    case 2: return fields.day;
    case 3: return fields.hour;
    case 4: return fields.minute;
    case 5: return fields.second;
    case 6: return fields.dayOfWeek + 1;
    case 7: return dayOfYear(fields, weekdayOfJan1) + 1;
    case 8: return (dayOfYear(fields, weekdayOfJan1) - weekdayOfJan1) / 7 + 1;
    default: return 0;
  }
}

CalendarFields withDateField(CalendarFields fields, int32_t param, int32_t value) {
  uint16_t* const settable[6] = {&fields.year, &fields.month, &fields.day, &fields.hour, &fields.minute, &fields.second};
  if (param >= 0 && param < 6) *settable[param] = uint16_t(value);
  return fields;
}

double ticksToTotalSeconds(uint64_t ticks) {
  /* Stored to memory so that the result is a double on every build: the x87 unit would otherwise
  ** return the product with a wider mantissa, which then compares unequal to the same value read
  ** back from a variable. */
  volatile double seconds = double(int64_t(ticks - getMacDelta())) * 1e-7;
  return seconds;
}

uint64_t totalSecondsToTicks(double seconds) {
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  const double offset = seconds * double(kTicksPerSecond);
  int64_t whole = 0;
  if (offset >= kLimit) whole = std::numeric_limits<int64_t>::max();
  else if (offset < -kLimit) whole = std::numeric_limits<int64_t>::min();
  else if (!std::isnan(offset)) whole = int64_t(offset);
  return getMacDelta() + uint64_t(whole);
}

} // namespace velt
