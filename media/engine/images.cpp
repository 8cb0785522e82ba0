/* images.cpp: image importers, the components of type 'grip': "GetGraphicsImporterForFile",
** "OpenDefaultComponent", "OpenADefaultComponent", "GraphicsImportSetDataHandle",
** "GraphicsImportGetImageCount", "GraphicsImportSetImageIndex", "GraphicsImportGetBoundsRect",
** "GraphicsImportSetBoundsRect", "GraphicsImportGetImageDescription", "GraphicsImportSetGWorld",
** "GraphicsImportDraw", "CloseComponent". An importer reads a file, or data handed to it in a
** handle (of the type it was opened for and no other; picture data after its empty file header),
** through the imaging component; it draws its current image stretched into its bounds on its port. */
#include <windows.h>

#include <set>
#include <string>

#include "media/engine/engine.h"
#include "media/engine/images.h"
#include "media/engine/memory.h"
#include "media/engine/ports.h"
#include "media/engine/wic.h"
#include "media/formats/picture_data.h"

// Keeps the live importers in a set and checks a caller's pointer against it before use. An
// importer opened for a file gets its decoder at once; one opened for a type gets it when data is
// handed over. Both ways meet in startDecoding, which makes the first image current through
// selectImage. Drawing, describing and exporting then work from the decoded pixels without going
// back to the decoder. The picture and packed bitmap conversions at the end use no importer.
struct velt::media::MediaComponent {
  OSType subtype = 0;                    // the type of data it was opened for (0: any, from a file)
  // Members are destroyed in reverse order, so the decoder and the stream go before the bytes they
  // read. Keep this above them.
  std::vector<uint8_t> data;             // data handed in a handle, kept while the decoder reads it
  velt::media::engine::Com<IWICStream> stream;
  velt::media::engine::Com<IWICBitmapDecoder> decoder;
  OSType format = 0;                     // what the decoder found
  uint32_t imageCount = 0, index = 0;    // index counts from 0
  velt::media::engine::Pixels image;     // the current image, decoded
  velt::media::Rect bounds{};
  velt::media::GrafPtr port = nullptr;
};

namespace velt::media::engine {

namespace {

std::set<ComponentInstance> gImporters;

// 0 stands for a failed query or a container outside these five. An importer made from a file
// accepts that and may still decode; one opened for an image format refuses it.
OSType formatOf(IWICBitmapDecoder* decoder) {
  GUID c;
  if (FAILED(decoder->GetContainerFormat(&c))) return 0;
  if (c == GUID_ContainerFormatJpeg) return kJpegType;
  if (c == GUID_ContainerFormatPng) return kPngType;
  if (c == GUID_ContainerFormatGif) return kGifType;
  if (c == GUID_ContainerFormatBmp) return kBmpType;
  if (c == GUID_ContainerFormatTiff) return kTiffType;
  return 0;
}

/* Decodes image `index` and makes it current, its bounds the image's size at the origin. */
bool selectImage(ComponentInstance gi, uint32_t index) {
  // Decoding goes into a local, so a bad index or a failed decode leaves the current image, index
  // and bounds as they were.
  Pixels image;
  if (index >= gi->imageCount || !decodeFrame(gi->decoder.get(), index, image)) return false;
  gi->image = std::move(image);
  gi->index = index;
  // Rect runs top, left, bottom, right: a 640 by 480 image gives {0, 0, 480, 640}. decodeFrame
  // refuses sides over 32767, so the casts keep the value.
  gi->bounds = Rect{0, 0, int16_t(gi->image.height), int16_t(gi->image.width)};
  return true;
}

/* Takes a new decoder: its format, its image count and its first image. */
OSErr startDecoding(ComponentInstance gi) {
  UINT count = 0;
  if (FAILED(gi->decoder->GetFrameCount(&count)) || count == 0) return kNoImporterErr;
  gi->format = formatOf(gi->decoder.get());
  // Must be set before selectImage, which refuses an index not below imageCount.
  gi->imageCount = count;
  return selectImage(gi, 0) ? kNoErr : kNoImporterErr;
}

ComponentInstance newImporter(OSType subtype) {
  auto* gi = new MediaComponent;
  gi->subtype = subtype;
  // If the insertion throws, nobody else holds the pointer yet, so the object is freed here and
  // the exception goes on to the caller's guarded.
  try {
    gImporters.insert(gi);
  } catch (...) {
    delete gi;
    throw;
  }
  return gi;
}

// Looks up the pointer's value without reading through it, so an importer already closed can be
// refused although its memory is gone.
bool known(ComponentInstance gi) { return gi && gImporters.count(gi); }

/* The bytes to decode from data handed for the importer's type: a picture becomes a bitmap file. */
bool decodableData(ComponentInstance gi, const char* bytes, int32_t size) {
  const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes);
  if (gi->subtype != kPictureType) {
    gi->data.assign(data, data + size);
    return true;
  }
  const uint8_t* dib;
  DibLayout layout;
  // The size test must come first: with fewer bytes than the header the subtraction would be
  // negative, and size_t would make it a huge length.
  if (size < kPictureFileHeader || !dibInPicture(data + kPictureFileHeader, size_t(size - kPictureFileHeader), dib, layout))
    return false;
  gi->data = bitmapFileFromDib(dib, layout);
  return true;
}

} // namespace

// CloseComponent takes its importer out of the set, which is what ends the loop. The factory goes
// last, after the decoders it made.
void closeAllImporters() {
  while (!gImporters.empty()) CloseComponent(*gImporters.begin());
  releaseImagingFactory();
}

OSErr MEDIA_API GetGraphicsImporterForFile(const FSSpec* file, ComponentInstance* importer) {
  if (!file || !importer) return kParamErr;
  *importer = nullptr;
  IWICImagingFactory* f = imagingFactory();
  if (!f) return kNoImporterErr;
  return guarded(kMemFullErr, [&] {
    // A length of -1 makes the count include the closing zero, so "a.png" gives 6. If the
    // conversion fails, path is left as an empty name.
    int n = MultiByteToWideChar(CP_ACP, 0, file->path, -1, nullptr, 0);
    std::wstring path(size_t(n > 0 ? n : 1), L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, file->path, -1, path.data(), n);
    // Tested apart from decoding, so that a missing file is told from one that no decoder reads.
    if (GetFileAttributesA(file->path) == INVALID_FILE_ATTRIBUTES) return kFileNotFoundErr;
    ComponentInstance gi = newImporter(0);
    OSErr err = SUCCEEDED(f->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                       WICDecodeMetadataCacheOnDemand, gi->decoder.out()))
                    ? startDecoding(gi)
                    : kNoImporterErr;
    // The importer is already in the set, so it has to be closed and not just dropped; the
    // caller's pointer stays null.
    if (err) {
      CloseComponent(gi);
      return err;
    }
    *importer = gi;
    return kNoErr;
  });
}

OSErr MEDIA_API OpenADefaultComponent(OSType type, OSType subtype, ComponentInstance* ci) {
  if (!ci) return kParamErr;
  *ci = nullptr;
  bool readable = subtype == kPictureType || subtype == kJpegType || subtype == kPngType || subtype == kGifType ||
                  subtype == kBmpType || subtype == kTiffType;
  if (type != kImporterComponent || !readable) return kNoImporterErr;
  // The new importer has no image yet: its count is 0, and drawing or describing gives kParamErr
  // until data is handed to it.
  return guarded(kMemFullErr, [&] {
    *ci = newImporter(subtype);
    return kNoErr;
  });
}

ComponentInstance MEDIA_API OpenDefaultComponent(OSType type, OSType subtype) {
  ComponentInstance ci = nullptr;
  OpenADefaultComponent(type, subtype, &ci);
  return ci;
}

OSErr MEDIA_API CloseComponent(ComponentInstance ci) {
  if (!known(ci)) return kParamErr;
  gImporters.erase(ci);
  delete ci;
  return kNoErr;
}

ComponentResult MEDIA_API GraphicsImportSetDataHandle(ComponentInstance gi, Handle data) {
  if (!known(gi) || !data) return kParamErr;
  IWICImagingFactory* f = imagingFactory();
  if (!f) return kNoImporterErr;
  return guarded<ComponentResult>(kMemFullErr, [&]() -> ComponentResult {
    // The stream reads gi->data in place and the decoder reads the stream, so both must go before
    // decodableData replaces those bytes.
    gi->decoder.reset();
    gi->stream.reset();
    // If the new data is refused before startDecoding, the 0 keeps the earlier image from being
    // drawn or described.
    gi->imageCount = 0;
    if (!decodableData(gi, handleData(data), handleSize(data)) || gi->data.empty()) return kNoImporterErr;
    if (FAILED(f->CreateStream(gi->stream.out())) ||
        FAILED(gi->stream->InitializeFromMemory(gi->data.data(), DWORD(gi->data.size()))) ||
        FAILED(f->CreateDecoderFromStream(gi->stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                          gi->decoder.out())))
      return kNoImporterErr;
    // An importer opened for one image format reads no other.
    if (gi->subtype != kPictureType && formatOf(gi->decoder.get()) != gi->subtype) return kNoImporterErr;
    return startDecoding(gi);
  });
}

ComponentResult MEDIA_API GraphicsImportGetImageCount(ComponentInstance gi, uint32_t* count) {
  if (!known(gi) || !count) return kParamErr;
  *count = gi->imageCount;
  return kNoErr;
}

/* Images are numbered from 1. */
ComponentResult MEDIA_API GraphicsImportSetImageIndex(ComponentInstance gi, uint32_t index) {
  // Refusing 0 here also keeps index - 1 from wrapping round to the largest uint32_t.
  if (!known(gi) || index < 1) return kParamErr;
  // Choosing the current image again decodes nothing and keeps bounds the caller has set; a change
  // of image resets them to the new image's size.
  if (index - 1 == gi->index && gi->imageCount) return kNoErr;
  return guarded<ComponentResult>(kMemFullErr, [&] { return selectImage(gi, index - 1) ? kNoErr : kParamErr; });
}

ComponentResult MEDIA_API GraphicsImportGetBoundsRect(ComponentInstance gi, Rect* bounds) {
  if (!known(gi) || !bounds || !gi->imageCount) return kParamErr;
  *bounds = gi->bounds;
  return kNoErr;
}

ComponentResult MEDIA_API GraphicsImportSetBoundsRect(ComponentInstance gi, const Rect* bounds) {
  if (!known(gi) || !bounds) return kParamErr;
  // Changes only where and how large the image is drawn. Set it after the data and the index,
  // since selectImage overwrites it.
  gi->bounds = *bounds;
  return kNoErr;
}

ComponentResult MEDIA_API GraphicsImportGetImageDescription(ComponentInstance gi, Handle* description) {
  if (!known(gi) || !description || !gi->imageCount) return kParamErr;
  // The size is that of the decoded image, whatever the bounds are. The depth is 32 because
  // decodeFrame delivers four bytes a pixel for every format.
  ImageDescription d{int32_t(sizeof(ImageDescription)), gi->format, int32_t(gi->image.width),
                     int32_t(gi->image.height), 32};
  *description = newHandleWith(&d, sizeof d);
  return *description ? kNoErr : kMemFullErr;
}

ComponentResult MEDIA_API GraphicsImportSetGWorld(ComponentInstance gi, GrafPtr port, GDHandle) {
  if (!known(gi)) return kParamErr;
  // Only the pointer is kept, so the port must outlive the last draw that uses it.
  gi->port = port;
  return kNoErr;
}

/* Onto the importer's port, or the current one when it has none. */
ComponentResult MEDIA_API GraphicsImportDraw(ComponentInstance gi) {
  if (!known(gi) || !gi->imageCount) return kParamErr;
  // Borrows the device context until this function returns, on the error paths too.
  PortDC port(gi->port ? gi->port : currentPort());
  if (!port.dc()) return kParamErr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = LONG(gi->image.width);
  // A negative height tells GDI that the rows run from the top down, as decodeFrame stores them; a
  // positive one would draw the image upside down.
  info.bmiHeader.biHeight = -LONG(gi->image.height);
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const Rect& b = gi->bounds;
  // Drops surplus rows and columns when shrinking; the default mode would combine them with AND
  // and darken the image.
  SetStretchBltMode(port.dc(), COLORONCOLOR);
  // Bounds of {10, 20, 110, 220} put the image at x 20, y 10, 200 wide and 100 high.
  int lines = StretchDIBits(port.dc(), b.left, b.top, b.right - b.left, b.bottom - b.top, 0, 0,
                            int(gi->image.width), int(gi->image.height), gi->image.bytes.data(), &info,
                            DIB_RGB_COLORS, SRCCOPY);
  return lines == int(GDI_ERROR) ? kParamErr : kNoErr;
}

ComponentResult MEDIA_API GraphicsImportExportImageFile(ComponentInstance gi, OSType fileType, OSType,
                                                        const FSSpec* file, int16_t) {
  if (!known(gi) || !file || !gi->imageCount) return kParamErr;
  // Writes the decoded pixels at their own size; bounds and port play no part.
  return encodeImage(gi->image, fileType, file->path);
}

Handle MEDIA_API GetPICTFromDIB(const void* packedDib, int32_t size) {
  if (!packedDib || size <= 0) return nullptr;
  return guarded<Handle>(nullptr, [&] {
    std::vector<uint8_t> picture = pictureFromDib(static_cast<const uint8_t*>(packedDib), size_t(size));
    return picture.empty() ? nullptr : newHandleWith(picture.data(), int32_t(picture.size()));
  });
}

OSErr MEDIA_API GetDIBFromPICT(Handle picture, Handle* packedDib) {
  if (!picture || !packedDib) return kParamErr;
  *packedDib = nullptr;
  const uint8_t* dib;
  DibLayout layout;
  // The picture is read from its first byte here, while GraphicsImportSetDataHandle skips a file
  // header before it.
  if (!dibInPicture(reinterpret_cast<const uint8_t*>(handleData(picture)), size_t(handleSize(picture)), dib, layout))
    return kParamErr;
  *packedDib = newHandleWith(dib, int32_t(layout.size));
  return *packedDib ? kNoErr : kMemFullErr;
}

} // namespace velt::media::engine
