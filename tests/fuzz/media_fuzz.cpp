// Fuzz target: arbitrary bytes as a sound file or as picture data; the first byte chooses (bit 1:
// picture data, bit 0: a sound file named as "SD2"). A sound a reader accepts must keep its frames
// inside the file and decode without reading past it; accepted picture data must keep its bitmap
// inside the bytes, and wrap and unwrap to the same bitmap.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "media/formats/picture_data.h"
#include "media/formats/sound_format.h"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

void soundFile(const std::vector<uint8_t>& file, const char* name) {
  velt::media::SoundFormat f;
  if (!velt::media::readSoundFile(file.data(), file.size(), name, f)) return;
  check(f.channels >= 1 && f.channels <= 2 && f.frameCount >= 1);
  check(f.sampleRate >= velt::media::kMinSampleRate && f.sampleRate <= velt::media::kMaxSampleRate);
  check(uint64_t(f.dataOffset) + uint64_t(f.frameCount) * f.frameBytes() <= file.size());
  size_t samples = size_t(f.frameCount) * f.channels;
  check(samples <= file.size());  // every sample takes at least one byte of the file
  std::vector<int16_t> out(samples);
  velt::media::decodePcm16(file.data(), f, out.data());
}

void pictureData(const std::vector<uint8_t>& bytes) {
  const uint8_t* dib;
  velt::media::DibLayout layout;
  if (!velt::media::dibInPicture(bytes.data(), bytes.size(), dib, layout)) return;
  check(dib + layout.size <= bytes.data() + bytes.size() && layout.pixelOffset < layout.size);
  std::vector<uint8_t> again = velt::media::pictureFromDib(dib, layout.size);
  check(again.size() == velt::media::kPictureHeaderSize + layout.size);
  check(std::memcmp(again.data() + velt::media::kPictureHeaderSize, dib, layout.size) == 0);
  std::vector<uint8_t> file = velt::media::bitmapFileFromDib(dib, layout);
  check(file.size() == 14 + layout.size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // An exact-size copy, so the address sanitizer sees any read past the end.
  std::vector<uint8_t> bytes(data + 1, data + size);
  if (data[0] & 2) pictureData(bytes);
  else soundFile(bytes, data[0] & 1 ? "sample.sd2" : "sample.wav");
  return 0;
}
