/* system_host.cpp: the host facts of system.h for native builds, where no display, mouse or shell
** is the runtime's: a 1024 x 768 display, the mouse at the origin with nothing pressed, the
** classic grey colour scheme, no fonts, an empty command line, a shell that opens nothing, no
** cursors, and the monotonic clock for ticks. */
#include "platform/system.h"

#include <chrono>

namespace velt {

void hostScreenSize(int32_t& width, int32_t& height) { width = 1024, height = 768; }

void hostMousePosition(int32_t& x, int32_t& y) { x = 0, y = 0; }

bool hostAsyncKeyDown(int32_t) { return false; }

bool hostPrimaryButtonDown() { return false; }

uint32_t hostSystemColour(SystemColour which) {
  static constexpr uint32_t kColours[] = {0xC0C0C0, 0x000000, 0xFFFFFF, 0x808080, 0x000080};
  return kColours[int(which)];
}

std::vector<std::string> hostScreenFontNames() { return {}; }

std::string hostCommandLine() { return {}; }

bool hostOpenAddress(const char*) { return false; }

bool hostOpenInBrowser(const char*) { return false; }

void* hostStandardCursor(StandardCursor) { return nullptr; }

uint32_t hostMillisecondTicks() {
  using namespace std::chrono;
  return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace velt
