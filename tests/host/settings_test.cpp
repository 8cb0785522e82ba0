// The settings stream: a full round trip, the compiled-constant limit, and every truncation.
#include <gtest/gtest.h>

#include "loader/settings.h"

namespace {

// Settings with the given number of constants. Text is put only at index 4, so a sample of four or
// fewer holds nothing but empty constants. The mdi flag is left at its default.
velt::Settings sample(int constants) {
  velt::Settings s;
  s.threed = true;
  s.language = 1;
  s.fileTypes = {{"text", "ttxt", "TEXT", ".txt"}, {"WAVE", "????", "WAVE", ".wav"}};
  for (int i = 0; i < constants; ++i) s.constants.push_back(i == 4 ? "An exception of class %1 was not handled." : "");
  s.mdiCaption = "KX9 Drum-Kit Editor";
  return s;
}

// Passes the string's bytes and length on as they are, so a test can cut or alter a stream before
// it is read.
bool read(const std::string& bytes, velt::Settings& out, std::string& error) {
  return velt::readSettings(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()), out, error);
}

} // namespace

TEST(Settings, RoundTrip) {
  velt::Settings out;
  std::string error;
  // ASSERT, because the checks below index into what was read.
  ASSERT_TRUE(read(velt::writeSettings(sample(5)), out, error)) << error;
  EXPECT_TRUE(out.threed);
  EXPECT_EQ(out.language, 1);
  ASSERT_EQ(out.fileTypes.size(), 2u);
  EXPECT_EQ(out.fileTypes[1].extensions, ".wav");
  EXPECT_EQ(velt::compiledConstant(out, 4), "An exception of class %1 was not handled.");
  EXPECT_EQ(velt::compiledConstant(out, 5), "");   // index equal to the count
  // An index outside the list, on either side, gives an empty string and not an error.
  EXPECT_EQ(velt::compiledConstant(out, -1), "");
  // The caption is stored whether or not the flag is on: the sample sets only the caption.
  EXPECT_FALSE(out.mdi);
  EXPECT_EQ(out.mdiCaption, "KX9 Drum-Kit Editor");
}

TEST(Settings, TwelveConstantsAtMost) {
  velt::Settings out;
  std::string error;
  EXPECT_TRUE(read(velt::writeSettings(sample(12)), out, error)) << error;
  // Uses the same out as the accepted read on purpose: the last check needs its twelve constants
  // still there after the refusal of thirteen.
  EXPECT_FALSE(read(velt::writeSettings(sample(13)), out, error));
  EXPECT_NE(error.find("13 compiled constants"), std::string::npos) << error;
  EXPECT_EQ(out.constants.size(), 12u);  // a refused stream leaves the last good one alone
}

TEST(Settings, EveryTruncationIsRefused) {
  std::string full = velt::writeSettings(sample(5));
  // Runs from the empty stream to one byte short of the full one, so the stream's last byte must
  // be needed too. Each length gets a fresh error string, which has to be filled every time.
  for (size_t n = 0; n < full.size(); ++n) {
    velt::Settings out;
    std::string error;
    EXPECT_FALSE(read(full.substr(0, n), out, error)) << "length " << n;
    EXPECT_FALSE(error.empty());
  }
}

TEST(Settings, ImpossibleFileTypeCountIsRefused) {
  std::string bytes = velt::writeSettings(sample(0));
  // The index is tied to the layout: byte 9 is the count only while the fields written before it
  // keep their sizes. One byte is replaced and three are inserted after it, so the rest of the
  // stream follows unchanged, three bytes further on.
  bytes[9] = '\xBF';  // the file-type count becomes huge
  bytes.insert(10, "\xFF\xFF\x0F");
  velt::Settings out;
  std::string error;
  EXPECT_FALSE(read(bytes, out, error));
}
