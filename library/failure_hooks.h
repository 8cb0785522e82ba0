/* failure_hooks.h: the runtime's two failure paths. A fatal error shows its text through the
** error-report hook and ends the process; an internal consistency check calls the debugger hook
** and the caller carries on. Both hooks, and the step that ends the process, can be replaced. */
#pragma once

namespace velt {

using ErrorReportHook = void (*)(const char* text);
using EndProcessHook = void (*)(int exitCode);
using InternalCheckHook = void (*)(const char* what);

/* Default: the host's fatal message (platform/fatal_message.h). */
extern ErrorReportHook gErrorReportHook;
/* Default: ends the process at once, without running exit handlers. */
extern EndProcessHook gEndProcessHook;
/* Default: does nothing; a place for a debugger breakpoint. */
extern InternalCheckHook gInternalCheckHook;

/* Reports text and ends the process with exitCode. Never returns: if a replaced end-process hook
** returns, the process still ends. The allocator lock must not be held. */
[[noreturn]] void fatalError(const char* text, int exitCode);

/* A broken invariant that the caller survives by doing nothing further. */
void internalCheckFailed(const char* what);

} // namespace velt
