/* locale_win32.cpp: the number separators on Windows (see locale.h).
** They come from the user's default locale through a 4-byte buffer, so a separator has at most 3
** bytes; one the buffer cannot hold, or a failed lookup, gives the plain separator instead. */
#include "platform/locale.h"

#include <windows.h>

namespace velt {

namespace {
std::string userLocaleText(LCTYPE type, const char* fallback) {
  char text[4] = {};
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, type, text, sizeof text) == 0) return fallback;
  return text;
}
} // namespace

std::string localeDecimalSeparator() { return userLocaleText(LOCALE_SDECIMAL, "."); }
std::string localeThousandsSeparator() { return userLocaleText(LOCALE_STHOUSAND, ","); }

} // namespace velt
