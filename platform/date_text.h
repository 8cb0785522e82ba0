/* date_text.h: what the Date class needs from the host system: the local wall clock, and the
** texts of a date or time as the user's locale writes them. A text is empty when the host cannot
** format the fields; it is never longer than 255 bytes. */
#pragma once
#include <cstdint>
#include <string>

#include "library/numbers/dates.h"

namespace velt {

/* The current local time as a tick count (100 ns since 1601-01-01 00:00:00 of the local clock). */
uint64_t localClockTicks();

/* The four locale forms: the date short and long, the time without and with seconds. */
enum class DateTextForm { kShortDate, kLongDate, kShortTime, kLongTime };

std::string dateText(const CalendarFields& fields, DateTextForm form);

} // namespace velt
