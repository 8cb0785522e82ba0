/* usage_report.h: a debugging hook for tests that watch a running program for growth: what it
** holds (GDI objects, live language objects, the runtime's heap, the process heaps) written to a
** file when another program asks by a message. Nothing happens unless the environment asks. */
#pragma once
#include <windows.h>

namespace velt {

/* With VELT_USAGE_LOG naming a file, a message registered as "VeltUsageReport" posted to any
** window of the program (or its main thread) appends one line to that file once the program is
** idle (no message waiting, a pending paint included):
**   gdi=G objects=O heap=H process-heap=P
** G: the live GDI objects of the process; O: the live language instances; H: the bytes of the
** runtime's allocator in use; P: the bytes of the busy blocks of all process heaps. True when msg
** was that request (it is then taken and not dispatched). */
bool ReportUsageOnRequest(const MSG& msg);

} // namespace velt
