/* msgbox.h: the host message box, with an unattended mode for automated runs.
** When the environment variable VELT_MSGBOX_LOG names a file, no box is shown: the text is
** appended to that file as one line and the default button is taken as the answer. */
#pragma once

namespace velt {

/* Shows text with the given MessageBox style; returns the button pressed (IDOK etc.). */
int hostMessageBox(const char* text, const char* caption, unsigned style);

} // namespace velt
