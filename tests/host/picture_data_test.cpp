// Packed bitmaps checked against their size, the engine's picture format around them, and the
// local files that URLs name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/formats/file_url.h"
#include "media/formats/picture_data.h"
#include "tests/host/sound_files.h"

using sound_files::le;
using velt::media::DibLayout;

namespace {

/* An info header of 40 bytes, then colours and pixel bytes as given. */
std::string dib(int32_t width, int32_t height, uint16_t bits, uint32_t compression = 0, uint32_t colorsUsed = 0,
                size_t tail = 0) {
  // The casts store negative sizes in two's complement, so a height of -2 becomes FE FF FF FF.
  std::string s = le(40, 4) + le(uint32_t(width), 4) + le(uint32_t(height), 4) + le(1, 2) + le(bits, 2) +
                  le(compression, 4) + le(0, 4) + le(2834, 4) + le(2834, 4) + le(colorsUsed, 4) + le(0, 4);
  // The tail stands for everything after the header, so callers add up the parts: 1024 + 8 is a
  // full colour table and two rows of 4 bytes.
  return s + std::string(tail, '\x7F');
}

bool read(const std::string& bytes, DibLayout& layout) {
  std::vector<uint8_t> copy(bytes.begin(), bytes.end());  // exact size, for the address sanitizer
  return velt::media::readPackedDib(copy.data(), copy.size(), layout);
}

} // namespace

TEST(PackedBitmaps, SizesAndOffsets) {
  DibLayout d;
  // 3 x 2 at 24 bits: rows of 9 bytes padded to 12.
  ASSERT_TRUE(read(dib(3, 2, 24, 0, 0, 24), d));
  EXPECT_EQ(d.pixelOffset, 40u);
  // 40 header bytes plus two rows of 12.
  EXPECT_EQ(d.size, 64u);
  // 8 bits: a full table of 256 colours unless fewer are named; rows of 4 bytes.
  ASSERT_TRUE(read(dib(4, -2, 8, 0, 0, 1024 + 8), d));
  EXPECT_EQ(d.pixelOffset, 40u + 1024u);
  // A negative height marks rows stored from the top down; the layout passes the sign on, so users
  // of it must not take it as a row count.
  EXPECT_EQ(d.height, -2);
  ASSERT_TRUE(read(dib(4, 2, 8, 0, 2, 8 + 8), d));
  // Two named colours of 4 bytes each: 40 + 8.
  EXPECT_EQ(d.pixelOffset, 48u);
  // 16 bits with three colour masks after the header.
  ASSERT_TRUE(read(dib(2, 1, 16, 3, 0, 12 + 4), d));
  // Compression 3 puts three masks of 4 bytes before the pixels: 40 + 12.
  EXPECT_EQ(d.pixelOffset, 52u);
}

TEST(PackedBitmaps, DamagedBitmapsAreRefused) {
  // Several cases sit just past a limit: 39 of 40 header bytes, or 23 of the 24 pixel bytes. The
  // huge height needs 2^30 rows of 4 bytes, 2^32 in all, which wraps to 0 in 32 bits. The most
  // negative height has no positive counterpart in int32_t.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"header cut short", dib(3, 2, 24).substr(0, 39)},
      {"pixels cut short", dib(3, 2, 24, 0, 0, 23)},
      {"header size 12", le(12, 4) + dib(3, 2, 24, 0, 0, 24).substr(4)},
      {"header larger than the data", le(124, 4) + dib(1, 1, 24, 0, 0, 4).substr(4)},
      {"zero width", dib(0, 2, 24, 0, 0, 24)},
      {"negative width", dib(-3, 2, 24, 0, 0, 24)},
      {"zero height", dib(3, 0, 24, 0, 0, 24)},
      {"huge height", dib(1, 1 << 30, 8, 0, 0, 1024 + 4)},
      {"most negative height", dib(1, int32_t(0x80000000), 8, 0, 0, 1024 + 4)},
      {"2 bits per pixel", dib(3, 2, 2, 0, 0, 64)},
      {"run-length coded", dib(3, 2, 8, 1, 0, 2048)},
      {"bit fields at 24 bits", dib(3, 2, 24, 3, 0, 64)},
      {"more colours than 8 bits hold", dib(3, 2, 8, 0, 257, 2048)},
      {"colour table past the end", dib(3, 2, 8, 0, 0, 100)},
  };
  for (const Case& c : cases) {
    DibLayout d;
    EXPECT_FALSE(read(c.bytes, d)) << c.what;
  }
}

TEST(Pictures, WrapAndUnwrapAPackedBitmap) {
  std::string bitmap = dib(3, 2, 24, 0, 0, 24);
  const auto* bytes = reinterpret_cast<const uint8_t*>(bitmap.data());
  std::vector<uint8_t> picture = velt::media::pictureFromDib(bytes, bitmap.size());
  ASSERT_EQ(picture.size(), velt::media::kPictureHeaderSize + bitmap.size());
  // The literal is split before "DIBp" because the D is a hex digit and would be taken into the
  // \x03 escape. The length of 12 is needed for the zero bytes.
  EXPECT_EQ(std::string(picture.begin() + 2, picture.begin() + 14), std::string("\0\0\0\0\0\x02\0\x03" "DIBp", 12));
  const uint8_t* inside;
  DibLayout d;
  ASSERT_TRUE(velt::media::dibInPicture(picture.data(), picture.size(), inside, d));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(inside), d.size), bitmap);
  EXPECT_FALSE(velt::media::dibInPicture(picture.data(), picture.size() - 1, inside, d));  // pixels cut short
  // Byte 10 is the D of "DIBp": the compared range starts at 2 and has 8 bytes before it.
  picture[10] = 'X';
  EXPECT_FALSE(velt::media::dibInPicture(picture.data(), picture.size(), inside, d));
  // A bitmap that does not fit its data gives an empty vector, which is how this call reports
  // failure.
  EXPECT_TRUE(velt::media::pictureFromDib(bytes, bitmap.size() - 1).empty());

  // Uses the layout d from the dibInPicture calls above, so it must still describe the bitmap
  // here.
  std::vector<uint8_t> file = velt::media::bitmapFileFromDib(bytes, d);
  ASSERT_EQ(file.size(), 14 + bitmap.size());
  // The pixel offset of 54 is the 14-byte file header plus the 40-byte info header, as 24-bit
  // pixels have no colour table.
  EXPECT_EQ(std::string(file.begin(), file.begin() + 14), "BM" + le(file.size(), 4) + le(0, 4) + le(54, 4));
}

TEST(FileUrls, LocalPaths) {
  // An empty host and localhost both mean this machine; another host is refused. Text without a
  // scheme passes through unchanged. An escape needs two hex digits, and %00 is refused because a
  // zero byte would end the path early in C strings.
  struct Case {
    const char* url;
    bool ok;
    const char* path;
  } cases[] = {
      {"file:///C:/Samples/Kick%20One.wav", true, "C:\\Samples\\Kick One.wav"},
      {"FILE://localhost/D:/a.aif", true, "D:\\a.aif"},
      {"file:///tmp/x.sd2", true, "\\tmp\\x.sd2"},
      {"file:C:/x.wav", true, "C:\\x.wav"},
      {"C:\\Samples\\snare.wav", true, "C:\\Samples\\snare.wav"},
      {"snare.wav", true, "snare.wav"},
      {"http://example.com/a.wav", false, ""},
      {"file://server/share/a.wav", false, ""},
      {"file:///C:/bad%2", false, ""},
      {"file:///C:/bad%zz", false, ""},
      {"file:///C:/nul%00.wav", false, ""},
      {"file://", false, ""},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    std::string path;
    EXPECT_EQ(velt::media::pathFromUrl(c.url, path), c.ok) << c.url;
    // After a refusal the content of path is not checked, so nothing may depend on it.
    if (c.ok) {
      EXPECT_EQ(path, c.path) << c.url;
    }
  }
}
