/* loaderX86.cpp: the payload container on the host: the "PICKLE" locator, the payload appended to
** the executable or the loose development files, executable memory for the code, linking, and the
** call of the entry routine. Also the file-resource lookup, whose file stays open once found. */
#include "loader/loader.h"

#include <cstring>
#include <string>

#include "abi/payload_format.h"
#include "loader/fileres.h"
#include "loader/payload.h"
#include "loader/relocation.h"
#include "loader/relocentry.h"
#include "library/strings/upper_map.h"
#include "platform/msgbox.h"

HINSTANCE hInst;
// These two and the sizes below are set together by setProgramBlocks; programImage reads them back
// for every relocation step.
uint8_t* pCodeSegment;
uint8_t* pDataSegment;
// Where the file-resource table starts within its file. It stays 0 in development mode, where the
// table opens the loose file, and fileResourceFileName uses that 0 to choose the file.
uint32_t gFileResOffset;

namespace {

using namespace velt;

uint32_t gCodeSize, gDataSize;

/* Reads the payload from the executable file, after the payload offset. */
class ExecutableSource : public PayloadSource {
public:
  // The file pointer must already stand at the payload; left is the number of bytes from there to
  // the end of the file.
  ExecutableSource(HANDLE file, uint64_t left) : file_(file), left_(left) {}
  uint64_t remaining() const override { return left_; }
  bool read(void* out, uint32_t count) override {
    DWORD got = 0;
    // Tested before reading, so a refused request moves neither the file pointer nor the count.
    if (count > left_) return false;
    if (count && (!ReadFile(file_, out, count, &got, nullptr) || got != count)) return false;
    left_ -= count;
    return true;
  }
private:
  HANDLE file_;
  uint64_t left_;
};

/* The code block runs in place and is patched by relocation: readable, writable, executable. */
uint8_t* allocateBlock(payload::Block which, uint32_t size) {
  // An empty block still gets one byte, so that null means only a failed allocation and never an
  // empty block.
  SIZE_T bytes = size ? size : 1;
  if (which == payload::kCode)
    return static_cast<uint8_t*>(VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
  // Blocks other than code must come from the process heap, because ApplyDataRelocation releases
  // its block with HeapFree.
  return static_cast<uint8_t*>(HeapAlloc(GetProcessHeap(), 0, bytes));
}

// Takes over the loose block: it is freed even when no code memory could be had, so the caller
// must use only the returned pointer.
uint8_t* copyToCodeMemory(uint8_t* loose, uint32_t size) {
  uint8_t* code = allocateBlock(payload::kCode, size);
  if (code) CopyMemory(code, loose, size);
  HeapFree(GetProcessHeap(), 0, loose);
  return code;
}

/* Locator: the payload offset, or 0 for development mode; stores the file-resource offset. */
uint32_t findPayloadOffset() {
  HRSRC res = FindResourceA(nullptr, MAKEINTRESOURCEA(payload::kLocatorId), payload::kLocatorType);
  if (!res || SizeofResource(nullptr, res) < payload::kLocatorSize) return 0;
  const uint8_t* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, res)));
  if (!bytes || std::memcmp(bytes, payload::kDevelopmentTag, 4) == 0) return 0;
  uint32_t offset, fileRes;
  // The locator starts with two 32-bit words: the payload offset, then the file-resource offset.
  CopyMemory(&offset, bytes, 4);
  CopyMemory(&fileRes, bytes + 4, 4);
  // An offset of 0 selects development mode, so the table offset beside it is ignored and
  // gFileResOffset keeps its 0.
  if (offset != 0) gFileResOffset = fileRes;
  return offset;
}

bool readAppendedPayload(uint32_t offset, PayloadBlock blocks[], std::string& error) {
  char path[512];
  DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  // A return equal to the buffer size means the path was cut short, so it is refused rather than
  // opened as some other file.
  if (n == 0 || n >= sizeof path) {
    error = loadFailure("the path of the program file could not be found");
    return false;
  }
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = loadFailure(std::string("the program file ") + path + " could not be opened");
    return false;
  }
  LARGE_INTEGER size, at;
  at.QuadPart = offset;
  // An offset equal to the file size passes here: a 500-byte file with offset 500 leaves 0 bytes,
  // and readPayloadBlocks then reports the missing length of the first block.
  bool ok = GetFileSizeEx(file, &size) && uint64_t(size.QuadPart) >= offset &&
            SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
  if (!ok) {
    error = loadFailure("its payload offset lies past the end of the program file");
  } else {
    ExecutableSource source(file, uint64_t(size.QuadPart) - offset);
    ok = readPayloadBlocks(source, allocateBlock, blocks, error);
  }
  // The blocks are copies in memory, so the file is not needed once they are read. The
  // file-resource lookup opens its own handle.
  CloseHandle(file);
  return ok;
}

bool readLooseFiles(PayloadBlock blocks[], std::string& error) {
  // This order only decides which missing file is reported first; each block is stored in the slot
  // of its own kind, as readPayloadBlocks stores it. Loose files carry no length prefix: the file
  // size is the length.
  const payload::Block order[] = {payload::kCode, payload::kData, payload::kCodeRelocations,
                                  payload::kDataRelocations};
  for (payload::Block which : order) {
    uint32_t length = 0;
    uint8_t* bytes = LoadLoaderFile(payload::kLooseFiles[which], &length);
    if (!bytes) {
      error = loadFailure(std::string("the file ") + payload::kLooseFiles[which] + " could not be read");
      return false;
    }
    // The assignment replaces the heap block with its executable copy; the heap block is already
    // freed by then, on failure too.
    if (which == payload::kCode && !(bytes = copyToCodeMemory(bytes, length))) {
      error = loadFailure("there is not enough memory for its code block");
      return false;
    }
    blocks[which] = PayloadBlock{bytes, length};
  }
  return true;
}

// Answers the names met during code relocation: runtime routines from the relocation entry table,
// external ones from shared libraries, and those that must wait are handed to the deferred list.
class TableResolver : public RoutineResolver {
public:
  bool findRoutine(std::string_view name, uint32_t& address) override;
  bool findExternal(std::string_view library, std::string_view routine, uint32_t& address,
                    std::string& error) override;
  void addDeferred(std::string_view name, uint32_t head) override { addDeferredCodeRelocation(name, head); }
};

} // namespace

// Built anew from the globals on each call, so it describes the program only after
// setProgramBlocks has run. The bases are addresses cut to 32 bits, which keeps them whole only
// where pointers are 32 bits wide.
LinkImage velt::programImage() {
  LinkImage image;
  image.code = pCodeSegment;
  image.codeSize = gCodeSize;
  image.codeBase = uint32_t(uintptr_t(pCodeSegment));
  image.data = pDataSegment;
  image.dataSize = gDataSize;
  image.dataBase = uint32_t(uintptr_t(pDataSegment));
  return image;
}

namespace {

/* A shared library loaded for "!X" references; each is loaded once and stays loaded. */
struct LoadedLibrary {
  LoadedLibrary* next;
  // The name as the payload first gave it; later references are matched against it with
  // namesEqual.
  std::string dllName;
  HMODULE hLibrary;
};
LoadedLibrary* gLoadedLibraries;

// When the name is unknown, address is left as it was and the choice of what to do falls to the
// relocation code.
bool TableResolver::findRoutine(std::string_view name, uint32_t& address) {
  const RelocEntry* entry = findRelocEntry(name);
  if (!entry) return false;
  address = uint32_t(uintptr_t(entry->code));
  return true;
}

bool TableResolver::findExternal(std::string_view library, std::string_view routine,
                                 uint32_t& address, std::string& error) {
  LoadedLibrary* lib = gLoadedLibraries;
  while (lib && !namesEqual(lib->dllName, library)) lib = lib->next;
  // A string_view need not end in a zero byte, which the system calls below require, hence the
  // copies.
  std::string libraryName(library), routineName(routine);
  if (!lib) {
    // An empty library name is never passed to the system; it takes the same refusal as a library
    // that cannot be loaded.
    HMODULE module = library.empty() ? nullptr : LoadLibraryA(libraryName.c_str());
    if (!module) {
      error = "The application could not be loaded because a necessary shared library " + libraryName +
              " could not be found.";
      return false;
    }
    // Put on the list before the routine is looked up, so the library counts as loaded even if
    // this routine is missing from it.
    lib = new LoadedLibrary{gLoadedLibraries, libraryName, module};
    gLoadedLibraries = lib;
  }
  FARPROC proc = GetProcAddress(lib->hLibrary, routineName.c_str());
  if (!proc) {
    error = "The application could not be loaded because the routine " + routineName +
            " could not be found in the shared library " + libraryName + ".";
    return false;
  }
  address = uint32_t(uintptr_t(proc));
  return true;
}

/* The file that holds the file-resource table, opened on first use and kept open. */
class ResourceFile : public RandomAccessFile {
public:
  // Stays invalid until FindFileResource has opened the file; readAt must not be called before
  // that.
  HANDLE handle = INVALID_HANDLE_VALUE;
  // Seeks before every read, because FindFileResource hands this same handle to its callers, who
  // may have moved the file pointer in between.
  bool readAt(uint64_t offset, void* out, uint32_t count) override {
    LARGE_INTEGER at;
    at.QuadPart = LONGLONG(offset);
    DWORD got = 0;
    return SetFilePointerEx(handle, at, nullptr, FILE_BEGIN) &&
           ReadFile(handle, out, count, &got, nullptr) && got == count;
  }
};

void refuse(const std::string& text) { hostMessageBox(text.c_str(), "Velt", MB_OK | MB_ICONSTOP); }

} // namespace

void velt::setProgramBlocks(uint8_t* code, uint32_t codeSize, uint8_t* data, uint32_t dataSize) {
  pCodeSegment = code;
  gCodeSize = codeSize;
  pDataSegment = data;
  gDataSize = dataSize;
}

// Returns the whole file in a process-heap block that the caller must free, or null. Test the
// pointer, not the length: the length is also stored when the read fails, and left alone when the
// file cannot be opened or is too large.
uint8_t* LoadLoaderFile(const char* path, uint32_t* length) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  LARGE_INTEGER size;
  uint8_t* block = nullptr;
  // Keeps every length below 2 GB, so it also fits the signed length that ApplyCodeRelocation
  // takes.
  if (GetFileSizeEx(file, &size) && size.QuadPart < 0x7FFFFFFF) {
    DWORD want = DWORD(size.QuadPart), got = 0;
    block = static_cast<uint8_t*>(HeapAlloc(GetProcessHeap(), 0, want ? want : 1));
    if (block && (!ReadFile(file, block, want, &got, nullptr) || got != want)) {
      HeapFree(GetProcessHeap(), 0, block);
      block = nullptr;
    }
    *length = want;
  }
  CloseHandle(file);
  return block;
}

// Unlike ApplyDataRelocation, this leaves the relocation block allocated.
bool ApplyCodeRelocation(const uint8_t* block, int32_t length, std::string& error) {
  LinkImage image = programImage();
  TableResolver resolver;
  return applyCodeRelocation(image, block, length, resolver, error);
}

bool ApplyDataRelocation(uint8_t* block, uint32_t length, std::string& error) {
  LinkImage image = programImage();
  bool ok = applyDataRelocation(image, block, length, error);
  // Freed whether or not the relocation succeeded, so the caller must not touch the block again.
  HeapFree(GetProcessHeap(), 0, block);
  return ok;
}

bool LoadProgram() {
  PayloadBlock blocks[payload::kBlockCount];
  std::string error;
  uint32_t offset = findPayloadOffset();
  bool ok = offset ? readAppendedPayload(offset, blocks, error) : readLooseFiles(blocks, error);
  if (ok) {
    // Must come before both relocation steps, which find the blocks through programImage.
    velt::setProgramBlocks(blocks[payload::kCode].bytes, blocks[payload::kCode].size,
                           blocks[payload::kData].bytes, blocks[payload::kData].size);
    const PayloadBlock& codeRel = blocks[payload::kCodeRelocations];
    ok = ApplyCodeRelocation(codeRel.bytes, int32_t(codeRel.size), error);
  }
  if (ok) {
    const PayloadBlock& dataRel = blocks[payload::kDataRelocations];
    ok = ApplyDataRelocation(dataRel.bytes, dataRel.size, error);
  }
  uint32_t entry = 0;
  // Checked only after both relocations have succeeded; it supplies the address called below.
  if (ok) ok = checkEntryRoutine(programImage(), entry, error);
  if (!ok) {
    refuse(error);
    return false;
  }
  // The code was written and patched as data, so the processor must drop any stale instructions
  // for that range before the entry routine runs.
  FlushInstructionCache(GetCurrentProcess(), pCodeSegment, gCodeSize);
  // The application starts inside this call, so true is returned only after its entry routine has
  // come back.
  reinterpret_cast<void(__cdecl*)()>(uintptr_t(entry))();
  return true;
}

bool fileResourceFileName(std::string& name) {
  if (gFileResOffset == 0) {
    name = payload::kLooseFileResources;
    return true;
  }
  char path[512];
  DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  if (n == 0 || n >= sizeof path) return false;
  name = path;
  return true;
}

bool FindFileResource(int32_t index, HANDLE* file, uint32_t* offset) {
  static ResourceFile resources;
  // Settled before the file is opened, so a program without file resources never opens it.
  if (index <= 0 || gFileResOffset == payload::kNoFileResources) return false;
  if (resources.handle == INVALID_HANDLE_VALUE) {
    std::string name;
    if (!fileResourceFileName(name)) return false;
    // A failed open leaves the handle invalid, so the next call tries again. Once open, the handle
    // belongs to this function and callers must not close it.
    resources.handle = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (resources.handle == INVALID_HANDLE_VALUE) return false;
  }
  uint64_t at = 0;
  // The sum is computed in 64 bits but handed out in 32, so a start beyond 4 GB is refused rather
  // than cut down to a wrong place.
  if (!fileResourceOffset(resources, gFileResOffset, index, at) || at > 0xFFFFFFFFu) return false;
  *file = resources.handle;
  *offset = uint32_t(at);
  return true;
}
