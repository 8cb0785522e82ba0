/* picture_record.h: pictures as stored bytes. A picture record (the data of a picture project
** object): depth, width, height and pixel byte count as signed 32-bit little-endian words, then
** the pixel rows, top to bottom, each padded to a multiple of 4 bytes; depth 16 is 5-5-5. A BMP
** file: its file header, information header, colour table and pixels. Readers check every size
** and offset against the bytes they are given and refuse, with a reason, what does not fit. */
#pragma once
#include <cstdint>
#include <string>

namespace velt {

struct PictureRecord {
  int32_t depth = 0, width = 0, height = 0;  // depth 0: an empty picture
  uint32_t rowBytes = 0;
  const uint8_t* pixels = nullptr;
};

inline constexpr uint32_t kPictureRecordHeader = 16;

/* Bytes of one row: width × depth bits, rounded up to whole 32-bit words. */
uint64_t pictureRowBytes(int64_t width, int32_t depth);

/* Reads the record at data (available bytes may be read). Depths 1, 2, 4, 8, 16 and 32 only;
** width and height 0 to 32767; the byte count must hold every row and lie within available. */
bool readPictureRecord(const uint8_t* data, uint32_t available, PictureRecord& out, std::string& why);

struct BitmapFile {
  int32_t width = 0, height = 0;  // height positive; topDown says the row order
  bool topDown = false;
  int32_t bitCount = 0;           // 1, 4, 8, 16, 24 or 32 (uncompressed)
  const uint8_t* info = nullptr;  // the information header, then the colour table
  uint32_t infoBytes = 0;         // both together
  const uint8_t* colours = nullptr;  // colour table (blue, green, red, reserved), colourCount entries
  uint32_t colourCount = 0;
  const uint8_t* bits = nullptr;  // the first stored row
  uint32_t stride = 0;
};

/* Reads a whole BMP file: "BM", an information header of 40 bytes or more, an uncompressed
** format, and a colour table and pixels that lie inside the file. */
bool readBitmapFile(const uint8_t* data, uint64_t size, BitmapFile& out, std::string& why);

/* The colour of pixel (x, y) of a bitmap (y from the top) as 0x00RRGGBB. */
uint32_t bitmapPixel(const BitmapFile& bmp, int32_t x, int32_t y);

/* A depth-16 picture record (header and pixels) of the bitmap. */
std::string pictureRecordFromBitmap(const BitmapFile& bmp);

} // namespace velt
