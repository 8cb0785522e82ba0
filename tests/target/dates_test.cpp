// The Date class on Windows: the portable calendar against the system's own conversions, the
// local clock against the system's local time, and the text properties against the system's
// date and time formatting of the same record in the user's locale.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "library/numbers/dates.h"
#include "objects/classes/date_class.h"
#include "platform/date_text.h"

namespace {

// The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
// High 1 and low 0 give 4294967296.
uint64_t ticksOf(const FILETIME& ft) { return uint64_t(ft.dwHighDateTime) << 32 | ft.dwLowDateTime; }
// The first conversion keeps the low 32 bits, so this is the exact inverse of ticksOf.
FILETIME fileTimeOf(uint64_t ticks) { return FILETIME{DWORD(ticks), DWORD(ticks >> 32)}; }

TEST(DateSystemCalendar, TicksToFieldsAgreesWithTheSystem) {
  // The fixed seed repeats the same values in every run, and the trace below names the failing
  // one.
  std::mt19937_64 random(1601);
  // FileTimeToSystemTime refuses values with the top bit set, so this is the largest it converts.
  // The remainder below never reaches it, hence its own turn at i == 0.
  const uint64_t limit = uint64_t(std::numeric_limits<int64_t>::max());
  for (int i = 0; i < 2000; ++i) {
    const uint64_t ticks = i == 0 ? limit : i == 1 ? 0 : random() % limit;
    SCOPED_TRACE(ticks);
    const FILETIME ft = fileTimeOf(ticks);
    SYSTEMTIME st{};
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &st));
    velt::CalendarFields f{};
    ASSERT_TRUE(velt::ticksToFields(ticks, f));
    EXPECT_EQ(f.year, st.wYear);
    EXPECT_EQ(f.month, st.wMonth);
    EXPECT_EQ(f.dayOfWeek, st.wDayOfWeek);
    EXPECT_EQ(f.day, st.wDay);
    EXPECT_EQ(f.hour, st.wHour);
    EXPECT_EQ(f.minute, st.wMinute);
    EXPECT_EQ(f.second, st.wSecond);
    EXPECT_EQ(f.milliseconds, st.wMilliseconds);
  }
}

TEST(DateSystemCalendar, FieldsToTicksAgreesWithTheSystem) {
  std::mt19937 random(1904);
  // Months run from 0 to 13, days to 32, hours to 24, minutes and seconds to 60 and milliseconds
  // to 1000, each reaching one past its valid range. Years start at 1590, before the first
  // FILETIME year, 1601.
  for (int i = 0; i < 3000; ++i) {
    // Mostly plausible fields, some out of range in each position.
    const SYSTEMTIME st{WORD(1590 + random() % 450), WORD(random() % 14), 0, WORD(random() % 33),
                        WORD(random() % 25), WORD(random() % 61), WORD(random() % 61), WORD(random() % 1001)};
    SCOPED_TRACE(::testing::Message() << st.wYear << "-" << st.wMonth << "-" << st.wDay << " " << st.wHour << ":"
                                      << st.wMinute << ":" << st.wSecond << "." << st.wMilliseconds);
    FILETIME ft{};
    const bool systemValid = SystemTimeToFileTime(&st, &ft);
    uint64_t ticks = 0;
    const velt::CalendarFields f{st.wYear, st.wMonth, st.wDayOfWeek, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds};
    // Accepted fields must be accepted by the system with equal ticks. If both refuse, the round
    // passes; if the calendar alone refuses, the date must be the exception below.
    if (velt::fieldsToTicks(f, ticks)) {
      ASSERT_TRUE(systemValid);
      EXPECT_EQ(ticks, ticksOf(ft));
    } else if (systemValid) {
      // Wine (unlike Windows) takes 29 February of every year; the calendar refuses it in common years.
      EXPECT_TRUE(st.wMonth == 2 && st.wDay == 29);
    }
  }
}

TEST(DateSystemCalendar, EpochIsTheSystemsTickCountOf1904) {
  const SYSTEMTIME st{1904, 1, 0, 1, 0, 0, 0, 0};
  FILETIME ft{};
  ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
  // The delta is thus the count of 100-nanosecond steps from the start of 1601 to the start of
  // 1904.
  EXPECT_EQ(velt::getMacDelta(), ticksOf(ft));
}

TEST(DateSystemClock, LocalClockIsTheSystemsLocalTime) {
  // Time moves on between calls, so the clock is read between two system readings and must lie
  // within them. Equality is allowed because the system time may not advance between calls.
  FILETIME utc, before, after;
  GetSystemTimeAsFileTime(&utc);
  FileTimeToLocalFileTime(&utc, &before);
  const uint64_t ticks = velt::localClockTicks();
  GetSystemTimeAsFileTime(&utc);
  FileTimeToLocalFileTime(&utc, &after);
  EXPECT_GE(ticks, ticksOf(before));
  EXPECT_LE(ticks, ticksOf(after));
}

/* The system's own text of one record, as the Date properties ask for it. */
std::string systemText(const SYSTEMTIME& st, bool date, DWORD flags) {
  // Zeroed so that a failed call, which returns 0, still yields an empty string rather than stray
  // bytes.
  char text[256] = {};
  const int written = date ? GetDateFormatA(LOCALE_USER_DEFAULT, flags, &st, nullptr, text, sizeof text)
                           : GetTimeFormatA(LOCALE_USER_DEFAULT, flags, &st, nullptr, text, sizeof text);
  EXPECT_GT(written, 0);
  return text;
}

// Takes over the caller's reference: the text is copied first, because dropping the reference may
// free the storage.
std::string takeText(stringStorage* s) {
  std::string text(velt::stringText(s), velt::stringLength(s));
  if (s) s->RemoveReference();
  return text;
}

TEST(DateSystemText, PropertiesAreTheSystemsLocaleTexts) {
  struct Form {
    int32_t param;
    bool date;
    DWORD flags;
  } forms[] = {{0, true, DATE_SHORTDATE}, {1, true, DATE_LONGDATE}, {2, true, DATE_SHORTDATE},
               {3, false, TIME_NOSECONDS}, {4, false, 0}};
  // Covers an afternoon hour, the last millisecond of a year, the 1904 epoch and a leap day with
  // one-digit parts.
  const SYSTEMTIME moments[] = {{2001, 3, 0, 4, 13, 5, 9, 0}, {1999, 12, 0, 31, 23, 59, 59, 999},
                                {1904, 1, 0, 1, 0, 0, 0, 0},  {2000, 2, 0, 29, 7, 8, 9, 10}};
  CreateApplicationClass();
  for (const SYSTEMTIME& moment : moments) {
    FILETIME ft{};
    ASSERT_TRUE(SystemTimeToFileTime(&moment, &ft));
    // The moments carry weekday 0; the trip through FILETIME fills in the real one, which a long
    // date may show.
    SYSTEMTIME withWeekday{};
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &withWeekday));
    auto* date = static_cast<DateObject*>(CreateInstance(&dateClass));
    // The ticks are stored straight into the object, so the getter is tested without relying on a
    // setter.
    date->dwLowDateTime = ft.dwLowDateTime;
    date->dwHighDateTime = ft.dwHighDateTime;
    date->bInited = 1;
    for (const Form& form : forms) {
      SCOPED_TRACE(::testing::Message() << moment.wYear << "-" << moment.wMonth << "-" << moment.wDay << " param "
                                        << form.param);
      const std::string expected = systemText(withWeekday, form.date, form.flags);
      EXPECT_FALSE(expected.empty());
      EXPECT_EQ(takeText(dateStringGetter(date, form.param)), expected);
    }
    date->RemoveReference();
  }
}

} // namespace
