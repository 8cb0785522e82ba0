// Stored picture records and BMP files: what fits is read, every size and offset that does not is
// refused with a reason, and a BMP becomes a depth-16 record pixel for pixel.
#include <gtest/gtest.h>

#include <cstring>

#include "ui/picture_record.h"

namespace {

// Writes the low byte first. The shift works on the unsigned value, so -3 gives FD FF FF FF.
std::string words(std::initializer_list<int32_t> values) {
  std::string out;
  for (int32_t v : values)
    for (int i = 0; i < 4; ++i) out += char(uint32_t(v) >> (8 * i));
  return out;
}

/* A 24-bit bottom-up BMP of width x height whose pixel (x, y) is colour(x, y) (0x00RRGGBB). */
template <class Colour>
std::string bmp24(int32_t width, int32_t height, Colour colour) {
  // Rounds the row up to a multiple of 4 bytes: 4 pixels take 12, and 3 pixels take 9, padded to
  // 12.
  uint32_t stride = (uint32_t(width) * 3 + 3) / 4 * 4;
  std::string bits(size_t(stride) * size_t(height), '\0');
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      uint32_t c = colour(x, y);
      // The file holds the bottom row first, so y = 0 goes into the last row of bits.
      size_t at = size_t(height - 1 - y) * stride + size_t(x) * 3;
      // The bytes of a pixel are stored blue, green, red.
      bits[at] = char(c), bits[at + 1] = char(c >> 8), bits[at + 2] = char(c >> 16);
    }
  // The four literal bytes are two 16-bit fields, 1 plane and 24 bits, which words() cannot write.
  // The header comes to 12 + 4 + 24 = 40 bytes.
  std::string info = words({40, width, height}) + std::string("\x01\x00\x18\x00", 4) + words({0, 0, 0, 0, 0, 0});
  // "BM" and three words make 14 bytes, so with the info header the pixels start at 54, the value
  // in the third word.
  return "BM" + words({int32_t(54 + bits.size()), 0, 54}).substr(0, 12) + info + bits;
}

bool readBmp(const std::string& file, velt::BitmapFile& bmp, std::string& why) {
  return velt::readBitmapFile(reinterpret_cast<const uint8_t*>(file.data()), file.size(), bmp, why);
}

TEST(PictureRecord, ReadsWhatFitsAndRefusesTheRest) {
  std::string pixels(8 * 2, 'x');  // 3 x 2 at depth 16: rows of 8 bytes
  velt::PictureRecord r;
  // The record header is four words: depth, width, height and the number of pixel bytes, here 2
  // rows of 8.
  std::string why, good = words({16, 3, 2, 16}) + pixels;
  ASSERT_TRUE(velt::readPictureRecord(reinterpret_cast<const uint8_t*>(good.data()), uint32_t(good.size()), r, why));
  EXPECT_EQ(r.rowBytes, 8u);
  EXPECT_EQ(r.width, 3);
  // Pixel counts of 15 and 17 lie on either side of the correct 16: the first cannot hold two rows
  // of 8, the second passes the bytes supplied. The 65536 x 65536 case needs 2^34 bytes, which is
  // 0 in 32-bit arithmetic.
  struct Case {
    std::string bytes;
    const char* why;
  } cases[] = {
      {good.substr(0, 15), "its header is cut off"},
      {words({12, 3, 2, 16}) + pixels, "its depth 12 is not 1, 2, 4, 8, 16 or 32"},
      {words({16, -3, 2, 16}) + pixels, "its size -3 x 2 is impossible"},
      {words({16, 3, 2, 15}) + pixels, "its 15 pixel bytes cannot hold its rows"},
      {words({16, 3, 2, 17}) + pixels, "its pixel bytes run past the data"},
      {words({32, 0x10000, 0x10000, 16}) + pixels, "its size 65536 x 65536 is impossible"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(velt::readPictureRecord(reinterpret_cast<const uint8_t*>(c.bytes.data()), uint32_t(c.bytes.size()), r, why));
    EXPECT_EQ(why, c.why);
  }
  // Depth 0 with no pixel bytes is accepted as an empty picture, even though it names a size of 5
  // x 5.
  std::string empty = words({0, 5, 5, 0});
  EXPECT_TRUE(velt::readPictureRecord(reinterpret_cast<const uint8_t*>(empty.data()), 16, r, why));
  EXPECT_EQ(r.depth, 0);
}

TEST(PictureRecord, BitmapBecomesDepth16) {
  // The About box's size: 320 x 240 at depth 16.
  std::string file = bmp24(320, 240, [](int32_t x, int32_t y) { return x < 160 ? 0xFFFFFFu : y < 120 ? 0xFF0000u : 0x0000F8u; });
  velt::BitmapFile bmp;
  std::string why;
  ASSERT_TRUE(readBmp(file, bmp, why)) << why;
  std::string record = velt::pictureRecordFromBitmap(bmp);
  velt::PictureRecord r;
  ASSERT_TRUE(velt::readPictureRecord(reinterpret_cast<const uint8_t*>(record.data()), uint32_t(record.size()), r, why));
  EXPECT_EQ(r.depth, 16);
  EXPECT_EQ(r.width, 320);
  EXPECT_EQ(r.height, 240);
  // The 16-byte header, then 240 rows of 320 x 2 = 640 bytes, which need no padding.
  EXPECT_EQ(record.size(), 16u + 640u * 240u);
  // Each pixel is 16 bits with the low byte first.
  auto pixel = [&](int x, int y) { return uint16_t(r.pixels[y * 640 + 2 * x] | r.pixels[y * 640 + 2 * x + 1] << 8); };
  EXPECT_EQ(pixel(0, 0), 0x7FFF);       // white: all 15 bits
  // Each channel keeps its top five bits: 0xFF >> 3 = 31, and red sits at bit 10, so 31 << 10 =
  // 0x7C00.
  EXPECT_EQ(pixel(200, 0), 0x7C00);     // red at the top (the file stores it bottom-up)
  EXPECT_EQ(pixel(200, 239), 0x001F);   // blue
}

TEST(PictureRecord, RefusesDamagedBitmaps) {
  std::string good = bmp24(4, 2, [](int32_t, int32_t) { return 0u; });
  // Overwrites bytes in place, so the file keeps its length and the other offsets stay valid.
  // Offsets count from the start of the file; the info header begins at 14.
  auto with = [&](size_t at, std::string bytes) {
    std::string f = good;
    f.replace(at, bytes.size(), bytes);
    return f;
  };
  // The good file has 54 + 2 x 12 = 78 bytes. Pixels moved to offset 60 would end at 84. Changing
  // the depth to 8 bits calls for a colour table that 78 bytes cannot hold.
  struct Case {
    std::string file;
    const char* why;
  } cases[] = {
      {"XM" + good.substr(2), "it is not a BMP file"},
      {good.substr(0, 40), "it is not a BMP file"},
      {with(14, words({12})), "its information header is damaged"},
      {with(28, std::string("\x07\x00", 2)), "its 7 bits per pixel are not supported"},
      {with(30, words({1})), "it is compressed"},
      {with(18, words({-4})), "its size is impossible"},
      {with(10, words({60})), "its pixels run past the file"},
      {good.substr(0, good.size() - 1), "its pixels run past the file"},
      {with(28, std::string("\x08\x00", 2)), "its colour table runs past the file"},
  };
  for (const Case& c : cases) {
    velt::BitmapFile bmp;
    std::string why;
    EXPECT_FALSE(readBmp(c.file, bmp, why)) << c.why;
    EXPECT_EQ(why, c.why);
  }
}

} // namespace
