/* engine_window.h: the engine's hidden window, which receives the wave output's reports so that
** they wake the program's event loop; it exists while the engine is entered. */
#pragma once
#include <windows.h>

namespace velt::media::engine {

/* The window, or null outside EnterMovies .. ExitMovies. */
HWND engineWindow();

} // namespace velt::media::engine
