// Sound files played as movies reach the device sample for sample: a WAV, an AIFF and an SD2 file,
// each of its own format, so each lands in its own capture file; and a stopped movie leaves only
// the part it played. Runs only with the device routed to files in the folder VELT_CAPTURE_DIR
// names (tests/media/run_target_capture.py); skipped otherwise. The wave output takes 16-bit PCM
// as it is, so the samples must arrive unchanged.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "media/quicktime.h"
#include "tests/host/sound_files.h"

using namespace velt::qtml;
using namespace sound_files;

namespace {

// Plays generated sounds through a movie controller and compares the 16-bit samples that went in
// with those in the capture files. tones makes a repeatable sequence, leSamples and beSamples turn
// it into the bytes a sound file holds, and playerOf opens the file as a movie with a controller.
// playToTheEnd idles until noteStop has set gStopped or its time runs out; capture then reads the
// file for that rate and channel count, and samplesFound measures how much of the sequence arrived
// in one unbroken run.
std::vector<int16_t> tones(uint32_t frames, uint16_t channels) {
  std::vector<int16_t> v;
  uint32_t state = 7;
  for (uint32_t i = 0; i < frames * channels; ++i) {
    state = state * 1103515245u + 12345u;
    // The value runs from -10000 to 19999 - 10000 + 255 = 10254, inside 16 bits. The sum is
    // unsigned and wraps below zero; the narrowing restores the sign. For i = 0 the state's top
    // byte is 204, so the first sample is -9796.
    v.push_back(int16_t((i * 37 % 20000) - 10000 + int32_t(state >> 24)));
  }
  return v;
}

std::string leSamples(const std::vector<int16_t>& v) {
  std::string s;
  // The cast keeps the bit pattern of a negative sample: -1 becomes 0xFFFF.
  for (int16_t x : v) s += le(uint16_t(x), 2);
  return s;
}
std::string beSamples(const std::vector<int16_t>& v) {
  std::string s;
  for (int16_t x : v) s += be(uint16_t(x), 2);
  return s;
}

std::vector<int16_t> capture(const char* dir, uint32_t rate, int channels) {
  char name[64];
  std::snprintf(name, sizeof name, "\\captured-%u-%d-S16_LE.raw", rate, channels);
  std::vector<int16_t> v;
  // A file that does not exist yet gives an empty vector, which StopCutsTheSoundShort relies on
  // while it waits for the first samples.
  if (FILE* f = std::fopen((std::string(dir) + name).c_str(), "rb")) {
    int16_t x;
    while (std::fread(&x, 2, 1, f) == 1) v.push_back(x);
    std::fclose(f);
  }
  return v;
}

/* How many of want's samples appear unchanged in got, from where its first ones do. */
size_t samplesFound(const std::vector<int16_t>& got, const std::vector<int16_t>& want) {
  // Writing at + 8 on the left avoids subtracting from an unsigned size, which would wrap for
  // fewer than eight samples.
  for (size_t at = 0; at + 8 <= got.size(); ++at) {
    size_t n = 0;
    while (n < want.size() && at + n < got.size() && got[at + n] == want[n]) ++n;
    // Eight equal samples in a row count as the start of the sound; a shorter run is taken for
    // chance and the search moves on. After 100 samples of silence, a complete 9600-sample sound
    // is found at 100 and gives 9600.
    if (n >= 8) return n;
  }
  return 0;
}

MovieController playerOf(const std::string& path, Movie& movie) {
  FSSpec fileSpec;
  int16_t ref = 0, id = 0;
  FSMakeFSSpec(0, 0, path.c_str(), &fileSpec);
  // Cleared first, so the caller holds null, not a stray pointer, if the file cannot be opened.
  movie = nullptr;
  if (OpenMovieFile(&fileSpec, &ref, kReadPermission) != kNoErr) return nullptr;
  NewMovieFromFile(&movie, ref, &id, nullptr, kNewMovieActive, nullptr);
  // The movie has been made by now and plays on without this file reference.
  CloseMovieFile(ref);
  Rect box{};
  return movie ? NewMovieController(movie, &box, kControllerTopLeftMovie | kControllerNotVisible) : nullptr;
}

bool gStopped;
uint8_t MEDIA_API noteStop(MovieController, int16_t action, void* params, int32_t) {
  // A null parameter is rate 0, a stop. The filter returns 0 for this action as for any other, so
  // the controller still carries it out.
  if (action == kActionPlay && !params) gStopped = true;
  return 0;
}

void playToTheEnd(MovieController mc) {
  // Cleared before the play starts, or the stop of an earlier sound would end the wait at once.
  gStopped = false;
  MCSetActionFilterWithRefCon(mc, noteStop, 0);
  MCDoAction(mc, kActionPrerollAndPlay, reinterpret_cast<void*>(0x10000));
  // On a timeout the function returns without a word; the caller has to look at gStopped.
  for (DWORD start = GetTickCount(); !gStopped && GetTickCount() - start < 20000;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    MCIdle(mc);
    Sleep(5);
  }
}

std::string write(const char* dir, const char* name, const std::string& bytes) {
  std::string path = std::string(dir) + "\\" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path;
}

} // namespace

TEST(MovieCapture, WavAiffAndSd2ReachTheDeviceUnchanged) {
  const char* dir = std::getenv("VELT_CAPTURE_DIR");
  // An unset variable and an empty one both skip the test.
  if (!dir || !*dir) GTEST_SKIP() << "the sound device is not routed to files";
  ASSERT_TRUE(ConnectQuicktime());
  struct Case {
    const char* name;
    uint32_t rate;
    uint16_t channels;
    std::vector<int16_t> samples;
    std::string file;
  } cases[] = {
      {"kick.wav", 48000, 2, tones(4800, 2), ""},
      {"snare.aif", 22050, 1, tones(2205, 1), ""},
      {"hat.sd2", 44100, 2, tones(4410, 2), ""},
  };
  // The LIST chunk has an odd length of five bytes, so the reader has to step over a chunk it does
  // not need, and its pad byte, before it reaches the format. In the format, 4 is the bytes in a
  // frame: two channels of two bytes.
  cases[0].file = wave(chunk("LIST", "INFOx", false) + chunk("fmt ", fmtBody(1, 2, 48000, 4, 16), false) +
                       chunk("data", leSamples(cases[0].samples), false));
  cases[1].file = aiff("AIFF", chunk("COMM", commBody(1, 2205, 16, extended(22050)), true) +
                                   ssnd(beSamples(cases[1].samples)));
  // The bare samples, high byte first, with no header to give a rate or channel count; the case
  // expects them to play as 44,100 Hz stereo.
  cases[2].file = beSamples(cases[2].samples);
  for (const Case& c : cases) {
    Movie movie;
    MovieController mc = playerOf(write(dir, c.name, c.file), movie);
    ASSERT_NE(mc, nullptr) << c.name;
    playToTheEnd(mc);
    EXPECT_TRUE(gStopped) << c.name << ": its end was never reported";
    DisposeMovie(movie);
    // Equality with the full count means that the samples arrived from first to last without a gap
    // or a change.
    EXPECT_EQ(samplesFound(capture(dir, c.rate, c.channels), c.samples), c.samples.size()) << c.name;
  }
}

TEST(MovieCapture, StopCutsTheSoundShort) {
  const char* dir = std::getenv("VELT_CAPTURE_DIR");
  if (!dir || !*dir) GTEST_SKIP() << "the sound device is not routed to files";
  std::vector<int16_t> samples = tones(11025 * 60, 1);  // a minute at 11,025 Hz
  Movie movie;
  MovieController mc = playerOf(write(dir, "long.wav", wave(fmtBody(1, 1, 11025, 2, 16), leSamples(samples))), movie);
  ASSERT_NE(mc, nullptr);
  MCDoAction(mc, kActionPrerollAndPlay, reinterpret_cast<void*>(0x10000));
  // Polls until the first samples reach the capture file. The controller gets no idle calls
  // meanwhile, so the sound has to run without them.
  for (DWORD start = GetTickCount(); capture(dir, 11025, 1).empty() && GetTickCount() - start < 5000;) Sleep(20);
  MCDoAction(mc, kActionPlay, nullptr);
  // Gives samples already on their way time to reach the file before it is read.
  Sleep(300);
  size_t played = samplesFound(capture(dir, 11025, 1), samples);
  EXPECT_GT(played, 0u);
  // Half is 330,750 samples, or 30 seconds, while the waits above add up to little more than five.
  EXPECT_LT(played, samples.size() / 2) << "the sound went on after it was stopped";
  DisposeMovie(movie);
}
