/* sound_reader.cpp: choosing a sound file's reader, and decoding the samples a reader found into
** the 16-bit form the player plays. */
#include "media/formats/sound_format.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/formats/endian.h"

namespace velt::media {

namespace {

// Picks a reader by signature, with the name consulted only when neither signature matches, so a
// damaged "RIFF" file named ".sd2" is refused, not read as raw samples. The SoundFormat filled in
// then steers decodePcm16, which checks no bounds and must follow a successful read of the same
// file. Integers reach 16 bits through a left-justified 32-bit form, floats through a double.
bool endsWithSd2(std::string_view name) {
  if (name.size() < 4) return false;
  std::string_view tail = name.substr(name.size() - 4);
  const char* want = ".sd2";
  for (size_t i = 0; i < 4; ++i)
    if ((tail[i] | 0x20) != want[i]) return false;  // '.' and '2' are unchanged by | 0x20
  return true;
}

/* An integer sample of n bytes (1 to 4), left-justified in 32 bits. */
int32_t integerSample(const uint8_t* p, uint32_t n, bool bigEndian) {
  uint32_t v = 0;
  // Takes the most significant byte first: little-endian 56 34 12 becomes 0x12345600.
  for (uint32_t i = 0; i < n; ++i) v |= uint32_t(p[bigEndian ? i : n - 1 - i]) << (24 - 8 * i);
  return int32_t(v);
}

double floatSample(const uint8_t* p, uint32_t n, bool bigEndian) {
  uint64_t bits = 0;
  for (uint32_t i = 0; i < n; ++i) bits = bits << 8 | p[bigEndian ? i : n - 1 - i];
  if (n == 4) {
    float f;
    uint32_t b = uint32_t(bits);
    std::memcpy(&f, &b, 4);
    return f;
  }
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

int16_t fromFloat(double v) {
  // NaN must go first, since clamp would let it through to the integer cast.
  if (std::isnan(v)) return 0;
  // 1.0 scales to 32,768 and is held at 32,767.
  return int16_t(std::clamp(std::nearbyint(v * 32768.0), -32768.0, 32767.0));
}

} // namespace

bool readSoundFile(const uint8_t* file, size_t size, std::string_view name, SoundFormat& out) {
  out = SoundFormat{};
  if (size >= 4 && isCode(file, "RIFF")) return readWave(file, size, out);
  if (size >= 4 && isCode(file, "FORM")) return readAiff(file, size, out);
  return endsWithSd2(name) && readSd2(file, size, out);
}

void decodePcm16(const uint8_t* file, const SoundFormat& f, int16_t* out) {
  const uint8_t* p = file + f.dataOffset;
  uint32_t n = f.bytesPerSample;
  uint64_t samples = uint64_t(f.frameCount) * f.channels;
  for (uint64_t i = 0; i < samples; ++i, p += n) {
    if (f.coding == SampleCoding::Float) {
      out[i] = fromFloat(floatSample(p, n, f.bigEndian));
    } else {
      int32_t v = integerSample(p, n, f.bigEndian);
      // Flipping the top bit moves the midpoint to zero: byte 0x80 gives 0, 0xFF gives 32,512.
      if (f.coding == SampleCoding::Unsigned) v = int32_t(uint32_t(v) ^ 0x80000000u);
      out[i] = int16_t(v >> 16);
    }
  }
}

} // namespace velt::media
