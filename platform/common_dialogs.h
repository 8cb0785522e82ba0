/* common_dialogs.h: the system's file and colour dialogs, through their library loaded on first
** use instead of at start (it brings the printing system with it, a tenth of a second of every
** start that most runs never need). Each answers as the system's routine of the same name; when
** the library cannot be loaded the dialogs answer FALSE and the error is CDERR_INITIALIZATION. */
#pragma once
#include <windows.h>
#include <commdlg.h>

namespace velt {

BOOL openFileDialog(OPENFILENAMEA* ofn);
BOOL saveFileDialog(OPENFILENAMEA* ofn);
BOOL chooseColourDialog(CHOOSECOLORA* choice);
DWORD commonDialogError();

} // namespace velt
