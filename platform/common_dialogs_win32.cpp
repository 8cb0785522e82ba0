/* common_dialogs_win32.cpp: the common dialog library's routines, found on first use (see
** common_dialogs.h). */
#include "platform/common_dialogs.h"

#include "platform/system_library.h"

namespace {

// Forwards each dialog call to the routine of that name in the system's dialog library, looked up
// by name at run time. The wrappers take the routine's type from the SDK declaration, so pointer
// and signature cannot drift apart.
template <class Routine>
Routine dialogRoutine(const char* name) {
  return velt::systemRoutine<Routine>("comdlg32.dll", name);
}

} // namespace

BOOL velt::openFileDialog(OPENFILENAMEA* ofn) {
  // Looked up once; a null result is kept too, so later calls answer FALSE without another search.
  static const auto routine = dialogRoutine<decltype(&GetOpenFileNameA)>("GetOpenFileNameA");
  return routine && routine(ofn);
}

BOOL velt::saveFileDialog(OPENFILENAMEA* ofn) {
  static const auto routine = dialogRoutine<decltype(&GetSaveFileNameA)>("GetSaveFileNameA");
  return routine && routine(ofn);
}

BOOL velt::chooseColourDialog(CHOOSECOLORA* choice) {
  static const auto routine = dialogRoutine<decltype(&ChooseColorA)>("ChooseColorA");
  return routine && routine(choice);
}

DWORD velt::commonDialogError() {
  static const auto routine = dialogRoutine<decltype(&CommDlgExtendedError)>("CommDlgExtendedError");
  return routine ? routine() : CDERR_INITIALIZATION;
}
