/* picture_import.cpp: reading pictures through the toolkit's image importers and writing them
** through its export dialog (see picture_import.h). A picture read from a file of several images
** keeps a page provider with the path and the count, so that its other images can be read later. */
#include "media/picture_import.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "media/quicktime.h"
#include "ui/pictures.h"

using namespace velt::qtml;

extern "C" ObjectBase* VELT_CDECL newPicture(int32_t width, int32_t height, int32_t depth);

namespace {

class FilePages : public velt::ui::PageProvider {
public:
  FilePages(std::string path, int32_t count) : path_(std::move(path)), count_(count) {}
  int32_t count() override { return count_; }
  ObjectBase* image(int32_t index) override {
    return index >= 1 && index <= count_ ? LoadPictureFromSpec(path_, index) : nullptr;
  }

private:
  std::string path_;
  int32_t count_;
};

bool isBmp(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = char(std::tolower(uint8_t(c)));
  return tail == ".bmp";
}

/* The importer's current image, its bounds moved to the origin, drawn into a new 16-bit offscreen
** picture; null when the importer has no image or the picture cannot be made. Closes the importer. */
ObjectBase* drawnPicture(ComponentInstance gi) {
  Rect r{};
  ObjectBase* picture = nullptr;
  if (GraphicsImportGetBoundsRect(gi, &r) == kNoErr) {
    r = Rect{0, 0, int16_t(r.bottom - r.top), int16_t(r.right - r.left)};
    picture = r.right > 0 && r.bottom > 0 ? newPicture(r.right, r.bottom, 16) : nullptr;
  }
  auto* p = static_cast<velt::ui::PictureObject*>(picture);
  GrafPtr world = nullptr;
  if (p && (NewGWorldFromHBITMAP(&world, nullptr, nullptr, 0, p->image->nativeBitmap(), nullptr) != kNoErr ||
            GraphicsImportSetGWorld(gi, world, nullptr) != kNoErr || GraphicsImportSetBoundsRect(gi, &r) != kNoErr ||
            GraphicsImportDraw(gi) != kNoErr)) {
    RuntimeUnlockObject(picture);
    picture = nullptr;
  }
  CloseComponent(gi);
  return picture;
}

} // namespace

ObjectBase* LoadPictureFromSpec(const std::string& path, int32_t imageIndex) {
  if (isBmp(path)) return velt::ui::LoadBitmapFile(path);
  if (!IsQT25Installed()) return nullptr;
  FSSpec fileSpec;
  ComponentInstance gi = nullptr;
  if (FSMakeFSSpec(0, 0, path.c_str(), &fileSpec) != kNoErr || GetGraphicsImporterForFile(&fileSpec, &gi) != kNoErr)
    return nullptr;
  if (IsQT40Installed() && imageIndex > 1 && GraphicsImportSetImageIndex(gi, uint32_t(imageIndex)) != kNoErr) {
    CloseComponent(gi);
    return nullptr;
  }
  uint32_t count = 1;
  if (IsQT40Installed()) GraphicsImportGetImageCount(gi, &count);
  ObjectBase* picture = drawnPicture(gi);
  if (picture && count > 1)
    static_cast<velt::ui::PictureObject*>(picture)->image->setPageProvider(new FilePages(path, int32_t(count)));
  return picture;
}

ObjectBase* LoadJPEGFromSpec(const std::string& path) {
  if (!IsQT25Installed()) return nullptr;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ComponentInstance gi = nullptr;
  Handle data = bytes.size() < 0x7FFFFFFF ? NewHandle(int32_t(bytes.size())) : nullptr;
  if (!data) return nullptr;
  std::memcpy(*data, bytes.data(), bytes.size());
  ObjectBase* picture = nullptr;
  if (OpenADefaultComponent(kImporterComponent, kJpegType, &gi) == kNoErr) {
    if (GraphicsImportSetDataHandle(gi, data) == kNoErr) picture = drawnPicture(gi);
    else CloseComponent(gi);
  }
  DisposeHandle(data);
  return picture;
}

namespace {

/* An importer over the picture in the toolkit's picture format, behind the empty file header; data
** receives the handle it reads, which the caller disposes of after closing the importer. Null (and
** data null) without the toolkit or when the picture cannot be converted. */
ComponentInstance pictureImporter(ObjectBase* picture, Handle& data) {
  data = nullptr;
  auto* p = static_cast<velt::ui::PictureObject*>(picture);
  if (!p || !p->image) return nullptr;
  std::vector<uint8_t> dib = p->image->Win32GetDIB();
  Handle pict = dib.empty() ? nullptr : GetPICTFromDIB(dib.data(), int32_t(dib.size()));
  if (!pict) return nullptr;
  int32_t size = GetHandleSize(pict);
  data = NewHandle(kPictureFileHeader + size);
  ComponentInstance gi = data ? OpenDefaultComponent(kImporterComponent, kPictureType) : nullptr;
  if (gi) {
    std::memset(*data, 0, kPictureFileHeader);
    std::memcpy(*data + kPictureFileHeader, *pict, size_t(size));
    if (GraphicsImportSetDataHandle(gi, data) != kNoErr) {
      CloseComponent(gi);
      gi = nullptr;
    }
  }
  DisposeHandle(pict);
  if (!gi && data) {
    DisposeHandle(data);
    data = nullptr;
  }
  return gi;
}

} // namespace

void SavePictureAsJPEG(const std::string& path, ObjectBase* picture) {
  if (!IsQT25Installed()) return;
  FSSpec file{};
  OSErr err = FSMakeFSSpec(0, 0, path.c_str(), &file);  // a file not there yet is still named
  if (err != kNoErr && err != kFileNotFoundErr) return;
  Handle data;
  if (ComponentInstance gi = pictureImporter(picture, data)) {
    GraphicsImportExportImageFile(gi, kJpegType, 0, &file, 0);
    CloseComponent(gi);
  }
  DisposeHandle(data);
}

extern "C" bool VELT_CDECL exportPicture(ObjectBase* picture) {
  if (!IsQuicktimeLoaded()) return false;
  Handle data;
  ComponentInstance gi = pictureImporter(picture, data);
  if (!gi) return false;
  OSType type = 0;
  FSSpec file;
  int16_t script = 0;
  bool done = GraphicsImportDoExportImageFileDialog(gi, nullptr, nullptr, nullptr, &type, &file, &script) == kNoErr;
  CloseComponent(gi);
  DisposeHandle(data);
  return done;
}
