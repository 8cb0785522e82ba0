/* diagnostics.cpp: the routines compiled code calls for tracing and stack checks.
** lineTrace appends one line per call to "trace.log" in the current folder; the file is opened on
** first use, flushed after every line (a trace survives an abrupt end) and closed at shutdown.
** Threads may trace at the same time: each line is written whole.
** RuntimeStackCheck, called as every compiled routine starts, raises "stackOverflowException"
** while a routine still has room to raise it, so deep recursion ends in a language exception. */
#include <windows.h>
#include <intrin.h>

#include <cstdint>
#include <cstdio>
#include <mutex>

#include "library/strings/string_storage.h"
#include "loader/shutdown.h"
#include "objects/exceptions/exceptions.h"
#include "objects/objects.h"

namespace {

std::mutex gTraceLock;  // held to open, write or close the file

class TraceFile : public runShutdownTask {
public:
  explicit TraceFile(FILE* file) : file_(file) {}
  ~TraceFile() override {
    std::lock_guard<std::mutex> hold(gTraceLock);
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
  std::lock_guard<std::mutex> hold(gTraceLock);
  if (!TraceFile::current) {
    FILE* file = std::fopen("trace.log", "ab");
    if (!file) return;
    TraceFile::current = new TraceFile(file);
  }
  TraceFile::current->write(text);
}

namespace {

/* The lowest address of the calling thread's stack. Every compiled routine asks on entry, so the
** answer is read from the thread's own information block (its DeallocationStack field, where the
** system's stack-limit query reads it too); the query is the fallback where that field is empty. */
uintptr_t stackFloor() {
  if (uintptr_t floor = __readfsdword(0xE0C)) return floor;
  using Limits = VOID(WINAPI*)(PULONG_PTR, PULONG_PTR);
  static const auto limits = reinterpret_cast<Limits>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetCurrentThreadStackLimits")));
  if (limits) {
    ULONG_PTR low = 0, high = 0;
    limits(&low, &high);
    return low;
  }
  MEMORY_BASIC_INFORMATION region;
  VirtualQuery(&region, &region, sizeof region);  // the stack's own pages: their allocation is the stack
  return uintptr_t(region.AllocationBase);
}

/* What a raise needs below the routine that overflows: the unwinder, and when nobody handles the
** exception, the message box and the shutdown tasks. */
constexpr uintptr_t kRoomToRaise = 256 * 1024;

} // namespace

extern "C" void RuntimeStackCheck() {
  if (uintptr_t(__builtin_frame_address(0)) < stackFloor() + kRoomToRaise)
    velt::raiseNewException(&stackOverflowExceptionClass);
}

extern "C" bool getUserCancelled() { return false; }
