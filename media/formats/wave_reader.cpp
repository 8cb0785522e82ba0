/* wave_reader.cpp: "RIFF"/"WAVE" files. The "fmt " chunk gives the coding (tag 1 integer PCM,
** 3 IEEE float, 0xFFFE extensible with one of those two as its sub-format), the "data" chunk the
** samples; other chunks, before or after, are skipped. The RIFF size field is not trusted (many
** writers leave it wrong); every chunk must lie inside the file instead. */
#include "media/formats/sound_format.h"

#include <cstring>

#include "media/formats/chunks.h"

namespace velt::media {

namespace {

constexpr uint16_t kTagPcm = 1, kTagFloat = 3, kTagExtensible = 0xFFFE;

/* The fixed tail of the extensible format's sub-format identifier. */
constexpr uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

/* The format chunk's coding, channels, rate and sample size, checked. */
bool readFormat(const uint8_t* p, uint32_t size, SoundFormat& out) {
  if (size < 16) return false;
  uint16_t tag = le16(p);
  uint16_t channels = le16(p + 2);
  uint32_t rate = le32(p + 4);
  uint16_t blockAlign = le16(p + 12);
  uint16_t bits = le16(p + 14);
  if (tag == kTagExtensible) {
    if (size < 40 || le16(p + 16) < 22 || std::memcmp(p + 26, kSubFormatTail, 14) != 0) return false;
    tag = le16(p + 24);
  }
  if (channels < 1 || channels > 2 || rate < kMinSampleRate || rate > kMaxSampleRate) return false;
  if (blockAlign == 0 || blockAlign % channels != 0) return false;
  uint32_t container = blockAlign / channels;
  if (bits == 0 || bits > container * 8) return false;
  if (tag == kTagPcm) {
    if (container > 4) return false;
    out.coding = container == 1 ? SampleCoding::Unsigned : SampleCoding::Signed;
  } else if (tag == kTagFloat) {
    if ((container != 4 && container != 8) || bits != container * 8) return false;
    out.coding = SampleCoding::Float;
  } else {
    return false;
  }
  out.channels = channels;
  out.sampleRate = rate;
  out.bytesPerSample = uint16_t(container);
  out.bigEndian = false;
  return true;
}

} // namespace

bool readWave(const uint8_t* file, size_t size, SoundFormat& out) {
  if (size < 12 || !isCode(file, "RIFF") || !isCode(file + 8, "WAVE")) return false;
  bool haveFormat = false, haveData = false, formatOk = false;
  Chunk data{};
  bool walked = forEachChunk(file, size, 12, false, [&](const Chunk& c) {
    if (isCode(c.id, "fmt ") && !haveFormat) {
      haveFormat = true;
      formatOk = readFormat(file + c.offset, c.size, out);
    } else if (isCode(c.id, "data") && !haveData) {
      haveData = true;
      data = c;
    }
    return !(haveFormat && haveData);
  });
  if (!walked || !formatOk || !haveData) return false;
  out.dataOffset = data.offset;
  out.frameCount = data.size / out.frameBytes();
  return out.frameCount > 0;
}

} // namespace velt::media
