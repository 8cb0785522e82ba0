/* winmain.cpp: the process entry of velt.exe: keep the instance, start the common controls and
** the allocator's lock, then load and run the application payload. The process ends when the
** application does. */
#include <windows.h>
#include <commctrl.h>

#include "loader/loader.h"
#include "platform/lock.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  hInst = instance;
  InitCommonControls();
  velt::initializeMemoryCriticalSection();
  return LoadProgram() ? 0 : 1;
}
