/* diagnostics.cpp: the routines compiled code calls for tracing and stack checks.
** lineTrace appends one line per call to "trace.log" in the current folder; the file is opened on
** first use, flushed after every line (a trace survives an abrupt end) and closed at shutdown. */
#include <windows.h>

#include <cstdio>

#include "library/string_storage.h"
#include "loader/shutdown.h"

namespace {

class TraceFile : public runShutdownTask {
public:
  explicit TraceFile(FILE* file) : file_(file) {}
  ~TraceFile() override {
    std::fclose(file_);
    current = nullptr;
  }
  void write(const stringStorage* text) {
    std::fwrite(velt::stringText(text), 1, velt::stringLength(text), file_);
    std::fputs("\r\n", file_);
    std::fflush(file_);
  }
  static TraceFile* current;

private:
  FILE* file_;
};

TraceFile* TraceFile::current;

} // namespace

extern "C" void lineTrace(stringStorage* text) {
  if (!TraceFile::current) {
    FILE* file = std::fopen("trace.log", "ab");
    if (!file) return;
    TraceFile::current = new TraceFile(file);
  }
  TraceFile::current->write(text);
}

extern "C" void RuntimeStackCheck() {}

extern "C" bool getUserCancelled() { return false; }
