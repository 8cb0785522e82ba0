/* common_dialogs_win32.cpp: the common dialog library, loaded by the first dialog of the run and
** kept until the process ends (see common_dialogs.h). */
#include "platform/common_dialogs.h"

namespace {

/* The library's routine called name, or null when the library or the routine is missing. */
template <class Routine>
Routine dialogRoutine(const char* name) {
  static const HMODULE library = LoadLibraryA("comdlg32.dll");
  return library ? reinterpret_cast<Routine>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
}

} // namespace

BOOL velt::openFileDialog(OPENFILENAMEA* ofn) {
  auto routine = dialogRoutine<decltype(&GetOpenFileNameA)>("GetOpenFileNameA");
  return routine && routine(ofn);
}

BOOL velt::saveFileDialog(OPENFILENAMEA* ofn) {
  auto routine = dialogRoutine<decltype(&GetSaveFileNameA)>("GetSaveFileNameA");
  return routine && routine(ofn);
}

BOOL velt::chooseColourDialog(CHOOSECOLORA* choice) {
  auto routine = dialogRoutine<decltype(&ChooseColorA)>("ChooseColorA");
  return routine && routine(choice);
}

DWORD velt::commonDialogError() {
  auto routine = dialogRoutine<decltype(&CommDlgExtendedError)>("CommDlgExtendedError");
  return routine ? routine() : CDERR_INITIALIZATION;
}
