/* plugin_loading.cpp: writing the payload's plug-in libraries out and loading them. Each library
** goes into a private folder of this program under the user's local application data, one folder
** per library content (named by a hash of its bytes), so two copies of the application share a
** file that never changes under either of them; a file already there with the same bytes is used
** as it is, anything else is replaced through a file of this process's own renamed into place.
** A library that cannot be written, loaded or entered, or whose registration is refused, stops
** start-up with a message that names it. The resolver hands plug-ins runtime routines by name. */
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "loader/loader.h"
#include "loader/plugin_list.h"
#include "loader/relocentry.h"
#include "objects/plugins/plugin_registry.h"
#include "platform/shell_routines.h"

namespace {

uint32_t gWinPluginList;

void* Resolver(const char* name) {
  const RelocEntry* e = resolveRelocEntry(name);
  return e ? e->code : nullptr;
}

/* A name for the content, not a check of it (sameContent compares the bytes): FNV-1a over eight
** bytes at a time, each step folding the high half back into the low, then over the tail. A byte at
** a time cost milliseconds of every start. */
uint64_t contentHash(const uint8_t* bytes, uint32_t size) {
  const uint64_t prime = 1099511628211ull;
  uint64_t h = 14695981039346656037ull;
  uint32_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + i, sizeof word);
    h = (h ^ word) * prime;
    h ^= h >> 32;
  }
  for (; i < size; ++i) h = (h ^ bytes[i]) * prime;
  return h;
}

/* The user's local application data folder: as the system's environment names it for every
** process (asking the shell would load its libraries at every start), else as the shell names it,
** made if missing; empty when neither knows it. */
std::string localApplicationData() {
  char base[MAX_PATH];
  DWORD n = GetEnvironmentVariableA("LOCALAPPDATA", base, MAX_PATH);
  if (n > 0 && n < MAX_PATH) {
    DWORD attributes = GetFileAttributesA(base);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return base;
  }
  if (FAILED(velt::SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, base))) return {};
  return base;
}

/* <local application data>\Velt\Plugins\<program name>\<content hash>, made as needed; empty
** when it cannot be made. */
std::string privateFolder(const velt::PluginFile& file) {
  std::string base = localApplicationData();
  if (base.empty()) return {};
  char module[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, module, MAX_PATH);
  std::string program(module, length);
  program = program.substr(program.find_last_of("\\/") + 1);
  if (!velt::pluginNameAllowed(program)) program = "program";
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(contentHash(file.bytes, file.size)));
  std::string path = base;
  for (const std::string& part : {std::string("Velt"), std::string("Plugins"), program, std::string(hash)}) {
    path += "\\" + part;
    if (!CreateDirectoryA(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return {};
  }
  return path;
}

/* Eight bytes at a time: the system's byte-wise comparison cost milliseconds of every start. */
bool sameBytes(const uint8_t* a, const uint8_t* b, uint32_t size) {
  uint32_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + i, sizeof x);
    std::memcpy(&y, b + i, sizeof y);
    if (x != y) return false;
  }
  for (; i < size; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

bool sameContent(const std::string& path, const velt::PluginFile& file) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[size_t(file.size) + 1]);  // one more: a longer file differs
  DWORD read = 0;
  bool same = ReadFile(h, bytes.get(), file.size + 1, &read, nullptr) && read == file.size &&
              sameBytes(file.bytes, bytes.get(), file.size);
  CloseHandle(h);
  return same;
}

bool writeNew(const std::string& path, const velt::PluginFile& file) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(h, file.bytes, file.size, &written, nullptr) && written == file.size;
  CloseHandle(h);
  if (!ok) DeleteFileA(path.c_str());
  return ok;
}

/* The library's file in its private folder, written unless the same bytes are there already. */
bool installFile(const velt::PluginFile& file, std::string& path) {
  std::string folder = privateFolder(file);
  if (folder.empty()) return false;
  path = folder + "\\" + file.name;
  if (sameContent(path, file)) return true;
  std::string own = path + "." + std::to_string(GetCurrentProcessId()) + ".new";
  DeleteFileA(own.c_str());
  if (!writeNew(own, file)) return false;
  if (MoveFileExA(own.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  DeleteFileA(own.c_str());
  return sameContent(path, file);  // another copy of the program put the same bytes there first
}

std::string cannotStart(const std::string& why) { return "The application cannot start: " + why + "."; }

} // namespace

extern "C" void VELT_CDECL Win32InstallPlugins(uint32_t list) { gWinPluginList = list; }

/* Loads the library at path and runs its entry routine; false with the message when the library
** cannot be loaded, has no entry or registered a record that was refused. */
bool LoadWin32Plugin(const std::string& path, const std::string& name, std::string& error) {
  HMODULE library = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!library) {
    error = cannotStart("the plug-in library " + name + " could not be loaded");
    return false;
  }
  auto entry = reinterpret_cast<VELTPluginEntry>(GetProcAddress(library, "VELTPluginMain"));
  if (!entry) {
    error = cannotStart("the plug-in library " + name + " has no entry routine VELTPluginMain");
    return false;
  }
  LoadedPlugin* plugin = velt::beginPluginLoad(name);
  entry(Resolver);
  velt::endPluginLoad();
  if (!plugin->failure.empty()) {
    error = cannotStart("the plug-in library " + name + " registered " + plugin->failure);
    return false;
  }
  return true;
}

bool LoadWin32Plugins(std::string& error) {
  std::vector<velt::PluginFile> files;
  if (!velt::readPluginList(velt::programImage(), gWinPluginList, files, error)) {
    error = cannotStart(error);
    return false;
  }
  for (const velt::PluginFile& file : files) {
    std::string path;
    if (!installFile(file, path)) {
      error = cannotStart("the plug-in library " + file.name + " could not be written to a private folder");
      return false;
    }
    if (!LoadWin32Plugin(path, file.name, error)) return false;
  }
  return true;
}
