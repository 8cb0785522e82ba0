/* wic.h: the system's imaging component, which decodes and encodes every image format the engine
** offers: an owning pointer for its interfaces, its factory, and whole images as 32-bit pixels. */
#pragma once
#include <windows.h>
#include <wincodec.h>

#include <cstdint>
#include <vector>

#include "media/engine/engine_api.h"

namespace velt::media::engine {

/* Owns one reference to a COM interface. */
template <class T>
class Com {
public:
  Com() = default;
  ~Com() { reset(); }
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  Com(Com&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  Com& operator=(Com&& o) noexcept {
    if (this != &o) reset(), p_ = o.p_, o.p_ = nullptr;
    return *this;
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  /* The slot a creating call fills (releasing what was held). */
  T** out() {
    reset();
    return &p_;
  }
  void reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }

private:
  T* p_ = nullptr;
};

/* The imaging factory, created on first use; null when the component is missing. */
IWICImagingFactory* imagingFactory();
/* Releases the factory (when the engine stops). */
void releaseImagingFactory();

/* One decoded image: rows top-down, 4 bytes a pixel (blue, green, red, unused), on white where the
** image was transparent. */
struct Pixels {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> bytes;
};

/* Decodes frame `index` (from 0) of decoder. */
bool decodeFrame(IWICBitmapDecoder* decoder, uint32_t index, Pixels& out);

/* Writes pixels into the file at path in the format of type (kJpegType, kPngType, kGifType,
** kBmpType, kTiffType); kNoExporterErr for another type. */
OSErr encodeImage(const Pixels& pixels, OSType type, const char* path);

} // namespace velt::media::engine
