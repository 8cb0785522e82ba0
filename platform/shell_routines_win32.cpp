/* shell_routines_win32.cpp: the shell libraries' routines, found on first use (see
** shell_routines.h). */
#include "platform/shell_routines.h"

#include "platform/system_library.h"

namespace velt {

// Forwards shell calls to routines looked up by name at run time. Each wrapper keeps its pointer
// in a function static, so the lookup happens once, on the first call, and a failed lookup is
// remembered too. decltype takes only the signature of the system's routine and does not call or
// link to it.
HINSTANCE ShellExecuteA(HWND owner, const char* verb, const char* file, const char* parameters, const char* folder,
                        int show) {
  static const auto routine = systemRoutine<decltype(&::ShellExecuteA)>("shell32.dll", "ShellExecuteA");
  // ShellExecuteA reports errors as values of 32 or less, so this code reads as a failure to
  // callers that test for more than 32, as hostOpenAddress does.
  return routine ? routine(owner, verb, file, parameters, folder, show) : HINSTANCE(SE_ERR_DLLNOTFOUND);
}

HRESULT SHGetFolderPathA(HWND owner, int csidl, HANDLE token, DWORD flags, char* path) {
  static const auto routine = systemRoutine<decltype(&::SHGetFolderPathA)>("shell32.dll", "SHGetFolderPathA");
  return routine ? routine(owner, csidl, token, flags, path) : E_FAIL;
}

HRESULT SHGetSpecialFolderLocation(HWND owner, int csidl, LPITEMIDLIST* items) {
  static const auto routine =
      systemRoutine<decltype(&::SHGetSpecialFolderLocation)>("shell32.dll", "SHGetSpecialFolderLocation");
  return routine ? routine(owner, csidl, items) : E_FAIL;
}

BOOL SHGetPathFromIDListA(LPCITEMIDLIST items, char* path) {
  static const auto routine = systemRoutine<decltype(&::SHGetPathFromIDListA)>("shell32.dll", "SHGetPathFromIDListA");
  // Any nonzero answer becomes TRUE; without the routine, path is not written.
  return routine && routine(items, path);
}

HRESULT AssocQueryStringA(ASSOCF flags, ASSOCSTR what, const char* association, const char* extra, char* out,
                          DWORD* length) {
  static const auto routine = systemRoutine<decltype(&::AssocQueryStringA)>("shlwapi.dll", "AssocQueryStringA");
  return routine ? routine(flags, what, association, extra, out, length) : E_FAIL;
}

} // namespace velt
