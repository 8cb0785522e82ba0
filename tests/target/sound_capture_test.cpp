// A stored sound played through DirectSound reaches the device. Runs only with the device routed
// to files in the folder VELT_CAPTURE_DIR names (tests/media/run_target_capture.py); skipped
// otherwise. The mixer resamples the 22,050 Hz data to its own rate and format and may drop the
// first milliseconds, so the capture is compared with the sound resampled linearly, at the best
// offset: at least 85% of the sound must be there, off by no more than 1% of full scale (root mean
// square). A mixer that falls behind real time (x86 code emulated on another processor) pads the
// device with silence between its periods; those runs of exact zeros are not part of the sound.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "media/media_classes.h"
#include "media/sound_object.h"

namespace {

/* 0.5 s of 8-bit unsigned mono at 22,050 Hz: two low tones. */
std::vector<uint8_t> twoTones() {
  std::vector<uint8_t> data(11025);
  for (size_t i = 0; i < data.size(); ++i)
    data[i] = uint8_t(128 + std::lround(60 * std::sin(i * 0.05) + 30 * std::sin(i * 0.013)));
  return data;
}

/* Removes the capture files other tests left in dir. */
void clearCaptures(const std::string& dir) {
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((dir + "\\captured-*.raw").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return;
  do DeleteFileA((dir + "\\" + found.cFileName).c_str());
  while (FindNextFileA(h, &found));
  FindClose(h);
}

/* The left channel of the one capture file in dir, as floats, and its rate. */
std::vector<float> captured(const std::string& dir, int& rate) {
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((dir + "\\captured-*.raw").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return {};
  FindClose(h);
  int channels = 0;
  char format[32] = "";
  if (std::sscanf(found.cFileName, "captured-%d-%d-%31[^.]", &rate, &channels, format) != 3 || channels < 1) return {};
  FILE* f = std::fopen((dir + "\\" + found.cFileName).c_str(), "rb");
  std::vector<uint8_t> raw;
  for (int c; (c = std::fgetc(f)) != EOF;) raw.push_back(uint8_t(c));
  std::fclose(f);
  std::vector<float> left;
  bool floats = std::strcmp(format, "FLOAT_LE") == 0;
  size_t bytes = floats ? 4 : 2;
  for (size_t at = 0; at + bytes * channels <= raw.size(); at += bytes * channels) {
    if (floats) {
      float v;
      std::memcpy(&v, &raw[at], 4);
      left.push_back(v);
    } else {
      int16_t v;
      std::memcpy(&v, &raw[at], 2);
      left.push_back(v / 32768.0f);
    }
  }
  return left;
}

/* got without the runs of exact zeros longer than minRun that a late mixer inserts. */
std::vector<float> withoutPadding(const std::vector<float>& got, size_t minRun) {
  std::vector<float> kept;
  size_t zeros = 0;
  for (float v : got) {
    if (v == 0) {
      ++zeros;
      continue;
    }
    if (zeros && zeros <= minRun) kept.insert(kept.end(), zeros, 0.0f);
    zeros = 0;
    kept.push_back(v);
  }
  return kept;
}

struct Match {
  double rms = 1;
  size_t frames = 0;  // of the source covered
};

/* The capture (from its first sound) against source resampled to rate, starting offset samples in. */
Match compare(const std::vector<float>& got, size_t first, const std::vector<float>& source, double step,
              double offset, size_t stride) {
  Match m;
  double error = 0;
  size_t n = 0;
  for (size_t i = first; i < got.size(); i += stride) {
    double t = (i - first) * step + offset;
    size_t k = size_t(t);
    if (k + 1 >= source.size()) break;
    double expect = source[k] + (source[k + 1] - source[k]) * (t - k);
    error += (got[i] - expect) * (got[i] - expect);
    ++n;
    m.frames = k + 1;
  }
  if (n) m.rms = std::sqrt(error / n);
  return m;
}

} // namespace

TEST(SoundCapture, StoredSoundReachesTheDevice) {
  const char* dir = std::getenv("VELT_CAPTURE_DIR");
  if (!dir || !*dir) GTEST_SKIP() << "the sound device is not routed to files";
  CreateApplicationClass();
  CreateMediaClasses();
  clearCaptures(dir);
  std::vector<uint8_t> data = twoTones();
  ObjectBase* sound = NewSoundObject(data.data(), uint32_t(data.size()));
  EXPECT_FALSE(soundIsPlaying(sound)) << "before its first play";
  soundPlay(sound);
  EXPECT_TRUE(soundIsPlaying(sound));
  for (DWORD start = GetTickCount(); soundIsPlaying(sound) && GetTickCount() - start < 10000;) Sleep(10);
  EXPECT_FALSE(soundIsPlaying(sound)) << "after a one-shot play has finished";
  RuntimeUnlockObject(sound);
  Win32ShutdownSound();

  int rate = 0;
  std::vector<float> got = captured(dir, rate);
  ASSERT_GT(rate, 0) << "nothing was captured";
  got = withoutPadding(got, size_t(rate) / 1000);
  size_t first = 0;
  while (first < got.size() && got[first] == 0) ++first;
  ASSERT_LT(first, got.size()) << "only silence was captured";
  std::vector<float> source;
  for (uint8_t v : data) source.push_back((v - 128) / 128.0f);
  double step = 22050.0 / rate;
  Match best;
  double offset = 0;
  for (double o = 0; o < 200; o += 0.05) {  // the mixer may drop the first few milliseconds
    Match m = compare(got, first, source, step, o, 16);
    if (m.rms < best.rms) best = m, offset = o;
  }
  Match all = compare(got, first, source, step, offset, 1);
  EXPECT_LT(all.rms, 0.01) << "at offset " << offset;
  EXPECT_GT(all.frames, source.size() * 85 / 100);
}
