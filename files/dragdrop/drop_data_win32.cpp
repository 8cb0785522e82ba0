/* drop_data_win32.cpp: reading a drop's data object (see drop_data_win32.h). The file list comes
** from another program: it is read within its block, whatever offsets and terminators it claims. */
#include "files/dragdrop/drop_data_win32.h"

#include <shlobj.h>

#include <cstring>

#include "files/paths/file_types.h"

namespace velt {

namespace {

/* The block of a format in global memory, locked while the holder lives. */
class HeldBlock {
public:
  // Each early return leaves bytes_ null, which is what callers test. The medium may already be
  // filled by then, so the destructor judges it separately.
  HeldBlock(IDataObject* data, CLIPFORMAT format) {
    FORMATETC f = {format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    if (!data || data->QueryGetData(&f) != S_OK || data->GetData(&f, &medium_) != S_OK) return;
    if (medium_.tymed != TYMED_HGLOBAL || !medium_.hGlobal) return;
    bytes_ = static_cast<const char*>(GlobalLock(medium_.hGlobal));
    // GlobalSize may report more than the source asked for, so this is a limit for reading and not
    // the length of the data.
    if (bytes_) size_ = GlobalSize(medium_.hGlobal);
  }
  // The unlock comes first because releasing the medium may free the block. The tymed is still
  // TYMED_NULL when GetData was never reached, and then there is nothing to release.
  ~HeldBlock() {
    if (bytes_) GlobalUnlock(medium_.hGlobal);
    if (medium_.tymed != TYMED_NULL) ReleaseStgMedium(&medium_);
  }
  // A copy would unlock and release the same medium a second time.
  HeldBlock(const HeldBlock&) = delete;
  HeldBlock& operator=(const HeldBlock&) = delete;
  const char* bytes() const { return bytes_; }
  size_t size() const { return size_; }

private:
  STGMEDIUM medium_{};
  const char* bytes_ = nullptr;
  size_t size_ = 0;
};

/* The zero-terminated names from byte at on, each cut at the block's end; an empty name ends them. */
template <class Char>
std::vector<std::string> namesIn(const char* block, size_t size, size_t at) {
  std::vector<std::string> names;
  // Needs at <= size, or the subtraction wraps; dropFiles checks this. A leftover odd byte is
  // dropped for wide names: 25 bytes from offset 20 give 2 characters.
  size_t count = (size - at) / sizeof(Char);
  std::vector<Char> chars(count);
  // Copied out because the offset need not be aligned for Char.
  std::memcpy(chars.data(), block + at, count * sizeof(Char));
  // For "a", 0, "b", 0, 0 the passes start at 0 and 2, and the zero at 4 ends the loop. A last
  // name without a terminator sets i past count, which ends it too.
  for (size_t i = 0; i < count && chars[i] != 0;) {
    size_t end = i;
    while (end < count && chars[end] != 0) ++end;
    std::string name;
    if constexpr (sizeof(Char) == 1) {
      name.assign(chars.begin() + i, chars.begin() + end);
    } else {
      // The first call only measures. As the length is passed explicitly, n counts no terminator.
      int n = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(&chars[i]), int(end - i), nullptr, 0,
                                  nullptr, nullptr);
      name.resize(size_t(n));
      WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(&chars[i]), int(end - i), name.data(), n,
                          nullptr, nullptr);
    }
    names.push_back(std::move(name));
    i = end + 1;
  }
  return names;
}

} // namespace

bool dropText(IDataObject* data, std::string& text) {
  HeldBlock block(data, CF_TEXT);
  if (!block.bytes()) return false;
  text.assign(block.bytes(), strnlen(block.bytes(), block.size()));
  return true;
}

bool dropFiles(IDataObject* data, std::vector<std::string>& paths) {
  HeldBlock block(data, CF_HDROP);
  paths.clear();
  if (!block.bytes() || block.size() < sizeof(DROPFILES)) return false;
  DROPFILES header;
  std::memcpy(&header, block.bytes(), sizeof header);
  // The offset counts from the start of the block, so it must clear the header. An offset equal to
  // the size is let through and yields no names.
  if (header.pFiles < sizeof header || header.pFiles > block.size()) return false;
  paths = header.fWide ? namesIn<wchar_t>(block.bytes(), block.size(), header.pFiles)
                       : namesIn<char>(block.bytes(), block.size(), header.pFiles);
  return !paths.empty();
}

std::vector<std::string> acceptedFiles(IDataObject* data, const DropWants& wants) {
  std::vector<std::string> paths, accepted;
  // An empty type list means that no files are wanted, not that all are.
  if (wants.fileTypes.empty() || !dropFiles(data, paths)) return accepted;
  for (std::string& path : paths)
    if (fileMatchesTypes(path, wants.fileTypes)) accepted.push_back(std::move(path));
  return accepted;
}

bool dropAcceptable(IDataObject* data, const DropWants& wants) {
  std::string text;
  return (wants.text && dropText(data, text)) || !acceptedFiles(data, wants).empty();
}

DragItemObject* BuildDragItem(IDataObject* data, const DropWants& wants) {
  std::string text;
  bool hasText = wants.text && dropText(data, text);
  std::vector<std::string> files = acceptedFiles(data, wants);
  if (!hasText && files.empty()) return nullptr;
  DragItemObject* drag = newDragItem();
  // Text and the first file share item 1 as two entries of different types: text with two files
  // gives item 1 both and item 2 a file.
  if (hasText) setDragItemData(drag, 1, kDragText, text);
  for (size_t i = 0; i < files.size(); ++i) setDragItemData(drag, int32_t(i + 1), kDragFile, files[i]);
  return drag;
}

DWORD dropEffect(DWORD allowed, bool acceptable) {
  return acceptable && (allowed & DROPEFFECT_COPY) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

} // namespace velt
