/* files.cpp: file records and the file procedures: "FSMakeFSSpec", "OpenMovieFile",
** "CloseMovieFile", "FSpOpenDF", "SetFPos", "FSRead". An open file is a native handle kept under a
** reference from 1 up; references are reused once closed. */
#include "media/engine/files.h"

#include <windows.h>

#include <cstring>
#include <map>

#include "media/engine/engine.h"
#include "media/engine/memory.h"

namespace velt::media::engine {

namespace {

// Opens files for reading and hands out small references to them, which the other procedures look
// up in one shared table. A reference missing from the table gets kBadFileRefErr. Reads to the end
// of a file go through one helper, whether they start from a reference or a path. The position
// belongs to the native handle, so such a read through a reference also moves the place where
// FSRead continues.
struct OpenFile {
  HANDLE handle;
  std::string path;
};

std::map<int16_t, OpenFile> gFiles;

OSErr openForReading(const FSSpec* fileSpec, int16_t* fileRef) {
  if (!fileSpec || !fileRef) return kParamErr;
  *fileRef = 0;
  int16_t ref = 1;
  // Takes the lowest free number: with 1 and 3 open, the next is 2. The limit is tested before the
  // increment, so ref can't overflow.
  while (gFiles.count(ref)) {
    if (ref == INT16_MAX) return kMemFullErr;
    ++ref;
  }
  HANDLE h = CreateFileA(fileSpec->path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return kFileNotFoundErr;
  return guarded(kMemFullErr, [&] {
    gFiles[ref] = OpenFile{h, fileSpec->path};
    *fileRef = ref;
    return kNoErr;
  });
}

OpenFile* fileOf(int16_t ref) {
  auto it = gFiles.find(ref);
  return it == gFiles.end() ? nullptr : &it->second;
}

OSErr readFrom(HANDLE h, uint32_t offset, std::vector<uint8_t>& bytes) {
  LARGE_INTEGER size;
  // An offset equal to the size is valid and gives no bytes: for a 1000-byte file, 200 reads 800
  // bytes, 1000 reads none and 1001 fails.
  if (!GetFileSizeEx(h, &size) || size.QuadPart < offset) return kIoErr;
  uint64_t length = uint64_t(size.QuadPart) - offset;
  // The limit applies to the bytes after offset, not the whole file, and is tested before the
  // buffer grows.
  if (length > kMaxMovieFileBytes) return kMemFullErr;
  LARGE_INTEGER at;
  at.QuadPart = offset;
  if (!SetFilePointerEx(h, at, nullptr, FILE_BEGIN)) return kIoErr;
  return guarded(kMemFullErr, [&] {
    bytes.resize(size_t(length));
    DWORD got = 0;
    if (length && (!ReadFile(h, bytes.data(), DWORD(length), &got, nullptr) || got != length)) return kIoErr;
    return kNoErr;
  });
}

} // namespace

OSErr readOpenFile(int16_t fileRef, uint32_t offset, std::vector<uint8_t>& bytes, std::string& path) {
  OpenFile* f = fileOf(fileRef);
  if (!f) return kBadFileRefErr;
  return guarded(kMemFullErr, [&] {
    // Set before the read, so the caller has the path even when reading fails.
    path = f->path;
    return readFrom(f->handle, offset, bytes);
  });
}

OSErr readFileAt(const std::string& path, std::vector<uint8_t>& bytes) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return kFileNotFoundErr;
  OSErr err = readFrom(h, 0, bytes);
  CloseHandle(h);
  return err;
}

void closeAllFiles() {
  for (auto& [ref, f] : gFiles) CloseHandle(f.handle);
  gFiles.clear();
}

OSErr MEDIA_API FSMakeFSSpec(int16_t vRefNum, int32_t dirID, const char* path, FSSpec* fileSpec) {
  if (!path || !fileSpec) return kParamErr;
  size_t length = std::strlen(path);
  if (length >= sizeof fileSpec->path) return kParamErr;
  fileSpec->vRefNum = vRefNum;
  fileSpec->parID = dirID;
  std::memcpy(fileSpec->path, path, length + 1);
  // The record is already filled here, so a path that doesn't exist yet still gives a usable one;
  // the export dialog relies on this for new files.
  return GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES ? kFileNotFoundErr : kNoErr;
}

OSErr MEDIA_API OpenMovieFile(const FSSpec* file, int16_t* fileRef, int8_t) { return openForReading(file, fileRef); }

OSErr MEDIA_API FSpOpenDF(const FSSpec* file, int8_t, int16_t* fileRef) { return openForReading(file, fileRef); }

OSErr MEDIA_API CloseMovieFile(int16_t fileRef) {
  OpenFile* f = fileOf(fileRef);
  if (!f) return kBadFileRefErr;
  // f points into the table, so the handle must be closed before the entry is erased.
  CloseHandle(f->handle);
  gFiles.erase(fileRef);
  return kNoErr;
}

OSErr MEDIA_API SetFPos(int16_t fileRef, int16_t mode, int32_t offset) {
  OpenFile* f = fileOf(fileRef);
  if (!f) return kBadFileRefErr;
  if (mode != kFromStart || offset < 0) return kParamErr;
  LARGE_INTEGER at;
  at.QuadPart = offset;
  return SetFilePointerEx(f->handle, at, nullptr, FILE_BEGIN) ? kNoErr : kIoErr;
}

OSErr MEDIA_API FSRead(int16_t fileRef, int32_t* count, void* buffer) {
  OpenFile* f = fileOf(fileRef);
  if (!f) return kBadFileRefErr;
  if (!count || *count < 0 || (*count > 0 && !buffer)) return kParamErr;
  DWORD got = 0;
  if (!ReadFile(f->handle, buffer, DWORD(*count), &got, nullptr)) return kIoErr;
  bool whole = got == DWORD(*count);
  *count = int32_t(got);
  // A short read still delivers its bytes: asking for 100 with 40 left sets count to 40 and
  // answers kEofErr.
  return whole ? kNoErr : kEofErr;
}

} // namespace velt::media::engine
