/* picture_data.h: packed device-independent bitmaps (an info header, optional colour masks and
** colour table, then the pixel rows) checked against their size, and the media engine's picture
** format, which wraps one: a 16-bit size (its low half), the frame (top, left, bottom, right, each
** a big-endian 16-bit value), the tag "DIBp", then the packed bitmap. */
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velt::media {

inline constexpr size_t kPictureHeaderSize = 14;

struct DibLayout {
  int32_t width = 0, height = 0;  // height negative for rows stored top-down
  uint16_t bitsPerPixel = 0;
  uint32_t pixelOffset = 0;       // from the start of the packed bitmap
  uint32_t size = 0;              // of the whole packed bitmap
};

/* True when dib holds a whole uncompressed (or bit-field) bitmap of 1 to 32,767 pixels each way,
** at 1, 4, 8, 16, 24 or 32 bits per pixel, within size bytes. */
bool readPackedDib(const uint8_t* dib, size_t size, DibLayout& out);

/* The picture holding a copy of the packed bitmap; empty when the bitmap is not sound. */
std::vector<uint8_t> pictureFromDib(const uint8_t* dib, size_t size);

/* The packed bitmap inside a picture, checked; false when the picture is not one. */
bool dibInPicture(const uint8_t* picture, size_t size, const uint8_t*& dib, DibLayout& layout);

/* A bitmap file: the 14-byte file header, then the packed bitmap. */
std::vector<uint8_t> bitmapFileFromDib(const uint8_t* dib, const DibLayout& layout);

} // namespace velt::media
