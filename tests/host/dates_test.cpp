// The Date class and its calendar: conversions against a day-by-day reference calendar, the
// derived counts, field setting with its validity rules, TotalSeconds, lazy initialisation and the
// text properties' plumbing. Portable: runs natively (also under ASan) and under Wine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "library/numbers/dates.h"
#include "objects/classes/date_class.h"
#include "platform/date_text.h"

namespace {

using velt::CalendarFields;

/* The reference calendar: days since 1601-01-01 counted year by year and month by month. */
bool referenceLeap(int year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }
// The month must be 1 to 12, as it indexes the table directly. The comparison adds 1 for a leap
// February: 28 + 1 = 29 in 2000, but 28 in 1900.
int referenceMonthLength(int year, int month) {
  const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return lengths[month - 1] + (month == 2 && referenceLeap(year));
}
// Deliberately slow and simple, so that it shares no shortcut with the code under test. 1601-01-01
// gives 0 and 1601-03-01 gives 31 + 28 = 59. The year must be 1601 or later: an earlier one skips
// the year loop and would count as 1601.
int64_t referenceDays(int year, int month, int day) {
  int64_t days = day - 1;
  for (int y = 1601; y < year; ++y) days += referenceLeap(y) ? 366 : 365;
  for (int m = 1; m < month; ++m) days += referenceMonthLength(year, m);
  return days;
}
// Ticks are 100 ns, so a second has 10,000,000 and a millisecond 10,000. 1601-01-02 01:00 is (1 *
// 24 + 1) * 3600 = 90,000 seconds, or 900,000,000,000 ticks. The day count is 64 bits wide, which
// keeps the whole product from overflowing an int.
uint64_t referenceTicks(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0) {
  return uint64_t(((referenceDays(year, month, day) * 24 + hour) * 60 + minute) * 60 + second) * 10'000'000 +
         uint64_t(ms) * 10'000;
}

// For ticks that must be convertible. A failure is recorded with the tick count but does not stop
// the test; the caller then gets whatever the zeroed fields hold.
CalendarFields fieldsOf(uint64_t ticks) {
  CalendarFields f{};
  EXPECT_TRUE(velt::ticksToFields(ticks, f)) << ticks;
  return f;
}

/* A Date holding ticks, as other classes make them; released when the holder goes. */
struct DateHolder {
  DateObject* date;
  // The application class is set up first so that a test can make a Date whichever test runs
  // before it. A null class means the Date class itself. The new object is left uninitialised,
  // which the tests of the clock rely on.
  explicit DateHolder(ObjectDefinition* cls = nullptr) {
    CreateApplicationClass();
    date = static_cast<DateObject*>(CreateInstance(cls ? cls : &dateClass));
  }
  // Splits the count into the two 32-bit halves the object stores. Without bInited the first
  // access would replace these ticks with the current time.
  explicit DateHolder(uint64_t ticks) : DateHolder() {
    date->dwLowDateTime = uint32_t(ticks);
    date->dwHighDateTime = uint32_t(ticks >> 32);
    date->bInited = 1;
  }
  // Gives back the one reference obtained from CreateInstance.
  ~DateHolder() { date->RemoveReference(); }
  // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  uint64_t ticks() const { return uint64_t(date->dwHighDateTime) << 32 | date->dwLowDateTime; }
  // The bytes are copied out before the reference is dropped, because that may free the string.
  std::string text(int32_t param) const {
    stringStorage* s = dateStringGetter(date, param);
    std::string result(velt::stringText(s), velt::stringLength(s));
    if (s) s->RemoveReference();
    return result;
  }
};

// The values are the param numbers under which the properties are registered, from Year as 0 to
// WeekOfYear as 8, so the order must not change. Some tests also loop from the first to the last.
enum Field { kYear, kMonth, kDay, kHour, kMinute, kSecond, kDayOfWeek, kDayOfYear, kWeekOfYear };

TEST(DateCalendar, ConvertsLikeTheReferenceCalendar) {
  // A fixed seed, so every run tests the same dates and a failure can be repeated.
  std::mt19937_64 random(1904);
  for (int i = 0; i < 300; ++i) {
    // The + 1 makes both end years possible, 1601 and 30827. The day is drawn afterwards because
    // its limit depends on this year and month.
    const int year = 1601 + int(random() % (30827 - 1601 + 1)), month = 1 + int(random() % 12);
    const int day = 1 + int(random() % uint64_t(referenceMonthLength(year, month)));
    const int hour = int(random() % 24), minute = int(random() % 60), second = int(random() % 60);
    const int ms = int(random() % 1000);
    const uint64_t ticks = referenceTicks(year, month, day, hour, minute, second, ms);
    SCOPED_TRACE(::testing::Message() << year << "-" << month << "-" << day << " " << hour << ":" << minute << ":" << second);
    // 9,999 is one tick less than a millisecond, the largest remainder that must not carry into
    // the next one.
    const CalendarFields f = fieldsOf(ticks + 9'999);  // ticks below a millisecond are dropped
    EXPECT_EQ(f.year, year);
    EXPECT_EQ(f.month, month);
    EXPECT_EQ(f.day, day);
    EXPECT_EQ(f.hour, hour);
    EXPECT_EQ(f.minute, minute);
    EXPECT_EQ(f.second, second);
    EXPECT_EQ(f.milliseconds, ms);
    // The day count is 0 for that Monday, so adding 1 gives 1 for Monday and 0 for Sunday.
    EXPECT_EQ(f.dayOfWeek, (referenceDays(year, month, day) + 1) % 7);  // 1601-01-01 was a Monday
    uint64_t back = 0;
    ASSERT_TRUE(velt::fieldsToTicks(f, back));
    // Compared with the ticks before the 9,999 were added, as the fields cannot carry them.
    EXPECT_EQ(back, ticks);
  }
}

TEST(DateCalendar, CountsDaysAndWeeksDayByDay) {
  // The first and last full years of the range, a century without a leap day, one with it, and an
  // ordinary and a leap year.
  for (int year : {1601, 1900, 2000, 2001, 2024, 30827}) {
    SCOPED_TRACE(year);
    // Starts at 13:30 so that a time of day that leaked into the day counts would show.
    const uint64_t jan1 = referenceTicks(year, 1, 1, 13, 30);
    int week = 1;
    const int days = referenceLeap(year) ? 366 : 365;
    for (int d = 0; d < days; ++d) {
      const CalendarFields f = fieldsOf(jan1 + uint64_t(d) * velt::kTicksPerDay);
      // The first day is excluded because a year that begins on a Sunday still starts in week 1.
      // In 2000, 1 January is a Saturday, so week 2 begins the very next day.
      if (d > 0 && f.dayOfWeek == 0) ++week;  // weeks begin on Sunday
      ASSERT_EQ(velt::dateField(f, kDayOfYear), d + 1);
      ASSERT_EQ(velt::dateField(f, kWeekOfYear), week) << "day " << d + 1;
      // The property counts from 1 for Sunday, while the calendar field counts from 0.
      ASSERT_EQ(velt::dateField(f, kDayOfWeek), f.dayOfWeek + 1);
    }
  }
}

// Values worked out by hand, independent of the reference calendar. 2001-03-04 is day 31 + 28 + 4
// = 63; the first Sunday of 2001 is day 7, so day 63 is the ninth Sunday and opens week 10. The
// year 2000 reaches week 54 because its Sundays run from day 2 to day 366.
TEST(DateCalendar, DerivedCountsOfKnownDates) {
  struct Case {
    int year, month, day, dayOfWeek, dayOfYear, weekOfYear;
  } cases[] = {
      {2001, 3, 4, 1, 63, 10},   {2000, 1, 1, 7, 1, 1},    {2000, 1, 2, 1, 2, 2},
      {2000, 12, 31, 1, 366, 54}, {2001, 12, 31, 2, 365, 53}, {1904, 1, 1, 6, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.year << "-" << c.month << "-" << c.day);
    // The last millisecond of the day must still belong to that day.
    DateHolder d(referenceTicks(c.year, c.month, c.day, 23, 59, 59, 999));
    EXPECT_EQ(dateFieldGetter(d.date, kDayOfWeek), c.dayOfWeek);
    EXPECT_EQ(dateFieldGetter(d.date, kDayOfYear), c.dayOfYear);
    EXPECT_EQ(dateFieldGetter(d.date, kWeekOfYear), c.weekOfYear);
    // Numbers just outside the known fields read as 0.
    EXPECT_EQ(dateFieldGetter(d.date, 9), 0);
    EXPECT_EQ(dateFieldGetter(d.date, -1), 0);
  }
}

// The initialisers run year, month, day of week, day, then the time. The day of week is ignored on
// the way to ticks: the last row gives 6 for 2001-01-31, a Wednesday, and is still valid.
TEST(DateCalendar, ValidityOfFields) {
  struct Case {
    CalendarFields f;
    bool valid;
  } cases[] = {
      {{1601, 1, 0, 1, 0, 0, 0, 0}, true},       {{1600, 12, 0, 31, 23, 59, 59, 999}, false},
      {{30827, 12, 0, 31, 23, 59, 59, 999}, true}, {{30828, 1, 0, 1, 0, 0, 0, 0}, false},
      {{2000, 2, 0, 29, 0, 0, 0, 0}, true},      {{1900, 2, 0, 29, 0, 0, 0, 0}, false},
      {{2004, 2, 0, 29, 0, 0, 0, 0}, true},      {{2100, 2, 0, 29, 0, 0, 0, 0}, false},
      {{2001, 2, 0, 29, 0, 0, 0, 0}, false},     {{2001, 4, 0, 31, 0, 0, 0, 0}, false},
      {{2001, 0, 0, 1, 0, 0, 0, 0}, false},      {{2001, 13, 0, 1, 0, 0, 0, 0}, false},
      {{2001, 1, 0, 0, 0, 0, 0, 0}, false},      {{2001, 1, 0, 1, 24, 0, 0, 0}, false},
      {{2001, 1, 0, 1, 0, 60, 0, 0}, false},     {{2001, 1, 0, 1, 0, 0, 60, 0}, false},
      {{2001, 1, 0, 1, 0, 0, 0, 1000}, false},   {{2001, 1, 6, 31, 23, 59, 59, 999}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.f.year << "-" << c.f.month << "-" << c.f.day << " " << c.f.hour << ":"
                                      << c.f.minute << ":" << c.f.second << "." << c.f.milliseconds);
    // A marker value: an invalid date must leave the output as it was, so 7 is expected back.
    uint64_t ticks = 7;
    EXPECT_EQ(velt::fieldsToTicks(c.f, ticks), c.valid);
    const uint64_t expected =
        c.valid ? referenceTicks(c.f.year, c.f.month, c.f.day, c.f.hour, c.f.minute, c.f.second, c.f.milliseconds) : 7;
    EXPECT_EQ(ticks, expected);
  }
}

TEST(DateCalendar, RangeOfTickCounts) {
  // The last convertible count falls on 14 September 30828, a year that fieldsToTicks refuses. The
  // check therefore goes through the reference calendar instead of converting back.
  const uint64_t last = uint64_t(std::numeric_limits<int64_t>::max());
  const CalendarFields f = fieldsOf(last);
  EXPECT_EQ(referenceTicks(f.year, f.month, f.day, f.hour, f.minute, f.second, f.milliseconds), last - last % 10'000);
  CalendarFields untouched{1, 2, 3, 4, 5, 6, 7, 8};
  // One tick more is 2^63, which is refused, and the fields passed in keep their old values.
  EXPECT_FALSE(velt::ticksToFields(last + 1, untouched));
  EXPECT_EQ(untouched.year, 1);
  EXPECT_EQ(untouched.milliseconds, 8);
  EXPECT_EQ(fieldsOf(0).year, 1601);
}

// From 1601 to 1904 there are 303 years with 72 leap days: 303 * 365 + 72 = 110,667 days of
// 864,000,000,000 ticks each.
TEST(DateCalendar, EpochOfTotalSeconds) {
  EXPECT_EQ(velt::getMacDelta(), referenceTicks(1904, 1, 1));
  EXPECT_EQ(velt::getMacDelta(), 95'616'288'000'000'000u);
}

/* A routine's address, to compare accessors of different types. */
template <class F>
void* routine(F f) { return reinterpret_cast<void*>(f); }

TEST(DateClass, RegisteredAsBuiltInCreatableClass) {
  CreateApplicationClass();
  // The odd spelling shows that class lookup ignores case.
  ASSERT_EQ(velt::findClassByName("dAtE"), &dateClass);
  EXPECT_EQ(dateClass.objectSize, 36);
  EXPECT_TRUE(dateClass.bExternal);
  EXPECT_TRUE(dateClass.bExternalCreatable);
  EXPECT_EQ(dateClass.constructor, nullptr);
  struct Expected {
    const char* name;
    void* getter;
    bool settable;
    int32_t param;
  } expected[] = {
      {"Year", routine(dateFieldGetter), true, 0},
      {"Month", routine(dateFieldGetter), true, 1},
      {"Day", routine(dateFieldGetter), true, 2},
      {"Hour", routine(dateFieldGetter), true, 3},
      {"Minute", routine(dateFieldGetter), true, 4},
      {"Second", routine(dateFieldGetter), true, 5},
      {"DayOfWeek", routine(dateFieldGetter), false, 6},
      {"DayOfYear", routine(dateFieldGetter), false, 7},
      {"WeekOfYear", routine(dateFieldGetter), false, 8},
      {"ShortDate", routine(dateStringGetter), false, 0},
      {"LongDate", routine(dateStringGetter), false, 1},
      {"AbbreviatedDate", routine(dateStringGetter), false, 2},
      {"ShortTime", routine(dateStringGetter), false, 3},
      {"LongTime", routine(dateStringGetter), false, 4},
      {"TotalSeconds", routine(dateTotalSecondsGetter), true, 0},
  };
  // The properties form a linked list, walked in step with the table, so their order is checked
  // along with their contents.
  const InstanceVariable* v = dateClass.instance;
  for (const Expected& e : expected) {
    // Fatal, because a list that is too short would otherwise be dereferenced at its end.
    ASSERT_NE(v, nullptr) << e.name;
    EXPECT_EQ(velt::textOf(v->fieldName), e.name);
    // One getter serves many properties and tells them apart by param, so both must match.
    EXPECT_EQ(routine(v->getter), e.getter) << e.name;
    EXPECT_EQ(v->setter != nullptr, e.settable) << e.name;
    EXPECT_EQ(v->param, e.param) << e.name;
    v = v->next;
  }
  // Nothing may follow the last expected property.
  EXPECT_EQ(v, nullptr);
  DateHolder fresh;
  EXPECT_EQ(fresh.date->bInited, 0);
  EXPECT_EQ(fresh.ticks(), 0u);
}

TEST(DateClass, TakesTheClockOnFirstUseOnly) {
  DateHolder d;
  // The clock is read before and after the first access, so the time the object took must lie
  // between the two.
  const uint64_t before = velt::localClockTicks();
  const int32_t year = dateFieldGetter(d.date, kYear);
  const uint64_t after = velt::localClockTicks();
  ASSERT_EQ(d.date->bInited, 1);
  const uint64_t taken = d.ticks();
  EXPECT_GE(taken, before);
  EXPECT_LE(taken, after);
  EXPECT_EQ(year, fieldsOf(taken).year);
  // Later reads must work from the stored ticks and not go back to the clock.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(dateFieldGetter(d.date, kSecond), fieldsOf(taken).second);
    EXPECT_EQ(d.ticks(), taken);
  }
  // A setter as the first access also takes the clock, then replaces its one field. Minute 0 is
  // valid at any time, so the result does not depend on when the test runs.
  DateHolder viaSetter;
  dateFieldSetter(viaSetter.date, kMinute, 0);
  EXPECT_EQ(viaSetter.date->bInited, 1);
  EXPECT_EQ(fieldsOf(viaSetter.ticks()).minute, 0);
}

// A change either gives a valid date or has no effect; nothing is clamped or carried over. Month 2
// on 30 January is refused, while on the 28th it works and keeps the time down to the millisecond.
// The year is taken modulo 65536: 65536 + 1999 becomes 1999, whereas -1 becomes 65535 and is out
// of range. The derived fields ignore being set.
TEST(DateClass, FieldSettersNormaliseNothingAndRefuseInvalidDates) {
  struct Case {
    uint64_t start;
    int32_t param, value;
    uint64_t expected;
  } cases[] = {
      {referenceTicks(2001, 4, 10, 8, 30, 15, 250), kDay, 31, referenceTicks(2001, 4, 10, 8, 30, 15, 250)},
      {referenceTicks(2001, 1, 30, 8, 30), kMonth, 2, referenceTicks(2001, 1, 30, 8, 30)},
      {referenceTicks(2001, 1, 28, 8, 30, 15, 250), kMonth, 2, referenceTicks(2001, 2, 28, 8, 30, 15, 250)},
      {referenceTicks(2000, 2, 29, 1, 2, 3), kYear, 2001, referenceTicks(2000, 2, 29, 1, 2, 3)},
      {referenceTicks(2000, 2, 29, 1, 2, 3), kYear, 2004, referenceTicks(2004, 2, 29, 1, 2, 3)},
      {referenceTicks(2001, 5, 6), kYear, 65536 + 1999, referenceTicks(1999, 5, 6)},
      {referenceTicks(2001, 5, 6), kYear, -1, referenceTicks(2001, 5, 6)},
      {referenceTicks(2001, 5, 6), kYear, 1600, referenceTicks(2001, 5, 6)},
      {referenceTicks(2001, 5, 6), kMonth, 13, referenceTicks(2001, 5, 6)},
      {referenceTicks(2001, 5, 6), kMonth, 0, referenceTicks(2001, 5, 6)},
      {referenceTicks(2001, 5, 6), kDay, 0, referenceTicks(2001, 5, 6)},
      {referenceTicks(2001, 5, 6, 7), kHour, 24, referenceTicks(2001, 5, 6, 7)},
      {referenceTicks(2001, 5, 6, 7), kHour, 23, referenceTicks(2001, 5, 6, 23)},
      {referenceTicks(2001, 5, 6, 7, 8), kMinute, 60, referenceTicks(2001, 5, 6, 7, 8)},
      {referenceTicks(2001, 5, 6, 7, 8), kMinute, 59, referenceTicks(2001, 5, 6, 7, 59)},
      {referenceTicks(2001, 5, 6, 7, 8, 9, 10), kSecond, 60, referenceTicks(2001, 5, 6, 7, 8, 9, 10)},
      {referenceTicks(2001, 5, 6, 7, 8, 9, 10), kSecond, 0, referenceTicks(2001, 5, 6, 7, 8, 0, 10)},
      {referenceTicks(2001, 5, 6, 7, 8, 9, 10), kDayOfWeek, 3, referenceTicks(2001, 5, 6, 7, 8, 9, 10)},
      {referenceTicks(2001, 5, 6, 7, 8, 9, 10), kWeekOfYear, 3, referenceTicks(2001, 5, 6, 7, 8, 9, 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "param " << c.param << " value " << c.value);
    DateHolder d(c.start);
    dateFieldSetter(d.date, c.param, c.value);
    EXPECT_EQ(d.ticks(), c.expected);
    EXPECT_EQ(d.date->bInited, 1);
  }
}

TEST(DateClass, TotalSeconds) {
  struct Case {
    double seconds;
    uint64_t ticks;
    double readBack;
  } cases[] = {
      {0, referenceTicks(1904, 1, 1), 0},
      {86'400.5, referenceTicks(1904, 1, 2, 0, 0, 0, 500), 86'400.5},
      {-86'400, referenceTicks(1903, 12, 31), -86'400},
      {-0.00000009, referenceTicks(1904, 1, 1), 0},  // -0.9 ticks, truncated toward zero
      {0.00000019, referenceTicks(1904, 1, 1) + 1, 0.0000001},
      {3'187'382'400.25, referenceTicks(2005, 1, 1, 0, 0, 0, 250), 3'187'382'400.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    DateHolder d;
    dateTotalSecondsSetter(d.date, 0, c.seconds);
    EXPECT_EQ(d.date->bInited, 1);
    EXPECT_EQ(d.ticks(), c.ticks);
    EXPECT_EQ(dateTotalSecondsGetter(d.date, 0), c.readBack);
  }
  // A negative count must also give proper calendar fields, here the day before the epoch.
  DateHolder d;
  dateTotalSecondsSetter(d.date, 0, -86'400);
  EXPECT_EQ(dateFieldGetter(d.date, kYear), 1903);
  EXPECT_EQ(dateFieldGetter(d.date, kMonth), 12);
  EXPECT_EQ(dateFieldGetter(d.date, kDay), 31);
}

/* Ticks pass through a Double of seconds: 150 years from the epoch lose at most 2 microseconds. */
TEST(DateClass, TotalSecondsRoundTrip) {
  std::mt19937_64 random(2001);
  const uint64_t span = uint64_t(300) * 365 * velt::kTicksPerDay;
  for (int i = 0; i < 1000; ++i) {
    // Half the span is taken off first, so the dates lie up to 150 years on either side of the
    // epoch. That stays well after 1601, so the unsigned sum does not go below zero.
    DateHolder d(velt::getMacDelta() - span / 2 + random() % span);
    DateHolder copy;
    dateTotalSecondsSetter(copy.date, 0, dateTotalSecondsGetter(d.date, 0));
    // 150 years are about 4.7 billion seconds, where neighbouring Doubles lie about 0.95
    // microseconds, or 9.5 ticks, apart. The unsigned difference is cast to a signed one so that
    // an error in either direction is measured by its size.
    EXPECT_LE(std::llabs(int64_t(d.ticks() - copy.ticks())), 20) << d.ticks();
  }
}

// Not-a-number counts as 0 seconds, and values too large for a signed 64-bit tick count stop at
// its limits. The epoch is added afterwards in unsigned arithmetic, which is why the expected sums
// lie beyond 2^63 instead of being limited again.
TEST(DateClass, OutOfRangeSecondsSaturateOrWrap) {
  DateHolder d;
  dateTotalSecondsSetter(d.date, 0, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(d.ticks(), velt::getMacDelta());
  dateTotalSecondsSetter(d.date, 0, 1e300);
  EXPECT_EQ(d.ticks(), velt::getMacDelta() + uint64_t(std::numeric_limits<int64_t>::max()));
  dateTotalSecondsSetter(d.date, 0, -1e300);
  EXPECT_EQ(d.ticks(), velt::getMacDelta() + uint64_t(std::numeric_limits<int64_t>::min()));
}

TEST(DateClass, UnconvertibleTimesReadAsNothing) {
  DateHolder d;
  // The count is -10^17 ticks; adding the epoch's 95,616,288,000,000,000 leaves
  // -4,383,712,000,000,000, which wraps to a huge unsigned number.
  dateTotalSecondsSetter(d.date, 0, -10'000'000'000.0);  // before 1601: the count wraps past 2^63
  ASSERT_GT(d.ticks(), uint64_t(std::numeric_limits<int64_t>::max()));
  const uint64_t held = d.ticks();
  for (int32_t param = kYear; param <= kWeekOfYear; ++param) EXPECT_EQ(dateFieldGetter(d.date, param), 0) << param;
  for (int32_t param = 0; param < 5; ++param) EXPECT_EQ(dateStringGetter(d.date, param), nullptr) << param;
  dateFieldSetter(d.date, kYear, 2001);
  // A field cannot be changed when the rest of the date cannot be worked out, so the ticks stay.
  EXPECT_EQ(d.ticks(), held);
  // Taking the epoch off again undoes the wrap, so the seconds survive although no field can be
  // read.
  EXPECT_EQ(dateTotalSecondsGetter(d.date, 0), -10'000'000'000.0);
}

TEST(DateClass, TextsAreTheLocaleFormsOfTheFields) {
  // Indexed by the param of the text properties. AbbreviatedDate, param 2, has the same form as
  // ShortDate.
  const velt::DateTextForm forms[] = {velt::DateTextForm::kShortDate, velt::DateTextForm::kLongDate,
                                      velt::DateTextForm::kShortDate, velt::DateTextForm::kShortTime,
                                      velt::DateTextForm::kLongTime};
  for (uint64_t ticks : {referenceTicks(2001, 3, 4, 13, 5, 9), referenceTicks(1999, 12, 31, 23, 59, 59, 999),
                         referenceTicks(1601, 1, 1)}) {
    DateHolder d(ticks);
    for (int32_t param = 0; param < 5; ++param) {
      // The expected text comes from the same formatter, so this checks that each property picks
      // the right form and passes the right fields, whatever the locale. The wording itself is
      // left to the test of the fixed forms.
      const std::string expected = velt::dateText(fieldsOf(ticks), forms[param]);
      EXPECT_FALSE(expected.empty()) << param;
      EXPECT_EQ(d.text(param), expected) << param;
    }
    EXPECT_EQ(d.text(2), d.text(0));
    // Long and short forms must differ, or a mix-up of the two would pass unnoticed above.
    EXPECT_NE(d.text(1), d.text(0));
    EXPECT_NE(d.text(4), d.text(3));
    EXPECT_EQ(dateStringGetter(d.date, 5), nullptr);
    EXPECT_EQ(dateStringGetter(d.date, -1), nullptr);
  }
}

#if !defined(_WIN32)
// Left out on Windows, where the exact text is not fixed. The date is chosen to show the padding:
// month and day have two digits in the short form, the long form writes a plain 4, and hours run
// to 24.
TEST(DateText, FixedFormsOfNativeBuilds) {
  const CalendarFields f = fieldsOf(referenceTicks(2001, 3, 4, 13, 5, 9));
  EXPECT_EQ(velt::dateText(f, velt::DateTextForm::kShortDate), "2001-03-04");
  EXPECT_EQ(velt::dateText(f, velt::DateTextForm::kLongDate), "Sunday, 4 March 2001");
  EXPECT_EQ(velt::dateText(f, velt::DateTextForm::kShortTime), "13:05");
  EXPECT_EQ(velt::dateText(f, velt::DateTextForm::kLongTime), "13:05:09");
}
#endif

} // namespace
