// Sound file readers: every supported coding read and decoded, and a table of damaged files that
// must all be refused (run under ASan/UBSan too, so a read outside the file fails the test).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "media/formats/sound_format.h"
#include "media/formats/stored_sound.h"
#include "tests/host/sound_files.h"

using velt::media::SampleCoding;
using velt::media::SoundFormat;
using namespace std::string_literals;
using namespace sound_files;

namespace {

// Only the outcome and the format are of use to callers: the copied bytes are gone on return. To
// get at the samples, use decode, which keeps its copy alive until they are converted.
bool read(const std::string& file, SoundFormat& f, const char* name = "sound") {
  // An exact-size copy, so that the address sanitizer sees a read past the end.
  std::vector<uint8_t> bytes(file.begin(), file.end());
  // The name counts as well as the bytes: SD2 data has no header and is recognised by its file
  // name.
  return velt::media::readSoundFile(bytes.data(), bytes.size(), name, f);
}

// Reads the file and converts its samples to 16 bits, channels interleaved. A refused file gives
// an empty list.
std::vector<int16_t> decode(const std::string& file, const char* name = "sound") {
  SoundFormat f;
  std::vector<uint8_t> bytes(file.begin(), file.end());
  if (!velt::media::readSoundFile(bytes.data(), bytes.size(), name, f)) return {};
  // The decoder gets only a pointer, so the buffer must already hold one value per channel of each
  // frame. Widening the count first keeps the product from being computed in a narrower type.
  std::vector<int16_t> out(size_t(f.frameCount) * f.channels);
  velt::media::decodePcm16(bytes.data(), f, out.data());
  return out;
}

// The bit pattern of a float as an integer, so that le and be can write it in either byte order.
// Copying the bytes avoids reading a float through a pointer of another type, which C++ leaves
// undefined.
uint32_t floatBits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

// Little-endian 0x1234, -32768, 32767 and -1: the two extremes, a negative value and one whose
// bytes differ, so that a swapped byte order shows. The 8 bytes make four mono frames or two
// stereo ones.
const std::string kPcm16 = le(0x1234, 2) + le(0x8000, 2) + le(0x7FFF, 2) + le(0xFFFF, 2);

} // namespace

// Expected values follow from scaling to 16 bits. Unsigned 8-bit is centred on 0x80, so 0x81 gives
// 1 * 256 = 256 and 0xFF gives 127 * 256 = 32512. Wider integers keep their top 16 bits: 0x123456
// becomes 0x1234. Floats are multiplied by 32768, so 0.5 gives 16384, while 2.0 is held at 32767
// and NaN becomes 0. Twelve-bit AIFF samples sit at the top of their two bytes, so 0xFFF0 is read
// as a plain -16.
TEST(SoundFormats, EveryCodingDecodesToSixteenBits) {
  struct Case {
    const char* what;
    std::string file;
    const char* name;
    uint32_t rate;
    uint16_t channels;
    std::vector<int16_t> samples;
  } cases[] = {
      {"WAV 8-bit unsigned mono", wave(fmtBody(1, 1, 22050, 1, 8), "\x80\x00\xFF\x81"s), "a.wav", 22050, 1,
       {0, -32768, 32512, 256}},
      {"WAV 16-bit stereo", wave(fmtBody(1, 2, 44100, 4, 16), kPcm16), "a.wav", 44100, 2,
       {0x1234, -32768, 32767, -1}},
      {"WAV 24-bit", wave(fmtBody(1, 1, 48000, 3, 24), le(0x123456, 3) + le(0x800000, 3)), "a", 48000, 1,
       {0x1234, -32768}},
      {"WAV 32-bit integer", wave(fmtBody(1, 1, 96000, 4, 32), le(0x7FFFFFFF, 4) + le(0xFFFF0000, 4)), "a", 96000, 1,
       {32767, -1}},
      {"WAV 32-bit float", wave(fmtBody(3, 1, 8000, 4, 32),
                                le(floatBits(0.5f), 4) + le(floatBits(-1.0f), 4) + le(floatBits(2.0f), 4) +
                                    le(floatBits(NAN), 4)),
       "a", 8000, 1, {16384, -32768, 32767, 0}},
      {"WAV extensible, 20 bits in 3 bytes",
       wave(chunk("fmt ", fmtBody(0xFFFE, 1, 44100, 3, 24) + le(22, 2) + le(20, 2) + le(4, 4) + le(1, 2) +
                              std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14),
                  false) +
            chunk("data", le(0x123450, 3), false)),
       "a", 44100, 1, {0x1234}},
      {"WAV with chunks before the data and an odd-sized one",
       wave(chunk("LIST", "INFOabc", false) + chunk("fmt ", fmtBody(1, 1, 11025, 2, 16), false) +
            chunk("junk", "x", false) + chunk("data", le(0x0102, 2) + "\x07", false)),
       "a", 11025, 1, {0x0102}},
      {"AIFF 16-bit stereo",
       aiff("AIFF", chunk("COMM", commBody(2, 2, 16, extended(44100)), true) +
                        ssnd(be(0x1234, 2) + be(0x8000, 2) + be(0x7FFF, 2) + be(0xFFFF, 2), 4)),
       "a.aif", 44100, 2, {0x1234, -32768, 32767, -1}},
      {"AIFF 8-bit signed",
       aiff("AIFF", chunk("COMM", commBody(1, 2, 8, extended(22050)), true) + ssnd("\x80\x7F")), "a", 22050, 1,
       {-32768, 32512}},
      {"AIFF 12-bit, left-justified in two bytes",
       aiff("AIFF", chunk("COMM", commBody(1, 1, 12, extended(22050)), true) + ssnd(be(0xFFF0, 2))), "a", 22050, 1,
       {-16}},
      {"AIFC sowt", aiff("AIFC", chunk("COMM", commBody(1, 2, 16, extended(32000)) + "sowt\0"s, true) +
                                     ssnd(le(0x1234, 2) + le(0xFFFE, 2))),
       "a", 32000, 1, {0x1234, -2}},
      {"AIFC fl32", aiff("AIFC", chunk("COMM", commBody(1, 1, 32, extended(44100)) + "fl32\0"s, true) +
                                     ssnd(be(floatBits(-0.25f), 4))),
       "a", 44100, 1, {-8192}},
      {"AIFC raw", aiff("AIFC", chunk("COMM", commBody(1, 1, 8, extended(11025)) + "raw \0"s, true) + ssnd("\x81")),
       "a", 11025, 1, {256}},
      {"SD2 data fork, a partial frame left out", be(0x1234, 2) + be(0xFF00, 2) + "\x01", "Kick.SD2", 44100, 2,
       {0x1234, -256}},
  };
  // Some cases hide bytes that must not turn up as samples: the AIFF stereo file has 4 filler
  // bytes before its sound, counted by the offset field, and the SD2 file has 5 bytes, of which
  // one 4-byte frame is used and the last byte dropped. The SD2 rate and channels come from no
  // header; 44,100 Hz stereo is what the reader must assume.
  for (const Case& c : cases) {
    SoundFormat f;
    // ASSERT ends the whole test at the first refused file, so the cases after it are not tried.
    ASSERT_TRUE(read(c.file, f, c.name)) << c.what;
    EXPECT_EQ(f.sampleRate, c.rate) << c.what;
    EXPECT_EQ(f.channels, c.channels) << c.what;
    // Comparing whole lists checks the frame count too: a sample too many or too few fails just as
    // a wrong value does.
    EXPECT_EQ(decode(c.file, c.name), c.samples) << c.what;
  }
}

// Nearly every case takes parts that would be accepted and spoils one of them, so that the refusal
// can be put down to that one fault. Keep to this when adding a case: with two faults, a reader
// that misses one of them would still pass.
TEST(SoundFormats, DamagedFilesAreRefused) {
  const std::string fmt16 = fmtBody(1, 1, 22050, 2, 16);
  // 18 bytes: 2 for the channels, 4 for the frames, 2 for the bits and 10 for the rate. The case
  // cut to 17 therefore lacks just one byte. Its two mono frames need 4 bytes, fewer than the 8 of
  // kPcm16, so the sound data is long enough wherever this is used.
  const std::string comm = commBody(1, 2, 16, extended(22050));
  // Dropping one byte from this leaves a data chunk that claims 8 bytes with 7 present.
  const std::string good = wave(fmt16, kPcm16);
  // Limits worth knowing in the table: a size of 0xFFFFFFF0 would wrap round if added to an offset
  // in 32 bits. Five 16-bit frames need 10 bytes where 8 are present. Extended rates carry an
  // exponent biased by 16383, so 16382 with only the top mantissa bit set is one half. The
  // negative rate is 0xAC440000 / 2^17 = 22050 with the sign bit set, so only its sign is wrong.
  struct Case {
    const char* what;
    std::string file;
  } cases[] = {
      {"empty", ""},
      {"RIFF header cut short", good.substr(0, 10)},
      {"data chunk cut short", good.substr(0, good.size() - 1)},
      {"data size past the end", wave(chunk("fmt ", fmt16, false) + "data" + le(0xFFFFFFF0, 4) + kPcm16)},
      {"other chunk size past the end", wave(chunk("fmt ", fmt16, false) + "LIST" + le(1000, 4) + "ab")},
      {"no data chunk", wave(chunk("fmt ", fmt16, false))},
      {"no format chunk", wave(chunk("data", kPcm16, false))},
      {"format chunk too short", wave(fmt16.substr(0, 14), kPcm16)},
      {"zero channels", wave(fmtBody(1, 0, 22050, 2, 16), kPcm16)},
      {"three channels", wave(fmtBody(1, 3, 22050, 6, 16), kPcm16)},
      {"rate 0", wave(fmtBody(1, 1, 0, 2, 16), kPcm16)},
      {"rate of a billion", wave(fmtBody(1, 1, 1000000000, 2, 16), kPcm16)},
      {"zero bits", wave(fmtBody(1, 1, 22050, 2, 0), kPcm16)},
      {"more bits than the block holds", wave(fmtBody(1, 1, 22050, 2, 40), kPcm16)},
      {"block alignment 0", wave(fmtBody(1, 1, 22050, 0, 16), kPcm16)},
      {"block alignment not a multiple of the channels", wave(fmtBody(1, 2, 22050, 3, 8), kPcm16)},
      {"64-bit integers", wave(fmtBody(1, 1, 22050, 8, 64), kPcm16)},
      {"16-bit float", wave(fmtBody(3, 1, 22050, 2, 16), kPcm16)},
      {"compressed coding", wave(fmtBody(2, 1, 22050, 2, 16), kPcm16)},
      {"extensible format too short", wave(fmtBody(0xFFFE, 1, 22050, 2, 16), kPcm16)},
      {"extensible with a foreign sub-format",
       wave(fmtBody(0xFFFE, 1, 22050, 2, 16) + le(22, 2) + le(16, 2) + le(4, 4) + le(1, 2) + std::string(14, 'z'),
            kPcm16)},
      {"fewer bytes than one frame", wave(fmtBody(1, 2, 22050, 4, 16), "\x01\x02")},
      {"AIFF header cut short", aiff("AIFF", "").substr(0, 10)},
      {"AIFF of another form", aiff("8SVX", chunk("COMM", comm, true) + ssnd(kPcm16))},
      {"AIFF without sound data", aiff("AIFF", chunk("COMM", comm, true))},
      {"AIFF without common chunk", aiff("AIFF", ssnd(kPcm16))},
      {"AIFF common chunk too short", aiff("AIFF", chunk("COMM", comm.substr(0, 17), true) + ssnd(kPcm16))},
      {"AIFC common chunk without its compression", aiff("AIFC", chunk("COMM", comm, true) + ssnd(kPcm16))},
      {"AIFF with more frames than sound data", aiff("AIFF", chunk("COMM", commBody(1, 5, 16, extended(22050)), true) +
                                                              ssnd(kPcm16))},
      {"AIFF with a frame count near 2^32", aiff("AIFF", chunk("COMM", commBody(1, 0xFFFFFFFF, 16, extended(22050)),
                                                               true) + ssnd(kPcm16))},
      {"AIFF with no frames", aiff("AIFF", chunk("COMM", commBody(1, 0, 16, extended(22050)), true) + ssnd(kPcm16))},
      {"AIFF sound offset past its chunk", aiff("AIFF", chunk("COMM", comm, true) +
                                                            chunk("SSND", be(100, 4) + be(0, 4) + kPcm16, true))},
      {"AIFF sound chunk shorter than its header", aiff("AIFF", chunk("COMM", comm, true) + chunk("SSND", "abc", true))},
      {"AIFF chunk size past the end", aiff("AIFF", chunk("COMM", comm, true) + "SSND" + be(0x7FFFFFFF, 4) + kPcm16)},
      {"AIFF zero channels", aiff("AIFF", chunk("COMM", commBody(0, 2, 16, extended(22050)), true) + ssnd(kPcm16))},
      {"AIFF zero bits", aiff("AIFF", chunk("COMM", commBody(1, 2, 0, extended(22050)), true) + ssnd(kPcm16))},
      {"AIFF 40-bit integers", aiff("AIFF", chunk("COMM", commBody(1, 2, 40, extended(22050)), true) + ssnd(kPcm16))},
      {"AIFF rate of 2^70", aiff("AIFF", chunk("COMM", commBody(1, 2, 16, be(16383 + 70, 2) + be(0x80000000, 4) +
                                                                               be(0, 4)), true) + ssnd(kPcm16))},
      {"AIFF rate of one half", aiff("AIFF", chunk("COMM", commBody(1, 2, 16, be(16382, 2) + be(0x80000000, 4) +
                                                                                  be(0, 4)), true) + ssnd(kPcm16))},
      {"AIFF negative rate", aiff("AIFF", chunk("COMM", commBody(1, 2, 16, be(0x8000 | (16383 + 14), 2) +
                                                                              be(0xAC440000, 4) + be(0, 4)), true) +
                                              ssnd(kPcm16))},
      {"AIFF zero mantissa", aiff("AIFF", chunk("COMM", commBody(1, 2, 16, be(16383 + 14, 2) + be(0, 8)), true) +
                                              ssnd(kPcm16))},
      {"AIFC unknown compression", aiff("AIFC", chunk("COMM", comm + "ima4\0"s, true) + ssnd(kPcm16))},
      {"AIFC raw of 16 bits", aiff("AIFC", chunk("COMM", comm + "raw \0"s, true) + ssnd(kPcm16))},
      {"AIFC fl32 of 16 bits", aiff("AIFC", chunk("COMM", comm + "fl32\0"s, true) + ssnd(kPcm16))},
  };
  for (const Case& c : cases) {
    SoundFormat f;
    // All cases go by a WAV name, the AIFF ones too, so none can be taken for headerless SD2 data,
    // and the AIFF files must be told by their content.
    EXPECT_FALSE(read(c.file, f, "x.wav")) << c.what;
  }
  SoundFormat f;
  EXPECT_TRUE(read(good, f, "x.wav"));  // the file the WAV cases start from is sound
  // Three bytes, where a 16-bit stereo frame takes four.
  EXPECT_FALSE(read("abc", f, "short.sd2")) << "SD2 data shorter than one frame";
  // These 8 bytes would fill two whole SD2 frames, so the name alone is the reason for refusal.
  EXPECT_FALSE(read(kPcm16, f, "notes.txt")) << "headerless data not named as SD2";
}

// Whatever the source's rate, width and channels, the result is unsigned 8-bit mono at 22,050 Hz,
// with silence at 0x80. Each conversion is tried with samples few enough to work out by hand.
TEST(StoredSounds, EightBitMonoAt22050) {
  // Converts a file under a WAV name. The reason for a refusal is dropped, as the checks look only
  // at the outcome and the bytes.
  auto stored = [](const std::string& file, std::vector<uint8_t>& out) {
    std::vector<uint8_t> bytes(file.begin(), file.end());
    std::string why;
    return velt::media::storedSoundFromFile(bytes.data(), bytes.size(), "a.wav", out, why);
  };
  // Shared by all the calls below, so each conversion has to replace the earlier contents:
  // appended bytes would fail the comparisons.
  std::vector<uint8_t> out;
  // Already in the stored form: unchanged.
  ASSERT_TRUE(stored(wave(fmtBody(1, 1, 22050, 1, 8), "\x00\x80\xFF\x10"s), out));
  EXPECT_EQ(out, (std::vector<uint8_t>{0x00, 0x80, 0xFF, 0x10}));
  // Stereo 16-bit: the channels averaged, rounded to 8 bits.
  ASSERT_TRUE(stored(wave(fmtBody(1, 2, 22050, 4, 16), le(0x4000, 2) + le(0x2000, 2) + le(0x8000, 2) + le(0x8000, 2)),
                     out));
  // First frame: (0x4000 + 0x2000) / 2 = 0x3000, whose top byte 0x30 is added to the midpoint 128.
  // Second frame: both channels are -32768, so the average is -32768, or -128 in 8 bits, which is
  // stored as 0. The sum of that pair, -65536, does not fit in 16 bits, so the averaging needs a
  // wider type.
  EXPECT_EQ(out, (std::vector<uint8_t>{128 + 0x30, 0}));
  // 44,100 Hz: every other sample; 11,025 Hz: one between each two, interpolated.
  ASSERT_TRUE(stored(wave(fmtBody(1, 1, 44100, 1, 8), "\x10\x20\x30\x40\x50"s), out));
  // Five samples taken at positions 0, 2 and 4 give three: an odd count rounds up, and the last
  // sample is kept.
  EXPECT_EQ(out, (std::vector<uint8_t>{0x10, 0x30, 0x50}));
  ASSERT_TRUE(stored(wave(fmtBody(1, 1, 11025, 1, 8), "\x10\x20\x30"s), out));
  // Positions advance by half a sample: 0x18 lies midway between 0x10 and 0x20. Three samples give
  // five and not six, as there is nothing after the last one to interpolate towards.
  EXPECT_EQ(out, (std::vector<uint8_t>{0x10, 0x18, 0x20, 0x28, 0x30}));
  // Text with neither a known header nor an SD2 name must be refused here as well, not stored as
  // if it were samples.
  EXPECT_FALSE(stored("not a sound", out));
}
