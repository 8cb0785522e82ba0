/* usage_report.cpp: the usage report a test asks for by a posted message (see usage_report.h).
** The counts are taken and written without touching the heaps they measure: the line is built on
** the stack and written with the system's file calls. */
#include "loader/usage_report.h"

#include <cstdint>
#include <cstdio>

#include "library/allocator.h"
#include "objects/objects.h"

namespace velt {

namespace {

/* The file named by VELT_USAGE_LOG, read once; empty when the hook is off. */
const char* usageLogPath() {
  static char path[MAX_PATH];
  static const bool on = [] {
    DWORD n = GetEnvironmentVariableA("VELT_USAGE_LOG", path, sizeof path);
    return n > 0 && n < sizeof path;
  }();
  return on ? path : "";
}

/* The live GDI objects of this process. Where the system keeps no count (it answers 0) its
** handles are indexes into one table in their low word, so each live one answers GetObjectType. */
unsigned gdiObjectCount() {
  if (DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) return n;
  unsigned n = 0;
  for (uintptr_t h = 1; h <= 0xFFFF; ++h)
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(h))) ++n;
  return n;
}

/* The bytes of the busy blocks of every heap of the process. */
long long processHeapBytes() {
  HANDLE heaps[64];
  DWORD count = GetProcessHeaps(64, heaps);
  long long bytes = 0;
  for (DWORD i = 0; i < count && i < 64; ++i) {
    if (!HeapLock(heaps[i])) continue;
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heaps[i], &entry))
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) bytes += entry.cbData;
    HeapUnlock(heaps[i]);
  }
  return bytes;
}

void appendLine(const char* path, const char* line, int length) {
  HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, line, DWORD(length), &written, nullptr);
  CloseHandle(file);
}

/* The report, written once the program is idle: a timer message comes only when no other message,
** a pending paint included, is waiting. */
void CALLBACK reportWhenIdle(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  char line[160];
  int length = std::snprintf(line, sizeof line, "gdi=%u objects=%d heap=%lld process-heap=%lld\r\n", gdiObjectCount(),
                             static_cast<int>(gActiveObjectCount), static_cast<long long>(allocatorUsage().bytes),
                             processHeapBytes());
  if (length > 0 && length < int(sizeof line)) appendLine(usageLogPath(), line, length);
}

} // namespace

bool ReportUsageOnRequest(const MSG& msg) {
  const char* path = usageLogPath();
  if (!*path) return false;
  static const UINT request = RegisterWindowMessageA("VeltUsageReport");
  if (msg.message != request) return false;
  SetTimer(nullptr, 0, 0, reportWhenIdle);
  return true;
}

} // namespace velt
