/* diagnostics.cpp: the routines compiled code calls for tracing and stack checks.
** lineTrace appends one line per call to "trace.log" in the current folder; each line is flushed
** at once so a trace survives an abrupt end. */
#include <windows.h>

#include <cstdio>

#include "library/string_storage.h"

extern "C" void lineTrace(stringStorage* text) {
  static FILE* trace = nullptr;
  if (!trace && !(trace = std::fopen("trace.log", "ab"))) return;
  std::fwrite(velt::stringText(text), 1, velt::stringLength(text), trace);
  std::fputs("\r\n", trace);
  std::fflush(trace);
}

extern "C" void RuntimeStackCheck() {}

extern "C" bool getUserCancelled() { return false; }
