/* message_box.h: RuntimeMsgBox, the language's message box: the text in a modal box with an OK
** button, captioned "Message". */
#pragma once

#include "library/strings/string_storage.h"

extern "C" void RuntimeMsgBox(stringStorage* text);
