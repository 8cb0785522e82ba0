/* aiff_reader.cpp: "FORM" files of the "AIFF" and "AIFC" forms. "COMM" gives channels, frame
** count, sample size and the rate (an 80-bit extended number), and for AIFC the compression:
** "NONE" and "twos" (big-endian), "sowt" (little-endian), "raw " (unsigned 8-bit), "fl32",
** "fl64" (big-endian floats); "SSND" holds an offset, a block size and the samples. */
#include "media/formats/sound_format.h"

#include "media/formats/chunks.h"

namespace velt::media {

namespace {

/* The 80-bit extended value at p (sign, 15-bit exponent, 64-bit mantissa with its leading bit),
** rounded to a whole number; 0 when it is negative, below 1 or 2^32 and above. */
uint32_t extendedToRate(const uint8_t* p) {
  if (p[0] & 0x80) return 0;
  int32_t exponent = be16(p) & 0x7FFF;
  uint64_t mantissa = uint64_t(be32(p + 2)) << 32 | be32(p + 6);
  int32_t shift = 16383 + 63 - exponent;  // value = mantissa >> shift
  if (mantissa == 0 || shift < 32 || shift > 63) return 0;
  uint64_t whole = mantissa >> shift;
  uint64_t half = (mantissa >> (shift - 1)) & 1;
  return uint32_t(whole + half);
}

/* The coding of an AIFC compression type for samples of the given size in bits. */
bool readCompression(const uint8_t* type, uint16_t bits, SoundFormat& out) {
  bool fl32 = isCode(type, "fl32") || isCode(type, "FL32");
  bool fl64 = isCode(type, "fl64") || isCode(type, "FL64");
  if (fl32 || fl64) {
    out.coding = SampleCoding::Float;
    out.bytesPerSample = fl32 ? 4 : 8;
    return bits == 8 * out.bytesPerSample;
  }
  if (bits > 32) return false;
  if (isCode(type, "sowt")) {
    out.bigEndian = false;
    return true;
  }
  if (isCode(type, "raw ")) {
    out.coding = SampleCoding::Unsigned;
    return bits == 8;
  }
  return isCode(type, "NONE") || isCode(type, "twos");
}

/* The common chunk: channels, frame count, sample size, rate and coding. */
bool readCommon(const uint8_t* p, uint32_t size, bool compressed, SoundFormat& out, uint32_t& frames) {
  if (size < (compressed ? 22u : 18u)) return false;
  uint16_t channels = be16(p);
  frames = be32(p + 2);
  uint16_t bits = be16(p + 6);
  uint32_t rate = extendedToRate(p + 8);
  if (channels < 1 || channels > 2 || rate < kMinSampleRate || rate > kMaxSampleRate) return false;
  if (bits < 1 || bits > 64) return false;
  out.channels = channels;
  out.sampleRate = rate;
  out.bytesPerSample = uint16_t((bits + 7) / 8);
  out.coding = SampleCoding::Signed;
  out.bigEndian = true;
  if (compressed) return readCompression(p + 18, bits, out);
  return bits <= 32;
}

} // namespace

bool readAiff(const uint8_t* file, size_t size, SoundFormat& out) {
  if (size < 12 || !isCode(file, "FORM")) return false;
  bool compressed = isCode(file + 8, "AIFC");
  if (!compressed && !isCode(file + 8, "AIFF")) return false;
  bool haveCommon = false, commonOk = false, haveSound = false;
  uint32_t frames = 0;
  Chunk sound{};
  bool walked = forEachChunk(file, size, 12, true, [&](const Chunk& c) {
    if (isCode(c.id, "COMM") && !haveCommon) {
      haveCommon = true;
      commonOk = readCommon(file + c.offset, c.size, compressed, out, frames);
    } else if (isCode(c.id, "SSND") && !haveSound) {
      haveSound = true;
      sound = c;
    }
    return !(haveCommon && haveSound);
  });
  if (!walked || !commonOk || !haveSound || sound.size < 8 || frames == 0) return false;
  uint32_t skip = be32(file + sound.offset);  // the offset field; the block size is not used
  if (skip > sound.size - 8) return false;
  uint32_t available = (sound.size - 8 - skip) / out.frameBytes();
  if (frames > available) return false;
  out.dataOffset = sound.offset + 8 + skip;
  out.frameCount = frames;
  return true;
}

} // namespace velt::media
