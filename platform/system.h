/* system.h: what the built-in globals ask of the host: the primary display, the mouse and keyboard,
** the system colours, the screen's fonts, the process's command line, the shell's opening of an
** address and the standard cursors. On Windows these are the system's own calls; native builds
** answer with fixed stand-ins so that portable code and its tests run there. */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace velt {

/* Width and height of the primary display in pixels. */
void hostScreenSize(int32_t& width, int32_t& height);
/* The mouse cursor's position in screen coordinates. */
void hostMousePosition(int32_t& x, int32_t& y);
/* Whether the key of that virtual-key code is down now (the asynchronous state's high bit). */
bool hostAsyncKeyDown(int32_t virtualKey);
/* Whether the primary mouse button is down now (the right one when the user swapped them). */
bool hostPrimaryButtonDown();

/* The system colours the globals report, as 0x00RRGGBB. */
enum class SystemColour : uint8_t { kButtonFace, kButtonText, kButtonHighlight, kButtonShadow, kHighlight };
uint32_t hostSystemColour(SystemColour which);

/* The face names of the screen's fonts, one per typeface the system enumerates, in its order. */
std::vector<std::string> hostScreenFontNames();

/* The process's command line as the system gives it. */
std::string hostCommandLine();

/* Hands address to the shell's "open" verb; false when the shell refused it. */
bool hostOpenAddress(const char* address);
/* Starts the system's web browser (the program that opens "http" addresses) on address, passed as
** its argument and never run as a command or opened as a file; false when there is no browser.
** Quotes, spaces and control characters in address reach the browser percent-encoded. */
bool hostOpenInBrowser(const char* address);

/* A standard cursor's native handle (null where there is none). */
enum class StandardCursor : uint8_t { kArrow, kWatch, kIBeam };
void* hostStandardCursor(StandardCursor which);

/* The system's millisecond tick count. */
uint32_t hostMillisecondTicks();

} // namespace velt
