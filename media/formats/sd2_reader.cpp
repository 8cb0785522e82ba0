/* sd2_reader.cpp: sound data of the "SD2" type. Such files keep their format in a resource fork,
** which does not survive on this system; the data fork that does is taken for 16-bit big-endian
** stereo samples at 44,100 Hz, the form they are written in by default. A trailing partial frame
** is left out. */
#include "media/formats/sound_format.h"

namespace velt::media {

bool readSd2(const uint8_t*, size_t size, SoundFormat& out) {
  if (size > UINT32_MAX) return false;
  out.sampleRate = 44100;
  out.channels = 2;
  out.bytesPerSample = 2;
  out.coding = SampleCoding::Signed;
  out.bigEndian = true;
  out.dataOffset = 0;
  out.frameCount = uint32_t(size / out.frameBytes());
  return out.frameCount > 0;
}

} // namespace velt::media
