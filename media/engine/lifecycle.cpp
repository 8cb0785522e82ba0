/* lifecycle.cpp: starting and stopping the engine ("InitializeQTML", "EnterMovies", "ExitMovies",
** "TerminateQTML"), its hidden window, and "Gestalt". Entering makes the window that the wave
** output reports to; exiting stops every movie and closes every file; terminating frees the
** ports and the imaging component. */
#include <windows.h>
#include <objbase.h>

#include "media/engine/engine.h"
#include "media/engine/engine_window.h"
#include "media/engine/files.h"
#include "media/engine/images.h"
#include "media/engine/movie.h"
#include "media/engine/ports.h"

namespace velt::media::engine {

namespace {

constexpr char kWindowClass[] = "VTMediaEngine";
HWND gWindow = nullptr;
bool gComStarted = false;

} // namespace

HWND engineWindow() { return gWindow; }

OSErr MEDIA_API InitializeQTML(int32_t) {
  if (!gComStarted) gComStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  return kNoErr;
}

OSErr MEDIA_API EnterMovies() {
  if (gWindow) return kNoErr;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = instance;
  wc.lpszClassName = kWindowClass;
  RegisterClassA(&wc);  // fails harmlessly when already registered
  gWindow = CreateWindowExA(0, kWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
  return gWindow ? kNoErr : kMemFullErr;
}

void MEDIA_API ExitMovies() {
  disposeAllMovies();
  closeAllFiles();
  if (gWindow) DestroyWindow(gWindow);
  gWindow = nullptr;
}

void MEDIA_API TerminateQTML() {
  closeAllImporters();
  freeAllPorts();
  if (gComStarted) CoUninitialize();
  gComStarted = false;
}

OSErr MEDIA_API Gestalt(OSType selector, int32_t* response) {
  if (!response) return kParamErr;
  if (selector != kGestaltEngine) return kUnknownSelectorErr;
  *response = kEngineVersion;
  return kNoErr;
}

} // namespace velt::media::engine
