/* failure_hooks.cpp: the fatal-error and internal-check hooks and their defaults.
** The defaults keep the process quiet except for the fatal message itself, and end the process
** without running exit handlers, which could need the memory that ran out. */
#include "library/failure_hooks.h"

#include <cstdlib>

#include "platform/fatal_message.h"

namespace velt {

namespace {
[[noreturn]] void endProcessNow(int exitCode) { std::_Exit(exitCode); }
void ignoreInternalCheck(const char*) {}
} // namespace

ErrorReportHook gErrorReportHook = showFatalMessage;
EndProcessHook gEndProcessHook = endProcessNow;
InternalCheckHook gInternalCheckHook = ignoreInternalCheck;

void fatalError(const char* text, int exitCode) {
  gErrorReportHook(text);
  gEndProcessHook(exitCode);
  endProcessNow(exitCode);
}

void internalCheckFailed(const char* what) { gInternalCheckHook(what); }

} // namespace velt
