/* message_box.cpp: RuntimeMsgBox (see message_box.h). The box shows the text up to its first zero
** byte and returns when the user closes it (or at once when message boxes are logged: see
** platform/msgbox.h). */
#include "objects/globals/message_box.h"

#include <windows.h>

#include "loader/shutdown.h"
#include "platform/msgbox.h"

extern "C" void RuntimeMsgBox(stringStorage* text) {
  velt::hostMessageBox(velt::stringText(text), velt::messageCaption(programSettings()), MB_OK);
}
