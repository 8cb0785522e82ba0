/* system_win32.cpp: the host facts of system.h on Windows: GetSystemMetrics, GetCursorPos,
** GetAsyncKeyState, GetSysColor, EnumFontFamiliesA on the screen's device context, GetCommandLineA,
** ShellExecuteA, the "http" association's command, LoadCursorA and GetTickCount. */
#include "platform/system.h"

#include <windows.h>

#include <string>

#include "platform/shell_routines.h"

namespace velt {

// Answers the runtime's questions about display, input, colours, fonts and cursors by asking
// Windows afresh on each call, with no state kept between calls. Opening an address goes through
// the lazily loaded shell routines, either by the shell's own verb or by building and starting the
// browser's command line. The two enum-indexed tables must stay in the order of their enums in
// system.h.
void hostScreenSize(int32_t& width, int32_t& height) {
  width = GetSystemMetrics(SM_CXSCREEN);
  height = GetSystemMetrics(SM_CYSCREEN);
}

void hostMousePosition(int32_t& x, int32_t& y) {
  // Zeroed first, so a failed query gives 0, 0.
  POINT p{};
  GetCursorPos(&p);
  x = p.x, y = p.y;
}

bool hostAsyncKeyDown(int32_t virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

// The asynchronous state follows the physical buttons, so a swap must be undone here.
bool hostPrimaryButtonDown() { return hostAsyncKeyDown(GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON); }

uint32_t hostSystemColour(SystemColour which) {
  static constexpr int kIndexes[] = {COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW,
                                     COLOR_HIGHLIGHT};
  COLORREF c = GetSysColor(kIndexes[int(which)]);
  // A COLORREF holds red in its lowest byte, so the ends trade places: 0x00800000 becomes
  // 0x000080.
  return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
}

namespace {
int CALLBACK addFace(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM list) {
  reinterpret_cast<std::vector<std::string>*>(list)->emplace_back(font->lfFaceName);
  // Nonzero keeps the enumeration going.
  return 1;
}
} // namespace

std::vector<std::string> hostScreenFontNames() {
  std::vector<std::string> names;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesA(screen, nullptr, addFace, reinterpret_cast<LPARAM>(&names));
  ReleaseDC(nullptr, screen);
  return names;
}

std::string hostCommandLine() { return GetCommandLineA(); }

bool hostOpenAddress(const char* address) {
  return reinterpret_cast<INT_PTR>(velt::ShellExecuteA(nullptr, "open", address, nullptr, nullptr, SW_SHOW)) > 32;
}

namespace {
/* address as one argument: every byte that could end or split it is percent-encoded. */
std::string argumentText(const char* address) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(address); *p; ++p) {
    // For example, a space becomes %20 and a quote %22.
    if (*p <= ' ' || *p == '"' || *p == 0x7F) out += '%', out += kHex[*p >> 4], out += kHex[*p & 15];
    else out += char(*p);
  }
  return out;
}
} // namespace

bool hostOpenInBrowser(const char* address) {
  char command[2048];
  DWORD length = sizeof command;
  // With ASSOCF_NOTRUNCATE a command too long for the buffer is an error instead of being cut
  // short.
  if (velt::AssocQueryStringA(ASSOCF_NOTRUNCATE, ASSOCSTR_COMMAND, "http", "open", command, &length) != S_OK) return false;
  std::string line = command, argument = argumentText(address);
  size_t at = line.find("%1");
  if (at == std::string::npos) at = line.find("%L");
  if (at == std::string::npos) line += " \"" + argument + "\"";
  else line.replace(at, 2, argument);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return false;
  // Closing these handles does not end the browser; it only releases this process's hold on it.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

void* hostStandardCursor(StandardCursor which) {
  static const LPCSTR kIds[] = {IDC_ARROW, IDC_WAIT, IDC_IBEAM};
  return LoadCursorA(nullptr, kIds[int(which)]);
}

uint32_t hostMillisecondTicks() { return GetTickCount(); }

} // namespace velt
