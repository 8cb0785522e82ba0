/* shell_routines.h: the routines of the system's shell libraries the program uses, through those
** libraries loaded by the first call (see system_library.h; loading them cost almost a tenth of a
** second of every start). Each answers as the system routine of the same name; without its
** library, E_FAIL, FALSE or an error code of the routine's own kind. */
#pragma once
#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

namespace velt {

HINSTANCE ShellExecuteA(HWND owner, const char* verb, const char* file, const char* parameters, const char* folder,
                        int show);
HRESULT SHGetFolderPathA(HWND owner, int csidl, HANDLE token, DWORD flags, char* path);
HRESULT SHGetSpecialFolderLocation(HWND owner, int csidl, LPITEMIDLIST* items);
BOOL SHGetPathFromIDListA(LPCITEMIDLIST items, char* path);
HRESULT AssocQueryStringA(ASSOCF flags, ASSOCSTR what, const char* association, const char* extra, char* out,
                          DWORD* length);

} // namespace velt
