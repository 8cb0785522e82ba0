/* fatal_message_host.cpp: a fatal error's text on standard error (see fatal_message.h).
** Native builds have no message box; the text makes one whole line.
** Used by the host tools, tests, benchmarks and fuzzers; never by velt.exe. */
#include "platform/fatal_message.h"

#include <cstdio>

namespace velt {

void showFatalMessage(const char* text) {
  std::fputs(text, stderr);
  std::fputc('\n', stderr);
}

} // namespace velt
