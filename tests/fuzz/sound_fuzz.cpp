// Fuzz target: arbitrary bytes as a sound file, named as an "SD2" file or not by the first byte.
// A file a reader accepts must keep its frames inside the file and decode without reading past
// it; a decoded sound never needs more than twice the file's size (one sample per byte at most).
#include <cstdlib>
#include <cstring>
#include <vector>

#include "media/formats/sound_format.h"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char* name = data[0] & 1 ? "sample.sd2" : "sample.wav";
  // An exact-size copy, so the address sanitizer sees any read past the end of the file.
  std::vector<uint8_t> file(data + 1, data + size);
  velt::media::SoundFormat f;
  if (!velt::media::readSoundFile(file.data(), file.size(), name, f)) return 0;
  check(f.channels >= 1 && f.channels <= 2 && f.frameCount >= 1);
  check(f.sampleRate >= velt::media::kMinSampleRate && f.sampleRate <= velt::media::kMaxSampleRate);
  check(uint64_t(f.dataOffset) + uint64_t(f.frameCount) * f.frameBytes() <= file.size());
  size_t samples = size_t(f.frameCount) * f.channels;
  check(samples <= file.size());  // every sample takes at least one byte of the file
  std::vector<int16_t> out(samples);
  velt::media::decodePcm16(file.data(), f, out.data());
  return 0;
}
