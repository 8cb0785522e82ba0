/* fatal_message.h: how the host shows the text of a fatal error, just before the process ends:
** on Windows a stop message box, in native builds a line on standard error. It is the default of
** the runtime's error-report hook (library/failure_hooks.h). */
#pragma once

namespace velt {

void showFatalMessage(const char* text);

} // namespace velt
