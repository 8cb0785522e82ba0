/* common_dialogs.h: the system's file and colour dialogs, through their library loaded by the first
** dialog (see system_library.h; it brings the printing system with it). Each answers as the system
** routine of the same name; without the library the dialogs answer FALSE and the error is
** CDERR_INITIALIZATION. */
#pragma once
#include <windows.h>
#include <commdlg.h>

namespace velt {

BOOL openFileDialog(OPENFILENAMEA* ofn);
BOOL saveFileDialog(OPENFILENAMEA* ofn);
BOOL chooseColourDialog(CHOOSECOLORA* choice);
DWORD commonDialogError();

} // namespace velt
