// Encoded integers and strings: the byte forms, round trips at the edges, and damaged input.
#include <gtest/gtest.h>

#include <climits>

#include "library/encoded.h"

using velt::ByteReader;

namespace {

std::string encode(int32_t v) {
  std::string s;
  velt::writeEncodedInt(s, v);
  return s;
}

bool decode(const std::string& bytes, int32_t& v) {
  ByteReader r(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()));
  return r.readEncodedInt(v);
}

} // namespace

TEST(EncodedInt, KnownForms) {
  struct Case { int32_t value; std::string bytes; } cases[] = {
      {0, std::string(1, '\0')}, {1, "\x01"}, {63, "\x3F"}, {-1, "\x41"}, {-63, "\x7F"},
      {64, "\x80\x01"}, {-64, "\xC0\x01"}, {8191, "\xBF\x7F"}, {8192, "\x80\x80\x01"},
      {INT_MAX, "\xBF\xFF\xFF\xFF\x0F"}, {INT_MIN, "\xC0\x80\x80\x80\x10"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(encode(c.value), c.bytes) << c.value;
    int32_t back = 7;
    ASSERT_TRUE(decode(c.bytes, back)) << c.value;
    EXPECT_EQ(back, c.value);
  }
}

TEST(EncodedInt, RoundTripsAcrossTheRange) {
  for (int64_t v = INT_MIN; v <= INT_MAX; v += 7919 * 104729LL) {
    int32_t back;
    std::string bytes = encode(int32_t(v));
    ASSERT_LE(bytes.size(), 5u);
    ASSERT_TRUE(decode(bytes, back));
    ASSERT_EQ(back, int32_t(v));
  }
}

TEST(EncodedInt, DamagedInput) {
  int32_t v;
  EXPECT_FALSE(decode("", v));
  EXPECT_FALSE(decode("\x80", v));          // announces a byte that is missing
  EXPECT_TRUE(decode("\x40", v));  // negative zero reads as 0
  EXPECT_EQ(v, 0);
  // Continuation bytes past the fifth are read and their bits dropped, never shifted out of range.
  EXPECT_TRUE(decode(std::string("\x81\x80\x80\x80\x80\x80\x80\x00", 8), v));
  EXPECT_EQ(v, 1);
}

TEST(EncodedString, LengthsAndTruncation) {
  std::string s;
  velt::writeEncodedString(s, "KX9 Drum-Kit Editor");
  std::string out;
  ByteReader r(reinterpret_cast<const uint8_t*>(s.data()), uint32_t(s.size()));
  ASSERT_TRUE(r.readEncodedString(out));
  EXPECT_EQ(out, "KX9 Drum-Kit Editor");
  EXPECT_EQ(r.remaining(), 0u);

  std::string negative = "\x45" "abc";  // length -5: empty, nothing consumed after the length
  ByteReader n(reinterpret_cast<const uint8_t*>(negative.data()), uint32_t(negative.size()));
  ASSERT_TRUE(n.readEncodedString(out));
  EXPECT_EQ(out, "");
  EXPECT_EQ(n.remaining(), 3u);

  std::string cut = "\x05" "ab";
  ByteReader c(reinterpret_cast<const uint8_t*>(cut.data()), uint32_t(cut.size()));
  EXPECT_FALSE(c.readEncodedString(out));
  EXPECT_FALSE(c.ok());
}
