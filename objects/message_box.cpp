/* message_box.cpp: RuntimeMsgBox (see message_box.h). The box shows the text up to its first zero
** byte and returns when the user closes it (or at once when message boxes are logged: see
** platform/msgbox.h). */
#include "objects/message_box.h"

#include <windows.h>

#include "platform/msgbox.h"

namespace {

/* The caption: "Message" while the runtime has no multiple-document frame. The frame's caption
** (and the dialog parent window as the box's owner) belong here once windows exist. */
const char* messageCaption() { return "Message"; }

} // namespace

extern "C" void RuntimeMsgBox(stringStorage* text) {
  velt::hostMessageBox(velt::stringText(text), messageCaption(), MB_OK);
}
