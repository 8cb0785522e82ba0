/* picture_data.cpp: the checks and wrappings of picture_data.h. Every size is computed in 64 bits
** and compared with what the caller holds before anything is read past the header. */
#include "media/formats/picture_data.h"

#include <cstring>

#include "media/formats/endian.h"

namespace velt::media {

namespace {

// Reads the layout of a packed bitmap and moves it between three wrappings: bare, inside a picture
// and inside a bitmap file. readPackedDib does the measuring, and pictureFromDib and dibInPicture
// run it before they use a byte of the bitmap. bitmapFileFromDib takes the caller's layout as it
// is, so that layout must come from a successful check of the same bytes.
constexpr uint32_t kBitRgb = 0, kBitFields = 3;

int32_t leInt(const uint8_t* p) { return int32_t(le32(p)); }

void putBe16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 8);
  p[1] = uint8_t(v);
}

void putLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

} // namespace

// Leaves out untouched on failure.
bool readPackedDib(const uint8_t* dib, size_t size, DibLayout& out) {
  if (size < 40) return false;
  uint32_t headerSize = le32(dib);
  if ((headerSize != 40 && headerSize != 108 && headerSize != 124) || headerSize > size) return false;
  int32_t width = leInt(dib + 4), height = leInt(dib + 8);
  uint16_t planes = le16(dib + 12), bits = le16(dib + 14);
  uint32_t compression = le32(dib + 16), colorsUsed = le32(dib + 32);
  if (width < 1 || width > 32767 || height == 0 || height < -32767 || height > 32767 || planes != 1) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  uint64_t masks = 0;
  if (compression == kBitFields) {
    if (bits != 16 && bits != 32) return false;
    masks = headerSize == 40 ? 12 : 0;  // the larger headers hold the masks themselves
  } else if (compression != kBitRgb) {
    return false;
  }
  uint64_t colors = colorsUsed;
  // A zero count means a full table at these depths: 8 bits gives 256 entries, 1,024 bytes.
  if (bits <= 8) {
    if (colors > (1u << bits)) return false;
    if (colors == 0) colors = 1u << bits;
  } else if (colors > 256) {
    return false;
  }
  // Rows are padded to 4 bytes: 3 pixels at 24 bits are 72 bits, so 12 bytes.
  uint64_t rowBytes = (uint64_t(width) * bits + 31) / 32 * 4;
  uint64_t rows = uint64_t(height < 0 ? -int64_t(height) : height);
  uint64_t pixelOffset = headerSize + masks + colors * 4;
  uint64_t total = pixelOffset + rowBytes * rows;
  if (total > size) return false;
  // Both casts fit: 32,767 rows of 131,068 bytes plus headers stay below 2^32.
  out = DibLayout{width, height, bits, uint32_t(pixelOffset), uint32_t(total)};
  return true;
}

std::vector<uint8_t> pictureFromDib(const uint8_t* dib, size_t size) {
  DibLayout layout;
  if (!readPackedDib(dib, size, layout)) return {};
  std::vector<uint8_t> picture(kPictureHeaderSize + layout.size);
  uint8_t* p = picture.data();
  // Only the low half fits: 70,000 bytes are stored as 4,464.
  putBe16(p, uint32_t(picture.size()) & 0xFFFF);
  int32_t rows = layout.height < 0 ? -layout.height : layout.height;
  putBe16(p + 2, 0);
  putBe16(p + 4, 0);
  putBe16(p + 6, uint32_t(rows));
  putBe16(p + 8, uint32_t(layout.width));
  std::memcpy(p + 10, "DIBp", 4);
  // Copies layout.size bytes, so anything after the pixel rows is dropped.
  std::memcpy(p + kPictureHeaderSize, dib, layout.size);
  return picture;
}

bool dibInPicture(const uint8_t* picture, size_t size, const uint8_t*& dib, DibLayout& layout) {
  if (size < kPictureHeaderSize || !isCode(picture + 10, "DIBp")) return false;
  // Points into the caller's picture, and is set even when the check below fails.
  dib = picture + kPictureHeaderSize;
  return readPackedDib(dib, size - kPictureHeaderSize, layout);
}

std::vector<uint8_t> bitmapFileFromDib(const uint8_t* dib, const DibLayout& layout) {
  // The vector starts zeroed, which leaves the reserved bytes 6 to 9 at 0.
  std::vector<uint8_t> file(14 + size_t(layout.size));
  file[0] = 'B';
  file[1] = 'M';
  putLe32(&file[2], uint32_t(file.size()));
  putLe32(&file[10], 14 + layout.pixelOffset);
  std::memcpy(&file[14], dib, layout.size);
  return file;
}

} // namespace velt::media
