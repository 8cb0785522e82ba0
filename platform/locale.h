/* locale.h: the user locale's number separators, as the number routines read them each time.
** Each is a short byte string (at most 3 bytes) and may be empty; when the host cannot tell,
** the decimal separator is "." and the thousands separator ",". */
#pragma once
#include <string>

namespace velt {

std::string localeDecimalSeparator();
std::string localeThousandsSeparator();

} // namespace velt
