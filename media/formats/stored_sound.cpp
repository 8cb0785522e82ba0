/* stored_sound.cpp: storedSoundFromFile (see stored_sound.h). */
#include "media/formats/stored_sound.h"

#include <algorithm>
#include <cmath>

#include "media/formats/sound_format.h"

namespace velt::media {

// Decodes the whole file to 16 bits, averages each frame's channels, then resamples and narrows to
// bytes. On failure only why is set and samples keeps its contents. An accepted file has at least
// one frame, which the size() - 1 below relies on.
bool storedSoundFromFile(const uint8_t* file, size_t size, std::string_view name, std::vector<uint8_t>& samples,
                         std::string& why) {
  SoundFormat f;
  if (!readSoundFile(file, size, name, f)) {
    why = "it is not a sound file this system reads (WAV, AIFF or SD2)";
    return false;
  }
  std::vector<int16_t> decoded(size_t(f.frameCount) * f.channels);
  decodePcm16(file, f, decoded.data());
  std::vector<double> mono(f.frameCount);
  for (size_t i = 0; i < mono.size(); ++i) {
    double sum = 0;
    for (uint16_t c = 0; c < f.channels; ++c) sum += decoded[i * f.channels + c];
    mono[i] = sum / f.channels;
  }
  double step = double(f.sampleRate) / kStoredSoundRate;  // source frames per stored sample
  // 44,100 frames at 44,100 Hz: step 2, floor(22,049.5) + 1 = 22,050 samples.
  size_t count = std::max<size_t>(1, size_t(std::floor((mono.size() - 1) / step)) + 1);
  samples.resize(count);
  for (size_t i = 0; i < count; ++i) {
    double t = i * step;
    size_t k = std::min(size_t(t), mono.size() - 1);
    // The last frame has no successor and is held.
    double next = k + 1 < mono.size() ? mono[k + 1] : mono[k];
    double v = mono[k] + (next - mono[k]) * (t - double(k));
    // Silence becomes 128; 32,767 rounds to 256 and is clamped to 255.
    samples[i] = uint8_t(std::clamp(std::lround(v / 256.0) + 128, 0L, 255L));
  }
  return true;
}

} // namespace velt::media
