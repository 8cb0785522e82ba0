/* dates.h: the calendar behind the Date class: tick counts (100 ns since 1601-01-01 00:00:00 of the
** local clock) and calendar fields convert both ways by the proleptic Gregorian calendar, with the
** host system's range and validity rules; plus the epoch of TotalSeconds and the day of the year. */
#pragma once
#include <cstdint>

namespace velt {

/* The calendar fields of one moment, 16-bit each and in this order like the host's record.
** dayOfWeek: 0 = Sunday ... 6 = Saturday, filled in by ticksToFields and ignored by fieldsToTicks. */
struct CalendarFields {
  uint16_t year, month, dayOfWeek, day, hour, minute, second, milliseconds;
};

inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

/* Fields of a tick count; false (fields untouched) for counts of 2^63 and above. */
bool ticksToFields(uint64_t ticks, CalendarFields& fields);
/* The tick count of fields; false (ticks untouched) unless the year is 1601 to 30827, the month
** 1 to 12, the day within its month, the hour below 24, minute and second below 60 and the
** milliseconds below 1000. */
bool fieldsToTicks(const CalendarFields& fields, uint64_t& ticks);

/* The tick count of 1904-01-01 00:00:00, where TotalSeconds counts from. */
uint64_t getMacDelta();

/* The 0-based day of the year of valid fields, whole days since 1 January of their year at the
** same time of day; weekdayOfJan1 receives minus the weekday of that 1 January (0 to -6). */
int32_t dayOfYear(const CalendarFields& fields, int32_t& weekdayOfJan1);

/* Fields the Date properties select by number: 0 year, 1 month, 2 day, 3 hour, 4 minute,
** 5 second, 6 day of week (1 = Sunday), 7 day of year (1-based), 8 week of year (weeks begin on
** Sunday, week 1 holds 1 January); any other number gives 0. */
int32_t dateField(const CalendarFields& fields, int32_t param);
/* fields with field param (0 to 5 as above) set to the low 16 bits of value; other numbers
** change nothing. The result may be invalid: fieldsToTicks judges it. */
CalendarFields withDateField(CalendarFields fields, int32_t param, int32_t value);

/* Seconds from the TotalSeconds epoch to ticks: the difference in 64 bits, times 1e-7. */
double ticksToTotalSeconds(uint64_t ticks);
/* The tick count seconds after the epoch, the offset truncated toward zero; offsets beyond the
** 64-bit range saturate, NaN counts as 0, and the sum wraps like the unsigned count it is. */
uint64_t totalSecondsToTicks(double seconds);

} // namespace velt
