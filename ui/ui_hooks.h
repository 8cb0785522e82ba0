/* ui_hooks.h: what the window layer needs from start-up and the main loop, set by the loader
** before the application's code runs (the window layer never calls the loader itself). */
#pragma once
#include <cstdint>
#include <string>

namespace velt::ui {

/* The payload's data block: window descriptions are read only inside it. */
extern const uint8_t* gProgramData;
extern uint32_t gProgramDataSize;
/* The application's language code from its settings: picks the character set of its fonts. */
extern int32_t gLanguage;
/* One pass of the event loop, for modal windows. */
extern void (*gModalEventPump)();
/* Shows text and ends the application (a payload that cannot run). */
extern void (*gRefuseProgram)(const std::string& text);

} // namespace velt::ui
