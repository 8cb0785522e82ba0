/* wic.cpp: decoding and encoding through the imaging component (see wic.h). Decoded images are
** converted to premultiplied 32-bit pixels and laid on white; GIF files are written with a palette
** of up to 256 colours the component chooses from the image. */
#include "media/engine/wic.h"

#include <string>

#include "media/engine/memory.h"

namespace velt::media::engine {

namespace {

// Holds the one imaging factory, which is made on demand and shared by decoding and encoding.
// decodeFrame turns any frame into opaque four-byte pixels, rows from the top, and encodeImage
// takes pixels of that same layout. Encoding first converts them to what the target format needs
// and only then opens the file.
IWICImagingFactory* gFactory = nullptr;

bool containerOf(OSType type, GUID& container) {
  switch (type) {
    case kJpegType: container = GUID_ContainerFormatJpeg; return true;
    case kPngType: container = GUID_ContainerFormatPng; return true;
    case kGifType: container = GUID_ContainerFormatGif; return true;
    case kBmpType: container = GUID_ContainerFormatBmp; return true;
    case kTiffType: container = GUID_ContainerFormatTiff; return true;
    default: return false;
  }
}

std::wstring widePath(const char* path) {
  // The count includes the closing zero. A failed conversion yields an empty name.
  int n = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
  std::wstring w(size_t(n > 0 ? n : 1), L'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, path, -1, w.data(), n);
  return w;
}

/* The source the frame encoder takes: the pixels as 24-bit colour, or, for GIF, as 8-bit
** indexes into palette. */
bool encoderSource(IWICBitmap* bitmap, bool indexed, Com<IWICPalette>& palette, Com<IWICFormatConverter>& source) {
  IWICImagingFactory* f = imagingFactory();
  if (FAILED(f->CreateFormatConverter(source.out()))) return false;
  // Every format but GIF is written as 24-bit colour and needs no palette, so palette stays empty
  // here.
  if (!indexed)
    return SUCCEEDED(source->Initialize(bitmap, GUID_WICPixelFormat24bppBGR, WICBitmapDitherTypeNone, nullptr, 0,
                                        WICBitmapPaletteTypeCustom));
  // The palette must be built from the bitmap before the converter can match pixels to it. FALSE
  // asks for no transparent entry.
  return SUCCEEDED(f->CreatePalette(palette.out())) && SUCCEEDED(palette->InitializeFromBitmap(bitmap, 256, FALSE)) &&
         SUCCEEDED(source->Initialize(bitmap, GUID_WICPixelFormat8bppIndexed, WICBitmapDitherTypeNone, palette.get(),
                                      0, WICBitmapPaletteTypeCustom));
}

} // namespace

// COM must be running on the calling thread. A failed creation is not remembered, so the next call
// tries again. The pointer is lent: callers must not release it.
IWICImagingFactory* imagingFactory() {
  if (!gFactory &&
      FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              reinterpret_cast<void**>(&gFactory))))
    gFactory = nullptr;
  return gFactory;
}

// Has to run before COM is shut down. Clearing the pointer lets a later imagingFactory make a new
// one.
void releaseImagingFactory() {
  if (gFactory) gFactory->Release();
  gFactory = nullptr;
}

bool decodeFrame(IWICBitmapDecoder* decoder, uint32_t index, Pixels& out) {
  IWICImagingFactory* f = imagingFactory();
  Com<IWICBitmapFrameDecode> frame;
  Com<IWICFormatConverter> converter;
  UINT w = 0, h = 0;
  // The limit of 32767 lets a side fit a Rect's 16-bit fields and keeps the byte count in 32 bits:
  // 32767 * 32767 * 4 is 4294705156.
  if (!f || FAILED(decoder->GetFrame(index, frame.out())) || FAILED(frame->GetSize(&w, &h)) || w == 0 || h == 0 ||
      w > 32767 || h > 32767 || FAILED(f->CreateFormatConverter(converter.out())) ||
      FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                   WICBitmapPaletteTypeCustom)))
    return false;
  // A failure in here may leave out partly filled, so pass a scratch image, as selectImage does.
  return guarded(false, [&] {
    out.width = w;
    out.height = h;
    out.bytes.assign(size_t(w) * h * 4, 0);
    if (FAILED(converter->CopyPixels(nullptr, w * 4, UINT(out.bytes.size()), out.bytes.data()))) return false;
    for (size_t i = 0; i < out.bytes.size(); i += 4) {  // premultiplied colour over white
      // Premultiplied colour is at most its alpha, so adding the rest of 255 cannot overflow:
      // colour 64 at alpha 128 becomes 64 + 127 = 191, and a fully clear pixel becomes white.
      uint8_t clear = uint8_t(255 - out.bytes[i + 3]);
      for (int c = 0; c < 3; ++c) out.bytes[i + c] = uint8_t(out.bytes[i + c] + clear);
      // Alpha is used up once the pixel is opaque, and this byte is then unused, as in the
      // 32bppBGR layout encodeImage declares.
      out.bytes[i + 3] = 0;
    }
    return true;
  });
}

OSErr encodeImage(const Pixels& pixels, OSType type, const char* path) {
  GUID container;
  if (!containerOf(type, container)) return kNoExporterErr;
  IWICImagingFactory* f = imagingFactory();
  if (!f || !path) return kNoExporterErr;
  Com<IWICBitmap> bitmap;
  Com<IWICStream> stream;
  Com<IWICBitmapEncoder> encoder;
  Com<IWICBitmapFrameEncode> frame;
  Com<IPropertyBag2> options;
  Com<IWICPalette> palette;
  Com<IWICFormatConverter> source;
  bool indexed = type == kGifType;
  // The bitmap takes a copy of the pixels, so the cast does not let the caller's image be changed.
  // Failing up to here leaves the file at path untouched.
  if (FAILED(f->CreateBitmapFromMemory(pixels.width, pixels.height, GUID_WICPixelFormat32bppBGR, pixels.width * 4,
                                       UINT(pixels.bytes.size()), const_cast<BYTE*>(pixels.bytes.data()),
                                       bitmap.out())) ||
      !encoderSource(bitmap.get(), indexed, palette, source))
    return kNoExporterErr;
  std::wstring file = widePath(path);
  if (FAILED(f->CreateStream(stream.out())) || FAILED(stream->InitializeFromFilename(file.c_str(), GENERIC_WRITE)))
    return kIoErr;
  WICPixelFormatGUID format = indexed ? GUID_WICPixelFormat8bppIndexed : GUID_WICPixelFormat24bppBGR;
  // The encoder requires this order: the frame is set up before its pixels are written, and it is
  // committed before the encoder. The chain stops at the first failure, which is reported as
  // kIoErr.
  bool ok = SUCCEEDED(f->CreateEncoder(container, nullptr, encoder.out())) &&
            SUCCEEDED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache)) &&
            SUCCEEDED(encoder->CreateNewFrame(frame.out(), options.out())) &&
            SUCCEEDED(frame->Initialize(options.get())) && SUCCEEDED(frame->SetSize(pixels.width, pixels.height)) &&
            SUCCEEDED(frame->SetPixelFormat(&format)) && (!indexed || SUCCEEDED(frame->SetPalette(palette.get()))) &&
            SUCCEEDED(frame->WriteSource(source.get(), nullptr)) && SUCCEEDED(frame->Commit()) &&
            SUCCEEDED(encoder->Commit());
  return ok ? kNoErr : kIoErr;
}

} // namespace velt::media::engine
