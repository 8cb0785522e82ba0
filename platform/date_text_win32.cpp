/* date_text_win32.cpp: the local clock and the locale texts of dates on Windows (see
** date_text.h): the system time made local, and the user default locale's date and time formats
** written into a 256-byte buffer; a failed call gives the empty text. */
#include "platform/date_text.h"

#include <windows.h>

namespace velt {

namespace {

SYSTEMTIME systemTimeOf(const CalendarFields& f) {
  return SYSTEMTIME{f.year, f.month, f.dayOfWeek, f.day, f.hour, f.minute, f.second, f.milliseconds};
}

} // namespace

uint64_t localClockTicks() {
  FILETIME utc, local;
  GetSystemTimeAsFileTime(&utc);
  FileTimeToLocalFileTime(&utc, &local);
  return uint64_t(local.dwHighDateTime) << 32 | local.dwLowDateTime;
}

std::string dateText(const CalendarFields& fields, DateTextForm form) {
  const SYSTEMTIME time = systemTimeOf(fields);
  char text[256] = {};
  switch (form) {
    case DateTextForm::kShortDate:
      GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, text, sizeof text);
      break;
    case DateTextForm::kLongDate:
      GetDateFormatA(LOCALE_USER_DEFAULT, DATE_LONGDATE, &time, nullptr, text, sizeof text);
      break;
    case DateTextForm::kShortTime:
      GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &time, nullptr, text, sizeof text);
      break;
    case DateTextForm::kLongTime:
      GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &time, nullptr, text, sizeof text);
      break;
  }
  text[sizeof text - 1] = 0;
  return text;
}

} // namespace velt
