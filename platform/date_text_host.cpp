/* date_text_host.cpp: the local clock and the texts of dates in native builds (see date_text.h).
** Native builds consult no user locale: the texts have one fixed form, "2001-03-04",
** "Sunday, 4 March 2001", "13:05" and "13:05:09". Used by the host tools, tests and fuzzers. */
#include "platform/date_text.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace velt {

namespace {

/* Seconds from 1601-01-01 to 1970-01-01. */
constexpr int64_t kUnixEpochSeconds = 11'644'473'600;

std::string formatted(const char* format, auto... values) {
  char text[256];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

} // namespace

uint64_t localClockTicks() {
  using namespace std::chrono;
  const auto sinceUnixEpoch = duration_cast<duration<int64_t, std::ratio<1, 10'000'000>>>(
      system_clock::now().time_since_epoch());
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return uint64_t((kUnixEpochSeconds + local.tm_gmtoff) * kTicksPerSecond + sinceUnixEpoch.count());
}

std::string dateText(const CalendarFields& f, DateTextForm form) {
  static constexpr const char* weekdays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  static constexpr const char* months[12] = {"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
  switch (form) {
    case DateTextForm::kShortDate: return formatted("%04u-%02u-%02u", f.year, f.month, f.day);
    case DateTextForm::kLongDate: return formatted("%s, %u %s %u", weekdays[f.dayOfWeek % 7], f.day, months[(f.month + 11) % 12], f.year);
    case DateTextForm::kShortTime: return formatted("%02u:%02u", f.hour, f.minute);
    case DateTextForm::kLongTime: return formatted("%02u:%02u:%02u", f.hour, f.minute, f.second);
  }
  return {};
}

} // namespace velt
