/* runtime_main.cpp: start-up and shutdown of the runtime around the application: RuntimeInit builds
** the built-in and the application's classes, the project objects and the application object and
** raises its "Open" event (the multiple-document frame, when the settings ask for it, is made just
** before the application object); RuntimeRun runs the event loop, then the shutdown sequence.
** A payload whose classes or project objects cannot be built is refused before "Open" runs. */
#include <windows.h>
#include <ole2.h>

#include <cstdio>
#include <string>

#include "files/file_classes.h"
#include "files/paths/file_types.h"
#include "library/allocator.h"
#include "library/strings/string_storage.h"
#include "loader/loader.h"
#include "loader/shutdown.h"
#include "loader/tasks.h"
#include "controls/runtime_control.h"
#include "media/media_classes.h"
#include "media/media_hooks.h"
#include "media/movie_object.h"
#include "media/quicktime.h"
#include "media/sound_object.h"
#include "objects/objects.h"
#include "platform/lock.h"
#include "platform/msgbox.h"
#include "ui/menus.h"
#include "ui/pictures.h"
#include "ui/runtime_view.h"
#include "ui/ui_hooks.h"

uint32_t gStartTime;

namespace {

velt::Settings gSettings;

[[noreturn]] void refuse(const std::string& text) {
  velt::hostMessageBox(text.c_str(), "Velt", MB_OK | MB_ICONSTOP);
  runShutdownAll();
  ExitProcess(1);
}

bool readProgramSettings(const uint8_t* stream, uint32_t length, std::string& error) {
  return velt::readSettings(stream, length, gSettings, error);
}

/* Classes (with their interface tables), then the project objects, the settings stream among them. */
bool buildApplication(uint32_t description, std::string& error) {
  velt::LinkImage image = velt::programImage();
  velt::ProjectObjectHandlers handlers;
  handlers.settings = readProgramSettings;
  handlers.menuBar = velt::ui::LoadMenuBar;
  handlers.picture = velt::ui::NewAppPicture;
  handlers.movie = [](int32_t fileResource) { return NewMovieObject(nullptr, fileResource); };
  handlers.sound = NewSoundObject;
  return velt::buildClassTable(image, description, error) &&
         velt::createProjectObjects(image, description, handlers, error);
}

} // namespace

const velt::Settings& programSettings() { return gSettings; }

extern "C" void RuntimeInit(const uint32_t* projectDescription) {
  gStartTime = TickCount();
  OleInitialize(nullptr);
  CreateApplicationClass();
  velt::ui::CreateWindowClasses();
  velt::controls::CreateControlClasses();
  velt::controls::InstallCustomControls();
  velt::ui::CreateMenuClasses();
  velt::ui::CreatePictureClass();
  CreateFileClasses();
  velt::ui::CreateRGBSurfaceClass();
  CreateMediaClasses();
  velt::media::gFindQTFileResource = FindQTFileResource;
  velt::ui::gSignalShutdown = SignalShutdown;
  velt::LinkImage image = velt::programImage();
  velt::ui::gProgramData = image.data;
  velt::ui::gProgramDataSize = image.dataSize;
  velt::ui::gModalEventPump = ModalEvents;
  velt::ui::gRefuseProgram = [](const std::string& text) { refuse(text); };
  std::string error;
  if (!LoadWin32Plugins(error)) refuse(error);
  if (!ApplyDeferredCodeRelocation(error)) refuse(error);
  if (!buildApplication(uint32_t(uintptr_t(projectDescription)), error)) refuse(error);
  velt::LoadRuntimeFileTypes(gSettings.fileTypes);
  velt::ui::gLanguage = gSettings.language;
  if (gSettings.mdi) velt::ui::Win32MDIStartup(gSettings.mdiCaption, 640, 480, velt::ui::MenuBarHandle());
  ObjectDefinition* appClass =
      gApplicationClassIndex >= 0 ? gClassDefinitions[gApplicationClassIndex] : &applicationClass;
  gApplicationObject = CreateInstance(appClass);
  if (CodeAddress open = FindObjectCode(gApplicationObject, ApplicationHooks[kAppOpen].hook))
    reinterpret_cast<void(VELT_CDECL*)(ObjectBase*)>(open)(gApplicationObject);
}

extern "C" int32_t RuntimeRun() {
  mainloop();
  velt::ui::FireCloseEvents();
  velt::ui::Win32MDIShutdown();
  velt::ui::ClearMenuBar();
  Win32ShutdownSound();
  OleUninitialize();
  DisconnectQuicktime();
  runShutdownAll();
  return 0;
}

/* The live-object report: heap bytes in use, the number of live instances, then one line per
** instance, newest first, with its class's name. */
extern "C" void debugDumpObjects(stringStorage* path) {
  FILE* out = std::fopen(velt::stringText(path), "wb");
  if (!out) return;
  std::fprintf(out, "%lld used in heap1\r\n", static_cast<long long>(velt::allocatorUsage().bytes));
  std::fprintf(out, "%d objects\r\n", static_cast<int>(gActiveObjectCount));
  velt::enterMemoryCriticalSection();  // the list's lock: threads may be creating instances
  for (ObjectBase* o = activeObjectList; o; o = o->nextObject)
    std::fprintf(out, "%s\r\n", velt::displayClassName(o->classDef));
  velt::leaveMemoryCriticalSection();
  std::fclose(out);
}
