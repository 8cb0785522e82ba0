/* picture_record.cpp: reading picture records and BMP files, and converting a BMP file into a
** depth-16 picture record (picture_record.h). Every size is computed in 64 bits before it is
** compared with what is there. */
#include "ui/picture_record.h"

namespace velt {

namespace {

// Built byte by byte, so neither the alignment of p nor the machine's byte order matters: 10 00 00
// 00 in hexadecimal gives 16.
uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Returns false so that a reader can store the reason and fail in one statement.
bool refuse(std::string& why, const std::string& reason) {
  why = reason;
  return false;
}

} // namespace

// Rows are padded to whole 32-bit units: width 3 at depth 16 is 48 bits, which takes 2 units, or 8
// bytes. The width must not be negative, as the cast would turn it into a huge number.
uint64_t pictureRowBytes(int64_t width, int32_t depth) { return (uint64_t(width) * uint64_t(depth) + 31) / 32 * 4; }

bool readPictureRecord(const uint8_t* data, uint32_t available, PictureRecord& out, std::string& why) {
  // Also keeps the subtraction from available further down from wrapping.
  if (available < kPictureRecordHeader) return refuse(why, "its header is cut off");
  int32_t depth = int32_t(le32(data)), width = int32_t(le32(data + 4)), height = int32_t(le32(data + 8));
  uint32_t count = le32(data + 12);
  out = PictureRecord{};
  // Depth 0 is an empty picture: it succeeds with a default record, and the other header fields
  // are ignored.
  if (depth == 0) return true;
  if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16 && depth != 32)
    return refuse(why, "its depth " + std::to_string(depth) + " is not 1, 2, 4, 8, 16 or 32");
  if (width < 0 || height < 0 || width > 32767 || height > 32767)
    return refuse(why, "its size " + std::to_string(width) + " x " + std::to_string(height) + " is impossible");
  uint64_t rowBytes = pictureRowBytes(width, depth), needed = rowBytes * uint64_t(height);
  // Surplus pixel bytes are accepted: a count of 100 passes where 96 are needed.
  if (count < needed) return refuse(why, "its " + std::to_string(count) + " pixel bytes cannot hold its rows");
  // Subtracting from available avoids adding to count, which could overflow 32 bits.
  if (count > available - kPictureRecordHeader) return refuse(why, "its pixel bytes run past the data");
  out.depth = depth, out.width = width, out.height = height;
  out.rowBytes = uint32_t(rowBytes);
  // Points into the caller's data, which must outlive the record.
  out.pixels = data + kPictureRecordHeader;
  return true;
}

bool readBitmapFile(const uint8_t* data, uint64_t size, BitmapFile& out, std::string& why) {
  out = BitmapFile{};
  // 14 bytes of file header and at least 40 of information header must be there before the fixed
  // offsets below are read.
  if (size < 14 + 40 || data[0] != 'B' || data[1] != 'M') return refuse(why, "it is not a BMP file");
  uint32_t bitsOffset = le32(data + 10);
  const uint8_t* info = data + 14;
  uint32_t infoSize = le32(info);
  if (infoSize < 40 || 14 + uint64_t(infoSize) > size) return refuse(why, "its information header is damaged");
  int32_t width = int32_t(le32(info + 4)), height = int32_t(le32(info + 8));
  uint16_t planes = le16(info + 12), bitCount = le16(info + 14);
  uint32_t compression = le32(info + 16), used = le32(info + 32);
  if (planes != 1) return refuse(why, "it has " + std::to_string(planes) + " planes");
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
    return refuse(why, "its " + std::to_string(bitCount) + " bits per pixel are not supported");
  if (compression != 0) return refuse(why, "it is compressed");
  // A negative height is legal and means that the rows are stored top first.
  if (width <= 0 || height == 0 || height == INT32_MIN || width > 32767 || height > 32767 || height < -32767)
    return refuse(why, "its size is impossible");
  // A count of 0 means a full table, 16 colours at 4 bits. Above 8 bits no table is counted,
  // whatever the field says.
  uint32_t colours = bitCount <= 8 ? (used ? used : 1u << bitCount) : 0;
  if (bitCount <= 8 && colours > (1u << bitCount)) return refuse(why, "its colour table is too long");
  // An 8-bit file with a 40-byte header and 256 colours has its table end at 14 + 40 + 1024 =
  // 1078.
  uint64_t tableEnd = 14 + uint64_t(infoSize) + uint64_t(colours) * 4;
  if (tableEnd > size) return refuse(why, "its colour table runs past the file");
  uint64_t stride = pictureRowBytes(width, bitCount), rows = uint64_t(height < 0 ? -int64_t(height) : height);
  // The offset is compared with size before the subtraction, which would otherwise wrap.
  if (bitsOffset < tableEnd || bitsOffset > size || stride * rows > size - bitsOffset)
    return refuse(why, "its pixels run past the file");
  out.width = width;
  out.height = int32_t(rows);
  out.topDown = height < 0;
  out.bitCount = bitCount;
  out.info = info;
  out.infoBytes = uint32_t(tableEnd - 14);
  out.colours = info + infoSize;
  out.colourCount = colours;
  out.bits = data + bitsOffset;
  out.stride = uint32_t(stride);
  return true;
}

uint32_t bitmapPixel(const BitmapFile& bmp, int32_t x, int32_t y) {
  // Takes y from the top. In a bottom-up file of height 10, y 0 reads stored row 9. x and y are
  // not checked, so the caller keeps them inside the picture.
  const uint8_t* row = bmp.bits + uint64_t(bmp.topDown ? y : bmp.height - 1 - y) * bmp.stride;
  uint32_t index = 0;
  switch (bmp.bitCount) {
    // The leftmost pixel sits in the highest bit.
    case 1: index = (row[x / 8] >> (7 - x % 8)) & 1; break;
    case 4: index = (row[x / 2] >> (x % 2 ? 0 : 4)) & 15; break;
    case 8: index = row[x]; break;
    case 16: {
      uint16_t v = le16(row + 2 * x);
      // Five bits each, the top bit ignored. Scaling by 255 / 31 maps 31 to 255 and 16 to 131.
      uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
      return (r * 255 / 31) << 16 | (g * 255 / 31) << 8 | (b * 255 / 31);
    }
    default: {
      // Bytes are stored blue, green, red; the fourth byte of a 32-bit pixel is ignored.
      const uint8_t* p = row + uint64_t(x) * uint64_t(bmp.bitCount / 8);
      return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
  }
  // A table may be shorter than the indices allow: with 10 colours at 4 bits, index 12 gives
  // black.
  if (index >= bmp.colourCount) return 0;
  const uint8_t* c = bmp.colours + 4 * index;
  return uint32_t(c[2]) << 16 | uint32_t(c[1]) << 8 | c[0];
}

std::string pictureRecordFromBitmap(const BitmapFile& bmp) {
  uint32_t rowBytes = uint32_t(pictureRowBytes(bmp.width, 16));
  // Filled with zeros, so the padding at the end of each row is defined.
  std::string out(kPictureRecordHeader + size_t(rowBytes) * size_t(bmp.height), '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = char(v >> (8 * i));
  };
  // Depth, width, height and byte count stand in the order readPictureRecord expects.
  put32(0, 16);
  put32(4, uint32_t(bmp.width));
  put32(8, uint32_t(bmp.height));
  // Fits in 32 bits for what readBitmapFile accepts: at most 65536 bytes by 32767 rows.
  put32(12, rowBytes * uint32_t(bmp.height));
  for (int32_t y = 0; y < bmp.height; ++y)
    for (int32_t x = 0; x < bmp.width; ++x) {
      uint32_t c = bitmapPixel(bmp, x, y);
      // Keeps the upper five bits of each colour: 0xFF8000 gives 31, 16 and 0, packed as 0x7E00.
      uint16_t v = uint16_t(((c >> 19) & 31) << 10 | ((c >> 11) & 31) << 5 | ((c >> 3) & 31));
      size_t at = kPictureRecordHeader + size_t(y) * rowBytes + size_t(x) * 2;
      out[at] = char(v & 0xFF);
      out[at + 1] = char(v >> 8);
    }
  return out;
}

} // namespace velt
