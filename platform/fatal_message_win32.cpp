/* fatal_message_win32.cpp: a fatal error's text in a stop message box (see fatal_message.h).
** The box is task-modal, so it shows even while no window of the application exists; in the
** unattended mode of msgbox.h the text goes to the log instead. */
#include "platform/fatal_message.h"

#include <windows.h>

#include "platform/msgbox.h"

namespace velt {

void showFatalMessage(const char* text) { hostMessageBox(text, "Velt", MB_OK | MB_ICONSTOP); }

} // namespace velt
