/* locale_host.cpp: the number separators in native builds (see locale.h).
** Native builds have no user locale of their own to consult: they use the plain "." and ",".
** Used by the host tools, tests and fuzzers; never by velt.exe. */
#include "platform/locale.h"

namespace velt {

std::string localeDecimalSeparator() { return "."; }
std::string localeThousandsSeparator() { return ","; }

} // namespace velt
